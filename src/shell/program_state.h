// The program's state: plain structs grouped by subsystem, held in one
// `Program` object that start-up creates and a restart throws away.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "construction/lines.h"
#include "construction/side_menu.h"
#include "database/drawing_db.h"
#include "database/drawing_file.h"
#include "picking/pick.h"
#include "platform/machine.h"
#include "shell/config.h"
#include "view/regen.h"
#include "view/status_line.h"

namespace tess {

// Geometry and highlight of a framed list (pull-downs, selection boxes, the
// file picker). Pixel coordinates; item i is printed on text row i + RowOffset.
struct BoxRecord {
    int16_t ItemCount = 0;
    int16_t TextCol = 0;
    int16_t Left = 0, Right = 0;
    int16_t Top = 0, Bottom = 0;
    int16_t Selected = 1;
    int16_t RowOffset = 0;
};

// The framed lists of the shell.
enum class BoxId {
    File, Edit, Output, System, Help, ScreenMode, Mouse, Keyboard, DrawingOrFont, FilePicker,
    ColourRoles, Count
};

struct ShellState {
    int MenuIndex = 1;    // open pull-down: 1 File, 2 Edit, 3 Output, 4 System, 5 Help
    int HelpTopic = 9;    // help page of F1; negative: no help
    std::string DrawingDir;
    std::string DrawingPath;
    std::string DrawingHome;
    std::string FontName = "No Font";
    bool ConfigLoaded = false;
    bool Quitting = false;
    bool TouchupActive = false;
    bool DrawingOpen = false;
    std::array<BoxRecord, static_cast<size_t>(BoxId::Count)> Boxes{};
};

// The prompt line.
struct PromptState {
    std::array<std::string, 4> Stack;  // saved prompt lines, 80 characters each
    int Depth = 0;
    std::string LastChoice;
    PixelBlock LineImage;  // the prompt line as it was before a choice question
    int ChoiceLt = 0, ChoiceGt = 0;  // columns of the highlighted choice's "<" and ">"
};

// State of a point request that the event reader needs.
struct PointInputState {
    int ConstructionState = 0;
    std::array<int, 2> StepCount{1, 1};
    bool Requesting = false;  // a point is being asked for: refresh the read-out when idle
    int PointStatus = 0;      // outcome of the last point request: 1 given, 0 cancelled
    Point3 LastPoint;         // start of rubber bands and of relative and polar entry
    int EntryMode = 0;        // snap, lock or typed entry a point tool runs
    int NestingLevel = 0;     // 1 while a point tool runs, 2 while a UCS is defined
    int HighlightedTool = 1;  // of the point-tools menu, kept between openings
    bool LockActive = false;  // a lock has replaced the current window's axes
    WindowRecord LockBackup;
};

// The list window for files, layers and measurement units.
struct PickerState {
    int Count = 0;        // entries listed
    int Top = 1;          // entry on the first row
    int PickedIndex = 0;  // entry chosen in the modes that only list
    std::string ListPattern;  // what mode 32 lists
    std::string ChosenName;   // name of the chosen file as the directory gives it
    std::string ChosenPath;   // the same with its directory
    // Full names of the listed files; an entry whose name does not fit the
    // list is shown cut and cannot be chosen by the cut text.
    std::vector<std::string> FullNames;
    BinFile PickedFile;  // opened by the modes that open their choice
};

// Scales of text and dimension arrows.
struct TextSettings {
    float TextScaleX = 1, TextScaleY = 1;
    float ArrowScaleObject = 1, ArrowScaleArrow = 1;
};

// Touchup additions kept behind the end of the drawing data.
struct TouchupState {
    int64_t AdditionsEnd = 0;  // end of the additions when the mode last ended
    int16_t SetAsideWord = 0;  // first word of the additions, replaced by the 0 word
};

struct Program {
    explicit Program(Machine& machine) : m(machine) {}
    Machine& m;
    ConfigFile cfg;
    ShellState shell;
    PromptState prompt;
    PointInputState point;
    DatabaseTables tables;
    CurrentAttributes attrs;
    DrawingDb db;
    DrawingFileState drawing;
    PickerState picker;
    TextSettings text;
    TouchupState touchup;
    SideMenuState side;
    ConstructionData construction;
    RegenState regen;
    StatusState status;
    PickState pick;
    int UnitsMode = 0;
};

// Control leaves the loops through these: a restart after a change of screen
// mode (the Program is thrown away and built again) and the end of the program.
struct RestartProgram {};
struct EndProgram {
    int exitCode = 0;
};

}  // namespace tess
