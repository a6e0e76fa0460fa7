/*
 * Writes four labelled values on the bottom text row. X, Y and Z follow the coordinate mode the
 * configuration picks, and D is the straight distance from the last point to the current point.
 */
#include "display/readout.h"

#include <cmath>

#include "display/display_context.h"
#include "display/format_length.h"
#include "ui/prompt.h"

namespace tess {
void RefreshCoordinateReadout(DisplayContext& p, const Point3& lastPoint) {
    WindowSet& ws = p.windows;
    WindowRecord& w = CurrentWindowRecord(p);
    const Point3& cp = ws.CurrentPoint;
    const Point3& lp = lastPoint;
    const Point3 d = cp - lp;

    Point3 shown;
    switch (p.cfg.CoordMode) {
    case 1:  // relative to the last point, along the UCS axes
        shown = {Dot(d, w.UcsAxisX), Dot(d, w.UcsAxisY), Dot(d, w.UcsAxisZ)};
        break;
    case 2:  // database coordinates
        shown = cp;
        break;
    default:  // UCS coordinates of the cursor
        // Only this mode stores the cursor's UCS coordinates back into the window record before it
        // shows them.
        w.CursorUcs = {Dot(w.CursorOffset, w.UcsAxisX), Dot(w.CursorOffset, w.UcsAxisY),
                       Dot(w.CursorOffset, w.UcsAxisZ)};
        shown = w.CursorUcs;
        break;
    }
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);

    Screen& s = p.m.screen;
    const int row = s.textRows;
    const int colour = PromptColour(p);
    const float values[4] = {shown.x, shown.y, shown.z, distance};
    static constexpr const char* kLabels[4] = {"X=", "Y=", "Z=", "D="};
    // Labels sit at columns 1, 21, 41 and 61, with values two columns later. A 17-wide value at
    // column 23 ends at 39, leaving one blank before the next label.
    for (int k = 0; k < 4; ++k) {
        WriteText(s, row, 20 * k + 1, kLabels[k], colour);
        WriteText(s, row, 20 * k + 3, FormatLengthField(values[k], p.UnitsMode, p.cfg.Units), colour);
    }
}

}  // namespace tess
