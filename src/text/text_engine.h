// The text engine: a string drawn in a stroke font (or a part file standing
// in for one) into a placement box, as ordinary polyline records of one open
// object.
//
// A font's data start holds W (words per glyph slot) and N (slots); slot k
// holds the glyph of character 32 + k, slot 0 the reference cell. Glyphs are
// streamed record by record from the font into the drawing: no glyph is
// held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "database/binfile.h"
#include "database/drawing_db.h"

namespace tess {

struct EditContext;

// Layout kinds of a placement box.
namespace textkind {
inline constexpr int SideBySide = 1;  // P1->P2 the baseline, P2->P3 height and slant
inline constexpr int Stacked = 2;     // P1->P2 down the column, P2->P3 the width
}

// The current text font, kept from FontSelect to the next choice.
struct TextState {
    BinFile Font;
    bool FontLoaded = false;
    int64_t FontDataStart = 0;  // just behind the 898-byte header
};

// Where glyphs come from: an open font or part file and its data start.
struct GlyphSource {
    BinFile* file = nullptr;
    int64_t dataStart = 0;
};

// The font's reference cell (slot 0): the first and third points of its
// cell polyline. Width |x3 - x1|, height |y3 - y1|.
struct CharCell {
    float x1 = 0, y1 = 0, x3 = 0, y3 = 0;
    int16_t storage = 0;  // W
    int16_t count = 0;    // N
    float Width() const;
    float Height() const;
};
// Reads W, N and the reference cell. Nothing when the file is too short for
// them, the sizes are not positive or the cell has no width or height (no
// string could be fitted to it).
std::optional<CharCell> ReadCharCell(BinFile& f, int64_t dataStart);

// A font or part file as it is chosen: ReadCharCell, and every glyph of its
// slots read through. Nothing as well when a glyph holds a point that is
// not a finite number: no string drawn in such a font could be written.
std::optional<CharCell> ReadFont(BinFile& f, int64_t dataStart);

// Streams the glyph whose slot starts at `pos`: the points of each of its
// strokes (x and y as stored, z 0) go to `stroke` in file order. Answers the
// first non-zero answer of `stroke`, else 0; a damaged glyph simply ends.
int ReadGlyph(BinFile& f, int64_t pos, const std::function<int(std::vector<Point3>&)>& stroke);

// Draws `text` into the box of SeriesPoints 1..3 with the glyphs of `src`,
// as one open object, and shows it in every open window. Characters the
// font has no slot for (codes up to 32 and above N + 31) leave an empty
// cell. Nothing is drawn for an empty text or a box with a side of length
// 0. Answers 0, or the error (not shown): dberr::Damaged for a source
// without a usable reference cell, kCommitStopped when a font character
// being edited has no room left (shown), or a file error.
int PlaceText(EditContext& p, const GlyphSource& src, std::string_view text, int kind);

}  // namespace tess
