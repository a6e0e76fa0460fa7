// Host text (UTF-8) turned into the screen's code page 437 characters.
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace tess {
namespace {

TEST(Utf8ToCp437, CharactersOfTheCodePageAndQuestionMarksForTheRest) {
    struct Case {
        const char* utf8;
        const char* cp437;
    };
    const Case cases[] = {
        {"plain.GVF", "plain.GVF"},
        {"\xC3\xBC\xC3\xA9\xCE\xA9\xC2\xBD", "\x81\x82\xEA\xAB"},  // u umlaut, e acute, Omega, one half
        {"\xE2\x82\xAC", "?"},         // the euro sign is not in the code page
        {"\xF0\x9F\x98\x80x", "?x"},   // nor is anything beyond 16 bits
        {"\xE2\x96\xA0", "?"},         // the black square is the end marker: never produced
        {"a\xFF" "b", "a?b"},          // not UTF-8
        {"a\xC3", "a?"},               // cut short
        {"\xC0\xAF", "?"},             // overlong form of "/"
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(Utf8ToCp437, InvertsTheTextDumpsConversion) {
    for (int c = 1; c < 256; ++c) {
        if (c == static_cast<uint8_t>(kEndMarker)) continue;
        EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(static_cast<uint8_t>(c))), std::string(1, static_cast<char>(c))) << c;
    }
}

}  // namespace
}  // namespace tess
