#include "database/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/object_writer.h"
#include "support/test_support.h"

namespace tess {
namespace {

using test::Le;

constexpr int64_t H0 = kFirstRecordPos;

class RecordReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::FreshDir();
        fs = MakeFileSystem(dir);
    }
    // Opens a drawing file holding the drawing header and then `records`.
    void OpenData(const std::string& records) {
        file.Close();
        test::WriteHostFile(dir + "/D.GVF", std::string(kDrawingHeaderBytes, '\0') + records);
        ASSERT_EQ(file.Open(fs, "C:\\D.GVF", OpenMode::Read), 0);
    }
    // Reads to the end; the codes met, bounded so that a reader that does not
    // stop fails instead of hanging.
    std::vector<int> ReadAll(RecordReader& r) {
        std::vector<int> codes;
        DbRecord rec;
        while (codes.size() < 1000 && NextRecord(r, rec)) codes.push_back(rec.code);
        return codes;
    }
    std::string dir;
    DosFileSystem fs;
    BinFile file;
};

// A drawing made by the writer: a closed object on layer 2 holding a
// polyline, an open one on layer 1 holding a curve and an arc, and the object
// under construction on layer 2 with a polyline.
TEST_F(RecordReaderTest, ReadsTypedRecordsAndSkipsHiddenObjectsByTheirLink) {
    DrawingDb db;
    DisplayList list;
    CurrentAttributes a;
    ASSERT_EQ(db.file.Open(fs, "C:\\D.GVF", OpenMode::ReadWrite), 0);
    db.file.WriteBytes(std::string(kDrawingHeaderBytes, '\0'));
    const std::vector<Point3> tri = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}};
    a.CurLayer = 2;
    a.LineColor = 12;
    ASSERT_EQ(OpenObject(db, list, {9, 9, 9}, a), 0);
    ASSERT_EQ(AppendPolyline(db, tri), 0);
    ASSERT_EQ(CloseObject(db, list, true, {1, 1, 0}, a), 0);
    const int64_t second = db.DataEnd;
    a.CurLayer = 1;
    ASSERT_EQ(OpenObject(db, list, {}, a), 0);
    ASSERT_EQ(AppendCurve(db, 3, std::span(tri.data(), 2)), 0);
    ASSERT_EQ(AppendArc(db, {5, 6, 7}, std::span(tri.data(), 3)), 0);
    ASSERT_EQ(CloseObject(db, list, false, {}, a), 0);
    a.CurLayer = 2;
    ASSERT_EQ(OpenObject(db, list, {}, a), 0);
    ASSERT_EQ(AppendPolyline(db, std::span(tri.data(), 2)), 0);
    const int64_t end = db.DataEnd;
    db.file.Close();
    OpenData(test::ReadHostFile(dir + "/D.GVF").substr(kDrawingHeaderBytes));

    RecordReader r = StartReading(file);
    DbRecord rec;
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.kind, RecordKind::Header);
    EXPECT_EQ(rec.code, 30);
    EXPECT_EQ(rec.pos, H0);
    EXPECT_EQ(rec.link, second);
    EXPECT_EQ(rec.layer, 2);
    EXPECT_EQ(rec.ref.x, 1.0f);
    EXPECT_EQ(rec.LineColor, 12);
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.kind, RecordKind::Body);
    ASSERT_EQ(rec.n, 4);
    ASSERT_EQ(rec.points.size(), 4u);
    EXPECT_EQ(rec.points[2].y, 3.0f);
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.kind, RecordKind::ElementEnd);
    EXPECT_EQ(rec.headerPos, H0);
    EXPECT_EQ(rec.next, second);
    ASSERT_TRUE(NextRecord(r, rec));
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.code, 10);
    EXPECT_EQ(rec.curveParam, 3);
    EXPECT_EQ(rec.n, 2);
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.code, 11);
    EXPECT_EQ(rec.centre.z, 7.0f);
    EXPECT_EQ(rec.points.size(), 3u);
    EXPECT_EQ(ReadAll(r), (std::vector<int>{34, 32, 4}));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pos, end);
    EXPECT_EQ(file.Pos(), end);  // on the 0 word

    // Layer 2 hidden: its closed object goes by its link, the object under
    // construction is read all the same.
    LayerStates layers;
    layers.State.fill(kLayerVisible);
    layers.State[2] = kLayerHidden;
    r = StartReading(file);
    r.hideLayers = &layers;
    r.readPoints = false;
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.pos, second);
    ASSERT_TRUE(NextRecord(r, rec));
    EXPECT_EQ(rec.code, 10);
    EXPECT_EQ(rec.n, 2);
    EXPECT_TRUE(rec.points.empty());
    EXPECT_EQ(ReadAll(r), (std::vector<int>{11, 34, 32, 4}));
    EXPECT_EQ(r.error, 0);
}

TEST_F(RecordReaderTest, DeletedObjectIsPassedOverByItsLink) {
    Le d;
    d.header(60, H0 + 30 + 20 + 8, 1);                     // deleted closed object
    d.i16(4).i16(1).zeros(12).i16(1).i16(4);               // its polyline
    d.i16(33).i32(H0).i16(33);                             // its end
    d.header(32, H0 + 58, 1).i16(0);
    OpenData(d.s);
    RecordReader r = StartReading(file);
    EXPECT_EQ(ReadAll(r), (std::vector<int>{60, 32}));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pos, H0 + 88);
}

// A load reads hidden objects through instead of passing over them, so
// that every record is seen; the records returned and the outcome are those
// of the reading by links as long as each hidden object ends where its link
// leads.
TEST_F(RecordReaderTest, HiddenObjectsReadThroughAgreeWithTheirLinks) {
    const int64_t second = H0 + 30 + 20 + 8;  // after the hidden object
    auto data = [&](int64_t link, bool pendingBody) {
        Le d;
        d.header(30, link, 2);
        d.i16(4).i16(1).zeros(12).i16(1).i16(4);
        d.i16(33).i32(H0).i16(33);
        d.header(32, second, 1);
        if (pendingBody) d.i16(4).i16(1).zeros(12).i16(1).i16(4);
        d.i16(0);
        return d.s;
    };
    LayerStates layers;
    layers.State.fill(kLayerVisible);
    layers.State[2] = kLayerHidden;
    struct Case {
        const char* what;
        std::string records;
        std::vector<int> byLinks, readThrough;
        int error;  // of the reading through
        bool sound;
    };
    const Case cases[] = {
        {"sound", data(second, true), {32, 4}, {32, 4}, 0, true},
        {"nothing pending", data(second, false), {32}, {32}, 0, true},
        // The link leads past the next header: by links nothing more is
        // read, through the object its end is not where the link leads.
        {"link too far", data(second + 30, false), {}, {}, dberr::Damaged, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenData(c.records);
        RecordReader byLinks = StartReading(file);
        byLinks.hideLayers = &layers;
        EXPECT_EQ(ReadAll(byLinks), c.byLinks);
        EXPECT_EQ(byLinks.error, 0);
        RecordReader through = StartReading(file);
        through.hideLayers = &layers;
        through.readHidden = true;
        EXPECT_EQ(ReadAll(through), c.readThrough);
        EXPECT_EQ(through.error, c.error);
        const DataOutcome o = OutcomeOf(through);
        EXPECT_EQ(o.Sound(), c.sound);
        if (c.sound) {
            EXPECT_EQ(o.stop, byLinks.pos);
            EXPECT_EQ(o.lastHeader, second);
        } else {
            EXPECT_EQ(o.stop, H0 + 50);  // the hidden object's end
        }
    }
}

struct Damage {
    const char* what;
    std::string records;  // after a good code-32 header at H0
    bool hideLayer2;
    int error;
    int64_t at;  // position reported
};

TEST_F(RecordReaderTest, DamagedDataStopTheReadingWhereTheDamageIs) {
    const int64_t d = H0 + 30;  // the damaged record
    const Damage cases[] = {
        {"skip record linking back", Le().header(61, H0, 1).i16(0).s, false, dberr::Damaged, d},
        {"skip record linking to itself", Le().header(60, d, 1).i16(0).s, false, dberr::Damaged, d},
        {"zero link", Le().header(60, 0, 1).i16(0).s, false, dberr::Damaged, d},
        {"link out of the file", Le().header(60, 1 << 30, 1).i16(0).s, false, dberr::Damaged, d},
        {"hidden object linking back", Le().header(30, H0, 2).i16(0).s, true, dberr::Damaged, d},
        {"huge count", Le().i16(4).i16(30000).zeros(40).s, false, dberr::Truncated, d},
        {"negative count", Le().i16(11).i16(-3).zeros(40).s, false, dberr::Damaged, d},
        {"trailing count differs", Le().i16(4).i16(1).zeros(12).i16(2).i16(4).i16(0).s, false,
         dberr::Damaged, d},
        {"end code differs", Le().i16(33).i32(H0).i16(34).i16(0).s, false, dberr::Damaged, d},
        {"unknown code", Le().i16(7).zeros(30).s, false, dberr::Damaged, d},
        {"header cut short", Le().header(31, d + 40, 1).s.substr(0, 20), false, dberr::Truncated, d},
        {"polyline cut short", Le().i16(4).i16(2).zeros(20).s, false, dberr::Truncated, d},
        {"no 0 word", Le().i16(4).i16(1).zeros(12).i16(1).i16(4).s, false, dberr::Truncated, d + 20},
        {"odd byte at the end", "\x04", false, dberr::Truncated, d},
    };
    LayerStates layers;
    layers.State[2] = kLayerHidden;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        OpenData(Le().header(32, H0, 1).s + c.records);
        RecordReader r = StartReading(file);
        if (c.hideLayer2) r.hideLayers = &layers;
        std::vector<int> codes = ReadAll(r);
        EXPECT_LT(codes.size(), 5u);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.errorPos, c.at);
        DbRecord rec;
        EXPECT_FALSE(NextRecord(r, rec));  // stays stopped
    }
    // Not even a drawing header.
    OpenData("");
    file.Close();
    test::WriteHostFile(dir + "/D.GVF", "short");
    ASSERT_EQ(file.Open(fs, "C:\\D.GVF", OpenMode::Read), 0);
    RecordReader r = StartReading(file);
    EXPECT_TRUE(ReadAll(r).empty());
    EXPECT_EQ(r.error, dberr::Truncated);
}

// A polyline longer than the read cache is read value by value instead of in
// place: its points come out the same either way, raw or copied, and its
// damage is found the same way as in short records.
TEST_F(RecordReaderTest, RecordsLargerThanTheReadCacheReadAlike) {
    constexpr int n = static_cast<int>(HostFile::kCacheSize / kPointBytes) + 100;
    Le points;
    for (int k = 0; k < n; ++k) points.pt({static_cast<float>(k), -0.5f * static_cast<float>(k), 1.25f});
    const std::string body = Le().i16(4).i16(n).s + points.s;
    const int64_t d = H0 + 30;
    struct Case {
        const char* what;
        std::string tail;
        int error;
        int64_t at;
    };
    for (const Case& c : {Case{"sound", Le().i16(n).i16(4).i16(0).s, 0, 0},
                          Case{"trailing count differs", Le().i16(n - 1).i16(4).i16(0).s, dberr::Damaged, d},
                          Case{"cut before its trailer", "", dberr::Truncated, d}}) {
        SCOPED_TRACE(c.what);
        for (const bool raw : {false, true}) {
            OpenData(Le().header(32, H0, 1).s + body + c.tail);
            RecordReader r = StartReading(file);
            r.rawPoints = raw;
            DbRecord rec;
            ASSERT_TRUE(NextRecord(r, rec));
            const bool read = NextRecord(r, rec);
            EXPECT_EQ(r.error, c.error);
            EXPECT_EQ(r.errorPos, c.at);
            if (c.error != 0) {
                EXPECT_FALSE(read);
                continue;
            }
            ASSERT_TRUE(read);
            ASSERT_EQ(rec.n, n);
            for (int k : {0, 1, n / 2, n - 1}) {
                const Point3 pt = raw ? RawPoint(rec.pointBytes, k) : rec.points[static_cast<size_t>(k)];
                EXPECT_EQ(pt.x, static_cast<float>(k));
                EXPECT_EQ(pt.y, -0.5f * static_cast<float>(k));
                EXPECT_EQ(pt.z, 1.25f);
            }
            EXPECT_EQ(raw, rec.points.empty());
            EXPECT_FALSE(NextRecord(r, rec));
            EXPECT_EQ(r.error, 0);
            EXPECT_EQ(r.pos, d + 8 + int64_t{kPointBytes} * n);
        }
    }
}

}  // namespace
}  // namespace tess
