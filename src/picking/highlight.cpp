/*
 * Draws and erases the highlight of one object. ToggleHighlight rebuilds the object alone into the
 * aux display list once per open window, and DrawAuxHighlight strokes that list's draw segments by
 * exclusive-or in that window's view. Drawing twice therefore restores the screen.
 */
#include "picking/highlight.h"

#include "database/window_record.h"
#include "display/regen.h"
#include "picking/pick_context.h"
#include "platform/screen.h"

namespace tess {
namespace {

constexpr int kHighlightColour = 15;
constexpr uint16_t kDotted = 0x5555;

}  // namespace

void DrawAuxHighlight(PickContext& p, int w) {
    if (w < 1 || w > kWindowCount) return;
    Screen& s = p.m.screen;
    ViewportScope keep(s);
    SelectWindowView(p, w);

    // The pen starts at (0, 0), so a draw entry before any move entry is stroked from there.
    float px = 0, py = 0;
    for (const DisplayEntry& d : p.tables.AuxDisplayList.Entries) {
        if (d.Code == dispcode::EndOfList || d.Code == 0) break;
        if (d.Code == dispcode::DrawTo) {
            const auto a = MapToPixel(s, px, py);
            const auto b = MapToPixel(s, d.A, d.B);
            // A segment is drawn only when both ends map to a pixel; otherwise it is skipped, but
            // the pen still moves on.
            if (a && b)
                DrawLine(s, (*a)[0], (*a)[1], (*b)[0], (*b)[1], kHighlightColour, kDotted,
                         DrawMode::Xor);
        }
        if (d.Code == dispcode::MoveTo || d.Code == dispcode::DrawTo) {
            px = d.A;
            py = d.B;
        }
    }
}

void ToggleHighlight(PickContext& p, int64_t headerPos) {
    BinFile& f = p.db.file;
    const int64_t filePos = f.Pos();
    RegenState& rs = p.regen;
    const int index = rs.ReplayIndex, page = rs.ListPage;
    BuildOptions alone;
    alone.SingleObject = true;
    alone.Target = ListTarget::Aux;
    for (int w = 1; w <= kWindowCount; ++w) {
        if (WindowAt(p, w).IsOpen != 1) continue;
        // The replay index is reset before each window's build. It and the list page are put back
        // after the loop.
        rs.ReplayIndex = 0;
        BuildDisplayList(p, w, headerPos, alone);
        DrawAuxHighlight(p, w);
    }
    rs.ReplayIndex = index;
    rs.ListPage = page;
    // The error flag is cleared before seeking back, since the builds may have left it set.
    f.ClearError();
    f.Seek(filePos);
}

}  // namespace tess
