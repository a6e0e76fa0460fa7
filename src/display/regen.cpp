#include "display/regen.h"

#include <cstdint>
#include <string>

#include "database/directories.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/display_context.h"
#include "display/grid.h"
#include "display/status_line.h"
#include "platform/screen.h"
#include "platform/stdcompat.h"
#include "ui/prompt.h"

namespace tess {

namespace {

bool ValidWindow(int w) { return w >= 1 && w <= kWindowCount; }

// The title bar of a window shows its zoom and view; it is drawn again after
// every regeneration.
void RedrawTitleBar(DisplayContext& p, int w) { DrawTitleBar(p, w); }

// The visible grid is drawn over the picture at the end of a full replay.
void DrawGridAfterReplay(DisplayContext& p, int w) { DrawGrid(p, w); }

// ---------------------------------------------------------------------------

void ReportFileError(DisplayContext& p, int err) {
    ViewportScope full(p.m.screen, kWholeScreen);
    ShowFileError(p, err);
}

// The page files go to the redraw directory when it is switched on,
// otherwise to the current directory.
std::string PageDir(DisplayContext& p) { return PageFileDirectory(p.cfg); }

// Makes `page` the page in memory; a file error is shown and the operation
// goes on (a page that could not be written stays in memory).
void SwitchPage(DisplayContext& p, int page, PageUse use) {
    if (page == p.tables.DisplayList.LoadedPage) return;
    if (int err = SwitchDisplayPage(p.regen.Pages, p.m.fs, PageDir(p), p.tables.DisplayList, page, use,
                                    p.m.listMemory))
        ReportFileError(p, err);
}

// Centres window w's rectangle on (cx, cy) at a zoom, its size from the
// drawing limits fitted to the viewport. A zoom that is not positive (a
// damaged window record) counts as 1.
void CentreRectangle(WindowRecord& w, const DrawingLimits& limits, float cx, float cy, float zoom) {
    if (!(zoom > 0)) zoom = 1;
    FitLimits(w, limits);
    const float hx = (w.PlaneX2 - w.PlaneX1) / 2;
    const float hy = (w.PlaneY2 - w.PlaneY1) / 2;
    w.PlaneX1 = cx - hx / zoom;
    w.PlaneY1 = cy - hy / zoom;
    w.PlaneX2 = cx + hx / zoom;
    w.PlaneY2 = cy + hy / zoom;
}

// --- Drawing entries ----------------------------------------------------------

// Draws move and draw entries as a replay meets them, in the look of the
// last look entry, through the selected viewport and mapping. A line whose
// pixels do not fit 16 bits is not drawn and marks the picture incomplete.
struct Pen {
    Pen(Screen& screen, int startColour) : s(screen), colour(startColour) {}

    Screen& s;
    int colour;
    uint16_t mask = 0xFFFF;
    bool lookRead = false;  // the last look entry's values, as bits
    uint32_t lookA = 0, lookB = 0;
    bool prevOk = false;
    int prevX = 0, prevY = 0;
    bool incomplete = false;

    void Look(float a, float b) {
        // Most objects repeat the look of the one before.
        if (lookRead && BitCast<uint32_t>(a) == lookA && BitCast<uint32_t>(b) == lookB) return;
        colour = Cint(a);
        mask = static_cast<uint16_t>(Cint(b));
        lookA = BitCast<uint32_t>(a);
        lookB = BitCast<uint32_t>(b);
        lookRead = true;
    }
    void Move(float x, float y) {
        const auto at = MapToPixel(s, x, y);
        prevOk = at.has_value();
        if (prevOk) {
            prevX = (*at)[0];
            prevY = (*at)[1];
        }
    }
    void Draw(float x, float y) {
        const auto at = MapToPixel(s, x, y);
        if (!at) {
            incomplete = true;
            prevOk = false;
            return;
        }
        const int x2 = (*at)[0], y2 = (*at)[1];
        if (prevOk)
            DrawLine(s, prevX, prevY, x2, y2, colour, mask);
        else
            incomplete = true;
        prevOk = true;
        prevX = x2;
        prevY = y2;
    }
};

// --- Building ---------------------------------------------------------------

// Writes entries one after the other into the main list (changing pages as
// it fills) or the aux list (stopping at its end). The code of the entry at
// `index` may be set ahead of its coordinates; the next step completes it.
struct ListWriter {
    DisplayContext& p;
    DisplayList* main;  // null: the aux list
    DisplayEntry* e;
    int last;
    int index;
    int page;
    Pen* pen = nullptr;  // draws the entries as they are written, when set
    bool full = false;   // the aux list ran out of room

    void Advance() {
        if (++index > last) Overflow();
        // A long list is written to memory the cache does not hold: asking
        // for the line some 600 bytes ahead keeps the writes from waiting
        // for it. (An address past the page's end is only a hint.)
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(e + index) +
                                                         48 * sizeof(DisplayEntry)),
                           1);
    }
    void Set(int16_t code, float a, float b) { e[index] = {code, a, b}; }
    // Completes the move or draw entry at `index` with its point.
    void Point(float x, float y) {
        e[index].A = x;
        e[index].B = y;
        if (!pen) return;
        if (e[index].Code == dispcode::MoveTo)
            pen->Move(x, y);
        else
            pen->Draw(x, y);
    }
    void DrawTo(float x, float y) {
        Set(dispcode::DrawTo, x, y);
        if (pen) pen->Draw(x, y);
    }

    [[gnu::noinline]] void Overflow() {
        if (!main) {
            index = last;
            full = true;
            return;
        }
        SwitchPage(p, page + 1, PageUse::Fresh);
        ++page;
        index = 0;
        e = main->Entries.data();
    }
    // Back to an earlier place of the list (an object that left nothing).
    void GoTo(int i, int pg) {
        if (main && pg != main->LoadedPage) {
            SwitchPage(p, pg, PageUse::Read);
            e = main->Entries.data();
        }
        index = i;
        page = pg;
    }
};

// Where a closed object's centre is listed: its projection. A surface whose
// centre lies behind the near plane is not treated as a face (false).
bool ListedCentre(const ViewTransform& t, const Point3& centre, float& x, float& y) {
    const ProjectedPoint c = ProjectPoint(t, centre);
    if (c.depth < t.ClipDistance) return false;
    x = c.x;
    y = c.y;
    return true;
}

inline int Outcode(const PlaneRect& r, float x, float y) {
    return (x < r.PlaneX1 ? 1 : 0) | (y < r.PlaneY1 ? 2 : 0) | (x > r.PlaneX2 ? 4 : 0) |
           (y > r.PlaneY2 ? 8 : 0);
}

// The points of one body record form one connected line: every segment is
// clipped and its visible part written as moves and draws.
// The points come as they stand in the file (RawPoint).
void ListPoints(ListWriter& out, const ViewTransform& t, const PlaneRect& r, const uint8_t* pts,
                int n) {
    if (n <= 0) return;
    out.e[out.index].Code = dispcode::MoveTo;
    Point3 prev = RotatePoint(t, RawPoint(pts, 0));
    int lastResult = kClipRejected;
    float lastX = 0, lastY = 0;
    for (int k = 1; k < n; ++k) {
        const Point3 next = RotatePoint(t, RawPoint(pts, k));
        float x1, y1, x2, y2;
        int result;
        if (!t.Perspective) {
            x1 = prev.x;
            y1 = prev.y;
            x2 = next.x;
            y2 = next.y;
            const int c1 = Outcode(r, x1, y1), c2 = Outcode(r, x2, y2);
            if ((c1 | c2) == 0)
                result = kClipVisible;
            else if ((c1 & c2) != 0)
                result = kClipRejected;
            else
                result = ClipSegment(r, x1, y1, x2, y2);
        } else {
            const ClippedSegment s = ClipViewSegment(t, r, prev, next);
            result = s.Result;
            x1 = s.X1;
            y1 = s.Y1;
            x2 = s.X2;
            y2 = s.Y2;
        }
        switch (result) {
        case kClipVisible:
        case kClipMovedP1:
            out.Point(x1, y1);
            out.Advance();
            out.e[out.index].Code = dispcode::DrawTo;
            break;
        case kClipMovedP2:
        case kClipMovedBoth:
            out.Point(x1, y1);
            out.Advance();
            out.DrawTo(x2, y2);
            out.Advance();
            out.e[out.index].Code = dispcode::MoveTo;
            break;
        default:
            // Nothing visible: the next visible piece starts with a move.
            out.e[out.index].Code = dispcode::MoveTo;
            break;
        }
        prev = next;
        lastResult = result;
        lastX = x2;
        lastY = y2;
    }
    if (lastResult == kClipVisible || lastResult == kClipMovedP1) {
        out.Point(lastX, lastY);
        out.Advance();
    }
}

// Builds as BuildDisplayList does, clipping to `clip`; with a pen, the
// pieces are drawn as they are listed.
int Build(DisplayContext& p, int w, int64_t from, const BuildOptions& options, const PlaneRect& clip,
          Pen* pen = nullptr) {
    RegenState& rs = p.regen;
    const bool toMain = options.Target == ListTarget::Main;
    const bool normal = !options.SingleObject;
    DisplayList& list = p.tables.DisplayList;

    int index = rs.ReplayIndex, page = rs.ListPage;
    ListWriter out{p, nullptr, nullptr, kAuxDisplayLast, 0, 0};
    if (toMain) {
        while (index > kDisplayPageLast) {
            index -= kDisplayPageEntries;
            ++page;
        }
        if (index < 0) index = 0;
        SwitchPage(p, page, PageUse::Read);
        out.main = &list;
        out.e = list.Entries.data();
        out.last = kDisplayPageLast;
    } else {
        if (index < 0 || index > kAuxDisplayLast) index = 0;
        out.e = p.tables.AuxDisplayList.Entries.data();
    }
    out.index = index;
    out.page = page;
    out.pen = pen;

    auto finish = [&](int err) {
        out.Set(dispcode::EndOfList, 0, 0);
        rs.ReplayIndex = out.index;
        rs.ListPage = out.page;
        return err;
    };

    if (!p.db.file.IsOpen()) return finish(0);

    const ViewTransform t = MakeViewTransform(ViewParamsOf(WindowAt(p, w)));
    const PlaneRect r = clip;

    RecordReader reader = StartReading(p.db.file, from);
    reader.hideLayers = &p.tables.LayerStates;
    reader.readHidden = options.Read != nullptr;
    reader.rawPoints = true;
    DbRecord rec;
    bool inObject = false;
    int startIndex = 0, startPage = 0;  // the object's start entry
    int bodyIndex = 0, bodyPage = 0;    // just after its entry 3

    while (NextRecord(reader, rec)) {
        switch (rec.kind) {
        case RecordKind::Header: {
            int code = rec.code;
            float rx = 0, ry = 0;
            if (code == reccode::HeaderClosed && !ListedCentre(t, rec.ref, rx, ry)) code = reccode::HeaderOpen;
            if (code == reccode::HeaderBuilding && normal && toMain)
                Adopt(p.db, rec.pos, out.index, out.page);
            startIndex = out.index;
            startPage = out.page;
            out.Set(dispcode::Start, static_cast<float>(33 - code), static_cast<float>(rec.pos));
            out.Advance();
            out.Set(dispcode::RefPoint, rx, ry);
            out.Advance();
            out.Set(dispcode::LineLook, rec.LineColor, rec.LineStyle);
            if (pen) pen->Look(rec.LineColor, rec.LineStyle);
            out.Advance();
            out.Set(dispcode::Fill, rec.FillColor, rec.FillColor2);
            out.Advance();
            out.Set(dispcode::Layer, rec.layer, rec.FillPattern);
            out.Advance();
            bodyIndex = out.index;
            bodyPage = out.page;
            inObject = true;
            break;
        }
        case RecordKind::Body:
            ListPoints(out, t, r, rec.pointBytes, rec.n);
            break;
        case RecordKind::ElementEnd:
            if (options.SingleObject) return finish(0);
            if (inObject && out.index == bodyIndex && out.page == bodyPage)
                out.GoTo(startIndex, startPage);
            inObject = false;
            if (toMain) ++list.SurfCount;
            if (out.index > rs.EntryLimit) return finish(0);
            break;
        case RecordKind::Skip:
            break;
        }
        if (out.full) return finish(0);
    }

    const int err = reader.error;
    if (options.Read) *options.Read = OutcomeOf(reader);
    finish(err);
    if (toMain && normal) {
        list.ElemCount = out.index;
        list.ElemPages = out.page;
        if (err == 0) p.db.file.Seek(reader.pos);
    }
    return err;
}

// --- Replay -----------------------------------------------------------------

// Plays entries back from index of page through the selected viewport and
// mapping. Answers true when a line could not be drawn.
bool Replay(DisplayContext& p, bool mainList, int index, int page, int layerFilter) {
    DisplayList& list = p.tables.DisplayList;
    const DisplayEntry* e;
    int last;
    if (mainList) {
        if (!PageAvailable(p.regen.Pages, list, page)) return false;
        SwitchPage(p, page, PageUse::Read);
        e = list.Entries.data();
        last = kDisplayPageLast;
    } else {
        e = p.tables.AuxDisplayList.Entries.data();
        last = kAuxDisplayLast;
    }
    if (index < 0) index = 0;

    Pen pen(p.m.screen, p.attrs.LineColor);
    bool skipping = false;  // looking for the next start entry
    for (;;) {
        if (index > last) {
            if (!mainList) break;
            ++page;
            index = 0;
            if (!PageAvailable(p.regen.Pages, list, page)) break;
            SwitchPage(p, page, PageUse::Read);
            e = list.Entries.data();
        }
        const DisplayEntry& d = e[index++];
        if (d.Code == dispcode::EndOfList || d.Code == 0) break;
        if (skipping) {
            if (d.Code != dispcode::Start) continue;
            skipping = false;
        }
        switch (d.Code) {
        case dispcode::LineLook:
            pen.Look(d.A, d.B);
            break;
        case dispcode::MoveTo:
            pen.Move(d.A, d.B);
            break;
        case dispcode::DrawTo:
            pen.Draw(d.A, d.B);
            break;
        case dispcode::Layer:
            if (layerFilter == kReplayOneLayer && Cint(d.A) != p.regen.LayerShown) skipping = true;
            break;
        case dispcode::SkipObject:
            skipping = true;
            break;
        default:
            break;
        }
    }
    return pen.incomplete;
}

// What follows a replay of the main list in window w: the grid after a
// full one, and the question when a line could not be drawn.
void FinishReplay(DisplayContext& p, int w, int layerFilter, bool incomplete) {
    if (layerFilter == kReplayAll) DrawGridAfterReplay(p, w);
    if (!incomplete) return;
    std::string answer;
    {
        ViewportScope full(p.m.screen, kWholeScreen);
        answer = AskChoice(p, "Incomplete Redraw ! < Regen-New > < Continue >");
    }
    if (answer == "Regen-New") {
        p.regen.RegenNewRequested = true;
        RegenerateAroundCursor(p);
    }
}

// The three windows after the current one in the order 1..4, cyclically,
// then the current one.
std::array<int, kWindowCount> CurrentLastOrder(const DisplayContext& p) {
    const int cur = p.windows.CurrentWindow;
    std::array<int, kWindowCount> order{};
    for (int k = 1; k <= kWindowCount; ++k) order[k - 1] = (cur - 1 + k) % kWindowCount + 1;
    return order;
}

void TakeWindowCursor(DisplayContext& p, int w) {
    const WindowRecord& win = WindowAt(p, w);
    p.windows.CurrentPoint = win.UcsOrigin + win.CursorOffset;
}

}  // namespace

// ---------------------------------------------------------------------------

ListPosition WalkDisplayList(DisplayContext& p, ListPosition from,
                             const std::function<bool(const DisplayEntry&, ListPosition)>& visit) {
    DisplayList& list = p.tables.DisplayList;
    InstallDisplayPaging(p);
    ListPosition at = from;
    if (at.index < 0) at.index = 0;
    at.page += at.index / kDisplayPageEntries;
    at.index %= kDisplayPageEntries;
    for (;;) {
        if (!PageAvailable(p.regen.Pages, list, at.page)) return at;
        SwitchPage(p, at.page, PageUse::Read);
        for (; at.index <= kDisplayPageLast; ++at.index) {
            const DisplayEntry& d = list.Entries[static_cast<size_t>(at.index)];
            if (d.Code == dispcode::EndOfList || d.Code == 0 || !visit(d, at)) return at;
        }
        at.index = 0;
        ++at.page;
    }
}

int ListWindowView(DisplayContext& p, int w) {
    if (!ValidWindow(w)) return 0;
    RegenState& rs = p.regen;
    DisplayList& list = p.tables.DisplayList;
    rs.ReplayIndex = 0;
    rs.ListPage = 0;
    ForgetDisplayPages(rs.Pages, list);
    list.SurfCount = 0;
    const int err = BuildDisplayList(p, w, p.drawing.RecordStart);
    rs.RegenExtent[static_cast<size_t>(w - 1)] = PlaneOf(WindowAt(p, w));
    return err;
}

void InstallDisplayPaging(DisplayContext& p) {
    p.db.SwitchPage = [&p](DisplayList& list, int page) {
        if (int err = SwitchDisplayPage(p.regen.Pages, p.m.fs, PageDir(p), list, page, PageUse::Read,
                                        p.m.listMemory))
            ReportFileError(p, err);
        return 0;
    };
    // The list holds the current window's view.
    p.db.ProjectCentre = [&p](const Point3& centre, float& x, float& y) {
        return ListedCentre(MakeViewTransform(ViewParamsOf(CurrentWindowRecord(p))), centre, x, y);
    };
}

int BuildDisplayList(DisplayContext& p, int w, int64_t from, const BuildOptions& options) {
    if (!ValidWindow(w)) return 0;
    InstallDisplayPaging(p);
    return Build(p, w, from, options, PlaneOf(WindowAt(p, w)));
}

void SelectWindowView(DisplayContext& p, int w) {
    if (!ValidWindow(w)) return;
    const WindowRecord& win = WindowAt(p, w);
    Screen& s = p.m.screen;
    SetViewport(s, win.PortX1, win.PortY1, win.PortX2, win.PortY2);
    SetWorldMapping(s, win.PlaneX1, win.PlaneY1, win.PlaneX2, win.PlaneY2);
}

void DrawExtentBox(Screen& s, const PlaneRect& e, const PlaneRect& view) {
    const float xs[5] = {e.PlaneX1, e.PlaneX2, e.PlaneX2, e.PlaneX1, e.PlaneX1};
    const float ys[5] = {e.PlaneY1, e.PlaneY1, e.PlaneY2, e.PlaneY2, e.PlaneY1};
    for (int i = 0; i < 4; ++i) {
        float x1 = xs[i], y1 = ys[i], x2 = xs[i + 1], y2 = ys[i + 1];
        if (ClipSegment(view, x1, y1, x2, y2) == kClipRejected) continue;
        const auto a = MapToPixel(s, x1, y1);
        const auto b = MapToPixel(s, x2, y2);
        if (a && b) DrawLine(s, (*a)[0], (*a)[1], (*b)[0], (*b)[1], 15, 0x5555);
    }
}

void DrawRegenExtent(DisplayContext& p, int w) {
    if (!ValidWindow(w)) return;
    DrawExtentBox(p.m.screen, p.regen.RegenExtent[static_cast<size_t>(w - 1)], PlaneOf(WindowAt(p, w)));
}

void ReplayDisplayList(DisplayContext& p, int w, int index, int page, int layerFilter) {
    RegenState& rs = p.regen;
    rs.LayerFilter = layerFilter;
    rs.ReplayIndex = index;
    rs.ListPage = page;
    InstallDisplayPaging(p);
    FinishReplay(p, w, layerFilter, Replay(p, true, index, page, layerFilter));
}

bool ReplayAuxList(DisplayContext& p, int, int index) { return !Replay(p, false, index, 0, kReplayUpdate); }

void Regenerate(DisplayContext& p, int w, DataOutcome* read) {
    if (!ValidWindow(w)) return;
    WindowSet& ws = p.windows;
    WindowRecord& win = WindowAt(p, w);
    if (!win.IsOpen) return;
    RegenState& rs = p.regen;
    InstallDisplayPaging(p);

    if (rs.RegenNewRequested) {
        win.RegenZoom = win.Zoom;
        rs.RegenNewRequested = false;
    }
    if (win.Projection == kPerspective) win.RegenCenter = ws.CurrentPoint;
    const ViewTransform t = MakeViewTransform(ViewParamsOf(win));
    const ProjectedPoint c = ProjectPoint(t, ws.CurrentPoint);
    // The list covers the rectangle of RegenZoom around the centre, and the
    // screen shows the rectangle of Zoom around the same centre.
    CentreRectangle(win, ws.Limits, c.x, c.y, win.RegenZoom);
    const PlaneRect listed = PlaneOf(win);
    rs.RegenExtent[static_cast<size_t>(w - 1)] = listed;
    CentreRectangle(win, ws.Limits, c.x, c.y, win.Zoom);

    rs.ReplayIndex = 0;
    rs.ListPage = 0;
    ForgetDisplayPages(rs.Pages, p.tables.DisplayList);
    p.tables.DisplayList.SurfCount = 0;
    Screen& s = p.m.screen;
    ViewportScope keep(s);
    SelectWindowView(p, w);
    ClearViewport(s);
    DrawExtentBox(s, listed, PlaneOf(win));

    // The pieces are drawn as they are listed, in the order a replay of the
    // list draws them, so the list is not read back.
    PushPrompt(p, "Regenerating...");
    BuildOptions options;
    options.Read = read;
    Pen pen(s, p.attrs.LineColor);
    const int err = Build(p, w, p.drawing.RecordStart, options, listed, &pen);

    RedrawTitleBar(p, w);
    rs.LayerFilter = kReplayAll;
    rs.ReplayIndex = 0;
    rs.ListPage = 0;
    FinishReplay(p, w, kReplayAll, pen.incomplete);
    PopPrompt(p);
    // A damaged drawing shows what lies before the damage, then says so.
    if (err != 0 && !read) ReportFileError(p, err);
}

void RegenerateAroundCursor(DisplayContext& p) {
    const int cur = p.windows.CurrentWindow;
    if (!ValidWindow(cur)) return;
    TakeWindowCursor(p, cur);
    Regenerate(p, cur);
}

void RegenerateAllWindows(DisplayContext& p, DataOutcome* read) {
    for (int w : CurrentLastOrder(p)) {
        if (!WindowAt(p, w).IsOpen) continue;
        TakeWindowCursor(p, w);
        Regenerate(p, w, read);
        read = nullptr;
    }
}

void Redraw(DisplayContext& p, int w) {
    if (!ValidWindow(w) || !WindowAt(p, w).IsOpen) return;
    ViewportScope keep(p.m.screen);
    SelectWindowView(p, w);
    ClearViewport(p.m.screen);
    DrawRegenExtent(p, w);
    ReplayDisplayList(p, w, 0, 0, kReplayAll);
}

void AutoCenter(DisplayContext& p, int w) {
    if (!ValidWindow(w)) return;
    WindowRecord& win = WindowAt(p, w);
    Point3& cp = p.windows.CurrentPoint;
    if (win.Projection == kPerspective) {
        cp = win.RegenCenter;
    } else {
        // Moves the point within its depth plane until it projects onto the
        // window centre.
        cp = PointProjectingTo(MakeViewTransform(ViewParamsOf(win)), cp, (win.PlaneX1 + win.PlaneX2) / 2,
                               (win.PlaneY1 + win.PlaneY2) / 2);
    }
    win.CursorOffset = cp - win.UcsOrigin;
    win.CursorUcs = {Dot(win.CursorOffset, win.UcsAxisX), Dot(win.CursorOffset, win.UcsAxisY),
                     Dot(win.CursorOffset, win.UcsAxisZ)};
}

void UpdateWindows(DisplayContext& p, int64_t position, int index, int page) {
    RegenState& rs = p.regen;
    DisplayList& list = p.tables.DisplayList;
    InstallDisplayPaging(p);
    // Every window lists the same new objects; they are counted once.
    const int surfaces = list.SurfCount;
    int firstErr = 0;
    ViewportScope keep(p.m.screen);
    for (int w : CurrentLastOrder(p)) {
        if (!WindowAt(p, w).IsOpen) continue;
        list.SurfCount = surfaces;
        rs.ReplayIndex = index;
        rs.ListPage = page;
        const int err = Build(p, w, position, {}, PlaneOf(WindowAt(p, w)));
        if (firstErr == 0) firstErr = err;
        SelectWindowView(p, w);
        ReplayDisplayList(p, w, index, page, kReplayUpdate);
    }
    if (firstErr != 0) ReportFileError(p, firstErr);
}

void ReDrawItem(DisplayContext& p) { Redraw(p, p.windows.CurrentWindow); }

void NoClearRdwItem(DisplayContext& p) {
    const int w = p.windows.CurrentWindow;
    if (!ValidWindow(w) || !WindowAt(p, w).IsOpen) return;
    ViewportScope keep(p.m.screen);
    SelectWindowView(p, w);
    ReplayDisplayList(p, w, 0, 0, kReplayAll);
}

void DrawLayerItem(DisplayContext& p, int layer) {
    const int w = p.windows.CurrentWindow;
    if (layer <= 0 || !ValidWindow(w) || !WindowAt(p, w).IsOpen) return;
    p.regen.LayerShown = layer;
    ViewportScope keep(p.m.screen);
    SelectWindowView(p, w);
    ReplayDisplayList(p, w, 0, 0, kReplayOneLayer);
}

void RemovePageFiles(DisplayContext& p) { RemoveDisplayPageFiles(p.regen.Pages); }

}  // namespace tess
