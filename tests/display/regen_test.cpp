#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/regen_center.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "display/regen.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

// A new drawing "PART" on a mode-12 screen in a fresh directory. Window 1
// shows x about -8.4..8.4 and y exactly -6..6 after a regeneration around
// the origin.
struct Rig : test::ProgramRig {
    explicit Rig(const std::string& script = "") : ProgramRig(script) {
        SetUnits(0, p.cfg.Units);
        NewDrawing("PART");
    }
    std::string Text(const std::string& name) const { return test::ReadHostFile(dir + "/" + name); }
    WindowRecord& W(int w) { return p.windows.Window[w - 1]; }
};

// Appends one object of polylines, closes it and opens the next; answers
// its header position.
int64_t AddObject(Program& p, const std::vector<std::vector<Point3>>& bodies, bool closed = false,
                  Point3 centre = {}) {
    const int64_t header = p.db.Open.HeaderPos;
    for (const auto& b : bodies) EXPECT_EQ(AppendPolyline(p.db, b), 0);
    EXPECT_EQ(CloseObject(p.db, p.tables.DisplayList, closed, centre, p.attrs), 0);
    EXPECT_EQ(OpenObjectSilently(p.db, {}, p.attrs), 0);
    return header;
}

std::string Show(const DisplayEntry& e) {
    char b[64];
    std::snprintf(b, sizeof b, "%d %g %g", e.Code, e.A, e.B);
    return b;
}

// Page 0 of the list up to its end mark.
std::vector<std::string> Listed(const Program& p) {
    std::vector<std::string> out;
    for (const DisplayEntry& e : p.tables.DisplayList.Entries) {
        out.push_back(Show(e));
        if (e.Code == dispcode::EndOfList) break;
    }
    return out;
}

// Pixels of a colour inside window 1's viewport.
int CountColour(Program& p, int colour) {
    const WindowRecord& w = p.windows.Window[0];
    int n = 0;
    for (int y = w.PortY1; y <= w.PortY2; ++y)
        for (int x = w.PortX1; x <= w.PortX2; ++x)
            n += p.m.screen.pixels[static_cast<size_t>(y) * Screen::kWidth + x] == colour;
    return n;
}

void RegenerateWindow1(Program& p) {
    p.windows.CurrentPoint = {};
    Regenerate(p, 1);
}

// ---------------------------------------------------------------------------

TEST(Regenerate, DrawingWithoutObjectsListsOnlyTheObjectUnderConstruction) {
    Rig r;
    RegenerateWindow1(r.p);
    const DisplayList& list = r.p.tables.DisplayList;
    EXPECT_EQ(Listed(r.p), (std::vector<std::string>{"1 1 899", "5 0 0", "4 14 -1", "2 4 0",
                                                     "3 1 0", "-1 0 0"}));
    EXPECT_EQ(list.SurfCount, 0);
    EXPECT_EQ(list.ElemCount, 5);
    EXPECT_EQ(list.ElemPages, 0);
    // The object under construction is adopted with its start entry.
    EXPECT_EQ(r.p.db.Open.HeaderPos, kFirstRecordPos);
    EXPECT_EQ(r.p.db.Open.StartIndex, 0);
    const PlaneRect e = r.p.regen.RegenExtent[0];
    EXPECT_EQ(e.PlaneY1, -6);
    EXPECT_EQ(e.PlaneY2, 6);
    EXPECT_FLOAT_EQ(e.PlaneX1, -e.PlaneX2);
}

TEST(Regenerate, PiecesOfObjectsAreClippedToTheWindow) {
    struct Case {
        const char* name;
        std::vector<std::vector<Point3>> bodies;
        bool hiddenLayer;
        std::vector<std::string> pieces;  // move and draw entries; none: not listed
    };
    const Case cases[] = {
        {"inside", {{{0, 0, 0}, {1, 1, 0}, {2, 0, 5}}}, false, {"7 0 0", "8 1 1", "8 2 0"}},
        {"crossing", {{{0, -20, 0}, {0, 20, 0}}}, false, {"7 0 -6", "8 0 6"}},
        {"outside", {{{-20, 10, 0}, {20, 10, 0}}}, false, {}},
        {"in and out at a vertex", {{{0, -20, 0}, {0, 0, 0}, {0, 20, 0}}}, false,
         {"7 0 -6", "8 0 0", "8 0 6"}},
        {"out and back in", {{{0, 0, 0}, {0, 20, 0}, {1, 20, 0}, {1, 0, 0}}}, false,
         {"7 0 0", "8 0 6", "7 1 6", "8 1 0"}},
        {"two bodies are two lines", {{{0, 0, 0}, {1, 0, 0}}, {{2, 2, 0}, {3, 2, 0}}}, false,
         {"7 0 0", "8 1 0", "7 2 2", "8 3 2"}},
        {"single point", {{{1, 1, 1}}}, false, {}},
        {"hidden layer", {{{0, 0, 0}, {1, 1, 0}}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        Program& p = r.p;
        if (c.hiddenLayer) {
            p.attrs.CurLayer = 2;
            p.tables.LayerStates.State[2] = kLayerHidden;
        }
        const int64_t header = AddObject(p, c.bodies);
        p.attrs.CurLayer = 1;
        RegenerateWindow1(p);
        const std::vector<std::string> got = Listed(p);
        size_t open = 0;  // start of the object under construction
        if (!c.pieces.empty()) {
            ASSERT_GE(got.size(), 5 + c.pieces.size());
            EXPECT_EQ(got[0], "1 2 " + std::to_string(header));
            EXPECT_EQ(std::vector<std::string>(got.begin() + 5, got.begin() + 5 + c.pieces.size()),
                      c.pieces);
            open = 5 + c.pieces.size();
        }
        ASSERT_GT(got.size(), open);
        EXPECT_EQ(got[open].substr(0, 4), "1 1 ");
        EXPECT_EQ(p.tables.DisplayList.SurfCount, c.hiddenLayer ? 0 : 1);
    }
}

TEST(Regenerate, PerspectiveSurfaceWithItsCentreBehindTheNearPlaneIsListedOpen) {
    struct Case {
        Point3 centre;
        const char* start;
        const char* ref;
    };
    const Case cases[] = {{{2, 1, 0}, "1 3", "5 2 1"}, {{0, 0, 9.5f}, "1 2", "5 0 0"}};
    for (const Case& c : cases) {
        Rig r;
        Program& p = r.p;
        WindowRecord& w = r.W(1);
        w.Projection = kPerspective;
        w.ViewDistance = 10;
        w.ClipDistance = 1;
        w.NearZ = 9;
        AddObject(p, {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, -1, 0}}}, true, c.centre);
        RegenerateWindow1(p);
        const std::vector<std::string> got = Listed(p);
        EXPECT_EQ(got[0].substr(0, 3), c.start);
        EXPECT_EQ(got[1], c.ref);
    }
}

TEST(Regenerate, DamagedDrawingIsListedUpToTheDamageAndReported) {
    struct Case {
        const char* name;
        std::function<void(Program&, int64_t first, int64_t second)> damage;
        int error;
        size_t entries;  // before the end mark
    };
    auto writeI16 = [](Program& p, int64_t at, int16_t v) {
        p.db.file.Seek(at);
        p.db.file.WriteI16(v);
        p.db.file.Flush();
    };
    const Case cases[] = {
        // The second object's body: code, n, two points, n, then its code.
        {"trailing code", [&](Program& p, int64_t, int64_t b) { writeI16(p, b + 60, 5); },
         dberr::Damaged, 12},
        {"cut file", [](Program& p, int64_t, int64_t b) { p.db.file.Raw().Truncate(b + 40 - 1); },
         dberr::Truncated, 12},
        {"deleted object linked to itself",
         [&](Program& p, int64_t a, int64_t) {
             writeI16(p, a, reccode::SkipOpen);
             p.db.file.Seek(a + 2);
             p.db.file.WriteI32(static_cast<int32_t>(a));
             p.db.file.Flush();
         },
         dberr::Damaged, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r("text $D/msg.txt\nkey Enter\n");
        Program& p = r.p;
        const int64_t a = AddObject(p, {{{0, -1, 0}, {0, 1, 0}}});
        const int64_t b = AddObject(p, {{{1, -1, 0}, {1, 1, 0}}});
        c.damage(p, a, b);
        RegenerateWindow1(p);
        const std::vector<std::string> got = Listed(p);
        EXPECT_EQ(got.size(), c.entries + 1);
        if (c.entries > 0) {
            EXPECT_EQ(got[6], "8 0 1");
        }
        EXPECT_EQ(p.tables.DisplayList.ElemCount, static_cast<int>(c.entries));
        EXPECT_NE(r.Text("msg.txt").find("File error ! #" + std::to_string(c.error) + " < Continue >"),
                  std::string::npos);
    }
}

TEST(Paging, LongListSpillsToPageFilesAndReplaysAcrossTheBoundary) {
    Rig r;
    Program& p = r.p;
    // Entries 0..4 start the object, point k is entry 5 + k: the segment from
    // point 6545 (last entry of page 0) to point 6546 (first of page 1) is
    // the only line longer than a pixel.
    p.m.listMemory = 0;  // no page stays in memory
    std::vector<Point3> pts(6547, Point3{-1, -1, 0});
    pts.back() = {3, 3, 0};
    AddObject(p, {pts});
    RegenerateWindow1(p);

    // The regeneration draws as it lists: the page it ends on stays the
    // page worked on, and nothing is read back.
    const DisplayList& list = p.tables.DisplayList;
    EXPECT_EQ(list.ElemPages, 1);
    EXPECT_EQ(list.ElemCount, 6);
    EXPECT_EQ(list.LoadedPage, 1);
    EXPECT_EQ(Show(list.Entries[0]), "8 3 3");
    EXPECT_TRUE(fs::exists(r.dir + "/pag0.2df"));
    EXPECT_FALSE(fs::exists(r.dir + "/pag1.2df"));
    const int lit = CountColour(p, 14);
    EXPECT_GT(lit, 100);

    // A redraw replays page 0 from its file and page 1 from memory, and
    // draws the same.
    Redraw(p, 1);
    EXPECT_EQ(CountColour(p, 14), lit);
    EXPECT_EQ(list.LoadedPage, 1);
    for (const char* name : {"pag0.2df", "pag1.2df"})
        EXPECT_EQ(fs::file_size(r.dir + "/" + name), 65510u) << name;
    const std::string page0 = r.Text("pag0.2df");
    EXPECT_EQ(Show(DecodeDisplayEntry(reinterpret_cast<const uint8_t*>(page0.data()) + 6550 * 10)),
              "8 -1 -1");

    RemovePageFiles(p);
    EXPECT_FALSE(fs::exists(r.dir + "/pag0.2df"));
    EXPECT_FALSE(fs::exists(r.dir + "/pag1.2df"));
}

TEST(Paging, PagesThatCannotBeWrittenStayInMemory) {
    // The page change of the building, then the two of a redraw (there and
    // back), each reported.
    Rig r("text $D/msg.txt\nkey Enter\nkey Enter\nkey Enter\n");
    Program& p = r.p;
    p.cfg.RedrawOptSwitch() = "On ";
    p.cfg.RedrawOptPath() = "C:\\NODIR";
    p.m.listMemory = 0;  // every page change goes through the files
    std::vector<Point3> pts(6547, Point3{-1, -1, 0});
    pts.back() = {3, 3, 0};
    AddObject(p, {pts});
    RegenerateWindow1(p);
    EXPECT_NE(r.Text("msg.txt").find("File error ! #76 < Continue >"), std::string::npos);
    const int lit = CountColour(p, 14);
    EXPECT_GT(lit, 100);
    Redraw(p, 1);
    EXPECT_EQ(CountColour(p, 14), lit);
    EXPECT_EQ(p.tables.DisplayList.ElemPages, 1);
}

TEST(Paging, ObjectWriterAppendsAcrossAPageThroughThePaging) {
    Rig r;
    Program& p = r.p;
    // 5 + 6538 entries of the object and 5 of the object under construction
    // leave the end mark at 6548.
    AddObject(p, {std::vector<Point3>(6538, Point3{0, 0, 0})});
    RegenerateWindow1(p);
    DisplayList& list = p.tables.DisplayList;
    ASSERT_EQ(list.ElemCount, 6548);
    ASSERT_EQ(AppendPolyline(p.db, std::vector<Point3>{{0, 0, 0}, {1, 1, 0}}), 0);
    ASSERT_EQ(CloseObject(p.db, list, false, {}, p.attrs), 0);
    ASSERT_EQ(OpenObject(p.db, list, {}, p.attrs), 0);
    EXPECT_EQ(list.ElemPages, 1);
    EXPECT_EQ(list.ElemCount, 2);
    EXPECT_EQ(list.LoadedPage, 1);
    EXPECT_EQ(Show(list.Entries[2]), "-1 0 0");
}

TEST(Replay, OverflowingPixelsAskForARegenerationAtThePresentZoom) {
    // A redraw, and a regeneration (which draws while it lists), of a list
    // that covers a million times what the window shows.
    struct Case {
        const char* answer;
        float regenZoom;
        bool regenerate;
    };
    const Case cases[] = {{"key Right\nkey Enter\n", 1, false},
                          {"key Enter\n", 1e6f, false},
                          {"key Right\nkey Enter\n", 1, true},
                          {"key Enter\n", 1e6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.regenerate ? " regenerate" : " redraw"));
        Rig r(std::string("text $D/msg.txt\n") + c.answer);
        Program& p = r.p;
        AddObject(p, {{{0, -20, 0}, {0, 20, 0}}});
        RegenerateWindow1(p);
        r.W(1).Zoom = 1e6f;
        WindowRecord& w = r.W(1);
        // Zoomed in by a million around the origin.
        w.PlaneX1 /= 1e6f;
        w.PlaneX2 /= 1e6f;
        w.PlaneY1 /= 1e6f;
        w.PlaneY2 /= 1e6f;
        if (c.regenerate)
            RegenerateWindow1(p);
        else
            Redraw(p, 1);
        EXPECT_NE(r.Text("msg.txt").find("Incomplete Redraw ! < Regen-New > < Continue >"),
                  std::string::npos);
        EXPECT_EQ(w.RegenZoom, c.regenZoom);
        // After Regen-New the list covers the screen: the line is drawn.
        EXPECT_EQ(CountColour(p, 14) > 0, c.regenZoom != 1);
    }
}

TEST(Replay, DrawLayerShowsOnlyTheChosenLayer) {
    Rig r;
    Program& p = r.p;
    p.attrs.LineColor = 12;
    AddObject(p, {{{-2, -1, 0}, {-2, 1, 0}}});
    p.attrs.CurLayer = 2;
    p.attrs.LineColor = 10;
    AddObject(p, {{{2, -1, 0}, {2, 1, 0}}});
    RegenerateWindow1(p);
    SelectWindowView(p, 1);
    ClearViewport(p.m.screen);
    DrawLayerItem(p, 2);
    EXPECT_GT(CountColour(p, 10), 0);
    EXPECT_EQ(CountColour(p, 12), 0);
    NoClearRdwItem(p);
    EXPECT_GT(CountColour(p, 12), 0);
}

TEST(UpdateWindows, NewObjectsEndTheListInTheCurrentWindowsViewAndCountOnce) {
    Rig r;
    Program& p = r.p;
    WindowRecord& second = r.W(2);
    second = r.W(1);
    second.IsCurrent = 0;
    second.AngleX = 270;  // front view: z upwards
    SetViewSinesCosines(second);
    RegenerateAllWindows(p);
    const int surfaces = p.tables.DisplayList.SurfCount;

    const struct OpenObject open = p.db.Open;
    AddObject(p, {{{1, 2, 3}, {1, 2, 4}}});
    UpdateWindows(p, open.HeaderPos, open.StartIndex, open.StartPage);
    const std::vector<std::string> got = Listed(p);
    ASSERT_GE(got.size(), 13u);
    EXPECT_EQ(got[open.StartIndex].substr(0, 4), "1 2 ");
    EXPECT_EQ(got[open.StartIndex + 5], "7 1 2");  // the top view of window 1
    EXPECT_EQ(got[open.StartIndex + 6], "8 1 2");
    EXPECT_EQ(got[open.StartIndex + 7].substr(0, 4), "1 1 ");
    EXPECT_EQ(p.tables.DisplayList.SurfCount, surfaces + 1);
    EXPECT_EQ(p.db.Open.StartIndex, open.StartIndex + 7);
}

TEST(RegenCenter, AnswersSetTheCentreAndPointStatus) {
    struct Case {
        const char* script;
        PointOutcome status;
        Point3 centre;
    };
    // Front view: the centre moves in its own depth plane (y) onto the
    // window centre, the origin.
    const Case cases[] = {{"key Esc\n", PointOutcome::Cancelled, {3, 4, 5}},
                          {"key Enter\n", PointOutcome::Given, {0, 4, 0}},
                          // NewCenter asks for a point: the window's cursor is accepted.
                          {"key Right\nkey Enter\nkey Enter\n", PointOutcome::Given, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Rig r(c.script);
        Program& p = r.p;
        WindowRecord& w = r.W(1);
        w.AngleX = 270;
        SetViewSinesCosines(w);
        w.UcsOrigin = {1, 0, 0};
        p.windows.CurrentPoint = {3, 4, 5};
        AskRegenCenter(p);
        EXPECT_EQ(p.point.PointStatus, c.status);
        const Point3 cp = p.windows.CurrentPoint;
        EXPECT_FLOAT_EQ(cp.x, c.centre.x);
        EXPECT_FLOAT_EQ(cp.y, c.centre.y);
        EXPECT_FLOAT_EQ(cp.z, c.centre.z);
        if (c.status == PointOutcome::Given && c.centre.x == 0) {
            EXPECT_FLOAT_EQ(w.CursorOffset.x, -1);
            EXPECT_FLOAT_EQ(w.CursorUcs.y, 4);
        }
    }
}

}  // namespace
}  // namespace tess
