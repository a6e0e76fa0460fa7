// The prompt line (text row 1) and the one event reader for keyboard and mouse.
//
// Prompts nest: PushPrompt saves the line and PopPrompt brings it back.
// Choice questions write their choices as "< Name >" and are answered by
// keys, first letters or a click; a line of text is typed after a prompt
// ending in ">" or "=". Every text may end with the end marker (254).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/ui_context.h"

namespace tess {

// Character that ends a selection prompt followed by a list.
inline constexpr char kListMark = static_cast<char>(247);
// Code of a left-button click while the mouse moves a visible pointer.
inline constexpr int kMouseClick = 129;
// How AskChoice treats its line.
enum class ChoiceMode {
    Ask,       // shows the line, waits for the answer, puts the old line back
    ShowOnly,  // shows the line with its first choice highlighted and returns
    Continue,  // answers on the line still shown, at the choice named last
    Remove,    // puts back the line that ShowOnly covered
};

struct Event {
    int scan = 0;  // scan code, or kMouseClick
    int ch = 0;    // character code
    int x = 0, y = 0;  // pointer position of a click
};

// Colours of the prompt line.
int PromptColour(const UiContext& p);   // prompts and saved lines (Data Text)
int ChoiceColour(const UiContext& p);   // choice lines (Menu Text)
int MessageColour(const UiContext& p);  // messages (Error Text)
int TypedColour(const UiContext& p);    // typed text (Input Text)

void PushPrompt(UiContext& p, std::string_view text);
void PopPrompt(UiContext& p);
// Clears the prompt line to 80 blanks.
void ClearPromptLine(UiContext& p);

// The chosen name, or "" when cancelled.
std::string AskChoice(UiContext& p, std::string_view text, ChoiceMode mode = ChoiceMode::Ask);
void ShowMessage(UiContext& p, std::string_view text);
// "File error ! #" and the number, and its fatal form; the caller abandons
// the operation (or, after the fatal one, ends the program). A point the
// object writer refused (dberr::NotFinite) is shown as kInvalidValue.
void ShowFileError(UiContext& p, int err);
void ShowFatalFileError(UiContext& p, int err);

struct EditResult {
    std::string text;
    bool cancelled = false;
};
EditResult EditLine(UiContext& p, int column, int limit, std::string_view text);
// Pushes `prompt`, edits a line after it (limit characters, starting with
// `initial`) and pops the prompt; `cancelled` tells whether it was left.
std::string AskLine(UiContext& p, const std::string& prompt, int limit, const std::string& initial,
                    bool& cancelled);

// The refusal of a number that is not a finite single-precision value, or
// whose result would not be one, where a question has no message of its own.
inline constexpr const char* kInvalidValue = "Invalid value !";

// How a number question reads its answer.
enum class NumberForm {
    Plain,   // the leading number of the text
    Length,  // a length in the measurement units (ParseLength)
};
// Judges a typed value: nullptr takes it, a message refuses it.
using NumberCheck = std::function<const char*(float)>;

// A number question, the one way a number is asked: `prompt` (ending in
// " =") is pushed and at most limit - 1 characters are typed after
// `column` (0: the prompt's last column), starting from `text`, which is
// left holding what was typed. A
// value that is not a finite single is refused with kInvalidValue, one that
// `check` refuses with its message; the question then comes again, showing
// the refused text. False (value unchanged) when the entry was cancelled.
bool AskNumber(UiContext& p, std::string_view prompt, int limit, std::string& text, float& value,
               const NumberCheck& check = {}, NumberForm form = NumberForm::Plain, int column = 0);

// A typed length in drawing units (inches) for a measurement mode. A number
// may carry an exponent ("1e-3" is .001, "2.5E+2" 250). A length beyond the
// single-precision range comes out infinite (or NaN), which no caller
// accepts: a number question asks again.
float ParseLength(std::string_view text, int unitsMode);

// Waits for a key or a mouse event.
Event WaitEvent(UiContext& p);
// Discards the keys typed ahead.
void FlushKeys(UiContext& p);
// Switches a present mouse between stepping and pointer mode.
void SetMouseMode(UiContext& p, MouseMode m);

// F1 and F2 where help is available (HelpTopic not negative).
bool HelpAvailable(const UiContext& p);
void RunHelpKey(UiContext& p, int scan);

// True when a scan code is the key of a role in the key table.
bool IsKey(const UiContext& p, int scan, KeyRole role);

}  // namespace tess
