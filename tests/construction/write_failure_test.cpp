// What the construction commands leave when their writes fail, and when
// they succeed: the display list and the screen as the file is, and what was
// written on the disk when the command ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/lines.h"
#include "construction/modify.h"
#include "database/object_writer.h"
#include "display/regen.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

// A program with window 1 full-screen, no blips, and a drawing holding only
// its first object under construction; the window drawn from it.
struct DrawingRig : test::ProgramRig {
    explicit DrawingRig(const std::string& script) : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        OpenScratchDrawing(true);
        p.db.file.Flush();
        Redraw(p, 1);
    }
    // The pixels of window 1's viewport.
    std::vector<uint8_t> Window() const {
        const WindowRecord& w = p.windows.Window[0];
        std::vector<uint8_t> out;
        for (int y = w.PortY1; y <= w.PortY2; ++y)
            for (int x = w.PortX1; x <= w.PortX2; ++x) out.push_back(p.m.screen.pixels[size_t(y) * Screen::kWidth + x]);
        return out;
    }
    // From now on every write to the drawing fails.
    void ReadOnly() {
        p.db.file.Close();
        ASSERT_EQ(p.db.file.Open(p.m.fs, "C:\\T.GVF", OpenMode::Read), 0);
        p.db.file.Seek(p.db.DataEnd);
    }
};

TEST(WriteFailure, WhatCouldNotBeWrittenLeavesNeitherTheListNorTheScreen) {
    struct Case {
        const char* name;
        void (*command)(EditContext&);
        const char* points;  // the keys up to the point whose commit writes
    };
    const Case cases[] = {
        {"line", LineCommand, "key Enter\nkey Right\nkey Right\nkey Up\nkey Enter\n"},
        {"rectangle", RectangleCommand, "key Enter\nkey Right\nkey Right\nkey Up\nkey Enter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir shots;
        DrawingRig r(std::string(c.points) + "text " + shots.path + "/msg.txt\nkey Enter\n");
        const std::vector<uint8_t> picture = r.Window();
        const DisplayList& list = r.p.tables.DisplayList;
        const int count = list.ElemCount;
        r.ReadOnly();

        c.command(r.p);
        EXPECT_EQ(test::ReadHostFile(shots.path + "/msg.txt").rfind("File error ! #", 0), 0u);
        EXPECT_EQ(list.ElemCount, count);
        EXPECT_EQ(list.Entries[size_t(count)].Code, dispcode::EndOfList);
        EXPECT_EQ(r.Window(), picture);
    }
}

TEST(CommandEnd, WhatACommandWroteIsOnTheDiskWhenItEnds) {
    struct Case {
        const char* name;
        void (*command)(EditContext&);
        std::string keys;
    };
    const Case cases[] = {
        {"line", LineCommand,
         "key Enter\nkey Right\nkey Enter\nkey Up\nkey Enter\n" + test::CancelPoint() + test::CancelPoint()},
        {"rectangle", RectangleCommand, "key Enter\nkey Right\nkey Up\nkey Enter\n"},
        {"delete last", DeleteLastCommand, "key S\nkey Enter\nkey Esc\nkey Esc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingRig r(c.keys);
        ASSERT_EQ(AppendPolyline(r.p.db, std::vector<Point3>{{5, 5, 0}, {6, 6, 0}}), 0);
        ASSERT_EQ(r.p.db.file.Sync(), 0);
        const int64_t end = r.p.db.DataEnd;
        c.command(r.p);
        EXPECT_NE(r.p.db.DataEnd, end);  // the command wrote
        EXPECT_FALSE(r.p.db.file.Raw().Unsynced());
    }
}

}  // namespace
}  // namespace tess
