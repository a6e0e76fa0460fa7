// The prompt line (text row 1) and the one event reader for keyboard and mouse.
//
// Prompts nest: PushPrompt saves the line and PopPrompt brings it back.
// Choice questions write their choices as "< Name >" and are answered by
// keys, first letters or a click; a line of text is typed after a prompt
// ending in ">" or "=". Every text may end with the end marker (254).
#pragma once

#include <string>
#include <string_view>

#include "shell/program_state.h"

namespace tess {

// Character that ends a selection prompt followed by a list.
inline constexpr char kListMark = static_cast<char>(247);
// Code of a left-button click while the mouse moves a visible pointer.
inline constexpr int kMouseClick = 129;
// Variants of AskChoice chosen by ConstructionState.
inline constexpr int kChoiceShowOnly = 114, kChoiceContinue = 113, kChoiceRemove = 112;

struct Event {
    int scan = 0;  // scan code, or kMouseClick
    int ch = 0;    // character code
    int x = 0, y = 0;  // pointer position of a click
};

// Colours of the prompt line.
int PromptColour(const Program& p);   // prompts and saved lines (Data Text)
int ChoiceColour(const Program& p);   // choice lines (Menu Text)
int MessageColour(const Program& p);  // messages (Error Text)
int TypedColour(const Program& p);    // typed text (Input Text)

void PushPrompt(Program& p, std::string_view text);
void PopPrompt(Program& p);
// Clears the prompt line to 80 blanks.
void ClearPromptLine(Program& p);

// The chosen name, or "" when cancelled.
std::string AskChoice(Program& p, std::string_view text);
void ShowMessage(Program& p, std::string_view text);
// "File error ! #" and the number, and its fatal form; the caller abandons
// the operation (or, after the fatal one, ends the program).
void ShowFileError(Program& p, int err);
void ShowFatalFileError(Program& p, int err);

struct EditResult {
    std::string text;
    bool cancelled = false;
};
EditResult EditLine(Program& p, int column, int limit, std::string_view text);

// A typed length in drawing units (inches) for a measurement mode.
float ParseLength(std::string_view text, int unitsMode);

// Waits for a key or a mouse event.
Event WaitEvent(Program& p);
// Discards the keys typed ahead.
void FlushKeys(Program& p);
// Switches a present mouse between stepping (1) and pointer (2) mode.
void SetMouseMode(Program& p, int m);

// F1 and F2 where help is available (HelpTopic not negative).
bool HelpAvailable(const Program& p);
void RunHelpKey(Program& p, int scan);

// True when a scan code is the key of a role in the key table.
bool IsKey(const Program& p, int scan, KeyRole role);

}  // namespace tess
