// A small font file for the text and dimension tests, written as bytes.
//
// Its cell is `cell` wide and high (corners at +-cell/2) and its glyphs show
// where the engine puts them:
//   'A'  one polyline from the cell's lower left to its upper right corner
//        (z 9, which the engine drops), inside an object as the font editor
//        leaves it;
//   'B'  an arc record (upper left to lower right), a bare code 7, and a
//        curve record of one point at the centre;
//   'C'  a deleted object skipped through its link, then one point at the
//        centre, ended by -1;
//   'D'  a deleted object whose link leads back to itself;
//   'E'  a polyline with a negative count;
//   'F'  an unknown record code.
// Characters above 'F' are outside the font.
#pragma once

#include <string>

#include "shell/program.h"
#include "support/test_support.h"

namespace tess::test {

inline constexpr int kFixtureStorage = 100;  // words per slot
inline constexpr int kFixtureCount = 'F' - 31;

inline std::string FixtureFontBytes(float cell, bool withCell = true) {
    const float h = cell / 2;
    std::string f(kDrawingHeaderBytes, '\0');
    f += Le().i16(kFixtureStorage).i16(kFixtureCount).s;
    f.resize(902 + size_t{2 * kFixtureStorage} * kFixtureCount, '\0');
    auto slotPos = [](int code) { return int64_t{903} + 2 * kFixtureStorage * (code - 32); };
    auto put = [&](int code, const std::string& bytes) {
        f.replace(static_cast<size_t>(slotPos(code) - 1), bytes.size(), bytes);
    };
    auto poly = [](Le& l, std::initializer_list<Point3> pts) {
        l.i16(4).i16(static_cast<int>(pts.size()));
        for (const Point3& q : pts) l.pt(q);
        l.i16(static_cast<int>(pts.size())).i16(4);
    };
    if (withCell) {
        Le c;
        c.header(31, slotPos(32) + 30 + 44 + 8, 1);
        poly(c, {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}});
        put(32, c.s);
    }
    {
        Le a;
        const int64_t at = slotPos('A');
        a.header(31, at + 30 + 32 + 8, 1);
        poly(a, {{-h, -h, 9}, {h, h, 9}});
        a.i16(34).i32(at).i16(34).header(32, at + 30 + 32 + 8, 1).i16(0);
        put('A', a.s);
    }
    {
        Le b;
        b.i16(11).i16(2).pt({5, 5, 5}).f32(0).pt({-h, h, 0}).pt({h, -h, 0}).i16(2).i16(11);
        b.i16(7);
        b.i16(10).i16(1).i16(0).pt({0, 0, 0}).i16(1).i16(10).i16(0);
        put('B', b.s);
    }
    {
        Le c;
        const int64_t at = slotPos('C');
        c.header(60, at + 30 + 20, 1);
        poly(c, {{7, 7, 7}});  // inside the deleted object
        poly(c, {{0, 0, 0}});
        c.i16(-1);
        put('C', c.s);
    }
    put('D', Le().header(60, slotPos('D'), 1).s);
    put('E', Le().i16(4).i16(-3).s);
    put('F', Le().i16(99).i16(0).s);
    return f;
}

// Writes the fixture as C:\FIX.FNT in the rig's directory and makes it the
// current text font.
inline void SelectFixtureFont(ProgramRig& r, float cell, bool withCell = true) {
    WriteHostFile(r.dir + "/FIX.FNT", FixtureFontBytes(cell, withCell));
    TextState& t = r.p.textFont;
    ASSERT_EQ(t.Font.Open(r.p.m.fs, "C:\\FIX.FNT", OpenMode::Read), 0);
    t.FontDataStart = 1 + kDrawingHeaderBytes;
    t.FontLoaded = true;
}

}  // namespace tess::test
