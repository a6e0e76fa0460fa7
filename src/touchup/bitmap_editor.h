// The bitmap editor of Edit, PrintEd: retouches the dots of a printfile on
// the screen and writes them back into the file in place.
#pragma once

namespace tess {

struct InputContext;

// Asks for a printfile, shows a part of it chosen in pan mode and runs the
// tool menu until Exit. The screen is the edit buffer: tools draw on it and
// saving reads the dots back from it.
void PrintEdCommand(InputContext& p);

}  // namespace tess
