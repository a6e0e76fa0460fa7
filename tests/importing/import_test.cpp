/*
 * Tests the DXF importer end to end: a Python script using ezdxf writes sample DXF files,
 * ImportDxfFile turns each into a drawing file and a layer file beside it, and ObjectsOf reads the
 * drawing back through the program's record reader into plain Object and Body values that the
 * tests search and measure. Tests that need ezdxf skip themselves when it cannot be imported. One
 * test round-trips a drawing through the program's own DXF export; others check that unsound input
 * leaves no files, that texts are placed by a stroke font, and the colour and line-style matching
 * helpers.
 */
#include "importing/import.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "database/drawing_file.h"
#include "database/layer_file.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "importing/dxf_shapes.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

using test::RunCommand;

namespace fs = std::filesystem;

// True only when the command exits with 0, that is, when python3 can import the module; each test
// that calls MakeDxf checks this first.
bool HaveEzdxf() { return RunCommand("/usr/bin/python3 -c 'import ezdxf'") == 0; }

// Makes a DXF file with tests/data/make_dxf.py.
void MakeDxf(const std::string& kind, const std::string& version, const std::string& path) {
    // Kind and version go unquoted, the path in single quotes. A failed ASSERT here ends only this
    // helper, and the calling test goes on.
    ASSERT_EQ(RunCommand("/usr/bin/python3 '" TESS_TEST_DATA "/make_dxf.py' " + kind + " " + version + " '" + path + "'"), 0);
}

// One body record of an object: its record code, its points and its centre, as the reader gives
// them.
struct Body {
    int code;
    std::vector<Point3> points;
    Point3 centre;
};
// Header fields of one object, with the bodies read between its header and its element end.
struct Object {
    bool closed;
    int layer, colour, style;
    Point3 centre;
    std::vector<Body> bodies;
};

// The finished objects of a drawing file, read back through the program's
// own reader.
std::vector<Object> ObjectsOf(test::ProgramRig& r, const std::string& path, std::vector<std::string>& layers) {
    std::vector<Object> out;
    // A failed open is only recorded by EXPECT, so reading still goes on.
    EXPECT_EQ(OpenDrawingForReading(r.p, path, layers), 0);
    RecordReader reader = StartReading(r.p.db.file, kFirstRecordPos);
    DbRecord rec;
    Object o{};
    while (NextRecord(reader, rec)) {
        if (rec.kind == RecordKind::Header) {
            // Each header starts a fresh object and drops any bodies gathered since the last
            // element end; closed comes from the header's code, the centre from rec.ref.
            o = Object{rec.code == reccode::HeaderClosed, rec.layer, rec.LineColor, rec.LineStyle, rec.ref, {}};
        } else if (rec.kind == RecordKind::Body) {
            o.bodies.push_back({rec.code, rec.points, rec.centre});
        } else if (rec.kind == RecordKind::ElementEnd) {
            // Only an element end adds an object, so an object whose end never arrives is not
            // returned; other record kinds are passed over.
            out.push_back(o);
        }
    }
    // Checked after the loop so a read that stopped on an error fails here, not as a silently
    // shorter list.
    EXPECT_EQ(reader.error, 0);
    CloseDrawingFile(r.p);
    return out;
}

// Euclidean length of a - b; the tests use it both with == 0 for exact coincidence and against
// tolerances.
float Distance(const Point3& a, const Point3& b) {
    const Point3 d = a - b;
    return std::sqrt(Dot(d, d));
}

TEST(DxfImport, EveryEntityKindBecomesTheObjectsTheCommandsWouldDraw) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    test::ProgramRig r;
    const std::string dxfPath = r.dir + "/every.dxf";
    MakeDxf("every", "R2018", dxfPath);
    // No font: the text is counted among what was left out.
    ImportJob job{dxfPath, r.dir + "/EVERY.gvf", "", r.dir + "/NOFONT.FNT"};
    std::string message, leftOut;
    ASSERT_EQ(ImportDxfFile(job, message, leftOut), 0) << message;
    // Skipped entities come back as one comma-separated line of counts per kind.
    EXPECT_EQ(leftOut, "1 HATCH, 1 TEXT, 1 beyond single precision");

    std::vector<std::string> layers;
    const std::vector<Object> objects = ObjectsOf(r, job.Output, layers);
    // Layer 0 carries the entities without a layer; the long names are cut
    // to 14 characters and kept apart; an "off" layer is hidden.
    const std::string lyr = test::ReadHostFile(r.dir + "/EVERY.lyr");
    // Each layer record is 16 characters: a name padded to 15 and a flag, X shown, - hidden. Layer
    // numbers in records count from 1 in this order, so Walls is 3 and the second cut name, made
    // distinct by a ~2 suffix, is 5.
    EXPECT_EQ(lyr, std::string("0              X") + "Defpoints      X" + "Walls          X" +
                       "A very long la X" + "A very long ~2 X" + "Hidden         -");

    // Returns the first match in file order, or nullptr; the pointer points into objects and is
    // valid while objects lives.
    auto find = [&](auto pred) -> const Object* {
        for (const Object& o : objects)
            if (pred(o)) return &o;
        return nullptr;
    };
    // LINE: an open object on Walls, red by its layer.
    const Object* line = find([](const Object& o) {
        return o.layer == 3 && o.bodies.size() == 1 && o.bodies[0].points.size() == 2;
    });
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->closed);
    EXPECT_EQ(line->colour, 4);
    EXPECT_EQ(line->bodies[0].points[1].x, 10);

    // CIRCLE: a closed arc record about its centre, blue.
    const Object* circle = find([](const Object& o) { return o.closed && o.colour == 1 && o.bodies[0].code == 11; });
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre.x, 5);
    // Every point lies at radius 3 from (5, 5, 0), and the first and last points coincide exactly,
    // so the circle closes on itself.
    for (const Point3& q : circle->bodies[0].points) EXPECT_NEAR(Distance(q, {5, 5, 0}), 3, 1e-5);
    EXPECT_EQ(Distance(circle->bodies[0].points.front(), circle->bodies[0].points.back()), 0);

    // ARC with its plane turned over (extrusion -Z): x is mirrored.
    const Object* mirrored = find([](const Object& o) { return o.layer == 5; });
    ASSERT_NE(mirrored, nullptr);
    // Points are compared in world coordinates, so the turned-over plane must already be applied
    // by the importer.
    EXPECT_NEAR(mirrored->bodies[0].points.front().x, -2, 1e-6);
    EXPECT_NEAR(mirrored->bodies[0].points.back().y, 2, 1e-6);

    // LWPOLYLINE with a bulge of 1: a half circle below the chord 0..5, then
    // the straight sides; closed, so a surface.
    const Object* bulged = find([](const Object& o) { return o.colour == 14 && o.closed; });
    ASSERT_NE(bulged, nullptr);
    ASSERT_EQ(bulged->bodies.size(), 2u);
    EXPECT_EQ(bulged->bodies[0].code, 11);
    float lowest = 0;
    for (const Point3& q : bulged->bodies[0].points) {
        EXPECT_NEAR(Distance(q, {2.5f, 0, 0}), 2.5f, 1e-5);
        lowest = std::min(lowest, q.y);
    }
    EXPECT_LT(lowest, -2.45f);

    // SOLID: its crosswise third and fourth corners put in order.
    const Object* solid = find([](const Object& o) { return o.colour == 11 && o.closed; });
    ASSERT_NE(solid, nullptr);
    const std::vector<Point3>& s = solid->bodies[0].points;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[2].x, 8);
    EXPECT_EQ(s[2].y, 2);
    EXPECT_EQ(s[3].x, 6);

    // POINT: a line of no length.
    EXPECT_NE(find([](const Object& o) {
                  return o.bodies.size() == 1 && o.bodies[0].points.size() == 2 && o.bodies[0].points[0].z == 1 &&
                         Distance(o.bodies[0].points[0], o.bodies[0].points[1]) == 0;
              }),
              nullptr);

    // The polyface mesh: a closed triangle and a closed quadrilateral.
    int faces = 0;
    // A closed triangle has 4 points and a closed quadrilateral 5, each ending on its first point.
    for (const Object& o : objects)
        if (o.closed && o.bodies.size() == 1 && o.bodies[0].code == 4 && o.colour == 7 &&
            (o.bodies[0].points.size() == 4 || o.bodies[0].points.size() == 5))
            ++faces;
    EXPECT_EQ(faces, 2) << "the two faces of the mesh";

    // SPLINE through fit points, and one of control points: curve records.
    int curves = 0;
    // Both splines must start exactly at the origin and end within 1e-5 of (6, 0, 0).
    for (const Object& o : objects)
        for (const Body& b : o.bodies)
            if (b.code == 10) {
                ++curves;
                EXPECT_EQ(Distance(b.points.front(), {0, 0, 0}), 0);
                EXPECT_NEAR(Distance(b.points.back(), {6, 0, 0}), 0, 1e-5);
            }
    EXPECT_EQ(curves, 2);

    // The nested block, turned 90 degrees and doubled: the second square's
    // corner (3, 0) lands at (10, 16); its colour comes from the insert.
    EXPECT_NE(find([](const Object& o) {
                  return o.closed && o.colour == 4 && o.bodies[0].points.size() == 5 &&
                         Distance(o.bodies[0].points[0], {10, 16, 0}) < 1e-5;
              }),
              nullptr);
}

// R2000 comes first, so first holds its records and every later version is compared with it byte
// for byte.
TEST(DxfImport, EachVersionGivesTheSameDrawing) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    test::ProgramRig r;
    std::string first;
    for (const char* version : {"R2000", "R12", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
        SCOPED_TRACE(version);
        const std::string dxfPath = r.dir + "/" + version + ".dxf";
        MakeDxf("every", version, dxfPath);
        ImportJob job{dxfPath, r.dir + "/V" + version + ".gvf", "", ""};
        std::string message, leftOut;
        ASSERT_EQ(ImportDxfFile(job, message, leftOut), 0) << message;
        // R12 has no LWPOLYLINE, ELLIPSE or SPLINE: that file is only read.
        if (std::string(version) == "R12") continue;
        // Only what follows the drawing header is compared.
        const std::string data = test::ReadHostFile(job.Output).substr(kDrawingHeaderBytes);
        if (first.empty()) first = data;
        EXPECT_TRUE(data == first) << "the drawing differs from the one of R2000";
    }
}

TEST(DxfImport, AFileThatIsNotSoundDxfLeavesNoDrawing) {
    test::ProgramRig r;
    // A minimal sound file with one LINE; the cases below are cut from it or break one field.
    const std::string good = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n0\nENDSEC\n0\nEOF\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // "no EOF" drops the last 6 characters, exactly "0\nEOF\n". The binary sentinel is built with
    // an explicit length of 22 so its NUL byte stays in the string.
    const Case cases[] = {
        {"empty", ""},
        {"plain text", "Hello, world\n"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no EOF", good.substr(0, good.size() - 6)},
        {"a coordinate that is no number", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnan\n0\nENDSEC\n0\nEOF\n"},
        {"a coordinate beyond doubles", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e999\n0\nENDSEC\n0\nEOF\n"},
        {"a group code that is no number", "0\nSECTION\n2\nENTITIES\nX\nLINE\n0\nENDSEC\n0\nEOF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteHostFile(r.dir + "/in.dxf", c.text);
        ImportJob job{r.dir + "/in.dxf", r.dir + "/OUT.gvf", "", ""};
        std::string message, leftOut;
        EXPECT_EQ(ImportDxfFile(job, message, leftOut), 1);
        EXPECT_FALSE(message.empty());
        // Each failure must give a non-empty message on a single line and create neither the
        // drawing nor its layer file.
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_FALSE(fs::exists(r.dir + "/OUT.gvf"));
        EXPECT_FALSE(fs::exists(r.dir + "/OUT.lyr"));
    }
    // The sound one is read, and a drawing that exists is never replaced.
    test::WriteHostFile(r.dir + "/in.dxf", good);
    ImportJob job{r.dir + "/in.dxf", r.dir + "/OUT.gvf", "", ""};
    std::string message, leftOut;
    ASSERT_EQ(ImportDxfFile(job, message, leftOut), 0) << message;
    const std::string made = test::ReadHostFile(job.Output);
    // A second import to the same output must fail and leave the earlier file's bytes as they
    // were.
    EXPECT_EQ(ImportDxfFile(job, message, leftOut), 1);
    EXPECT_EQ(test::ReadHostFile(job.Output), made);
}

// A drawing exported as a DXF model and imported again has the same points,
// colours and layers: objects of every colour with awkward coordinates, an
// arc and a curve record, on two layers.
TEST(DxfImport, ADrawingExportedAndImportedKeepsItsPointsColoursAndLayers) {
    test::ProgramRig r;
    SetUnits(0, r.p.cfg.Units);
    r.NewDrawing("SRC");
    std::vector<std::vector<Point3>> expected;
    std::vector<int> colours, layerOf;
    // Fifteen open or closed objects, closed when c is a multiple of 3, alternate between layers 1
    // and 2; the coordinates mix magnitudes from 1e-7 to about 1e5 and are compared exactly after
    // the round trip.
    for (int c = 0; c < 15; ++c) {
        r.p.attrs.LineColor = static_cast<int16_t>(c);
        r.p.attrs.CurLayer = static_cast<int16_t>(1 + c % 2);
        const float k = static_cast<float>(c);
        const std::vector<Point3> pts = {{0.1f * k, -1234.567f, 1e-7f * k}, {3.3333333f, 98765.43f + k, -0.3f},
                                         {1.0f / 3.0f, 2.0f / 7.0f, 1e6f / 7.0f}};
        r.AddObject({pts}, c % 3 == 0, {1, 2, 3});
        expected.push_back(pts);
        colours.push_back(c);
        layerOf.push_back(1 + c % 2);
    }
    r.p.attrs.LineColor = 10;
    r.p.attrs.CurLayer = 1;
    const std::vector<Point3> arc = {{1, 0, 0}, {0.70710677f, 0.70710677f, 0}, {0, 1, 0}};
    ASSERT_EQ(AppendArc(r.p.db, {0, 0, 0}, arc), 0);
    const std::vector<Point3> curve = {{0, 0, 0}, {0.5f, 0.25f, 0.125f}, {1, 1, 1}};
    ASSERT_EQ(AppendCurve(r.p.db, 3, curve), 0);
    // The arc and the curve are two bodies of one object, so each adds its own entry to expected,
    // colour 10 on layer 1.
    ASSERT_EQ(CloseObject(r.p.db, r.p.tables.DisplayList, false, {}, r.p.attrs), 0);
    expected.push_back(arc);
    expected.push_back(curve);
    colours.insert(colours.end(), {10, 10});
    layerOf.insert(layerOf.end(), {1, 1});
    EXPECT_EQ(WriteDrawingHeader(r.p), 0);
    CloseDrawingFile(r.p);
    test::WriteHostFile(r.dir + "/SRC.lyr", "Walls & doors  XSecond layer   X");

    // Runs the built program to export the drawing as a DXF model.
    ASSERT_EQ(RunCommand(std::string("'") + TESS_EXE + "' --export '" + r.dir + "/SRC.gvf' --format dxf --model --out '" +
                         r.dir + "/src.dxf'"),
              0);
    ImportJob job{r.dir + "/src.dxf", r.dir + "/BACK.gvf", "", ""};
    std::string message, leftOut;
    ASSERT_EQ(ImportDxfFile(job, message, leftOut), 0) << message;
    EXPECT_EQ(leftOut, "");
    // Names come back upper-cased with each character other than a letter or digit as an
    // underscore: "Walls & doors" turns its space, ampersand and space into three underscores.
    EXPECT_EQ(test::ReadHostFile(r.dir + "/BACK.lyr"), "WALLS___DOORS  XSECOND_LAYER   X");

    std::vector<std::string> layers;
    const std::vector<Object> back = ObjectsOf(r, job.Output, layers);
    std::vector<std::vector<Point3>> got;
    std::vector<int> gotColours, gotLayers;
    // One entry per body, in object then body order, matching how expected was filled.
    for (const Object& o : back)
        for (const Body& b : o.bodies) {
            got.push_back(b.points);
            gotColours.push_back(o.colour);
            gotLayers.push_back(o.layer);
        }
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(got[k].size(), expected[k].size());
        for (size_t i = 0; i < got[k].size(); ++i) {
            EXPECT_EQ(got[k][i].x, expected[k][i].x);
            EXPECT_EQ(got[k][i].y, expected[k][i].y);
            EXPECT_EQ(got[k][i].z, expected[k][i].z);
        }
    }
    EXPECT_EQ(gotColours, colours);
    EXPECT_EQ(gotLayers, layerOf);
}

// Texts drawn in the shipped stroke font at their height, turn and
// justification: each text's box against where the file puts it. The edge
// at the anchor is exact (the baseline, the top, the middle, the bottom
// line); beside the outer characters lies the font's bearing of 4/21 of the
// height.
TEST(DxfImport, TextsAreStrokesPlacedAsTheFileJustifiesThem) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
    test::ProgramRig r;
    MakeDxf("text", "R2018", r.dir + "/text.dxf");
    ImportJob job{r.dir + "/text.dxf", r.dir + "/TEXT.gvf", "", TESS_SHIPPED_FONTS "/simplex.fnt"};
    std::string message, leftOut;
    ASSERT_EQ(ImportDxfFile(job, message, leftOut), 0) << message;
    EXPECT_EQ(leftOut, "");
    std::vector<std::string> layers;
    const std::vector<Object> objects = ObjectsOf(r, job.Output, layers);
    struct Box {
        const char* text;
        float x0, x1, y0, y1;
    };
    // Worked bearing: a height of 2 gives 2 x 4/21 = 0.38, the first box's left edge; a height of
    // 1 gives 0.19, as in the last box.
    const Box boxes[] = {
        {"Hello on the baseline at the origin", 0.38f, 7.14f, 0, 2},
        {"Turned a quarter about (10, 5)", 8, 10, 5.38f, 15.67f},
        {"Centre about (20, 20)", 14.95f, 25.05f, 19, 21},
        {"Right, its top right at (40, 30), g below", 34.07f, 39.71f, 28, 30.07f},
        {"Wide fitted from x 0 to 20 at height 1", 1.03f, 18.97f, -10, -8.95f},
        {"two MTEXT lines, the last on y 40", 20.29f, 26.36f, 40, 44},
        {"MTEXT Up turned, its top at x -5, p below", -5, -3.67f, 0.19f, 1.81f},
    };
    // Objects are matched to boxes by position, so the import must keep the file's order of texts.
    ASSERT_EQ(objects.size(), std::size(boxes));
    for (size_t k = 0; k < objects.size(); ++k) {
        const Box& b = boxes[k];
        SCOPED_TRACE(b.text);
        // The box spans every point of every stroke polyline of the text.
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (const Body& body : objects[k].bodies) {
            EXPECT_EQ(body.code, reccode::Polyline);
            for (const Point3& q : body.points) {
                lo[0] = std::min(lo[0], q.x), hi[0] = std::max(hi[0], q.x);
                lo[1] = std::min(lo[1], q.y), hi[1] = std::max(hi[1], q.y);
            }
        }
        EXPECT_NEAR(lo[0], b.x0, 0.01f);
        EXPECT_NEAR(hi[0], b.x1, 0.01f);
        EXPECT_NEAR(lo[1], b.y0, 0.01f);
        EXPECT_NEAR(hi[1], b.y1, 0.01f);
    }
    // Without a font the texts are left out, and said to be.
    job.Output = r.dir + "/NOFONT.gvf";
    job.Font = r.dir + "/missing.fnt";
    ASSERT_EQ(ImportDxfFile(job, message, leftOut), 0) << message;
    // The counts match the boxes above: five TEXT and two MTEXT entities.
    EXPECT_EQ(leftOut, "2 MTEXT, 5 TEXT");
}

TEST(DxfImport, ColoursAndLineStylesGoToTheNearest) {
    struct ColourCase {
        int index, trueColour, expected;
    };
    // Each case gives a colour index and a true colour, with -1 where no true colour is given.
    for (const ColourCase& c : {ColourCase{1, -1, 4}, {5, -1, 1}, {7, -1, 7}, {250, -1, 0}, {3, 0x0000FF, 1},
                                {0, 0xFF55FF, 13}}) {
        EXPECT_EQ(dxf::NearestDrawingColour(c.index, c.trueColour), c.expected) << c.index << " " << c.trueColour;
    }
    struct StyleCase {
        std::vector<double> dashes;
        int16_t expected;
    };
    // Patterns are 16 bits: a dash of 0.5 and a gap of 0.5 give 8 bits on and 8 off, 0xFF00. In
    // the last case, 0xFF18 is 8 bits on, 3 off, 2 on for the zero-length dot, and 3 off. The
    // casts keep values above 0x7FFF in int16_t.
    for (const StyleCase& c : {StyleCase{{}, -1}, {{0.5, -0.5}, static_cast<int16_t>(0xFF00)},
                               {{0.25, -0.25, 0.25, -0.25}, static_cast<int16_t>(0xF0F0)},
                               {{0.5, -0.25, 0, -0.25}, static_cast<int16_t>(0xFF18)}}) {
        EXPECT_EQ(dxf::NearestLineStyle(c.dashes), c.expected) << c.dashes.size();
    }
}

}  // namespace
}  // namespace tess
