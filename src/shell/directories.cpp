/*
 * Keeps the drawing and optimisation directory settings and turns them into directory strings.
 * Each setting is a switch, "On " or "Off", beside a fixed-width path; ToggleSetting flips one and
 * asks for a path when turning it on. GetDirectory reads the settings by code, and
 * ComputeDrawingDir uses it to set the shell's drawing directory, falling back to the current
 * directory. The free-space helpers read the drive letter of the drawing path.
 */
#include "shell/directories.h"

#include <cctype>

#include "database/numerics.h"
#include "shell/prompt.h"

namespace tess {
namespace {

constexpr int kPathWidth = DirectoryBlock::kPathSize;

std::string PadPath(const std::string& s) {
    // Paths are stored cut or padded with blanks to the configured width.
    std::string r = s.substr(0, kPathWidth);
    r.resize(kPathWidth, ' ');
    return r;
}

std::string WithBackslash(const std::string& raw) {
    // The padding blanks go first, so a blank path stays empty rather than becoming a lone
    // backslash.
    std::string d = Trim(raw);
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

// Asks for a path with a drive letter; false when cancelled or refused.
bool AskPath(Program& p, const char* prompt, int column, std::string& path) {
    PushPrompt(p, prompt);
    EditResult r = EditLine(p, column, kPathWidth + 1, "");
    PopPrompt(p);
    if (r.cancelled) return false;
    // The second character must be ':' as in C:\DRAW, since FreeDiskSpace takes the drive from the
    // first letter.
    if (r.text.size() < 2 || r.text[1] != ':') {
        ShowMessage(p, "No drive letter !");
        return false;
    }
    path = PadPath(r.text);
    return true;
}

// Turns an "On " switch off (blanking its path) or asks for a path and turns it on.
void ToggleSetting(Program& p, std::string& sw, std::string& path, const char* prompt, int column) {
    // Any value other than "Off" counts as on. The value written when turning on, "On ", keeps its
    // trailing blank to match the three-character switch GetDirectory compares against.
    if (sw != "Off") {
        sw = "Off";
        path = std::string(kPathWidth, ' ');
        return;
    }
    std::string answer;
    // A cancelled or refused answer leaves the switch off and the path unchanged.
    if (AskPath(p, prompt, column, answer)) {
        path = answer;
        sw = "On ";
    }
}

}  // namespace

std::string GetDirectory(ConfigFile& cfg, int code, bool* usedOptimisation) {
    bool used = false;
    std::string result;
    switch (code) {
        case 1:
            used = cfg.DrawingOptSwitch() == "On ";
            // The drawing directory path is used without checking its own switch; turning that
            // switch off blanks the path, which then yields an empty result.
            result = used ? cfg.DrawingOptPath() : cfg.DrawingDirPath();
            break;
        case 2:
            used = cfg.RedrawOptSwitch() == "On ";
            result = used ? cfg.RedrawOptPath() : "";
            break;
        case 3: result = cfg.DrawingDirPath(); break;
        case 4: result = cfg.RedrawOptPath(); break;
        // Code 5 changes the setting and returns an empty string.
        case 5: cfg.DrawingOptSwitch() = "Off"; break;
        default: break;
    }
    if (usedOptimisation) *usedOptimisation = used;
    return WithBackslash(result);
}

void ComputeDrawingDir(Program& p) {
    std::string dir = GetDirectory(p.cfg, 1);
    if (dir.empty()) {
        dir = CurrentDirectory(p.m.fs);
        // A three-character directory, a drive root such as C:\, is used as it is; any other
        // directory gets a backslash appended.
        if (dir.size() != 3) dir += '\\';
    }
    p.shell.DrawingDir = dir;
    p.shell.DrawingPath = dir + "No File";
}

void DirectorySettings(Program& p) {
    for (;;) {
        std::string a = AskChoice(p, "Directory < Drawing > = " + p.cfg.DrawingDirSwitch());
        if (a != "Drawing") break;
        ToggleSetting(p, p.cfg.DrawingDirSwitch(), p.cfg.DrawingDirPath(), "Drawing files path >", 21);
    }
    // Recomputed after the loop so that a changed setting takes effect in DrawingDir and
    // DrawingPath.
    ComputeDrawingDir(p);
}

void OptimizeSettings(Program& p) {
    for (;;) {
        std::string a = AskChoice(p, "Optimize < Drawing > = " + p.cfg.DrawingOptSwitch() +
                                         " < Redraw > = " + p.cfg.RedrawOptSwitch());
        if (a == "Drawing")
            ToggleSetting(p, p.cfg.DrawingOptSwitch(), p.cfg.DrawingOptPath(), "Optimization path >", 20);
        else if (a == "Redraw")
            ToggleSetting(p, p.cfg.RedrawOptSwitch(), p.cfg.RedrawOptPath(), "Optimization path >", 20);
        else
            break;
    }
}

int64_t FreeDiskSpace(const Program& p, const std::string& path) {
    if (path.empty()) return -1;
    // Only the first letter counts: c:\draw\x queries C:\.
    std::string drive = std::string(1, static_cast<char>(std::toupper(path[0]))) + ":\\";
    return tess::FreeDiskSpace(p.m.fs, drive);
}

std::string DiskSpaceText(const Program& p) {
    int64_t bytes = FreeDiskSpace(p, p.shell.DrawingPath);
    // Unknown space shows as 0K, and kilobytes are rounded down, so 1,500,000 bytes show as 1464K.
    if (bytes < 0) bytes = 0;
    return " Diskspace =" + std::to_string(bytes / 1024) + "K";
}

}  // namespace tess
