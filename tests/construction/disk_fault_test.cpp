// Commands run on a disk that fails: every operation that hands data to the
// disk during a command is made to fail in turn (a full disk, a failing
// device, a write torn halfway). Whichever fails, the drawing reloads, on
// the disk that is still full, as it was before the command or as the
// command leaves it; a failure that kept the command from writing is shown,
// and the drawing in memory still reads cleanly to its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "construction/lines.h"
#include "construction/modify.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "groups/groups.h"
#include "platform/files.h"
#include "shell/program.h"
#include "support/font_fixture.h"
#include "support/session_script.h"
#include "support/test_support.h"
#include "text/text_commands.h"

namespace tess {
namespace {

constexpr const char* kName = "D.gvf";

// Lines of a script, each key, typed text or click preceded by a dump of the
// screen text into dir/N.txt, so that every message the command shows while
// it waits is kept.
std::string WithDumps(const std::string& script, const std::string& dir, int& dumps) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind("key", 0) == 0 || line.rfind("type", 0) == 0 || line.rfind("click", 0) == 0)
            out += "text " + dir + "/" + std::to_string(dumps++) + ".txt\n";
        out += line + "\n";
    }
    return out;
}

// The geometry of a listing: its body records without their positions (a
// failed command may leave the lines drawn before it closed as an object of
// their own), and a refusal to load.
std::vector<std::string> Bodies(const std::vector<std::string>& listing) {
    std::vector<std::string> out;
    for (const std::string& l : listing) {
        const size_t colon = l.find(": ");
        const std::string rest = colon == std::string::npos ? l : l.substr(colon + 2);
        if (rest.rfind("4 ", 0) == 0 || rest.rfind("10 ", 0) == 0 || rest.rfind("11 ", 0) == 0 ||
            colon == std::string::npos)
            out.push_back(rest);
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "  " + l + "\n";
    return s;
}

bool IsFailureMessage(const std::string& text) {
    return text.find("File error ! #") != std::string::npos ||
           text.find("Not enough disk space") != std::string::npos;
}

std::string Keys(const char* name, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string("key ") + name + "\n";
    return s;
}

struct Case {
    const char* name;
    std::string keys;
    void (*run)(Program&);
};

// Plain-number units, no blips, a new drawing D.gvf holding a closed square
// at the origin, an open line and the object under construction with a
// polyline, the window drawn from it; the fixture font selected.
struct FaultRig : test::ProgramRig {
    FaultRig(const std::string& script) : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        NewDrawing("D");
        AddObject({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}}, true, {0.5f, 0.5f, 0});
        AddObject({{{3, 3, 0}, {4, 5, 0}}}, false, {3, 3, 0});
        EXPECT_EQ(AppendPolyline(p.db, std::vector<Point3>{{-2, -2, 0}, {-3, -1, 0}, {-4, -3, 0}}), 0);
        test::SelectFixtureFont(*this, 2);
        EXPECT_EQ(p.db.file.Sync(), 0);
        Regenerate(p, 1);
    }
    // Runs the case; false when the script ran out before the command ended.
    bool Run(const Case& c) {
        try {
            c.run(p);
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }
    // Closes the drawing and loads it again the way File, Load does, on a
    // disk that is still full: the listing of the loaded drawing ("refused
    // N" when the load refused it, which it must when it has to write).
    std::vector<std::string> Reload() {
        CloseDrawingFile(p);
        int copyError = 0;
        ArmFileFault({1, fileerr::DiskFull, false});
        const int err = OpenDrawingFiles(p, kName, DrawingKind::Drawing, copyError);
        DisarmFileFault();
        if (err != 0) {
            AbandonOpening(p);
            return {"refused " + std::to_string(err)};
        }
        std::vector<std::string> l = test::RecordListing(p.db.file, true);
        if (!p.drawing.DamagedCopy.empty()) l.push_back("cut, copy kept");
        CloseDrawingFile(p);
        return l;
    }
};

const Case kCases[] = {
    {"line", "key Enter\nkey Right\nkey Enter\n" + test::CancelPoint() + test::CancelPoint(),
     [](Program& p) { LineCommand(p); }},
    {"rectangle", "key Enter\nkey Right\nkey Up\nkey Enter\n", [](Program& p) { RectangleCommand(p); }},
    {"triangle", "key Enter\nkey Right\nkey Enter\nkey Up\nkey Enter\n", [](Program& p) { TriangleCommand(p); }},
    {"delete last line", "key Right\nkey Right\nkey Enter\nkey Esc\nkey Enter\n", [](Program& p) { DeleteLastCommand(p); }},
    {"delete last series", "key S\nkey Enter\nkey Esc\nkey Enter\n", [](Program& p) { DeleteLastCommand(p); }},
    // Closed, the centre at the cursor.
    {"surface last", "key Enter\nkey Enter\n", [](Program& p) { SurfLastCommand(p); }},
    {"box text", "type AB\nkey Enter\n" + test::TypedPoint("0", "0", "0") + test::TypedPoint("4", "0", "0") +
                     test::TypedPoint("4", "2", "0"),
     [](Program& p) { BoxTextCommand(p, p.textFont); }},
    // The square picked with the cursor at the origin, then Finish and the
    // operation's own questions.
    {"group move", "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + Keys("Right", 3) + "key Enter\n" +
                       test::TypedPoint("0", "0", "0") + test::TypedPoint("1", "0", "0") + "key Enter\n",
     [](Program& p) { GroupDialogue(p, p.groups, GroupOp::Move); }},
    {"group copy", "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + Keys("Right", 3) + "key Enter\n" +
                       test::TypedPoint("0", "0", "0") + test::TypedPoint("1", "0", "0") + "key Enter\n",
     [](Program& p) { GroupDialogue(p, p.groups, GroupOp::Copy); }},
    {"group open", "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + Keys("Right", 3) + "key Enter\nkey Enter\n",
     [](Program& p) { GroupDialogue(p, p.groups, GroupOp::OpenSurf); }},
    {"group delete", "key Enter\nkey Enter\nkey Enter\nkey Enter\n" + Keys("Right", 3) + "key Enter\nkey Enter\n",
     [](Program& p) { GroupDialogue(p, p.groups, GroupOp::Delete); }},
};

TEST(DiskFault, EveryFailedDiskOperationLeavesTheDrawingBeforeOrAfterTheCommand) {
    const FileFaultPlan plans[] = {
        {0, fileerr::DiskFull, false},
        {0, fileerr::DeviceIo, false},
        {0, fileerr::DiskFull, true},
    };
    int runs = 0, before = 0, after = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The command on a sound disk: the drawing before and after it, and
        // how many disk operations it makes.
        std::vector<std::string> was, is;
        int64_t operations = 0;
        {
            FaultRig r(c.keys);
            was = test::RecordListing(r.p.db.file, true);
            ArmFileFault({});
            EXPECT_TRUE(r.Run(c)) << "the script ran out";
            operations = DisarmFileFault();
            is = r.Reload();
        }
        ASSERT_NE(was, is) << "the command wrote nothing";
        ASSERT_GT(operations, 0);
        for (const FileFaultPlan& base : plans)
            for (int64_t n = 1; n <= operations; ++n) {
                SCOPED_TRACE(::testing::Message() << "operation " << n << " fails with " << base.error
                                                  << (base.torn ? ", torn" : ""));
                const test::TempDir dumps;
                int count = 0;
                FaultRig r(WithDumps(c.keys, dumps.path, count));
                FileFaultPlan plan = base;
                plan.failAt = n;
                ArmFileFault(plan);
                const bool ended = r.Run(c);
                DisarmFileFault();
                ++runs;
                bool shown = IsFailureMessage(r.Row(1));
                for (int k = 0; k < count; ++k) shown = shown || IsFailureMessage(test::ReadHostFile(dumps.path + "/" + std::to_string(k) + ".txt"));
                // The drawing in memory reads cleanly up to its data end.
                r.Records();
                const std::vector<std::string> loaded = r.Reload();
                if (loaded == was || Bodies(loaded) == Bodies(was)) {
                    ++before;
                    EXPECT_TRUE(shown) << "nothing written and nothing shown";
                } else if (loaded == is || Bodies(loaded) == Bodies(is)) {
                    ++after;
                } else {
                    ADD_FAILURE() << "the drawing is neither as before nor as after the command:\n"
                                  << Joined(loaded) << "before:\n" << Joined(was) << "after:\n" << Joined(is);
                }
                (void)ended;
            }
    }
    // Both outcomes occur.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    RecordProperty("runs", runs);
    std::printf("%d runs: %d as before (shown), %d as after\n", runs, before, after);
}

}  // namespace
}  // namespace tess
