// The numbers a picture of a window made away from the screen (a plot, an
// exported file) would carry: every one must be a finite number of a sane
// size, or no picture is made at all.
#pragma once

#include <string>

namespace tess {

struct DisplayContext;

// Empty when a picture of window w of the drawing open in `p` would carry
// only finite numbers. Otherwise the one-line reason it is refused: the
// drawing holds a point that is not a finite number, or the window's view
// sends one of its points beyond the single range. `drawing` names the
// drawing in the reason. Leaves the window's display list built.
std::string PictureNumbersFault(DisplayContext& p, int w, const std::string& drawing);

}  // namespace tess
