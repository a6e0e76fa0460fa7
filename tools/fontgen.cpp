// Build-time converter: turns stroke fonts in the Hershey ".jhf" format into
// font files of this program, so that text can be placed before any font
// has been drawn by hand.
//
//   fontgen <font.jhf> <out.fnt>
//
// A ".jhf" file holds one glyph per line, for the characters 32, 33, ... in
// order (a long glyph may continue on the next line): a 5-character number,
// a 3-character count of coordinate pairs, then the pairs as letters, each
// coordinate its letter minus 'R'. The first pair gives the glyph's left and
// right extent, " R" lifts the pen. Hershey y runs down.
//
// The font written has the characters 32 to 126. Its character cell is a
// square 32 Hershey units wide and high around the Hershey origin, which
// holds every glyph from the top of the brackets to the bottom of the
// descenders, scaled to 1 x 1; slot
// 0 holds that cell as a polyline of its corners (-0.5, -0.5), (0.5, -0.5),
// (0.5, 0.5). Every glyph is centred on the cell horizontally, its strokes
// one polyline record each, in an open object followed by an object under
// construction, as the font editor leaves a character. The slot size leaves
// room for editing the largest glyph.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "database/binfile.h"
#include "database/drawing_db.h"
#include "database/drawing_header.h"
#include "database/font_file.h"
#include "database/window_record.h"

namespace {

using tess::Point3;

constexpr int kFirstCode = 32, kLastCode = 126;
constexpr float kCellUnits = 32;    // Hershey units across the cell
constexpr float kCellCentreY = 0;   // Hershey y of the cell's centre
constexpr int kEditRoomWords = 100;  // free words left in the largest slot

using Stroke = std::vector<Point3>;
struct Glyph {
    std::vector<Stroke> strokes;
};

// Reads the glyphs in file order; false with a message when the file does
// not parse.
bool ReadJhf(const std::string& path, std::vector<Glyph>& glyphs) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "fontgen: cannot read " << path << "\n";
        return false;
    }
    std::string text, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line;
        text += '\n';
    }
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            ++at;
            continue;
        }
        if (at + 8 > text.size()) break;
        int pairs = 0;
        try {
            pairs = std::stoi(text.substr(at + 5, 3));
        } catch (...) {
            std::cerr << "fontgen: bad glyph header in " << path << "\n";
            return false;
        }
        at += 8;
        // The pairs, with the line ends of a continued glyph left out.
        std::string data;
        while (static_cast<int>(data.size()) < 2 * pairs && at < text.size()) {
            if (text[at] != '\n') data += text[at];
            ++at;
        }
        if (pairs < 1 || static_cast<int>(data.size()) < 2 * pairs) {
            std::cerr << "fontgen: glyph cut short in " << path << "\n";
            return false;
        }
        const float left = static_cast<float>(data[0] - 'R'), right = static_cast<float>(data[1] - 'R');
        const float centreX = (left + right) / 2;
        Glyph g;
        Stroke s;
        for (int k = 1; k < pairs; ++k) {
            const char cx = data[2 * k], cy = data[2 * k + 1];
            if (cx == ' ' && cy == 'R') {
                if (!s.empty()) g.strokes.push_back(s);
                s.clear();
                continue;
            }
            const float x = (static_cast<float>(cx - 'R') - centreX) / kCellUnits;
            const float y = -(static_cast<float>(cy - 'R') - kCellCentreY) / kCellUnits;
            s.push_back({x, y, 0});
        }
        if (!s.empty()) g.strokes.push_back(s);
        glyphs.push_back(std::move(g));
    }
    if (static_cast<int>(glyphs.size()) < kLastCode - kFirstCode + 1) {
        std::cerr << "fontgen: " << path << " has fewer than " << kLastCode - kFirstCode + 1 << " glyphs\n";
        return false;
    }
    return true;
}

// Bytes of a slot holding these strokes (the open object, the object under
// construction and the 0 word).
int64_t SlotBytes(const std::vector<Stroke>& strokes) {
    int64_t n = tess::kElementHeaderBytes + tess::kElementEndBytes + tess::kElementHeaderBytes + 2;
    for (const Stroke& s : strokes) n += tess::kPolylineFixedBytes + int64_t{tess::kPointBytes} * int64_t(s.size());
    return n;
}

void WriteElementHeader(tess::BinFile& f, int16_t code, int64_t link) {
    f.WriteI16(code);
    f.WriteI32(static_cast<int32_t>(link));
    f.WriteI16(1);  // layer
    for (int i = 0; i < 3; ++i) f.WriteF32(0);
    f.WriteI16(14);  // line colour
    f.WriteI16(-1);  // solid
    f.WriteI16(4);   // fill colour
    f.WriteI16(0);
    f.WriteI16(0);
}

// One slot at the file's cursor: the strokes as an open object, then an
// object under construction and the 0 word; an empty slot is the 0 word.
void WriteSlot(tess::BinFile& f, const std::vector<Stroke>& strokes) {
    if (strokes.empty()) {
        f.WriteI16(0);
        return;
    }
    const int64_t header = f.Pos();
    const int64_t next = header + SlotBytes(strokes) - tess::kElementHeaderBytes - 2;
    WriteElementHeader(f, tess::reccode::HeaderOpen, next);
    for (const Stroke& s : strokes) {
        f.WriteI16(tess::reccode::Polyline);
        f.WriteI16(static_cast<int16_t>(s.size()));
        for (const Point3& q : s) {
            f.WriteF32(q.x);
            f.WriteF32(q.y);
            f.WriteF32(q.z);
        }
        f.WriteI16(static_cast<int16_t>(s.size()));
        f.WriteI16(tess::reccode::Polyline);
    }
    f.WriteI16(tess::reccode::EndOpen);
    f.WriteI32(static_cast<int32_t>(header));
    f.WriteI16(tess::reccode::EndOpen);
    WriteElementHeader(f, tess::reccode::HeaderBuilding, next);
    f.WriteI16(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fontgen <font.jhf> <out.fnt>\n";
        return 2;
    }
    std::vector<Glyph> glyphs;
    if (!ReadJhf(argv[1], glyphs)) return 1;
    const int count = kLastCode - kFirstCode + 1;

    // Slot 0: the cell.
    glyphs[0].strokes = {{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};
    int64_t largest = 0;
    for (int k = 0; k < count; ++k) largest = std::max(largest, SlotBytes(glyphs[size_t(k)].strokes));
    tess::FontLayout layout;
    layout.Storage = static_cast<int16_t>(std::max<int64_t>(tess::kFontMinStorage, (largest + 1) / 2 + kEditRoomWords));
    layout.Count = static_cast<int16_t>(count);

    // The header: window 1 showing the cell large, as when a character is edited.
    tess::WindowSet ws;
    tess::ResetWindows(ws, 12);
    ws.Limits = {-1, 1, -1, 1};
    tess::FitLimits(ws.Window[0], ws.Limits);
    tess::DrawingHeader h;
    h.Windows = ws.Window;
    h.ScreenMode = 12;
    h.Limits = ws.Limits;

    tess::BinFile f;
    if (int err = f.Raw().OpenHost(argv[2], tess::OpenMode::Write)) {
        std::cerr << "fontgen: cannot write " << argv[2] << " (error " << err << ")\n";
        return 1;
    }
    tess::WriteHeaderRecord(f, h);
    f.Seek(tess::kFontSizesOffset + 1);
    f.WriteI16(layout.Storage);
    f.WriteI16(layout.Count);
    for (int k = 0; k < count; ++k) {
        f.Seek(tess::SlotStart(layout, k));
        WriteSlot(f, glyphs[size_t(k)].strokes);
    }
    f.Flush();
    const int err = f.error ? f.error : f.Close();
    if (err) {
        std::cerr << "fontgen: writing " << argv[2] << " failed (error " << err << ")\n";
        return 1;
    }
    return 0;
}
