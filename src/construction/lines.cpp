#include "construction/lines.h"

#include <array>

#include "construction/commit.h"
#include "construction/edit_context.h"
#include "construction/write_failure.h"
#include "database/object_writer.h"
#include "input/point_input.h"
#include "ui/prompt.h"

namespace tess {

namespace {

Point3 Current(const EditContext& p) { return p.windows.CurrentPoint; }

// The end of every command: no band state left, what it wrote on the disk,
// a write failure shown.
void EndCommand(EditContext& p, int err) {
    p.point.ConstructionState = cstate::None;
    const int synced = p.db.file.Sync();
    if (err == 0) err = synced;
    if (err != 0 && err != kCommitStopped) ShowFileError(p, err);
}

// The error a command stops on after a point request: a failed commit step,
// which has shown its own message.
bool CommitFailed(const EditContext& p) { return p.construction.CommitError != 0; }

}  // namespace

bool CheckFontRoom(EditContext& p, int64_t bytes) {
    if (FontSlotHasRoom(p, bytes)) return true;
    ShowMessage(p, "Character storage full !");
    return false;
}

int EnsureOpenObject(EditContext& p) {
    if (p.db.Open.HeaderPos < kFirstRecordPos) return OpenNextObject(p);
    return TakeCurrentAttributes(p.db, p.tables.DisplayList, p.attrs);
}

int OpenNextObject(EditContext& p) {
    const int err = OpenObject(p.db, p.tables.DisplayList, Current(p), p.attrs);
    // The object just closed goes back under construction, so that the
    // drawing ends as before the close; failing that, no object is open.
    if (err && ReopenLastClosed(p.db, p.tables.DisplayList) != 0) Adopt(p.db, 0);
    return err;
}

bool AskPoint(EditContext& p, const char* prompt, int state) {
    PushPrompt(p, prompt);
    p.point.ConstructionState = state;
    SetLastPoint(p);
    p.construction.CommitError = 0;
    RequestPoint(p);
    const bool given = p.point.PointStatus == PointOutcome::Given;
    if (given) {
        // What the point completes is drawn first; the blip goes on top.
        ToggleBlip(p);
        CommitStep(p);
        ToggleBlip(p);
    }
    PopPrompt(p);
    return given && !CommitFailed(p);
}

int StartSeries(EditContext& p) {
    const PointBuffer& pts = p.tables.SeriesPoints;
    if (int err = EnsureOpenObject(p)) return err;
    if (!CheckFontRoom(p, kPolylineFixedBytes + 2 * kPointBytes)) return kCommitStopped;
    p.band.PendingCount = 2;
    const std::array<Point3, 2> seg{BufferPoint(pts, 1), BufferPoint(pts, 2)};
    return AppendPolyline(p.db, seg);
}

int ExtendSeries(EditContext& p) {
    if (!CheckFontRoom(p, kPointBytes)) return kCommitStopped;
    if (int err = GrowPolyline(p.db, BufferPoint(p.tables.SeriesPoints, 2))) return err;
    ++p.band.PendingCount;
    return 0;
}

void LineCommand(EditContext& p) {
    PointBuffer& pts = p.tables.SeriesPoints;
    int err = EnsureOpenObject(p);
    // Each pass draws one chain of segments: one polyline record.
    while (err == 0 && AskPoint(p, "Start point @", cstate::None)) {
        SetBufferPoint(pts, 1, Current(p));
        SetBufferPoint(pts, 2, Current(p));
        // The commit step lists and draws each segment before it is
        // written; a segment that cannot be written goes again.
        ListEnd listed = DisplayListEnd(p);
        if (!AskPoint(p, "End point @", cstate::FirstSegment)) continue;
        SetBufferPoint(pts, 2, Current(p));
        if ((err = StartSeries(p)) != 0) {
            TakeBackUnwritten(p, listed);
            break;
        }
        for (;;) {
            SetBufferPoint(pts, 1, BufferPoint(pts, 2));
            listed = DisplayListEnd(p);
            if (!AskPoint(p, "End point @", cstate::NextSegment)) break;
            SetBufferPoint(pts, 2, Current(p));
            if ((err = ExtendSeries(p)) != 0) {
                TakeBackUnwritten(p, listed);
                break;
            }
        }
    }
    EndCommand(p, err);
}

void TriangleCommand(EditContext& p) {
    PointBuffer& pts = p.tables.SeriesPoints;
    int err = EnsureOpenObject(p);
    if (err == 0 && AskPoint(p, "First point @", cstate::None)) {
        SetBufferPoint(pts, 1, Current(p));
        SetBufferPoint(pts, 2, Current(p));
        if (AskPoint(p, "Second point @", cstate::Segment)) {
            SetBufferPoint(pts, 2, Current(p));
            SetBufferPoint(pts, 3, Current(p));
            SetBufferPoint(pts, 4, BufferPoint(pts, 1));
            // Accepting the last point writes the triangle (the commit step).
            AskPoint(p, "Last point @", cstate::Triangle);
        }
    }
    EndCommand(p, err);
}

void RectangleCommand(EditContext& p) {
    int err = EnsureOpenObject(p);
    if (err == 0 && AskPoint(p, "First corner @", cstate::None)) {
        SetBufferPoint(p.tables.SeriesPoints, 1, Current(p));
        AskPoint(p, "Opposite corner @", cstate::Rectangle);
    }
    EndCommand(p, err);
}

void PrllogramCommand(EditContext& p) {
    PointBuffer& pts = p.tables.SeriesPoints;
    int err = EnsureOpenObject(p);
    if (err == 0 && AskPoint(p, "First corner @", cstate::None)) {
        SetBufferPoint(pts, 1, Current(p));
        SetBufferPoint(pts, 2, Current(p));
        if (AskPoint(p, "Second corner @", cstate::Segment)) {
            SetBufferPoint(pts, 2, Current(p));
            SetBufferPoint(pts, 3, Current(p));
            SetBufferPoint(pts, 5, BufferPoint(pts, 1));
            AskPoint(p, "Third corner @", cstate::Parallelogram);
        }
    }
    EndCommand(p, err);
}

}  // namespace tess
