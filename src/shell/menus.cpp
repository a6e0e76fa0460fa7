/*
 * Defines the menu bar's five pull-downs, the System menu's selection boxes and the few menu
 * commands that need more than a single call. Each pull-down is a constant table of item names and
 * commands; the boxes' item texts are derived from the same tables, and RunMenuItem dispatches an
 * item by its 1-based menu and item numbers. PullDown, SelectionLoop and DrawingOrFontBox work the
 * same way: the box is drawn over a saved piece of the screen and the highlight is toggled by
 * inversion. Before a box closes, the highlight is toggled off and CloseBox puts the screen back.
 * Box geometry and each box's remembered selection live in ShellState's Boxes, which InitBoxes
 * sets up.
 */
#include "shell/menus.h"

#include <array>
#include <cctype>
#include <string_view>

#include "attributes/attributes.h"
#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "display/regen.h"
#include "editor/side_menu.h"
#include "help/help.h"
#include "plotting/plot.h"
#include "printing/print_commands.h"
#include "shell/directory_settings.h"
#include "shell/file_commands.h"
#include "shell/shell.h"
#include "touchup/bitmap_editor.h"
#include "ui/prompt.h"
#include "utilities/dos_commands.h"

namespace tess {
namespace {

constexpr std::array<const char*, 3> kScreenModeItems{
    "EGA 640x200  16 color", "EGA 640x350  16 color", "VGA 640x480  16 color"};
constexpr std::array<const char*, 2> kMouseItems{"No Mouse", "Microsoft"};
constexpr std::array<const char*, 3> kKeyboardItems{"Standard IBM", "Standard AT", "Enhanced IBM"};
constexpr std::array<const char*, 2> kDrawingOrFontItems{"Drawing", "Font"};
constexpr std::array<const char*, 10> kColourRoleItems{
    "Top Text", "Menu Text", "Data Text",   "Help Text",   "Error Text",
    "WindowLine", "Input Text", "Menu Line", "Shadow Line", "Cursor"};

// Boxes is indexed by BoxId, whose first five values are the pull-downs in menu-bar order, as
// PullDown and BoxItems rely on.
BoxRecord& Box(Program& p, BoxId id) { return p.shell.Boxes[static_cast<size_t>(id)]; }

bool IsHelpKey(const Program& p, int scan) {
    return IsKey(p, scan, KeyRole::F1) || IsKey(p, scan, KeyRole::F2);
}

// Common loop of the selection boxes. `onEnter` runs the purpose's action and
// answers whether the box closes.
template <typename OnEnter>
bool SelectionLoop(Program& p, BoxRecord& b, std::span<const char* const> items, bool firstRun,
                   OnEnter onEnter) {
    ViewportScope full(p.m.screen, kWholeScreen);
    PixelBlock save;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    // An out-of-range selection, such as 0, starts the box on item 1.
    if (b.Selected < 1 || b.Selected > b.ItemCount) b.Selected = 1;
    DrawBox(p, b, items, save, shadow);
    ToggleHighlight(p, b);
    for (;;) {
        Event e = WaitEvent(p);
        FlushKeys(p);
        if (IsKey(p, e.scan, KeyRole::Up)) {
            MoveHighlightTo(p, b, b.Selected - 1);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            MoveHighlightTo(p, b, b.Selected + 1);
        } else if (IsHelpKey(p, e.scan)) {
            RunHelpKey(p, e.scan);
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            ToggleHighlight(p, b);
            CloseBox(p, b, save, shadow);
            // Escape answers firstRun: on a first run it accepts the choice shown, otherwise it
            // refuses.
            return firstRun;
        } else if (e.scan == kMouseClick || IsKey(p, e.scan, KeyRole::Enter)) {
            // A click outside the items is ignored. A click on another item only moves the
            // highlight, and a click on the highlighted item acts like Enter.
            if (e.scan == kMouseClick) {
                int item = HitItem(b, e.x, e.y);
                if (item == 0) continue;
                if (item != b.Selected) {
                    MoveHighlightTo(p, b, item);
                    continue;
                }
            }
            ToggleHighlight(p, b);
            // The highlight is off while the action runs. It is put back when the action keeps the
            // box open, as the colour roles box does after each pick.
            bool close = onEnter(b.Selected);
            if (close) {
                CloseBox(p, b, save, shadow);
                return true;
            }
            ToggleHighlight(p, b);
        } else if (e.ch > 0) {
            // Any other typed character moves the highlight to the item LetterJump picks for it.
            MoveHighlightTo(p, b, LetterJump(b, items, e.ch));
        }
    }
}

}  // namespace

namespace {

// The items of the pull-downs that need more than their command.

void PurgeItem(Program& p) {
    if (p.drawing.DrawingOpen) PurgeDrawing(p);
    else ShowMessage(p, "No current drawing !");
}

void CadCamItem(Program& p) {
    // With touchup additions present, the user is warned first. Continue regenerates all windows
    // before the flag is cleared; any other answer returns with the touchup state untouched.
    if (p.shell.TouchupActive) {
        std::string a = AskChoice(p, "Regeneration will Destroy Touchup File ! < Continue > < Abort >");
        if (a != "Continue") return;
        RegenerateAllWindows(p);
    }
    p.shell.TouchupActive = false;
    RunDrawingEditor(p);
}

void DosComsItem(Program& p) { DosCommands(p); }

void VideoItem(Program& p) { WriteConfig(p); }
void ColorsItem(Program& p) { ColourRolesBox(p); }
void PaletteItem(Program& p) { SamplePicker(p, p.attributes, SampleMode::Palette); }
void MouseItem(Program& p) { MouseBox(p); }
void KeyboardItem(Program& p) { KeyboardBox(p); }

// Directories and optimisation can change only while no drawing is open.
void DirectryItem(Program& p) {
    if (p.drawing.DrawingOpen) ShowMessage(p, "Set directories before loading files !");
    else DirectorySettings(p);
}

void OptimizeItem(Program& p) {
    if (p.drawing.DrawingOpen) ShowMessage(p, "Optimise before loading files !");
    else OptimizeSettings(p);
}

void IndexItem(Program& p) { RunHelp(p, p.help, HelpMode::Index); }
void TutorItem(Program& p) { RunHelp(p, p.help, HelpMode::Tutor); }
void HelpEditItem(Program& p) { RunHelp(p, p.help, HelpMode::Edit); }

// One line per item: wire an item by naming its command instead of nullptr.

constexpr PullDownItem kFileMenu[] = {
    {"Load", LoadItem},
    {"Create", CreateItem},
    {"DosComs", DosComsItem},
    {"Purge", PurgeItem},
    {"Quit", QuitSequence},
};

// Lambdas without captures convert to PullDownCommand function pointers, which lets them stand in
// these constexpr tables.
constexpr PullDownItem kEditMenu[] = {
    {"CAD/CAM", CadCamItem},
    {"Touchup", TouchupMode},
    {"PrintEd", [](Program& p) { PrintEdCommand(p); }},
};

constexpr PullDownItem kOutputMenu[] = {
    {"Print", [](Program& p) { PrintMenu(p, p.printing, p.hiding); }},
    {"Plot", [](Program& p) { PlotCommand(p, p.plot); }},
    {"Driver", [](Program& p) { PrintDriverEditor(p); }},
};

constexpr PullDownItem kSystemMenu[] = {
    {"Video", VideoItem},
    {"Colors", ColorsItem},
    {"Palette", PaletteItem},
    {"Mouse", MouseItem},
    {"Keyboard", KeyboardItem},
    {"Directry", DirectryItem},
    {"Optimize", OptimizeItem},
};

constexpr PullDownItem kHelpMenu[] = {
    {"Index", IndexItem},
    {"Tutor", TutorItem},
    {"HelpEdit", HelpEditItem},
    {"Rescue", Rescue},
};

// The menu bar from left to right, each title with its help page.
constexpr std::array<PullDownMenu, 5> kPullDownMenus{{
    {"File", 37, kFileMenu},
    {"Edit", 46, kEditMenu},
    {"Output", 106, kOutputMenu},
    {"System", 120, kSystemMenu},
    {"Help", 125, kHelpMenu},
}};

// The item names as the boxes list them.
template <size_t N>
constexpr std::array<const char*, N> NamesOf(const PullDownItem (&items)[N]) {
    // The names are built at compile time from the command tables, so the listed texts and the
    // commands come from one place.
    std::array<const char*, N> names{};
    for (size_t i = 0; i < N; ++i) names[i] = items[i].Name;
    return names;
}
constexpr auto kFileNames = NamesOf(kFileMenu);
constexpr auto kEditNames = NamesOf(kEditMenu);
constexpr auto kOutputNames = NamesOf(kOutputMenu);
constexpr auto kSystemNames = NamesOf(kSystemMenu);
constexpr auto kHelpNames = NamesOf(kHelpMenu);
// Indexed by menu number minus 1, the same order as kPullDownMenus.
const std::array<std::span<const char* const>, 5> kPullDownNames{kFileNames, kEditNames, kOutputNames,
                                                                   kSystemNames, kHelpNames};

}  // namespace

std::span<const PullDownMenu> PullDownMenus() { return kPullDownMenus; }

void InitBoxes(ShellState& shell) {
    // Every box starts with 1 in its seventh field, the selection.
    auto set = [&](BoxId id, int n, int col, int l, int r, int t, int bo, int off) {
        BoxRecord& b = shell.Boxes[static_cast<size_t>(id)];
        b = BoxRecord{static_cast<int16_t>(n), static_cast<int16_t>(col), static_cast<int16_t>(l),
                      static_cast<int16_t>(r), static_cast<int16_t>(t), static_cast<int16_t>(bo),
                      1, static_cast<int16_t>(off)};
    };
    set(BoxId::File, 5, 2, 0, 71, 8, 63, 2);
    set(BoxId::Edit, 3, 10, 64, 135, 8, 47, 2);
    set(BoxId::Output, 3, 18, 128, 191, 8, 47, 2);
    set(BoxId::System, 7, 26, 192, 271, 8, 79, 2);
    set(BoxId::Help, 4, 34, 256, 335, 8, 55, 2);
    set(BoxId::ScreenMode, 3, 7, 40, 223, 40, 79, 6);
    set(BoxId::Mouse, 2, 7, 40, 127, 40, 71, 6);
    set(BoxId::Keyboard, 3, 7, 40, 175, 40, 79, 6);
    set(BoxId::DrawingOrFont, 2, 7, 40, 111, 40, 71, 6);
    set(BoxId::ColourRoles, 10, 7, 40, 143, 40, 135, 6);
}

std::span<const char* const> BoxItems(BoxId id) {
    switch (id) {
        case BoxId::File:
        case BoxId::Edit:
        case BoxId::Output:
        case BoxId::System:
        // The five pull-down ids index kPullDownNames directly; ids without a list give an empty
        // span.
        case BoxId::Help: return kPullDownNames[static_cast<size_t>(id)];
        case BoxId::ScreenMode: return kScreenModeItems;
        case BoxId::Mouse: return kMouseItems;
        case BoxId::Keyboard: return kKeyboardItems;
        case BoxId::DrawingOrFont: return kDrawingOrFontItems;
        case BoxId::ColourRoles: return kColourRoleItems;
        default: return {};
    }
}

int HitTitle(int x) {
    // Titles sit 64 pixels apart, and Cint rounds to the nearest one. For example, x = 100 gives
    // 265/128 ≈ 2.07, which is title 2 (Edit). At x = 350 the result is 765/128 ≈ 5.98, which
    // rounds to 6 and falls outside the bar, so the answer is 0.
    int t = Cint((2.0 * x + 65) / 128.0);
    return t >= 1 && t <= 5 ? t : 0;
}

bool PullDown(Program& p) {
    ViewportScope full(p.m.screen, kWholeScreen);
    Screen& s = p.m.screen;
    const int k = p.shell.MenuIndex;
    const BoxId id = static_cast<BoxId>(k - 1);
    BoxRecord& b = Box(p, id);
    std::span<const char* const> items = BoxItems(id);
    p.ui.HelpTopic = kPullDownMenus[static_cast<size_t>(k - 1)].HelpPage;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);

    // Inverts the open title's strip on the bar, 64 pixels per title: for k = 2 it covers x 71 to
    // 119, rows 0 to 7. The leave lambda inverts it back.
    InvertStrip(s, 64 * (k - 1) + 7, 0, 64 * (k - 1) + 55, 7);
    PixelBlock save;
    DrawBox(p, b, items, save, shadow);
    ToggleHighlight(p, b);
    FlushKeys(p);
    // leave closes the box, restores the title and stores the pull-down to open next. Left and
    // Right wrap from 1 to 5 and from 5 to 1, and Escape keeps the same pull-down. It answers
    // false because no item was chosen.
    auto leave = [&](int newIndex) {
        ToggleHighlight(p, b);
        CloseBox(p, b, save, shadow);
        InvertStrip(s, 64 * (k - 1) + 7, 0, 64 * (k - 1) + 55, 7);
        p.shell.MenuIndex = newIndex;
        return false;
    };
    for (;;) {
        Event e = WaitEvent(p);
        if (IsKey(p, e.scan, KeyRole::Left)) return leave(k == 1 ? 5 : k - 1);
        if (IsKey(p, e.scan, KeyRole::Right)) return leave(k == 5 ? 1 : k + 1);
        if (IsKey(p, e.scan, KeyRole::Escape)) return leave(k);
        // Enter closes the box, and the chosen item stays in b.Selected.
        if (IsKey(p, e.scan, KeyRole::Enter)) {
            ToggleHighlight(p, b);
            CloseBox(p, b, save, shadow);
            return true;
        }
        if (IsKey(p, e.scan, KeyRole::Up)) {
            MoveHighlightTo(p, b, b.Selected - 1);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            MoveHighlightTo(p, b, b.Selected + 1);
        } else if (IsHelpKey(p, e.scan)) {
            RunHelpKey(p, e.scan);
        } else if (e.scan == kMouseClick) {
            // A click on the top 8-pixel row switches to another title. A click on the same title,
            // or between titles, does nothing.
            if (e.y < 8) {
                int t = HitTitle(e.x);
                if (t != 0 && t != k) return leave(t);
                continue;
            }
            int item = HitItem(b, e.x, e.y);
            if (item == 0) continue;
            if (item == b.Selected) {
                ToggleHighlight(p, b);
                CloseBox(p, b, save, shadow);
                return true;
            }
            MoveHighlightTo(p, b, item);
        } else if (e.ch > 0) {
            MoveHighlightTo(p, b, LetterJump(b, items, e.ch));
        }
    }
}

bool ScreenModeBox(Program& p, bool firstRun) {
    BoxRecord& b = Box(p, BoxId::ScreenMode);
    b.Selected = p.cfg.ScreenModeSelected;
    bool accepted = SelectionLoop(p, b, kScreenModeItems, firstRun, [&](int item) {
        // Items 1 to 3 map to modes 8, 9 and 12 in list order. The saved palette is cleared, and
        // an open drawing gets its header rewritten.
        static constexpr std::array<int, 3> kModes{8, 9, 12};
        ClearSavedPalette(p.cfg.SavedPalette);
        SetScreenGeometry(p.cfg.Units, kModes[item - 1]);
        if (p.drawing.DrawingOpen) SaveDrawingHeader(p);
        return true;
    });
    // The selection is stored even when Escape refused the choice, so a moved highlight is
    // remembered.
    p.cfg.ScreenModeSelected = b.Selected;
    return accepted;
}

bool MouseBox(Program& p) {
    BoxRecord& b = Box(p, BoxId::Mouse);
    b.Selected = p.cfg.MouseSelected;
    bool accepted = SelectionLoop(p, b, kMouseItems, false, [&](int item) {
        MouseBlock& mouse = p.cfg.Mouse;
        // Microsoft is taken only when the host's mouse reset succeeds. Otherwise, and for No
        // Mouse, the mode is None with a step of 0 and the pointer hidden.
        if (item == 2 && p.m.host.MouseReset()) {
            mouse.SetMode(MouseMode::Pointer);
            mouse.MouseStepMickeys() = 100;
        } else {
            mouse.SetMode(MouseMode::None);
            mouse.MouseStepMickeys() = 0;
            p.m.host.ShowPointer(false);
        }
        return true;
    });
    p.cfg.MouseSelected = b.Selected;
    return accepted;
}

bool KeyboardBox(Program& p) {
    BoxRecord& b = Box(p, BoxId::Keyboard);
    b.Selected = p.cfg.KeyboardSelected;
    // Every keyboard choice sets the same standard key codes; only the remembered selection
    // differs.
    bool accepted = SelectionLoop(p, b, kKeyboardItems, false, [&](int) {
        SetStandardKeyCodes(p.cfg.Keys);
        return true;
    });
    p.cfg.KeyboardSelected = b.Selected;
    return accepted;
}

void ColourRolesBox(Program& p) {
    BoxRecord& b = Box(p, BoxId::ColourRoles);
    // Answering false keeps the box open, so several roles can be recoloured in one visit. A
    // negative answer from the picker leaves the role's colour as it was.
    SelectionLoop(p, b, kColourRoleItems, false, [&](int item) {
        const int colour = SamplePicker(p, p.attributes, SampleMode::ColourRole);
        if (colour >= 0) p.cfg.Colours.Colours[item - 1] = static_cast<int16_t>(colour);
        return false;
    });
}

int DrawingOrFontBox(Program& p) {
    ViewportScope full(p.m.screen, kWholeScreen);
    BoxRecord& b = Box(p, BoxId::DrawingOrFont);
    PixelBlock save;
    const int shadow = RoleColour(p, ColourRole::ShadowLine);
    DrawBox(p, b, kDrawingOrFontItems, save, shadow);
    ToggleHighlight(p, b);
    for (;;) {
        Event e = WaitEvent(p);
        int result = 0;
        // Up or D moves toward Drawing, Down or F toward Font.
        if (IsKey(p, e.scan, KeyRole::Up) || e.ch == 'd' || e.ch == 'D') {
            MoveHighlightTo(p, b, b.Selected - 1);
        } else if (IsKey(p, e.scan, KeyRole::Down) || e.ch == 'f' || e.ch == 'F') {
            MoveHighlightTo(p, b, b.Selected + 1);
        } else if (IsHelpKey(p, e.scan)) {
            RunHelpKey(p, e.scan);
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            result = b.Selected;
        } else if (IsKey(p, e.scan, KeyRole::Escape)) {
            // Escape answers 4, which RunLoadItem and RunCreateItem ignore.
            result = 4;
        } else if (e.scan == kMouseClick) {
            // A click on the highlighted item chooses it; any other click moves the highlight.
            int item = HitItem(b, e.x, e.y);
            if (item == b.Selected) result = item;
            else MoveHighlightTo(p, b, item);
        }
        if (result != 0) {
            ToggleHighlight(p, b);
            CloseBox(p, b, save, shadow);
            return result;
        }
    }
}

void Rescue(Program& p) {
    ResetPalette(p.m.screen);
    // The colour roles go back to their default-constructed values.
    p.cfg.Colours = ColourRoles{};
    CurrentAttributes& a = p.attrs;
    a.LineColor = 14;
    a.LineStyle = -1;
    a.FillColor = 4;
    a.FillColor2 = 0;
    a.FillPattern = 0;
    p.cfg.Blipmode = 1;
    p.cfg.BlipShape = 2;
    p.cfg.CursorType = 1;
    p.cfg.Aperture = 8;
    p.cfg.DragLevel = 100;
    p.cfg.ArrowType = 0;
    p.text.TextScaleX = p.text.TextScaleY = 2.0f;
    p.text.ArrowScaleX = p.text.ArrowScaleY = 0.5f;
}

void TouchupMode(Program& p) {
    p.ui.HelpTopic = helptopic::Touchup;
    std::string answer = AskChoice(p, "Warning - Edits in this menu will not be saved ! < Continue > < Abort >");
    if (answer != "Continue") return;
    if (!p.drawing.DrawingOpen) {
        // Without a drawing there is nothing to add to: the editor says so itself.
        RunDrawingEditor(p);
        return;
    }
    DrawingDb& db = p.db;
    DisplayList& list = p.tables.DisplayList;
    // The data end before the editor runs marks where this session's touchup additions begin.
    const int64_t end = db.DataEnd;
    // A later session first shows the earlier additions again, reporting and stopping if that
    // fails; a first session saves the writer's state instead.
    if (p.shell.TouchupActive) {
        if (int err = ShowAdditions(db, list, p.touchup.SetAsideWord, p.touchup.AdditionsEnd)) {
            ShowFileError(p, err);
            return;
        }
    } else {
        SaveState(db, list);
    }
    p.shell.TouchupActive = true;
    RunDrawingEditor(p);
    const int64_t additionsEnd = db.DataEnd;
    // After editing, the additions are hidden past `end`. AdditionsEnd keeps where they finish for
    // the next session's ShowAdditions.
    int err = HideAdditions(db, list, end, p.touchup.SetAsideWord);
    if (err != 0) {
        // The additions stay in the drawing as ordinary edits.
        p.shell.TouchupActive = false;
    } else {
        p.touchup.AdditionsEnd = additionsEnd;
    }
    // What the mode changed is on the disk before anything else happens.
    const int synced = db.file.Sync();
    if (err == 0) err = synced;
    if (err != 0) ShowFileError(p, err);
}

const PullDownItem* FindPullDownItem(const char* title, const char* name) {
    // Titles and names are compared as text, and the first matching item is returned.
    for (const PullDownMenu& menu : kPullDownMenus) {
        if (std::string_view(menu.Title) != title) continue;
        for (const PullDownItem& item : menu.Items)
            if (std::string_view(item.Name) == name) return &item;
    }
    return nullptr;
}

void RunMenuItem(Program& p, int menu, int item) {
    // Out-of-range numbers and items whose Run is null do nothing.
    if (menu < 1 || menu > static_cast<int>(kPullDownMenus.size())) return;
    const std::span<const PullDownItem> items = kPullDownMenus[static_cast<size_t>(menu - 1)].Items;
    if (item < 1 || item > static_cast<int>(items.size())) return;
    if (const PullDownCommand run = items[static_cast<size_t>(item - 1)].Run) run(p);
}

}  // namespace tess
