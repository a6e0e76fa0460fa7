/*
 * Turns the directory settings into paths that end in "\", sets the open drawing's DrawingDir and
 * DrawingPath from them, and reports the free space of the drive named by the first letter of a
 * path.
 */
#include "database/directories.h"

#include <cctype>

#include "database/database_context.h"
#include "database/numerics.h"

namespace tess {

// An all-blank setting trims to "" and stays empty, so callers can test for no directory.
std::string WithBackslash(const std::string& raw) {
    std::string d = Trim(raw);
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

std::string OpenDirectory(const ConfigFile& cfg, bool* usedOptimisation) {
    // Only the exact three-byte "On ", trailing blank included, counts as on.
    const bool used = cfg.DrawingOptSwitch() == "On ";
    if (usedOptimisation) *usedOptimisation = used;
    return WithBackslash(used ? cfg.DrawingOptPath() : cfg.DrawingDirPath());
}

std::string PageFileDirectory(const ConfigFile& cfg) {
    return cfg.RedrawOptSwitch() == "On " ? WithBackslash(cfg.RedrawOptPath()) : "";
}

std::string DrawingDirectory(const ConfigFile& cfg) { return WithBackslash(cfg.DrawingDirPath()); }

std::string RedrawOptimisationPath(const ConfigFile& cfg) { return WithBackslash(cfg.RedrawOptPath()); }

void TurnDrawingOptimisationOff(ConfigFile& cfg) { cfg.DrawingOptSwitch() = "Off"; }

void ComputeDrawingDir(DatabaseContext& p) {
    std::string dir = OpenDirectory(p.cfg);
    if (dir.empty()) {
        dir = CurrentDirectory(p.m.fs);
        // A three-character answer such as "C:\" already ends in "\"; any other answer gets one
        // appended.
        if (dir.size() != 3) dir += '\\';
    }
    p.drawing.DrawingDir = dir;
    p.drawing.DrawingPath = dir + "No File";
}

int64_t FreeDiskSpace(const DatabaseContext& p, const std::string& path) {
    if (path.empty()) return -1;
    std::string drive = std::string(1, static_cast<char>(std::toupper(path[0]))) + ":\\";
    return tess::FreeDiskSpace(p.m.fs, drive);
}

std::string DiskSpaceText(const DatabaseContext& p) {
    int64_t bytes = FreeDiskSpace(p, p.drawing.DrawingPath);
    // An unknown drive (-1) shows as 0, and the division truncates: 1536999 bytes give 1500K.
    if (bytes < 0) bytes = 0;
    return " Diskspace =" + std::to_string(bytes / 1024) + "K";
}

}  // namespace tess
