// Host file names on the screen, in the file picker's rows and on the editor
// status, and that a name shown cut or in other characters still opens the
// file it stands for.
#include <gtest/gtest.h>

#include <string>

#include "display/status_line.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "ui/file_picker.h"

namespace tess {
namespace {

std::string Row(const Program& p, int k) {
    const std::string& e = p.tables.DirEntries.Name[k];
    return e.substr(0, e.find(kEndMarker));
}

TEST(PickerNames, ShownInScreenCharactersAndOpenedByTheFullName) {
    struct Case {
        const char* file;  // host name, UTF-8
        std::string row;   // the list row, code page 437
    };
    const Case cases[] = {
        {"abcdefghijkl.SRF", "abcdefghijkl.S\xAF"},      // 16 characters: cut with the mark
        {"\xC3\xBCmlaut.SRF", "\x81mlaut.SRF"},          // u umlaut
        {"\xE6\x97\xA5\xE6\x9C\xAC.SRF", "??.SRF"},      // not in the code page
        {"\xCE\xA9mega-long-name.SRF", "\xEAmega-long-nam\xAF"},  // cut after conversion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Enter on the only name; a refusal would need the second Enter.
        test::ProgramRig r("key Enter\nkey Enter\n");
        test::WriteHostFile(r.dir + "/" + c.file, std::string(900, 'x'));
        ASSERT_EQ(FilePicker(r.p, picker::Parts), 1);
        EXPECT_EQ(Row(r.p, 1), c.row);
        EXPECT_EQ(r.p.picker.ChosenName, c.file);
        EXPECT_TRUE(r.p.picker.PickedFile.IsOpen());
        EXPECT_EQ(r.p.picker.PickedFile.Pos(), 899);
    }
}

TEST(PickerNames, DrawingWithATwelveCharacterNameLoads) {
    test::ProgramRig r("key Enter\nkey Enter\n");
    r.NewDrawing("abcdefghijkl");
    CloseDrawing(r.p);
    ASSERT_FALSE(r.p.drawing.DrawingOpen);
    RunLoadItem(r.p, 1);
    EXPECT_TRUE(r.p.drawing.DrawingOpen);
    const std::string& path = r.p.drawing.DrawingPath;
    EXPECT_EQ(path.substr(path.size() - 16), "abcdefghijkl.gvf");
}

TEST(PickerNames, TheFontNameOnTheEditorStatusInScreenCharacters) {
    test::ProgramRig r;
    r.p.text.FontName = "\xC3\xBCmlaut.FNT";
    EditorStatus(r.p);
    EXPECT_EQ(r.Row(1).substr(61, 15), "Font=\x81mlaut.FNT");
}

TEST(PickerNames, TheMessageComesWithThe256thName) {
    for (int n : {255, 256}) {
        test::ProgramRig r("text $D/list.txt\nkey Enter\nkey Esc\n");
        for (int i = 0; i < n; ++i) test::WriteHostFile(r.dir + "/F" + std::to_string(1000 + i) + ".PFL", "x");
        FilePicker(r.p, picker::Printfiles);
        EXPECT_EQ(r.p.picker.Count, n);
        const bool shown = test::ReadHostFile(r.dir + "/list.txt").find("Too many directory entries ! < Continue >") !=
                           std::string::npos;
        EXPECT_EQ(shown, n == 256) << n;
    }
}

}  // namespace
}  // namespace tess
