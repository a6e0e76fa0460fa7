/*
 * Refuses a picture in two passes. The drawing's records are first scanned for a non-finite point;
 * then the window's display list is rebuilt and its move, draw and reference entries are checked.
 */
#include "display/picture_numbers.h"

#include <cmath>

#include "database/numerics.h"
#include "database/record_reader.h"
#include "display/display_context.h"
#include "display/regen.h"

namespace tess {

std::string PictureNumbersFault(DisplayContext& p, int w, const std::string& drawing) {
    // A nonzero answer marks the failing record, and the file is put back at DataEnd on either
    // path.
    if (const int64_t at = FirstNonFiniteRecord(p.db.file, p.drawing.RecordStart)) {
        p.db.file.Seek(p.db.DataEnd);
        return drawing + " holds a point that is not a finite number (record at byte " +
               Trim(StrInt(at - 1)) + ")";
    }
    p.db.file.Seek(p.db.DataEnd);
    ListWindowView(p, w);
    bool finite = true;
    WalkDisplayList(p, {}, [&finite](const DisplayEntry& e, ListPosition) {
        const bool point =
            e.Code == dispcode::MoveTo || e.Code == dispcode::DrawTo || e.Code == dispcode::RefPoint;
        if (point && !(std::isfinite(e.A) && std::isfinite(e.B))) finite = false;
        return finite;
    });
    if (finite) return {};
    return "window " + Trim(StrInt(w)) + " of " + drawing + " shows a point beyond the range of numbers";
}

}  // namespace tess
