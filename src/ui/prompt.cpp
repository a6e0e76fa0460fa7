/*
 * Runs the prompt line on text row 1 and the one event reader behind it. PushPrompt and PopPrompt
 * keep a small stack of saved row texts. AskChoiceIn saves the row's pixels, writes a line of "<
 * Name >" choices and shows the current choice by inverting its cells; keys, letters and clicks
 * move that highlight. EditLine types a line with a block cursor, AskNumber repeats push, edit and
 * pop until a value is accepted, and ParseLength turns feet and inches or metres and centimetres
 * into inches. WaitEvent polls keyboard and mouse and turns stepping-mode motion and buttons into
 * the scan codes of the key table.
 */
#include "ui/prompt.h"

#include <cctype>
#include <cmath>
#include <functional>

#include "database/numerics.h"

namespace tess {
namespace {

constexpr int kCols = Screen::kTextCols;
// Cursor character written after the typed text by EditLine.
constexpr char kBlock = static_cast<char>(219);

// Text up to the end marker.
std::string_view UpToMarker(std::string_view t) {
    size_t end = t.find(kEndMarker);
    return end == std::string_view::npos ? t : t.substr(0, end);
}

// Row 1 is the prompt line; col is a 1-based text column.
char ScreenChar(const UiContext& p, int col) {
    return static_cast<char>(ReadChar(p.m.screen, 1, col));
}

// Inverts the character cells strictly between the columns of "<" and ">".
void ToggleChoice(UiContext& p, int lt, int gt) {
    // Column c covers pixels (c-1)*8 to c*8-1. For "<" at 3 and ">" at 8, x1 = 24 and x2 = 55,
    // which covers columns 4 to 7. Inverting twice restores the cells, so the same call both sets
    // and clears a highlight.
    if (gt - lt < 2) return;
    int x1 = lt * 8, x2 = (gt - 1) * 8 - 1;
    PixelBlock b = SaveBlock(p.m.screen, x1, 0, x2, 7);
    PutBlock(p.m.screen, b, x1, 0, PutMode::Invert);
}

// Reads the choice whose "<" is at column lt: sets its ">" column and name.
std::string CollectChoice(const UiContext& p, int lt, int& gt) {
    std::string name;
    // Stops at the first ">" or past column kCols, so gt is kCols + 1 when the line has no closing
    // ">".
    int c = lt + 1;
    while (c <= kCols && ScreenChar(p, c) != '>') name += ScreenChar(p, c++);
    gt = c;  // 81 when the line has no closing ">"
    return Trim(name);
}

void MoveHighlight(UiContext& p, int lt) {
    // ChoiceLt and ChoiceGt must describe the span currently inverted: the old span is inverted
    // back before the new one is set.
    ToggleChoice(p, p.prompt.ChoiceLt, p.prompt.ChoiceGt);
    p.prompt.ChoiceLt = lt;
    p.prompt.LastChoice = CollectChoice(p, lt, p.prompt.ChoiceGt);
    ToggleChoice(p, p.prompt.ChoiceLt, p.prompt.ChoiceGt);
}

// Highlights the first choice of the line; false when the line has none.
bool HighlightFirst(UiContext& p) {
    for (int c = 1; c <= kCols; ++c) {
        if (ScreenChar(p, c) == '<') {
            p.prompt.ChoiceLt = c;
            p.prompt.LastChoice = CollectChoice(p, c, p.prompt.ChoiceGt);
            ToggleChoice(p, p.prompt.ChoiceLt, p.prompt.ChoiceGt);
            return true;
        }
    }
    return false;
}

// Writes a choice line or message over the whole row: what the row showed
// before must neither stay visible behind a short text nor offer its own
// "<" to the choice scan.
void WriteChoiceText(UiContext& p, std::string_view text, int colour) {
    std::string line(text);
    // Longer texts are passed on unchanged.
    if (line.size() < static_cast<size_t>(kCols)) line.resize(kCols, ' ');
    WriteText(p.m.screen, 1, 1, line, colour);
}

void DrawChoiceLine(UiContext& p, std::string_view text, int colour) {
    // Pixel rows 0 to 7 across the full width are saved before they are overwritten; Remove, the
    // end of Ask, and the help keys put this image back.
    p.prompt.LineImage = SaveBlock(p.m.screen, 0, 0, Screen::kWidth - 1, 7);
    WriteChoiceText(p, text, colour);
}

std::string AskChoiceIn(UiContext& p, std::string_view text, int colour, ChoiceMode mode) {
    // The prompt line lies outside every window: whatever viewport is
    // selected, the line's image and highlights are drawn unclipped.
    ViewportScope whole(p.m.screen, kWholeScreen);
    PromptState& ps = p.prompt;
    // Puts back the image saved by the last DrawChoiceLine, normally the one from ShowOnly.
    if (mode == ChoiceMode::Remove) {
        PutBlock(p.m.screen, ps.LineImage, 0, 0);
        return "";
    }
    if (mode == ChoiceMode::ShowOnly) {
        DrawChoiceLine(p, text, colour);
        HighlightFirst(p);
        return "";
    }
    bool keepLine = mode == ChoiceMode::Continue;
    if (keepLine) {
        // The line is still shown with its highlight: find the choice named last.
        bool found = false;
        // The choice is found by its name, not its column. The cells shown as highlighted are not
        // inverted again here; only the stored span is set.
        for (int c = 1; c <= kCols && !found; ++c) {
            int gt = 0;
            if (ScreenChar(p, c) == '<' && CollectChoice(p, c, gt) == ps.LastChoice) {
                ps.ChoiceLt = c;
                ps.ChoiceGt = gt;
                found = true;
            }
        }
        if (!found && !HighlightFirst(p)) return "";
    } else {
        DrawChoiceLine(p, text, colour);
        if (!HighlightFirst(p)) {
            // A line without choices can only be confirmed or left.
            ps.ChoiceLt = ps.ChoiceGt = 0;
        }
    }

    std::string answer;
    for (;;) {
        Event e = WaitEvent(p);
        if (IsKey(p, e.scan, KeyRole::Enter)) {
            answer = ps.ChoiceLt ? ps.LastChoice : "";
            break;
        }
        if (IsKey(p, e.scan, KeyRole::Escape)) {
            answer.clear();
            break;
        }
        if (ps.ChoiceLt == 0) continue;
        if (IsKey(p, e.scan, KeyRole::Left)) {
            // Left looks for the nearest "<" before the current one and does not wrap, so on the
            // first choice nothing moves.
            for (int c = ps.ChoiceLt - 1; c >= 1; --c)
                if (ScreenChar(p, c) == '<') {
                    MoveHighlight(p, c);
                    break;
                }
        } else if (IsKey(p, e.scan, KeyRole::Right)) {
            // Right searches from just after the current ">".
            for (int c = ps.ChoiceGt + 1; c <= kCols - 1; ++c)
                if (ScreenChar(p, c) == '<') {
                    MoveHighlight(p, c);
                    break;
                }
        } else if (e.scan == kMouseClick) {
            // Only clicks on pixel rows 0 to 7, the prompt row, count.
            if (e.y < 0 || e.y > 7) continue;
            // For example, x = 100 gives column 13. The scan then goes left to the nearest "<", so
            // a click inside a choice (or after it) picks that choice. A second click on the
            // highlighted choice answers it. A click left of the first "<" does nothing.
            int col = e.x / 8 + 1;
            for (int c = col; c >= 1; --c) {
                if (ScreenChar(p, c) != '<') continue;
                if (c == ps.ChoiceLt) {
                    answer = ps.LastChoice;
                    // Leaves both loops at once; a plain break would only end the column scan.
                    goto done;
                }
                MoveHighlight(p, c);
                break;
            }
        } else if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            if (!HelpAvailable(p)) continue;
            // The whole PromptState is copied before the help runs and copied back after. The
            // choice text is rewritten and its highlight inverted again, so the question resumes
            // as it was.
            PromptState saved = ps;
            PutBlock(p.m.screen, ps.LineImage, 0, 0);
            RunHelpKey(p, e.scan);
            ps = saved;
            WriteChoiceText(p, text, colour);
            ToggleChoice(p, ps.ChoiceLt, ps.ChoiceGt);
        } else if (e.ch > 0) {
            // The typed letter, upper-cased, is compared with the character two columns after "<",
            // the first letter of "< Name >". Typing n finds "< No >", but not a choice written in
            // lower case.
            char want = static_cast<char>(std::toupper(e.ch));
            // From after the highlighted choice to the end, then from the start,
            // back round to the highlighted choice itself.
            int c = ps.ChoiceGt + 1;
            for (int steps = 0; steps < kCols; ++steps, ++c) {
                if (c > kCols - 1) c = 1;
                if (c == ps.ChoiceGt) break;
                if (ScreenChar(p, c) == '<' && c + 2 <= kCols && ScreenChar(p, c + 2) == want) {
                    MoveHighlight(p, c);
                    break;
                }
            }
        }
    }
done:
    // Kept so that a later Continue finds this choice again; after Escape it is "".
    ps.LastChoice = answer;
    // Ask restores the line saved by DrawChoiceLine; Continue leaves the line shown.
    if (!keepLine) PutBlock(p.m.screen, ps.LineImage, 0, 0);
    return answer;
}

// True when the collected characters end in the exponent letter of a
// number ("1e", "2.5D"), so that a sign after them belongs to the exponent.
bool ExponentPending(const std::string& g) {
    // "1e" and "2.5D" are true; "e" (too short) and "xe" are false.
    if (g.size() < 2) return false;
    const char e = g.back(), before = g[g.size() - 2];
    return (e == 'e' || e == 'E' || e == 'd' || e == 'D') &&
           ((before >= '0' && before <= '9') || before == '.');
}

}  // namespace

int PromptColour(const UiContext& p) { return RoleColour(p, ColourRole::DataText); }
int ChoiceColour(const UiContext& p) { return RoleColour(p, ColourRole::MenuText); }
int MessageColour(const UiContext& p) { return RoleColour(p, ColourRole::ErrorText); }
int TypedColour(const UiContext& p) { return RoleColour(p, ColourRole::InputText); }

// A zero scan never matches, so a role left at 0 in the key table never fires.
bool IsKey(const UiContext& p, int scan, KeyRole role) { return scan != 0 && scan == p.cfg.Keys[role]; }

void ClearPromptLine(UiContext& p) { WriteText(p.m.screen, 1, 1, std::string(kCols, ' '), PromptColour(p)); }

void PushPrompt(UiContext& p, std::string_view text) {
    PromptState& ps = p.prompt;
    // Prompts never nest deeper than four; a fifth replaces the innermost.
    if (ps.Depth < static_cast<int>(ps.Stack.size())) ++ps.Depth;
    // The row's text, not its pixels, is saved. PopPrompt writes it back in PromptColour whatever
    // colours it had. When the stack is full, Depth stays put and the innermost slot is
    // overwritten.
    ps.Stack[ps.Depth - 1] = ReadRow(p.m.screen, 1);
    ClearPromptLine(p);
    WriteText(p.m.screen, 1, 1, text, PromptColour(p));
}

void PopPrompt(UiContext& p) {
    PromptState& ps = p.prompt;
    // Popping with nothing pushed does nothing.
    if (ps.Depth < 1) return;
    WriteText(p.m.screen, 1, 1, ps.Stack[ps.Depth - 1], PromptColour(p));
    --ps.Depth;
}

std::string AskChoice(UiContext& p, std::string_view text, ChoiceMode mode) {
    return AskChoiceIn(p, UpToMarker(text), ChoiceColour(p), mode);
}

void ShowMessage(UiContext& p, std::string_view text) {
    // The single choice makes the message wait for Enter, Escape, a click or the letter C; the
    // answer is discarded.
    AskChoiceIn(p, std::string(UpToMarker(text)) + " < Continue >", MessageColour(p), ChoiceMode::Ask);
}

void ShowFileError(UiContext& p, int err) {
    // A refused point is no fault of the disk: it says what the questions say.
    if (err == dberr::NotFinite) return ShowMessage(p, kInvalidValue);
    ShowMessage(p, "File error ! #" + Trim(StrInt(err)));
}

void ShowFatalFileError(UiContext& p, int err) {
    ShowMessage(p, "Fatal file error ! #" + Trim(StrInt(err)));
}

EditResult EditLine(UiContext& p, int column, int limit, std::string_view initial) {
    MouseBlock& mouse = p.cfg.Mouse;
    const MouseMode savedMouse = mouse.Mode();
    // The refresh callback is taken out so WaitEvent cannot run it while typing. It and the mouse
    // mode are restored on both the Enter and the Escape exits.
    std::function<void()> savedWaiting = std::move(p.ui.WhileWaiting);
    mouse.SetMode(MouseMode::None);
    p.ui.WhileWaiting = nullptr;
    const int colour = TypedColour(p);
    Screen& s = p.m.screen;

    std::string text(UpToMarker(initial));
    WriteText(s, 1, column + 1, text + kBlock, colour);
    // pos is the 1-based field position of the next character. With column 10 and initial "12",
    // "12" plus the cursor is written from column 11 and pos is 3, so the next character goes to
    // column 13.
    int pos = static_cast<int>(text.size()) + 1;
    // While fresh, the first typed character replaces the initial text instead of being appended.
    // Backspace or Left clears fresh, so the initial text can then be edited.
    bool fresh = true;
    EditResult r;
    for (;;) {
        Event e = WaitEvent(p);
        if (IsKey(p, e.scan, KeyRole::Enter)) break;
        if (IsKey(p, e.scan, KeyRole::Escape)) {
            r.cancelled = true;
            mouse.SetMode(savedMouse);
            p.ui.WhileWaiting = savedWaiting;
            return r;
        }
        if (IsKey(p, e.scan, KeyRole::Backspace) || IsKey(p, e.scan, KeyRole::Left)) {
            fresh = false;
            if (pos > 1) {
                --pos;
                // Going from pos 3 to pos 2 keeps one character, writes the cursor at column + 2
                // and blanks the old cursor at column + 3.
                text.resize(pos - 1);
                WriteText(s, 1, column + pos, std::string{kBlock, ' '}, colour);
            }
            continue;
        }
        if (IsKey(p, e.scan, KeyRole::F1) || IsKey(p, e.scan, KeyRole::F2)) {
            RunHelpKey(p, e.scan);
            continue;
        }
        // Keys without a printable character (arrows, function keys) are ignored.
        if (!TypableCharacter(e.ch)) continue;
        // pos < limit allows at most limit - 1 characters; further characters are dropped.
        if (pos < limit) {
            char c = static_cast<char>(e.ch);
            if (fresh) {
                // Blanks the old text and its cursor, then restarts at position 1.
                WriteText(s, 1, column + 1, std::string(text.size() + 1, ' '), colour);
                pos = 1;
                text = std::string(1, c);
            } else {
                text += c;
            }
            WriteText(s, 1, column + pos, std::string{c, kBlock}, colour);
            ++pos;
        }
        fresh = false;
    }
    mouse.SetMode(savedMouse);
    p.ui.WhileWaiting = savedWaiting;
    r.text = Trim(text);
    // An answer that is empty after trimming counts as cancelled, so Enter on a blank field acts
    // as Escape.
    r.cancelled = r.text.empty();
    return r;
}

float ParseLength(std::string_view text, int u) {
    // Modes from 36 up read a plain number, 21 to 35 read metres and centimetres, and lower modes
    // read feet and inches.
    if (u >= 36) return static_cast<float>(Val(text));
    const bool metric = u >= 21;
    const std::string_view major = metric ? "m" : "'";
    const std::string_view minor = metric ? "cm" : "\"";
    const float factor = metric ? 100.0f : 12.0f;

    float M = 0, J = 0, numerator = 0, denominator = 0;
    bool negative = false;
    std::string g;
    auto number = [](std::string_view s) { return static_cast<float>(Val(s)); };
    // J holds the major part and M the minor part. For "5' 6\"": the "'" sets J = 5, the "\"" sets
    // M = 6, giving 5*12 + 6 = 66. Two bare numbers, as in "5 6", are also read as 5 and 6, giving
    // 66. A "-" anywhere outside an exponent makes the whole length negative.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == kEndMarker) break;
        if ((c == '-' || c == '+') && ExponentPending(g)) {
            g += c;  // the sign of an exponent: "1e-3" is .001
        } else if (c == '-') {
            negative = true;
        } else if (c == '+') {
        } else if (c == ' ') {
            if (number(g) != 0) {
                if (M == 0) {
                    M = number(g);
                } else {
                    J = M;
                    M = number(g);
                }
            }
            g.clear();
        } else if (text.substr(i, minor.size()) == minor) {
            if (M == 0) M = number(g);
            g.clear();
            break;
        } else if (text.substr(i, major.size()) == major) {
            if (M != 0) {
                J = M;
                M = 0;
            } else {
                J = number(g);
            }
            g.clear();
        } else if (c == '/' || c == '\\') {
            // "3 1/2": the space sets M = 3, then 1/2 is added, giving 3.5. The text after the
            // slash is read by Val, and parsing stops.
            numerator = number(g);
            denominator = number(text.substr(i + 1));
            g.clear();
            break;
        } else {
            g += c;
        }
    }
    if (number(g) != 0) {
        if (M != 0) {
            J = M;
            M = number(g);
        } else {
            M = number(g);
        }
    }
    float value = J * factor + M;
    if (denominator != 0) value += numerator / denominator;
    if (negative) value = -value;
    // "1m 50cm" is 1*100 + 50 = 150 cm, which becomes 59.06 inches.
    if (metric) value /= 2.54f;
    return value;
}

void FlushKeys(UiContext& p) { p.m.host.FlushKeys(); }

void SetMouseMode(UiContext& p, MouseMode m) {
    MouseBlock& mouse = p.cfg.Mouse;
    // Does nothing while the mouse mode is None (no mouse, or during EditLine), and ignores any
    // other requested mode.
    if (mouse.Mode() == MouseMode::None) return;
    // Stepping remembers where the pointer was and hides it; Pointer puts the pointer back at that
    // remembered spot.
    if (m == MouseMode::Stepping) {
        int x = 0, y = 0;
        p.m.host.MousePosition(x, y);
        mouse.MenuPointerX() = static_cast<int16_t>(x);
        mouse.MenuPointerY() = static_cast<int16_t>(y);
        mouse.SetMode(MouseMode::Stepping);
        p.m.host.ShowPointer(false);
    } else if (m == MouseMode::Pointer) {
        p.m.host.SetMousePosition(mouse.MenuPointerX(), mouse.MenuPointerY());
        mouse.SetMode(MouseMode::Pointer);
    }
}

bool HelpAvailable(const UiContext& p) { return p.ui.HelpTopic >= 0; }

void RunHelpKey(UiContext& p, int scan) {
    // Scans other than F1 and F2, or a missing handler, are ignored.
    if (!HelpAvailable(p) || !p.ui.HelpKey) return;
    if (IsKey(p, scan, KeyRole::F1) || IsKey(p, scan, KeyRole::F2)) p.ui.HelpKey(scan);
}

std::string AskLine(UiContext& p, const std::string& prompt, int limit, const std::string& initial,
                    bool& cancelled) {
    PushPrompt(p, prompt);
    EditResult r = EditLine(p, static_cast<int>(prompt.size()) + 1, limit, initial);
    PopPrompt(p);
    cancelled = r.cancelled;
    return r.text;
}

bool AskNumber(UiContext& p, std::string_view prompt, int limit, std::string& text, float& value,
               const NumberCheck& check, NumberForm form, int column) {
    // For the prompt "Width =" (7 characters) the column is 8, and EditLine starts typing at
    // column 9.
    if (column == 0) column = static_cast<int>(UpToMarker(prompt).size()) + 1;
    for (;;) {
        PushPrompt(p, prompt);
        const EditResult r = EditLine(p, column, limit, text);
        PopPrompt(p);
        if (r.cancelled) return false;
        text = r.text;
        const float v =
            form == NumberForm::Length ? ParseLength(r.text, p.UnitsMode) : static_cast<float>(Val(r.text));
        // A non-finite value is refused before check runs; an empty check accepts any finite
        // value.
        const char* refusal = !std::isfinite(v) ? kInvalidValue : check ? check(v) : nullptr;
        if (refusal == nullptr) {
            value = v;
            return true;
        }
        // The loop then asks again, and text still holds the refused entry.
        ShowMessage(p, refusal);
    }
}

namespace {

constexpr int kMouseItemMicrosoft = 2;

// A click in the window while the settings say "No Mouse": once a run, the
// prompt line tells how to switch the mouse on, until a key or a click; the
// line then shows what it showed before.
void ShowMouseHint(UiContext& p) {
    Host& host = p.m.host;
    Screen& s = p.m.screen;
    // Set first, so WaitEvent shows the hint only once per run.
    p.ui.MouseHintShown = true;
    ViewportScope whole(s, kWholeScreen);
    const PixelBlock line = SaveBlock(s, 0, 0, Screen::kWidth - 1, 7);
    ClearArea(s, 0, 0, Screen::kWidth - 1, 7);
    WriteText(s, 1, 1, "Mouse is off: System, Mouse, Microsoft < Continue >", MessageColour(p));
    for (;;) {
        // The key that dismisses the hint is read and discarded, not returned.
        if (host.KeyAvailable(s)) {
            host.ReadKey(s);
            break;
        }
        if (host.MousePresses() != 0) break;
        host.Idle(s);
    }
    PutBlock(s, line, 0, 0);
}

}  // namespace

Event WaitEvent(UiContext& p) {
    Host& host = p.m.host;
    MouseBlock& mouse = p.cfg.Mouse;
    const double start = host.Clock();
    bool refreshed = false;
    for (;;) {
        const MouseMode mode = mouse.Mode();
        // Checked on every pass, so the pointer shows only while the mode is Pointer.
        host.ShowPointer(mode == MouseMode::Pointer);
        if (mode == MouseMode::Stepping) {
            int dx = 0, dy = 0;
            host.MouseMotion(dx, dy);
            // Motion builds up in the accumulators until it passes s in an axis. For s = 8, ax =
            // 20 and ay = -17: the move is right and up, giving PgUp, with StepCount[0] = 20/8 = 2
            // and StepCount[1] = -17/-8 = 2.
            int ax = mouse.AccumulatorX() + dx, ay = mouse.AccumulatorY() + dy;
            // A step setting of zero or less is treated as 1, so the divisions below never divide
            // by zero.
            const int s = mouse.MouseStepMickeys() > 0 ? mouse.MouseStepMickeys() : 1;
            int key = 0;
            auto yMultiplier = [&](int v) { p.ui.StepCount[1] = v / (v > 0 ? s : -s); };
            if (ax > s || ax < -s) {
                bool right = ax > 0;
                p.ui.StepCount[0] = right ? ax / s : ax / -s;
                ax = 0;
                // Diagonals: right and down give PgDn, left and down End, right and up PgUp, left
                // and up Home.
                if (ay > s) {
                    key = right ? p.cfg.Keys[KeyRole::PgDn] : p.cfg.Keys[KeyRole::End];
                    yMultiplier(ay);
                } else if (ay < -s) {
                    key = right ? p.cfg.Keys[KeyRole::PgUp] : p.cfg.Keys[KeyRole::Home];
                    yMultiplier(ay);
                } else {
                    key = right ? p.cfg.Keys[KeyRole::Right] : p.cfg.Keys[KeyRole::Left];
                }
            } else if (ay > s || ay < -s) {
                key = ay > 0 ? p.cfg.Keys[KeyRole::Down] : p.cfg.Keys[KeyRole::Up];
                yMultiplier(ay);
                ax = 0;
            }
            // Both accumulators reset after a step; motion below the threshold carries over to the
            // next pass.
            if (key != 0) ay = 0;
            mouse.AccumulatorX() = static_cast<int16_t>(ax);
            mouse.AccumulatorY() = static_cast<int16_t>(ay);
            if (key != 0) return Event{key, 0, 0, 0};
            int buttons = host.MouseButtons();
            if (buttons & kLeftButton) {
                // The left button answers Enter, after a 0.3 s pause unless ButtonRepeat is 1; the
                // right button always pauses and answers Escape.
                if (mouse.ButtonRepeat() != 1) host.Pause(p.m.screen, 0.3);
                return Event{p.cfg.Keys[KeyRole::Enter], 0, 0, 0};
            }
            if (buttons & kRightButton) {
                host.Pause(p.m.screen, 0.3);
                return Event{p.cfg.Keys[KeyRole::Escape], 0, 0, 0};
            }
        } else if (mode == MouseMode::Pointer) {
            // A left press returns its pixel position with kMouseClick; a right press is Escape.
            int presses = host.MousePresses();
            if (presses & kLeftButton) {
                Event e{kMouseClick, 0, 0, 0};
                host.MousePosition(e.x, e.y);
                return e;
            }
            if (presses & kRightButton) return Event{p.cfg.Keys[KeyRole::Escape], 0, 0, 0};
        } else if (!p.ui.MouseHintShown && p.cfg.MouseSelected != kMouseItemMicrosoft && !host.Headless() &&
                   host.MousePresses() != 0) {
            // Shown only when the mouse setting is not the Microsoft item, the host is not
            // headless, and a press is seen.
            ShowMouseHint(p);
        }
        if (host.KeyAvailable(p.m.screen)) {
            KeyPress k = host.ReadKey(p.m.screen);
            // Shift makes every key step 10 on both axes instead of 1.
            int step = host.ShiftDown() ? 10 : 1;
            p.ui.StepCount = {step, step};
            return Event{k.scan, k.ch, 0, 0};
        }
        if (p.ui.WhileWaiting && !refreshed) {
            double now = host.Clock();
            // A clock below start is taken to have passed 86400: start 86399.9 and now 0.1 give an
            // elapsed time of 0.2.
            double elapsed = now >= start ? now - start : now + 86400 - start;
            if (elapsed >= 0.12) {
                // Runs at most once per call, after 0.12 s without an event.
                p.ui.WhileWaiting();
                refreshed = true;
            }
        }
        host.Idle(p.m.screen);
    }
}

}  // namespace tess
