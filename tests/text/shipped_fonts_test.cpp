// The fonts converted at build time: sized like a font of the program, each
// character a clean run of records inside its slot, and text drawn with
// them inside its box.
#include <gtest/gtest.h>

#include <string>

#include "database/font_file.h"
#include "database/record_reader.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "text/text_engine.h"

namespace tess {
namespace {

constexpr const char* kShippedFonts[] = {"simplex.fnt", "duplex.fnt"};

BinFile OpenShipped(const std::string& name) {
    BinFile f;
    EXPECT_EQ(f.Raw().OpenHost(std::string(TESS_SHIPPED_FONTS) + "/" + name, OpenMode::Read), 0) << name;
    return f;
}

TEST(ShippedFonts, EveryCharacterIsACleanObjectInsideItsSlot) {
    for (const char* name : kShippedFonts) {
        SCOPED_TRACE(name);
        BinFile f = OpenShipped(name);
        const std::optional<CharCell> cell = ReadCharCell(f, kFontSizesOffset + 1);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->Width(), 1);
        EXPECT_EQ(cell->Height(), 1);
        FontLayout layout;
        ASSERT_EQ(ReadFontLayout(f, layout), 0);
        EXPECT_EQ(layout.Count, 126 - 31);
        EXPECT_GE(layout.Storage, kFontMinStorage);
        for (int k = 1; k < layout.Count; ++k) {
            SCOPED_TRACE(k + 32);
            RecordReader r = StartReading(f, SlotStart(layout, k));
            DbRecord rec;
            int bodies = 0, headers = 0;
            while (NextRecord(r, rec)) {
                bodies += rec.kind == RecordKind::Body;
                headers += rec.kind == RecordKind::Header;
                for (const Point3& q : rec.points) {
                    EXPECT_LE(std::abs(q.x), 0.5f);
                    EXPECT_LE(std::abs(q.y), 0.5f);
                }
            }
            EXPECT_EQ(r.error, 0);
            EXPECT_GT(bodies, 0);
            EXPECT_EQ(headers, 2);  // the glyph's object and the one under construction
            // Room is left for editing the character.
            EXPECT_LT(r.pos + 2, SlotEnd(layout, k));
        }
    }
}

TEST(ShippedFonts, TextStaysInsideItsBox) {
    test::ProgramRig r;
    r.OpenScratchDrawing(true);
    TextState& t = r.p.textFont;
    t.Font = OpenShipped("simplex.fnt");
    t.FontDataStart = 1 + kDrawingHeaderBytes;
    SetBufferPoint(r.p.tables.SeriesPoints, 1, {0, 0, 0});
    SetBufferPoint(r.p.tables.SeriesPoints, 2, {20, 0, 0});
    SetBufferPoint(r.p.tables.SeriesPoints, 3, {20, 2, 0});
    ASSERT_EQ(PlaceText(r.p, {&t.Font, t.FontDataStart}, "Hershey Ag", textkind::SideBySide), 0);
    int lines = 0;
    for (const DbRecord& rec : r.Records()) {
        if (rec.kind != RecordKind::Body) continue;
        ++lines;
        for (const Point3& q : rec.points) {
            EXPECT_GE(q.x, 0);
            EXPECT_LE(q.x, 20);
            EXPECT_GE(q.y, 0);
            EXPECT_LE(q.y, 2);
        }
    }
    EXPECT_GE(lines, 15);
}

TEST(ShippedFonts, ACharacterOpensForEditingWhereItsDrawingEnds) {
    test::ProgramRig r("key A\n");
    test::WriteHostFile(r.dir + "/DUPLEX.FNT", test::ReadHostFile(std::string(TESS_SHIPPED_FONTS) + "/duplex.fnt"));
    ASSERT_EQ(LoadDrawing(r.p, "DUPLEX.FNT", DrawingKind::Font), 0);
    const FontLayout& layout = r.p.drawing.Font;
    EXPECT_EQ(r.p.drawing.FontSlot, 'A' - 32);
    // The glyph's object under construction is taken up: new lines go behind
    // the letter, inside its slot.
    const int64_t start = SlotStart(layout, 'A' - 32);
    EXPECT_GT(r.p.db.Open.HeaderPos, start);
    EXPECT_EQ(r.p.db.DataEnd, r.p.db.Open.HeaderPos + kElementHeaderBytes);
    EXPECT_LT(r.p.db.DataEnd, SlotEnd(layout, 'A' - 32));
}

}  // namespace
}  // namespace tess
