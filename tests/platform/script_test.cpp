/*
 * Tests that script text parses into commands and that the headless host plays them. ParseScript
 * either returns every command or an error naming the bad line. HeadlessHost takes the parsed
 * commands and hands them out one at a time through ReadKey, KeyAvailable and Idle. It throws
 * ScriptExhausted once the list is used up, and ScriptFailed when a shot cannot be written.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "support/test_support.h"

namespace tess {
namespace {

TEST(ScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The wait cases accept only plain non-negative decimals below a limit that 86400 already
    // reaches. Hex, units, exponents, nan, inf and a leading plus are all refused.
    const Case cases[] = {
        {"key Enter\njump 1 2\n", "line 2: unknown command \"jump\""},
        {"# comment\n\nkey Foo\n", "line 3: unknown key \"Foo\""},
        {"click 10\n", "line 1: click needs two whole numbers"},
        {"click 10 x\n", "line 1: click needs two whole numbers"},
        {"click 700 10\n", "line 1: click position outside the screen"},
        {"scroll maybe\n", "line 1: scroll needs on or off"},
        {"wait -1\n", "line 1: wait needs a number of seconds"},
        {"wait 0x10\n", "line 1: wait needs a number of seconds"},
        {"wait 2s\n", "line 1: wait needs a number of seconds"},
        {"wait 1e\n", "line 1: wait needs a number of seconds"},
        {"wait nan\n", "line 1: wait needs a number of seconds"},
        {"wait inf\n", "line 1: wait needs a number of seconds"},
        {"wait +1\n", "line 1: wait needs a number of seconds"},
        {"wait 86400\n", "line 1: wait needs a number of seconds"},
        {"shot\n", "line 1: shot needs a file name"},
        {"type\n", "line 1: type needs a text"},
        {"window 0 480\n", "line 1: window needs a width and a height in pixels"},
        {"wshot\n", "line 1: wshot needs a file name"},
        {"fullscreen on\n", "line 1: fullscreen takes no argument"},
    };
    for (const Case& c : cases) {
        ScriptParseResult r = ParseScript(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        // A bad line rejects the whole script, not just that line: in the first case the valid
        // "key Enter" before the bad line is dropped too.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParse, KeysCarryScanCodesAndCharacters) {
    ScriptParseResult r = ParseScript(
        "key Esc\nkey F10\nkey KpMinus\nkey Shift+Up\nkey a\nkey Shift+a\ntype Ab 1\"\ntype   \n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 8u);
    // k(i, j) is the j-th key of the i-th command; "key" commands hold one key, "type" one per
    // character.
    auto k = [&](size_t i, size_t j = 0) { return r.commands[i].keys[j]; };
    EXPECT_EQ(k(0).key.scan, 1);
    EXPECT_EQ(k(0).key.ch, 27);
    EXPECT_EQ(k(1).key.scan, 68);
    EXPECT_EQ(k(2).key.scan, 74);
    EXPECT_EQ(k(2).key.ch, '-');
    EXPECT_EQ(k(3).key.scan, 72);
    EXPECT_TRUE(k(3).shift);
    EXPECT_EQ(k(4).key.scan, 30);
    EXPECT_EQ(k(4).key.ch, 'a');
    EXPECT_EQ(k(5).key.ch, 'A');
    EXPECT_TRUE(k(5).shift);
    // "type Ab 1\"": A (shifted), b, blank, 1, double quote (shifted ').
    ASSERT_EQ(r.commands[6].keys.size(), 5u);
    EXPECT_EQ(k(6, 0).key.ch, 'A');
    EXPECT_TRUE(k(6, 0).shift);
    EXPECT_EQ(k(6, 2).key.scan, 57);
    EXPECT_EQ(k(6, 3).key.scan, 2);
    EXPECT_EQ(k(6, 4).key.scan, 40);
    EXPECT_EQ(k(6, 4).key.ch, '"');
    // The single blank after the word "type" only separates it from the text, so three blanks
    // leave two typed blanks.
    EXPECT_EQ(r.commands[7].keys.size(), 2u);  // blanks typed at the end of a line
}

// The headless host hands out script events only when the program waits, and
// ends the run when the script has nothing more.
TEST(HeadlessHost, PlaysEventsInOrderThenEnds) {
    std::string dir = test::FreshDir();
    ScriptParseResult r = ParseScript("type ab\nclick 100 50\nmove 12 -6\nscroll on\nwait 0.5\n"
                                      "shot " + dir + "/s.png\ntext " + dir + "/s.txt\n");
    ASSERT_EQ(r.error, "");
    HeadlessHost host(std::move(r.commands));
    Screen screen;
    SetScreenMode(screen, 12);
    WriteText(screen, 1, 1, "Hello", 14);

    EXPECT_EQ(host.ReadKey(screen).ch, 'a');
    EXPECT_EQ(host.ReadKey(screen).ch, 'b');
    // No key is pending because the next command is a click, which only Idle delivers.
    EXPECT_FALSE(host.KeyAvailable(screen));
    host.Idle(screen);  // the click
    int x = 0, y = 0;
    host.MousePosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(host.MouseButtons(), kLeftButton);
    EXPECT_EQ(host.MouseButtons(), 0);  // a click is seen once
    host.Idle(screen);                  // the motion
    int dx = 0, dy = 0;
    host.MouseMotion(dx, dy);
    EXPECT_EQ(dx, 12);
    EXPECT_EQ(dy, -6);
    host.Idle(screen);
    EXPECT_TRUE(host.ScrollLock());
    // The clock moves only inside Idle, so the difference measures the wait command alone.
    double before = host.Clock();
    host.Idle(screen);  // wait 0.5
    EXPECT_NEAR(host.Clock() - before, 0.501, 1e-9);
    EXPECT_THROW(host.Idle(screen), ScriptExhausted);  // shot and text, then nothing
    EXPECT_EQ(test::ReadHostFile(dir + "/s.txt").substr(0, 6), "Hello\n");
    // A PNG file begins with one byte and then the letters "PNG", so bytes 1 to 3 identify it.
    EXPECT_EQ(test::ReadHostFile(dir + "/s.png").substr(1, 3), "PNG");
}

TEST(HeadlessHost, UnwritableShotStopsTheRun) {
    // The parse result is not checked here; the failure is expected only when the host runs the
    // shot.
    ScriptParseResult r = ParseScript("shot /nonexistent-dir/x.png\n");
    HeadlessHost host(std::move(r.commands));
    Screen screen;
    SetScreenMode(screen, 8);
    // A failed write throws ScriptFailed, not ScriptExhausted, so a broken run is told apart from
    // a script that simply ended.
    EXPECT_THROW(host.Idle(screen), ScriptFailed);
}

}  // namespace
}  // namespace tess
