/*
 * Runs the System menu's Directry and Optimize dialogues. Each is a loop that shows the current
 * switches, lets the user pick one and flips it; any other answer ends the loop. ToggleSetting
 * does each flip. A switch that is on goes off and its path is blanked. A switch that is off asks
 * for a path through AskPath and turns on only when a path with a drive letter was typed. Stored
 * paths are cut or padded to the width of a DirectoryBlock path field.
 */
#include "shell/directory_settings.h"

#include <cctype>

#include "database/directories.h"
#include "database/numerics.h"
#include "shell/program.h"
#include "ui/prompt.h"

namespace tess {
namespace {

constexpr int kPathWidth = DirectoryBlock::kPathSize;

// Cuts or pads with spaces to exactly kPathWidth characters, so a stored path always fills its
// whole field.
std::string PadPath(const std::string& s) {
    std::string r = s.substr(0, kPathWidth);
    r.resize(kPathWidth, ' ');
    return r;
}

// Asks for a path with a drive letter; false when cancelled or refused.
bool AskPath(Program& p, const char* prompt, int column, std::string& path) {
    PushPrompt(p, prompt);
    EditResult r = EditLine(p, column, kPathWidth + 1, "");
    PopPrompt(p);
    if (r.cancelled) return false;
    // The second character must be a colon: "C:\DRAW" passes, but a one-character entry or "\DRAW"
    // is refused with a message and leaves the setting unchanged.
    if (r.text.size() < 2 || r.text[1] != ':') {
        ShowMessage(p, "No drive letter !");
        return false;
    }
    path = PadPath(r.text);
    return true;
}

// Turns an "On " switch off (blanking its path) or asks for a path and turns it on.
void ToggleSetting(Program& p, std::string& sw, std::string& path, const char* prompt, int column) {
    // Any value other than "Off" counts as on, so this branch turns it off.
    if (sw != "Off") {
        sw = "Off";
        path = std::string(kPathWidth, ' ');
        return;
    }
    std::string answer;
    if (AskPath(p, prompt, column, answer)) {
        path = answer;
        sw = "On ";
    }
}

}  // namespace

void DirectorySettings(Program& p) {
    for (;;) {
        std::string a = AskChoice(p, "Directory < Drawing > = " + p.cfg.DrawingDirSwitch());
        if (a != "Drawing") break;
        ToggleSetting(p, p.cfg.DrawingDirSwitch(), p.cfg.DrawingDirPath(), "Drawing files path >", 21);
    }
    // The drawing directory is derived once, after the last change of the loop.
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

}  // namespace tess
