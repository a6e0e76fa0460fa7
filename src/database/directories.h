// Where drawings, working copies and display-list page files live, as the
// directory settings give it. Every non-empty directory ends in "\".
#pragma once

#include <cstdint>
#include <string>

#include "database/config.h"

namespace tess {

struct DatabaseContext;

// Where drawings are opened: the drawing optimisation directory when its
// switch is on (`usedOptimisation` tells), otherwise the drawing directory.
std::string OpenDirectory(const ConfigFile& cfg, bool* usedOptimisation = nullptr);
// The directory of the display-list page files when the redraw optimisation
// is on; "" (the current directory) otherwise.
std::string PageFileDirectory(const ConfigFile& cfg);
// The drawing directory, the home of drawings and layer files.
std::string DrawingDirectory(const ConfigFile& cfg);
// The redraw optimisation path, whether or not its switch is on.
std::string RedrawOptimisationPath(const ConfigFile& cfg);
// Turns the drawing optimisation off (after a working copy could not be made
// or taken home).
void TurnDrawingOptimisationOff(ConfigFile& cfg);

// A directory with blanks trimmed and a final "\" added when missing.
std::string WithBackslash(const std::string& raw);

// DrawingDir from the settings (or the current directory) and DrawingPath
// as "No File" in it.
void ComputeDrawingDir(DatabaseContext& p);

// Free bytes of the drive a path names (its first letter), -1 when unknown.
int64_t FreeDiskSpace(const DatabaseContext& p, const std::string& path);
// " Diskspace =" and the free kilobytes of the drawing's drive, then "K".
std::string DiskSpaceText(const DatabaseContext& p);

}  // namespace tess
