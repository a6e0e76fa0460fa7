#include "shell/shell.h"

#include <algorithm>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/numerics.h"
#include "display/screen_pick.h"
#include "display/status_line.h"
#include "shell/file_commands.h"
#include "shell/menus.h"
#include "ui/boxes.h"
#include "ui/prompt.h"

namespace tess {
namespace {

constexpr char kSolidBlock = static_cast<char>(219);

int BottomRow(const Program& p) { return p.m.screen.textRows; }

void ClearRowFrom(Program& p, int row, int col, int colour) {
    WriteText(p.m.screen, row, col, std::string(Screen::kTextCols - col + 1, ' '), colour);
}

// The six rows of the sign-on box.
constexpr const char* kSignOn[6] = {
    "   Tessarine-3D V 1.02", "CoPr=N EMS=N 286=N Emu=N", "  Three-dimensional",
    "  drafting and design",   "",                          "     Press Any Key",
};

void SignOnBox(Program& p) {
    BoxRecord b{6, 28, 208, 415, 40, 103, 1, 6};
    PixelBlock save;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    DrawBox(p, b, kSignOn, save, shadow);
    WaitEvent(p);
    CloseBox(p, b, save, shadow);
}

// Settings that are not in the configuration record but get defaults with it.
void SetupMouse(Program& p) {
    MouseBlock& mouse = p.cfg.Mouse;
    if (mouse.Mode() == MouseMode::None) {
        mouse.MouseStepMickeys() = 0;
        return;
    }
    if (!p.m.host.MouseReset()) {
        mouse.SetMode(MouseMode::None);
        mouse.MouseStepMickeys() = 0;
        return;
    }
    mouse.SetMode(MouseMode::Pointer);
    mouse.MouseStepMickeys() = 100;
    mouse.AccumulatorX() = mouse.AccumulatorY() = 0;
}

}  // namespace

void AttributesFromConfig(Program& p) {
    p.attrs.LineColor = p.cfg.LineColor;
    p.attrs.LineStyle = p.cfg.LineStyle;
    p.attrs.FillColor = p.cfg.FillColor;
    p.attrs.FillColor2 = p.cfg.FillColor2;
    p.attrs.FillPattern = p.cfg.FillPattern;
}

void AttributesToConfig(Program& p) {
    p.cfg.LineColor = p.attrs.LineColor;
    p.cfg.LineStyle = p.attrs.LineStyle;
    p.cfg.FillColor = p.attrs.FillColor;
    p.cfg.FillColor2 = p.attrs.FillColor2;
    p.cfg.FillPattern = p.attrs.FillPattern;
}

void StartUp(Program& p) {
    // Tables, colour roles, box geometry and item lists.
    ConfigStartupValues(p.cfg);
    InitBoxes(p.shell);
    p.attrs = CurrentAttributes{};
    // The configuration.
    int err = ReadConfigFile(p.m.fs, kConfigFileName, p.cfg, p.shell.ConfigLoaded);
    if (err != 0) {
        // The file is there but cannot be read: say so and end.
        ApplyScreenMode(p.cfg, p.m.screen);
        ShowMessage(p, StrInt(err));
        throw EndProgram{1};
    }
    AttributesFromConfig(p);
    // The four windows: window 1 full-screen in the configured mode.
    ResetWindows(p.windows, p.cfg.Units.VideoMode);
    FitLimits(WindowAt(p, 1), p.windows.Limits);
    // The screen mode and the saved palette.
    ApplyScreenMode(p.cfg, p.m.screen);
    SetUpScreenPickWindow(p);
    // The drawing directory.
    ComputeDrawingDir(p);
    p.text.FontName = "No Font";
    // The mouse.
    SetupMouse(p);
    // Window 1's frame and title, then the sign-on box over it.
    DrawTitleBar(p, 1);
    SignOnBox(p);
    // The menu bar.
    p.shell.MenuIndex = 1;
    DrawMenuBar(p);
    // The first run picks the screen mode, writes the file and restarts.
    if (!p.shell.ConfigLoaded) WriteConfig(p, true);
}

void MainLoop(Program& p) {
    for (;;) {
        const int menu = p.shell.MenuIndex;
        while (PullDown(p)) {
            ClearPromptLine(p);
            const int item = p.shell.Boxes[static_cast<size_t>(menu - 1)].Selected;
            RunMenuItem(p, menu, item);
            DrawMenuBar(p);
        }
    }
}

void DrawMenuBar(Program& p) {
    Screen& s = p.m.screen;
    const int top = RoleColour(p, ColourRole::TopText);
    {
        ViewportScope whole(s, kWholeScreen);
        WriteText(s, 1, 1, "  File    Edit   Output  System   Help  ", top);
        PixelBlock strip = SaveBlock(s, 0, 0, 319, 7);
        WriteText(s, 1, 1, std::string(40, kSolidBlock), top);
        PutBlock(s, strip, 0, 0, PutMode::Xor);
    }
    MainStatus(p);
    p.ui.HelpTopic = helptopic::MenuBar;
}

void MainStatus(Program& p) {
    ClearRowFrom(p, 1, 41, RoleColour(p, ColourRole::TopText));
    WriteText(p.m.screen, 1, 41, "  F1 for help   F2 for tutor", RoleColour(p, ColourRole::TopText));
    const int row = BottomRow(p);
    const int data = RoleColour(p, ColourRole::DataText);
    ClearRowFrom(p, row, 1, data);
    // The host's name in screen characters.
    const std::string path = Utf8ToCp437(p.drawing.DrawingPath);
    std::string tail = path.size() > 48 ? path.substr(path.size() - 48) : path;
    WriteText(p.m.screen, row, 1, " Drawing = " + tail, data);
}

void QuitSequence(Program& p) {
    FlushKeys(p);
    if (AskChoice(p, "Do you wish to quit ? < No > < Yes >") != "Yes") return;
    CloseDrawing(p);
    p.shell.Quitting = true;
    WriteConfig(p);
}

void QuitWithoutAsking(Program& p) {
    if (p.drawing.DrawingOpen) {
        SaveDrawingHeader(p);
        if (UsingWorkingCopy(p)) TakeWorkingCopyHome(p);
        else CloseDrawingFile(p);
    }
    p.shell.Quitting = true;
    // Before the first run's screen-mode box has been answered there are no
    // settings to keep: the next start asks for the mode again.
    if (!p.shell.ConfigLoaded) return;
    AttributesToConfig(p);
    WriteConfigFile(p.m.fs, kConfigFileName, p.cfg);
}

void WriteConfig(Program& p, bool firstRun) {
    if (!p.shell.Quitting && !ScreenModeBox(p, firstRun)) return;
    AttributesToConfig(p);
    int err = WriteConfigFile(p.m.fs, kConfigFileName, p.cfg);
    if (err != 0) {
        ShowFatalFileError(p, err);
        throw EndProgram{1};
    }
    if (p.shell.Quitting) throw EndProgram{0};
    p.m.host.ShowPointer(false);
    throw RestartProgram{};
}

}  // namespace tess
