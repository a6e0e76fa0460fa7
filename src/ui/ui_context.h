// The state of the user interface: the prompt line, the event reader, the
// framed boxes and the list window. UiContext is the part of the program
// that the questions and messages use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/database_context.h"
#include "platform/screen.h"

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

// Help pages of context help (HelpTopic).
namespace helptopic {
inline constexpr int None = -1;  // F1 and F2 do nothing
inline constexpr int MenuBar = 9;
inline constexpr int PointTools = 25;
inline constexpr int CursorSpacing = 92;
inline constexpr int Touchup = 98;
}  // namespace helptopic

// The event reader and what it hands on.
struct UiState {
    int HelpTopic = helptopic::MenuBar;  // help page of F1; negative: no help
    // Steps of the last cursor key along x and y: 1, 10 with Shift, or the
    // number of steps a mouse motion made.
    std::array<int, 2> StepCount{1, 1};
    // Runs F1 (help) and F2 (tutor) for the event reader; installed at start-up.
    std::function<void(int scan)> HelpKey;
    // Runs once while the reader waits for a first event for 0.12 seconds
    // (the point request refreshes the coordinate read-out with it).
    std::function<void()> WhileWaiting;
    // The hint that the mouse is switched off has been shown in this run.
    bool MouseHintShown = false;
};

// The prompt line.
struct PromptState {
    std::array<std::string, 4> Stack;  // saved prompt lines, 80 characters each
    int Depth = 0;
    std::string LastChoice;
    PixelBlock LineImage;  // the prompt line as it was before a choice question
    int ChoiceLt = 0, ChoiceGt = 0;  // columns of the highlighted choice's "<" and ">"
};

// The list window for files, layers and measurement units.
struct PickerState {
    BoxRecord Box{12, 7, 40, 151, 40, 151, 1, 6};
    int Count = 0;        // entries listed
    int Top = 1;          // entry on the first row
    int PickedIndex = 0;  // entry chosen in the modes that only list
    std::string ListPattern;  // what picker::Listing lists
    std::string ChosenName;   // name of the chosen file as the directory gives it
    std::string ChosenPath;   // the same with its directory
    // Full names of the listed files; an entry whose name does not fit the
    // list is shown cut and cannot be chosen by the cut text.
    std::vector<std::string> FullNames;
    BinFile PickedFile;  // opened by the modes that open their choice
};

struct UiContext : DatabaseContext {
    using DatabaseContext::DatabaseContext;
    UiState ui;
    PromptState prompt;
    PickerState picker;
};

}  // namespace tess
