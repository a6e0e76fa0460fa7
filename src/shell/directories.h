// Where drawings, working copies and display-list page files live.
#pragma once

#include <cstdint>
#include <string>

#include "shell/program_state.h"

namespace tess {

// The directory settings by code: 1 where drawings are opened (the
// optimisation directory when it is on; `usedOptimisation` tells), 2 the
// page-file directory when its switch is on, 3 the drawing directory, 4 the
// redraw optimisation path, 5 switches the drawing optimisation off (empty
// result). A non-empty result always ends in "\".
std::string GetDirectory(ConfigFile& cfg, int code, bool* usedOptimisation = nullptr);

// DrawingDir from the settings (or the current directory) and DrawingPath
// as "No File" in it.
void ComputeDrawingDir(Program& p);

// System menu: Directry and Optimize.
void DirectorySettings(Program& p);
void OptimizeSettings(Program& p);

// Free bytes of the drive a path names (its first letter), -1 when unknown.
int64_t FreeDiskSpace(const Program& p, const std::string& path);
// " Diskspace =" and the free kilobytes of the drawing's drive, then "K".
std::string DiskSpaceText(const Program& p);

}  // namespace tess
