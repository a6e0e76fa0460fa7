#include <gtest/gtest.h>

#include "ui/prompt.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A program with the built-in settings on a mode-12 screen, fed by a script.
struct PromptRig : test::ProgramRig {
    explicit PromptRig(const std::string& script) : ProgramRig(script) {}
    std::string Row1() { return Row(1); }
};

TEST(ParseLength, FeetInchesMetricAndPlain) {
    struct Case {
        int mode;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {0, "5", 5},          {0, "2'6", 30},        {0, "2' 5 3/8", 29.375f}, {0, "-1'", -12},
        {0, "3/4", 0.75f},    {4, "1 1/2\"", 1.5f},  {0, "abc", 0},          {16, "1.5'", 18},
        {21, "12", 12 / 2.54f}, {30, "2m", 200 / 2.54f}, {25, "1m 50cm", 150 / 2.54f},
        {36, "12.5", 12.5f},  {43, "1E3", 1000},     {40, "-2.25", -2.25f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParseLength(c.text, c.mode), c.value) << c.mode << " " << c.text;
}

TEST(AskChoice, LettersMoveAndEnterAnswers) {
    PromptRig r("key W\nkey W\nkey Enter\n");
    WriteText(r.p.m.screen, 1, 1, "old line", 10);
    EXPECT_EQ(AskChoice(r.p, " < Window 1 > < Window 2 > < Window 3 > < Window 4 >"), "Window 3");
    EXPECT_EQ(r.p.prompt.LastChoice, "Window 3");
    EXPECT_EQ(r.Row1().substr(0, 8), "old line");  // the line is put back
}

TEST(AskChoice, ArrowsStopAtTheEndsAndEscapeCancels) {
    PromptRig r("key Left\nkey Enter\nkey Right\nkey Right\nkey Enter\nkey Right\nkey Esc\n");
    EXPECT_EQ(AskChoice(r.p, "Pick < A > < B >"), "A");
    EXPECT_EQ(AskChoice(r.p, "Pick < A > < B >"), "B");
    EXPECT_EQ(AskChoice(r.p, "Pick < A > < B >"), "");
}

TEST(AskChoice, FirstClickHighlightsSecondAccepts) {
    // "Do you wish to quit ? < No > < Yes >": "<" of Yes is column 30.
    PromptRig r("click 250 3\nclick 100 100\nclick 250 3\n");
    r.p.cfg.Mouse.SetMode(MouseMode::Pointer);
    EXPECT_EQ(AskChoice(r.p, "Do you wish to quit ? < No > < Yes >"), "Yes");
}

TEST(AskChoice, HighlightInvertsOnlyBetweenTheBrackets) {
    PromptRig r("");
    AskChoice(r.p, "Go < Yes >", ChoiceMode::ShowOnly);
    // Columns 4 and 10 hold "<" and ">": untouched; 5..9 inverted (background 15).
    EXPECT_EQ(GetPixel(r.p.m.screen, 3 * 8 + 7, 7), 0);
    EXPECT_EQ(GetPixel(r.p.m.screen, 4 * 8, 7), 15);
    EXPECT_EQ(GetPixel(r.p.m.screen, 9 * 8 - 1, 7), 15);
    EXPECT_EQ(GetPixel(r.p.m.screen, 9 * 8, 7), 0);
    AskChoice(r.p, "", ChoiceMode::Remove);
    EXPECT_EQ(GetPixel(r.p.m.screen, 4 * 8, 7), 0);
}

TEST(EditLine, DefaultsLimitsAndBackspace) {
    struct Case {
        const char* script;
        int limit;
        const char* initial;
        const char* text;
        bool cancelled;
    };
    const Case cases[] = {
        {"type 42\nkey Enter\n", 25, "10", "42", false},           // typing replaces the default
        {"key Backspace\nkey Enter\n", 25, "10", "1", false},      // Backspace keeps it
        {"key Backspace\ntype 5\nkey Enter\n", 25, "10", "15", false},
        {"type 123456789012345678\nkey Enter\n", 15, "", "12345678901234", false},
        {"type 9\nkey Enter\n", 4, "123", "123", false},           // a full default stays
        {"type abc\nkey Esc\n", 25, "x", "", true},
        {"key Enter\n", 25, "", "", true},                         // empty counts as cancelled
        {"type  a b \nkey Enter\n", 25, "", "a b", false},
    };
    for (const Case& c : cases) {
        PromptRig r(c.script);
        EditResult e = EditLine(r.p, 10, c.limit, c.initial);
        EXPECT_EQ(e.text, c.text) << c.script;
        EXPECT_EQ(e.cancelled, c.cancelled) << c.script;
    }
}

TEST(PromptStack, PopBringsBackEachLevel) {
    PromptRig r("");
    PushPrompt(r.p, "First >");
    PushPrompt(r.p, "Second >");
    EXPECT_EQ(r.Row1().substr(0, 8), "Second >");
    PopPrompt(r.p);
    EXPECT_EQ(r.Row1().substr(0, 7), "First >");
    PopPrompt(r.p);
    PopPrompt(r.p);  // nothing left: no harm
    EXPECT_EQ(r.Row1(), std::string(80, ' '));
}

// In stepping mode the mouse turns into arrow keys with multipliers.
TEST(WaitEvent, MouseStepsBecomeKeys) {
    PromptRig r("move 20 0\nmove -7 -14\nmove 0 3\nclick 5 5\n");
    r.p.cfg.Mouse.SetMode(MouseMode::Stepping);
    r.p.cfg.Mouse.MouseStepMickeys() = 6;
    Event e = WaitEvent(r.p);
    EXPECT_EQ(e.scan, scan::Right);
    EXPECT_EQ(r.p.ui.StepCount[0], 3);
    e = WaitEvent(r.p);
    EXPECT_EQ(e.scan, scan::Home);  // left and up at once
    EXPECT_EQ(r.p.ui.StepCount[1], 2);
    e = WaitEvent(r.p);  // 3 mickeys are not a step; the click is Enter
    EXPECT_EQ(e.scan, scan::Enter);
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// A window's viewport left selected by a command does not clip the prompt line.
TEST(AskChoice, HighlightsWithAWindowViewportSelected) {
    test::ProgramRig r("key Enter\n");
    SetViewport(r.p.m.screen, 1, 17, 638, 470);
    AskChoice(r.p, "Go < Yes >", ChoiceMode::ShowOnly);
    EXPECT_EQ(GetPixel(r.p.m.screen, 4 * 8, 20), 0);  // inside the viewport: untouched
    ResetViewport(r.p.m.screen);
    EXPECT_EQ(GetPixel(r.p.m.screen, 4 * 8, 7), 15);  // the choice is highlighted
}

}  // namespace
}  // namespace tess
