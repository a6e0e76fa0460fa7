/*
 * Checks the object writer byte by byte against a drawing file whose header is filler, so
 * everything after it is what the writer put there. An object is a 30-byte header, body records
 * and an 8-byte end record; in these tests the data end on a 0 word, with DataEnd and the file
 * position both on that word, so the next write replaces it. The tests drive OpenObject, the
 * Append and Grow calls and CloseObject in that order with the display list kept in step, then
 * cover touchup save and restore, a full display page, failed writes and a full disk.
 */
#include "database/object_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/record_reader.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace tess {
namespace {

using test::Le;

// Builds the 30 bytes of an object header: code, 4-byte link, layer, the reference point as three
// floats, then five attribute words.
Le HeaderImage(int code, int64_t link, Point3 ref, const CurrentAttributes& a) {
    Le h;
    h.i16(code).i32(link).i16(a.CurLayer).pt(ref).i16(a.LineColor).i16(a.LineStyle);
    h.i16(a.FillColor).i16(a.FillColor2).i16(a.FillPattern);
    return h;
}

constexpr int64_t H0 = kFirstRecordPos;  // first object of a new drawing

// A new drawing: the 898-byte drawing header (a filler here) and nothing else.
class ObjectWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::FreshDir();
        fs = MakeFileSystem(dir);
        ASSERT_EQ(db.file.Open(fs, "C:\\T.GVF", OpenMode::ReadWrite), 0);
        db.file.WriteBytes(std::string(kDrawingHeaderBytes, '\xAA'));
        ASSERT_EQ(db.file.error, 0);
    }
    std::string Data() {  // the file after the drawing header
        // Flushes first so buffered writes show in the host file.
        db.file.Flush();
        return test::ReadHostFile(dir + "/T.GVF").substr(kDrawingHeaderBytes);
    }
    int Open(Point3 cp = {}) { return OpenObject(db, list, cp, attrs); }
    int Close(bool closed, Point3 centre = {}) { return CloseObject(db, list, closed, centre, attrs); }
    std::string dir;
    DosFileSystem fs;
    DrawingDb db;
    DisplayList list;
    CurrentAttributes attrs;
};

TEST_F(ObjectWriterTest, OpeningANewDrawingWritesAnEmptyObjectAndItsEntries) {
    const Point3 cp{1.5f, -2, 3};
    ASSERT_EQ(Open(cp), 0);

    // A new object is a code 32 header linking to its own position, followed by the 0 word that
    // the data end on.
    EXPECT_EQ(Data(), HeaderImage(32, H0, cp, attrs).i16(0).s);
    EXPECT_EQ(db.DataEnd, H0 + 30);
    EXPECT_EQ(db.file.Pos(), db.DataEnd);
    // An empty object doesn't count as something written.
    EXPECT_FALSE(AnythingWritten(db));

    const std::vector<std::tuple<int, float, float>> want = {
        {1, 1, float(H0)}, {5, 0, 0}, {4, 14, -1}, {2, 4, 0}, {3, 1, 0}, {-1, 0, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        const DisplayEntry& e = list.Entries[i];
        EXPECT_EQ(std::tuple(int(e.Code), e.A, e.B), want[i]) << "entry " << i;
    }
    EXPECT_EQ(list.ElemCount, 5);
    EXPECT_EQ(db.Open.StartIndex, 0);

    // The silent form writes the same header without touching the list.
    DisplayList before = list;
    // The second header goes on the 0 word at H0 + 30 and links to itself there, while StartIndex
    // -1 shows it has no entries.
    ASSERT_EQ(OpenObjectSilently(db, cp, attrs), 0);
    EXPECT_EQ(Data(), HeaderImage(32, H0, cp, attrs).s + HeaderImage(32, H0 + 30, cp, attrs).i16(0).s);
    EXPECT_EQ(list.ElemCount, before.ElemCount);
    EXPECT_EQ(db.Open.StartIndex, -1);
}

TEST_F(ObjectWriterTest, ClosingAnObjectWithoutBodyWritesNothing) {
    ASSERT_EQ(Open(), 0);
    const std::string empty = Data();
    // Closing either way with no body writes nothing and leaves the object open.
    for (bool closed : {true, false}) {
        EXPECT_EQ(Close(closed, {7, 7, 7}), 0) << closed;
        EXPECT_EQ(Data(), empty) << closed;
        EXPECT_FALSE(AnythingWritten(db));
    }
    EXPECT_EQ(list.Entries[0].A, 1.0f);  // still under construction
}

TEST_F(ObjectWriterTest, LineGrownPointByPointIsOneRecordWithEqualCounts) {
    const std::vector<Point3> p = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 2.5f}};
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(AppendPolyline(db, std::span(p.data(), 2)), 0);
    EXPECT_TRUE(AnythingWritten(db));
    // Each growth adds one point: the leading count, the points and a trailer moved 12 bytes on,
    // then the 0 word; for n = 4 that is 30 + 8 + 48 + 2 = 88 bytes.
    for (size_t k = 2; k < p.size(); ++k) {
        ASSERT_EQ(GrowPolyline(db, p[k]), 0);
        const std::string d = Data();
        const int n = int(k) + 1;
        EXPECT_EQ(d.size(), 30u + 8 + 12 * n + 2);
        EXPECT_EQ(d.substr(30, 4), Le().i16(4).i16(n).s);              // leading
        EXPECT_EQ(d.substr(30 + 4 + 12 * n), Le().i16(n).i16(4).i16(0).s);  // trailing, 0 word
    }
    Le body;
    body.i16(4).i16(4);
    for (const Point3& q : p) body.pt(q);
    body.i16(4).i16(4).i16(0);
    EXPECT_EQ(Data().substr(30), body.s);
    EXPECT_EQ(db.DataEnd, H0 + 30 + 8 + 48);
    EXPECT_EQ(db.file.Pos(), db.DataEnd);
}

TEST_F(ObjectWriterTest, GrowingRefusesWhenTheDataDoNotEndWithAPolyline) {
    const Point3 q{1, 1, 1};
    ASSERT_EQ(Open(), 0);
    // The header's last fields look like a polyline trailer (n 4, code 4).
    attrs.FillColor2 = 4;
    attrs.FillPattern = 4;
    // Reopened at H0 with these attributes, the data end right after a header whose last four
    // bytes match a polyline trailer; growth is still refused, and again after an arc, so the
    // check does not rest on those bytes alone.
    ASSERT_EQ(ReopenObjectAt(db, H0, {}, attrs), 0);
    std::string before = Data();
    EXPECT_EQ(GrowPolyline(db, q), dberr::Damaged);
    ASSERT_EQ(AppendArc(db, q, std::vector<Point3>{q, q}), 0);
    before = Data();
    EXPECT_EQ(GrowPolyline(db, q), dberr::Damaged);
    EXPECT_EQ(Data(), before);
}

struct CloseCase {
    bool closed;
    int headerCode, endCode;
    float startA;
};

TEST_F(ObjectWriterTest, ClosingRewritesHeaderLinkCentreAndEntries) {
    // Closed objects get header 30 and end 33, open ones 31 and 34; the start entry's A goes from
    // 1 to 3 or 2.
    const CloseCase cases[] = {
        {true, 30, 33, 3},
        {false, 31, 34, 2},
    };
    const Point3 opened{1, 1, 1}, centre{-5, 6, 0.25f};
    const std::vector<Point3> line = {{0, 0, 0}, {1, 0, 0}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.closed);
        // Resetting the data end to H0 makes each case overwrite the previous one from the start.
        db.DataEnd = H0;  // each case starts a new drawing
        list = {};
        attrs = {};
        ASSERT_EQ(Open(opened), 0);
        ASSERT_EQ(AppendPolyline(db, line), 0);
        const int64_t e = db.DataEnd;
        attrs = {2, 9, 0x0F0F, 5, 6, 7};  // changed while the object was built
        ASSERT_EQ(Close(c.closed, centre), 0);

        const std::string d = Data().substr(0, e + 10 - H0);
        // The header is rewritten in place: its link points past the 8-byte end record, its point
        // becomes the centre and its attributes are those at closing.
        EXPECT_EQ(d.substr(0, 30), HeaderImage(c.headerCode, e + 8, centre, attrs).s);
        // The end record repeats its code around a link back to the header, and the 0 word
        // follows.
        EXPECT_EQ(d.substr(e - H0), Le().i16(c.endCode).i32(H0).i16(c.endCode).i16(0).s);
        EXPECT_EQ(db.DataEnd, e + 8);
        EXPECT_EQ(db.file.Pos(), e + 8);
        const DisplayEntry* en = list.Entries.data();
        EXPECT_EQ(en[0].Code, 1);
        EXPECT_EQ(en[0].A, c.startA);
        EXPECT_EQ(en[0].B, float(H0));
        EXPECT_EQ(std::pair(en[2].A, en[2].B), std::pair(9.0f, float(0x0F0F)));
        EXPECT_EQ(std::pair(en[3].A, en[3].B), std::pair(5.0f, 6.0f));
        EXPECT_EQ(std::pair(en[4].A, en[4].B), std::pair(2.0f, 7.0f));
    }
}

TEST_F(ObjectWriterTest, CurveAndArcRecordLayouts) {
    const std::vector<Point3> p = {{1, 2, 3}, {4, 5, 6}};
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(AppendCurve(db, 17, p), 0);
    ASSERT_EQ(AppendArc(db, {9, 8, 7}, p), 0);
    Le want;
    // A curve is code 10, count, parameter, points, count, 10; an arc is code 11, count, centre, a
    // 0 float, points, count, 11; the 0 word ends the data.
    want.i16(10).i16(2).i16(17).pt(p[0]).pt(p[1]).i16(2).i16(10);
    want.i16(11).i16(2).pt({9, 8, 7}).f32(0).pt(p[0]).pt(p[1]).i16(2).i16(11).i16(0);
    EXPECT_EQ(Data().substr(30), want.s);
    // An empty polyline is refused.
    EXPECT_EQ(AppendPolyline(db, {}), dberr::BadOperation);
}

// Touchup: additions after the end of the data, hidden again by ReMark and
// brought back by Restore.
TEST_F(ObjectWriterTest, SaveReMarkRestoreHideAndBringBackAdditions) {
    const std::vector<Point3> line = {{0, 0, 0}, {1, 1, 1}};
    // Reads one word and goes back to the data end, where the writer expects the file position to
    // be.
    auto codeAt = [&](int64_t pos) {
        db.file.Seek(pos);
        int16_t c = db.file.ReadI16();
        db.file.Seek(db.DataEnd);
        return c;
    };
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(AppendPolyline(db, line), 0);
    const int64_t e = db.DataEnd;
    const int countAtE = list.ElemCount;

    // E is the data end with the pending object holding one polyline.
    SaveState(db, list);
    // The additions close the pending object and add a closed one.
    ASSERT_TRUE(AnythingWritten(db));
    ASSERT_EQ(Close(false), 0);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(AppendPolyline(db, line), 0);
    ASSERT_EQ(Close(true), 0);
    ASSERT_EQ(Open(), 0);
    const int64_t addEnd = db.DataEnd, addHeader = db.Open.HeaderPos;
    const int addCount = list.ElemCount;

    // Leaving: the word at E is kept aside and the data end at E again.
    const int16_t aside = codeAt(e);
    // 34 is the end code of the first object, closed as open, written at E.
    ASSERT_EQ(aside, 34);
    ASSERT_EQ(EndDataAt(db, e), 0);
    // ReMark sets the header at H0 back to code 32 and the list back to its count at E; a reader
    // then sees two records and stops at E.
    ASSERT_EQ(ReMark(db, list), 0);
    EXPECT_EQ(codeAt(H0), 32);
    EXPECT_EQ(db.Open.HeaderPos, H0);
    EXPECT_EQ(list.ElemCount, countAtE);
    EXPECT_TRUE(AnythingWritten(db));
    RecordReader r = StartReading(db.file);
    DbRecord rec;
    int records = 0;
    while (NextRecord(r, rec)) ++records;
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pos, e);
    EXPECT_EQ(records, 2);  // header 32 and the polyline

    // Entering again: the word goes back and the additions' state returns.
    db.file.Seek(e);
    db.file.WriteI16(aside);
    db.DataEnd = addEnd;
    // Restore brings the additions back: the first header reads 31 and all seven records follow in
    // order.
    ASSERT_EQ(Restore(db, list), 0);
    EXPECT_EQ(codeAt(H0), 31);
    EXPECT_EQ(db.Open.HeaderPos, addHeader);
    EXPECT_EQ(list.ElemCount, addCount);
    r = StartReading(db.file);
    std::vector<int> codes;
    while (NextRecord(r, rec)) codes.push_back(rec.code);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(codes, (std::vector<int>{31, 4, 34, 30, 4, 33, 32}));

    EXPECT_EQ(Restore(db, list), dberr::BadOperation);  // nothing re-marked
}

TEST_F(ObjectWriterTest, FullDisplayPageStopsOrGoesThroughThePageHandler) {
    list.ElemCount = kDisplayPageLast - 2;  // room for 3 entries
    // Open needs more than three entries here, so it fails before writing anything.
    EXPECT_EQ(Open(), dberr::DisplayListFull);
    EXPECT_EQ(Data(), "");
    EXPECT_EQ(db.DataEnd, H0);

    std::vector<int> switched;
    // The handler only records the page asked for and marks it loaded.
    db.SwitchPage = [&](DisplayList& l, int page) {
        switched.push_back(page);
        l.LoadedPage = page;
        return 0;
    };
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(switched, std::vector<int>{1});
    EXPECT_EQ(list.ElemPages, 1);
    EXPECT_EQ(list.ElemCount, 2);  // entries 2 and 3 on page 1, then the end mark
    EXPECT_EQ(list.Entries[1].Code, dispcode::Layer);
    EXPECT_EQ(list.Entries[2].Code, dispcode::EndOfList);

    ASSERT_EQ(AppendPolyline(db, std::vector<Point3>{{}, {}}), 0);
    // Closing updates the start entry on page 0 and then goes back to page 1.
    ASSERT_EQ(Close(true), 0);
    EXPECT_EQ(switched, (std::vector<int>{1, 0, 1}));  // start entry on page 0
}

TEST_F(ObjectWriterTest, FailedWritesReportTheErrorAndKeepTheData) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(AppendPolyline(db, std::vector<Point3>{{}, {}}), 0);
    // Reopened read-only, so every write below fails.
    db.file.Close();
    ASSERT_EQ(db.file.Open(fs, "C:\\T.GVF", OpenMode::Read), 0);
    db.file.Seek(db.DataEnd);
    const std::string before = Data();
    const int64_t end = db.DataEnd;
    const DisplayList listBefore = list;

    const std::vector<std::pair<const char*, std::function<int()>>> writers = {
        {"polyline", [&] { return AppendPolyline(db, std::vector<Point3>{{}, {}}); }},
        {"grow", [&] { return GrowPolyline(db, {1, 1, 1}); }},
        {"close", [&] { return Close(true); }},
        {"open", [&] { return Open(); }},
        {"end", [&] { return EndDataAt(db, H0); }},
    };
    // Each writer must report the failure and leave the bytes, the data end, the file position,
    // the open header and the start entry as they were.
    for (const auto& [name, write] : writers) {
        EXPECT_NE(write(), 0) << name;
        EXPECT_EQ(Data(), before) << name;
        EXPECT_EQ(db.DataEnd, end) << name;
        EXPECT_EQ(db.file.Pos(), end) << name;
        EXPECT_EQ(db.Open.HeaderPos, H0) << name;
        EXPECT_EQ(list.Entries[0].A, listBefore.Entries[0].A) << name;
    }
}

// An open that fails after a close, half written on a full disk: the file
// is as long as before the open, and undoing the close leaves the data and
// the list as they were before it, the object under construction again.
TEST_F(ObjectWriterTest, AFailedOpenAfterACloseCanPutTheClosedObjectBack) {
    ASSERT_EQ(Open({1, 2, 3}), 0);
    ASSERT_EQ(AppendPolyline(db, std::vector<Point3>{{}, {1, 1, 1}}), 0);
    const std::string before = Data();
    const DisplayList listBefore = list;
    const int64_t end = db.DataEnd;
    attrs.LineColor = 5;
    attrs.CurLayer = 2;
    ASSERT_EQ(Close(true, {7, 7, 7}), 0);
    const int64_t closedLength = db.file.Length();

    // With the fault armed, the open fails with DiskFull and the file length goes back to what it
    // was after the close.
    ArmFileFault({1, fileerr::DiskFull, true});
    EXPECT_EQ(Open(), fileerr::DiskFull);
    DisarmFileFault();
    EXPECT_EQ(db.file.Length(), closedLength);
    // ReopenLastClosed undoes the close: the data up to the old end, the data end, the open header
    // and entries 0, 2, 3 and 4 match their state before it.
    EXPECT_EQ(ReopenLastClosed(db, list), 0);
    EXPECT_EQ(Data().substr(0, before.size()), before);
    EXPECT_EQ(db.DataEnd, end);
    EXPECT_EQ(db.file.Pos(), end);
    EXPECT_EQ(db.Open.HeaderPos, H0);
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(list.Entries[i].A, listBefore.Entries[i].A) << "entry " << i;
        EXPECT_EQ(list.Entries[i].B, listBefore.Entries[i].B) << "entry " << i;
    }
    // Once only, and never once the next object stands.
    EXPECT_EQ(ReopenLastClosed(db, list), dberr::BadOperation);
    ASSERT_EQ(Close(false), 0);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(ReopenLastClosed(db, list), dberr::BadOperation);
}

// A full disk shows only when the written bytes are handed to the system:
// the writer must report it at once, with the data ending where they did.
TEST(ObjectWriterDiskFull, AppendReportsTheErrorAtOnce) {
    // /dev/full can be opened but each write handed to the system fails for lack of space; where
    // it doesn't exist the test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
    HostFile full;
    ASSERT_EQ(full.OpenHost("/dev/full", OpenMode::ReadWrite), 0);
    DrawingDb db;
    db.file = BinFile(std::move(full));
    // A fresh DrawingDb writes at H0, and the failed append must leave both the data end and the
    // file position there.
    EXPECT_EQ(AppendPolyline(db, std::vector<Point3>{{}, {}}), fileerr::DiskFull);
    EXPECT_EQ(db.DataEnd, H0);
    EXPECT_EQ(db.file.Pos(), H0);
}

}  // namespace
}  // namespace tess
