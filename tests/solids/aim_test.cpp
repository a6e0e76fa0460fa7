/*
 * Tests the Aim command and its angle stepping. AimStep is checked directly on a WindowRecord.
 * AimCommand is driven by scripted keys in AimRig, a program rig holding a new drawing in units
 * mode 43. Each session test adds unit squares, regenerates the main display list and runs the
 * command. It then checks the window's angles, the main display list, and the auxiliary list the
 * preview filled. Every run must also leave the regen entry limit back at kNormalEntryLimit.
 */
#include "solids/aim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/regen.h"
#include "shell/program.h"
#include "support/session_script.h"
#include "support/test_support.h"

namespace tess {
namespace {

struct AimRig : test::ProgramRig {
    explicit AimRig(const std::string& script) : ProgramRig(script) {
        p.cfg.Blipmode = 0;
        p.UnitsMode = 43;
        SetUnits(43, p.cfg.Units);
        NewDrawing("D");
    }
    // The header position is read before AddObject, so the returned value is the header of the
    // object the square fills. The square is closed, with its lower left corner at (x, y) and its
    // reference point at its centre.
    int64_t Square(float x, float y) {
        const int64_t h = p.db.Open.HeaderPos;
        AddObject({{{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}, {x, y, 0}}}, true,
                  {x + 0.5f, y + 0.5f, 0});
        return h;
    }
    // The objects the preview listed (their headers), up to its end.
    std::vector<int64_t> Previewed() {
        std::vector<int64_t> out;
        for (const DisplayEntry& e : p.tables.AuxDisplayList.Entries) {
            // The list ends at an EndOfList code or at an unused zero code. Start entries carry
            // the object's header position in B. The still-open object's header is skipped, so
            // only written objects are counted.
            if (e.Code == dispcode::EndOfList || e.Code == 0) break;
            const auto h = static_cast<int64_t>(e.B);
            if (e.Code == dispcode::Start && h != p.db.Open.HeaderPos) out.push_back(h);
        }
        return out;
    }
};

// Choices of the aim line from Axis: Right n times and Enter.
std::string Choose(int right) {
    std::string s;
    for (int i = 0; i < right; ++i) s += "key Right\n";
    return s + "key Enter\n";
}
// Right presses counted from Axis. Because the choices sit in order, kMinus1 (5) and kPlus90 (10)
// are five presses apart, which the Regen test relies on.
constexpr int kMinus90 = 1, kMinus1 = 5, kPlus10 = 8, kPlus90 = 10;

// On Z a step turns the opposite way: +90 from 0 gives 270, and -1 gives 1. X and Y take the step
// as given. Angles wrap into one turn, so 350 + 45 gives 35. At quarter turns the sines and
// cosines must be exactly 0 or ±1, hence EXPECT_EQ rather than a tolerance.
TEST(AimStep, StepsStayInOneTurnAndQuarterTurnsAreExact) {
    struct Case {
        const char* name;
        char axis;
        float start;
        std::vector<int> steps;
        float want, sine, cosine;
    };
    const Case cases[] = {
        {"Z <90> four times", 'Z', 0, {90, 90, 90, 90}, 0, 0, 1},
        {"Z <90> once turns the other way", 'Z', 0, {90}, 270, -1, 0},
        {"X <-1> from 0", 'X', 0, {-1}, 359, ViewSine(359), ViewCosine(359)},
        {"Z <-1> from 0", 'Z', 0, {-1}, 1, ViewSine(1), ViewCosine(1)},
        {"Y <45> past a turn", 'Y', 350, {45}, 35, ViewSine(35), ViewCosine(35)},
        {"X <90> to 90", 'X', 0, {90}, 90, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRecord w;
        // A reference to the chosen axis's angle, so one loop serves all three axes.
        float& angle = c.axis == 'X' ? w.AngleX : c.axis == 'Y' ? w.AngleY : w.AngleZ;
        angle = c.start;
        for (int n : c.steps) AimStep(w, c.axis, n);
        EXPECT_EQ(angle, c.want);
        EXPECT_EQ(c.axis == 'X' ? w.SinX : c.axis == 'Y' ? w.SinY : w.SinZ, c.sine);
        EXPECT_EQ(c.axis == 'X' ? w.CosX : c.axis == 'Y' ? w.CosY : w.CosZ, c.cosine);
    }
}

TEST(Aim, EscAfterSeveralStepsGivesTheViewAndTheListBackWithoutRegenerating) {
    // File; <-90> on X; Axis twice (Z); <10> twice; Esc.
    AimRig r("key Enter\n" + Choose(kMinus90) + "key Left\nkey Enter\nkey Enter\n" + Choose(kPlus10) +
             "key Enter\ntext $D/line.txt\nkey Esc\n");
    r.Square(0, 0);
    r.Square(2, 2);
    r.p.cfg.DragLevel = 100;
    // A nonzero starting view (Y at 30, with its sine and cosine recomputed) makes the restore
    // after Esc observable.
    r.p.windows.Window[0].AngleY = 30;
    SetViewSinesCosines(r.p.windows.Window[0]);
    Regenerate(r.p, 1);
    const WindowRecord before = r.Win();
    const DisplayList listBefore = r.p.tables.DisplayList;
    AimCommand(r.p, r.p.groups);

    EXPECT_NE(test::ReadHostFile(r.dir + "/line.txt").find(" < Axis > = Z <-90> <-45>"), std::string::npos);
    EXPECT_EQ(r.Previewed().size(), 2u);  // the preview ran
    const WindowRecord& w = r.Win();
    for (float WindowRecord::*f : {&WindowRecord::AngleX, &WindowRecord::AngleY, &WindowRecord::AngleZ,
                                   &WindowRecord::SinX, &WindowRecord::CosX, &WindowRecord::SinY, &WindowRecord::CosY,
                                   &WindowRecord::SinZ, &WindowRecord::CosZ, &WindowRecord::PlaneX1,
                                   &WindowRecord::PlaneY1, &WindowRecord::PlaneX2, &WindowRecord::PlaneY2,
                                   &WindowRecord::Zoom})
        EXPECT_EQ(w.*f, before.*f);
    EXPECT_EQ(w.IsOpen, 1);
    EXPECT_EQ(w.CursorOffset, before.CursorOffset);
    const DisplayList& list = r.p.tables.DisplayList;
    EXPECT_EQ(list.ElemCount, listBefore.ElemCount);
    EXPECT_EQ(list.SurfCount, listBefore.SurfCount);
    // The comparison runs to ElemCount inclusive, so it also covers the entry just past the last
    // element.
    for (int i = 0; i <= list.ElemCount; ++i) {
        EXPECT_EQ(list.Entries[i].Code, listBefore.Entries[i].Code) << i;
        EXPECT_EQ(list.Entries[i].A, listBefore.Entries[i].A) << i;
    }
    EXPECT_EQ(r.p.regen.EntryLimit, kNormalEntryLimit);
    // The file position must be back at the end of the data after Esc.
    EXPECT_EQ(r.p.db.file.Pos(), r.p.db.DataEnd);
}

// Four +90 steps on Z return to 0. Five Left presses then move the choice from <90> (10) to <-1>
// (5), and -1 on Z gives 1. Entry 5 of the rebuilt list must be the MoveTo of the corner (1, 0, 0)
// projected through the new view. Its nonzero y shows the turn was applied.
TEST(Aim, RegenKeepsTheNewAnglesAndListsTheDrawingInTheNewView) {
    // File; Axis twice (Z); <90> four times, <-1> once; Regen; Auto is not asked.
    AimRig r("key Enter\nkey Enter\nkey Enter\n" + Choose(kPlus90) + "key Enter\nkey Enter\nkey Enter\n" +
             "key Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Enter\nkey R\nkey Enter\n");
    r.Square(1, 0);
    Regenerate(r.p, 1);
    AimCommand(r.p, r.p.groups);

    EXPECT_EQ(r.Win().AngleZ, 1);
    EXPECT_EQ(r.Win().AngleX, 0);
    EXPECT_EQ(r.p.regen.EntryLimit, kNormalEntryLimit);
    // The main list was built again in the turned view.
    const DisplayList& list = r.p.tables.DisplayList;
    const ProjectedPoint corner = ProjectPoint(MakeViewTransform(ViewParamsOf(r.Win())), {1, 0, 0});
    ASSERT_EQ(list.Entries[5].Code, dispcode::MoveTo);
    EXPECT_EQ(list.Entries[5].A, corner.x);
    EXPECT_EQ(list.Entries[5].B, corner.y);
    EXPECT_NE(corner.y, 0);
}

TEST(Aim, ThePreviewStopsAtTheDragLevelOrShowsOnlyTheGroup) {
    struct Case {
        const char* name;
        std::string script;
        int dragLevel;
        std::vector<int> want;  // the squares previewed
    };
    // Each square lists 10 entries. At drag level 10 the preview passes its limit after the second
    // square, so the third is not shown. At 100 all three are. With a group, only the square added
    // to it at (3, 3) is previewed.
    const Case cases[] = {
        // A square lists 10 entries: the limit is passed after the second.
        {"File at drag level 10", "key Enter\n" + Choose(kMinus1) + "key Esc\n", 10, {0, 1}},
        {"File at drag level 100", "key Enter\n" + Choose(kMinus1) + "key Esc\n", 100, {0, 1, 2}},
        // Group; New Group; Add the square at (3, 3); Finish.
        {"Group", "key Right\nkey Enter\nkey Enter\nkey Enter\n" + test::TypedPoint("3", "3", "0") +
                      "key Enter\nkey Right\nkey Right\nkey Right\nkey Enter\n" + Choose(kMinus1) + "key Esc\n",
         100, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimRig r(c.script);
        // Indices 0, 1 and 2 in each case's want refer to the squares at (-3, -3), (0, 0) and (3,
        // 3).
        const std::vector<int64_t> squares{r.Square(-3, -3), r.Square(0, 0), r.Square(3, 3)};
        Regenerate(r.p, 1);
        r.p.cfg.DragLevel = static_cast<int16_t>(c.dragLevel);
        AimCommand(r.p, r.p.groups);
        std::vector<int64_t> want;
        for (int i : c.want) want.push_back(squares[static_cast<size_t>(i)]);
        EXPECT_EQ(r.Previewed(), want);
        EXPECT_EQ(r.p.regen.EntryLimit, kNormalEntryLimit);
    }
}

}  // namespace
}  // namespace tess
