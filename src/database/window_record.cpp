/*
 * Window records move to and from a BinFile through one template, VisitWindow, which walks the
 * fields in file order and is built once with a reader and once with a writer, so both directions
 * share one field list. The rest sets windows up for a screen mode. WindowDefaultsFor supplies
 * per-mode constants. ResetWindows and AdaptWindowsToMode derive frames and viewports from those
 * constants, and FitLimits sets the visible view-plane rectangle from a window's viewport and
 * aspect.
 */
#include "database/window_record.h"

#include <cmath>

#include "database/binfile.h"
#include "database/numerics.h"

namespace tess {

namespace {

// Reads or writes the fields in file order; one list serves both.
struct RecordReaderIO {
    // Each method fills the referenced field from the file; Raw copies the reserved bytes as they
    // are, so they are carried unchanged.
    BinFile& f;
    void I16(int16_t& v) { v = f.ReadI16(); }
    void F32(float& v) { v = f.ReadF32(); }
    void Pt(Point3& p) {
        F32(p.x);
        F32(p.y);
        F32(p.z);
    }
    void Raw(std::array<uint8_t, 4>& a) { f.ReadInto(a.data(), a.size()); }
};

// Same method names as the reader, so VisitWindow compiles against either; the writer only takes
// values.
struct RecordWriterIO {
    BinFile& f;
    void I16(int16_t v) { f.WriteI16(v); }
    void F32(float v) { f.WriteF32(v); }
    void Pt(const Point3& p) {
        F32(p.x);
        F32(p.y);
        F32(p.z);
    }
    void Raw(const std::array<uint8_t, 4>& a) { f.WriteRaw(a.data(), a.size()); }
};

// W is deduced as const WindowRecord on writing. The calls add up to exactly 206 bytes (36 floats,
// 14 int16s, 7 points, 8 raw bytes), so inserting, dropping or reordering a call shifts every
// later field in the file.
template <class IO, class W>
void VisitWindow(IO& io, W& w) {
    io.F32(w.PlaneX1);
    io.F32(w.PlaneY1);
    io.F32(w.PlaneX2);
    io.F32(w.PlaneY2);
    io.I16(w.IsOpen);
    io.I16(w.IsCurrent);
    io.Raw(w.Reserved1);
    io.I16(w.TextLeft);
    io.I16(w.TextTop);
    io.I16(w.TextRight);
    io.I16(w.TextBottom);
    io.I16(w.FrameX1);
    io.I16(w.FrameY1);
    io.I16(w.FrameX2);
    io.I16(w.FrameY2);
    io.I16(w.PortX1);
    io.I16(w.PortY1);
    io.I16(w.PortX2);
    io.I16(w.PortY2);
    io.F32(w.AngleX);
    io.F32(w.AngleY);
    io.F32(w.AngleZ);
    io.F32(w.SinX);
    io.F32(w.CosX);
    io.F32(w.SinY);
    io.F32(w.CosY);
    io.F32(w.SinZ);
    io.F32(w.CosZ);
    io.Pt(w.CursorOffset);
    io.Pt(w.CursorUcs);
    io.I16(w.Projection);
    io.F32(w.VanishX);
    io.F32(w.VanishY);
    io.F32(w.ViewDistance);
    io.F32(w.Zoom);
    io.Pt(w.UcsOrigin);
    io.Pt(w.UcsAxisX);
    io.Pt(w.UcsAxisY);
    io.Pt(w.UcsAxisZ);
    io.F32(w.Aspect);
    io.F32(w.RegenZoom);
    io.F32(w.NearZ);
    io.F32(w.ClipDistance);
    io.Pt(w.RegenCenter);
    io.Raw(w.Reserved2);
}

// Clamps to the int16 range instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
int16_t Narrow(long v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
}

}  // namespace

WindowModeDefaults WindowDefaultsFor(int videoMode) {
    switch (videoMode) {
        case 9: return {9, 1.45f, 335, 42};
        case 12: return {12, 1.0f, 471, 59};
        // Every mode other than 9 and 12 gets the mode-8 entry, so VideoMode in the result is
        // always 8, 9 or 12.
        default: return {8, 2.1f, 191, 24};
    }
}

void ReadWindowRecord(BinFile& f, WindowRecord& w) {
    RecordReaderIO io{f};
    VisitWindow(io, w);
}

void WriteWindowRecord(BinFile& f, const WindowRecord& w) {
    RecordWriterIO io{f};
    VisitWindow(io, w);
}

void ResetWindows(WindowSet& ws, int videoMode) {
    const WindowModeDefaults d = WindowDefaultsFor(videoMode);
    for (WindowRecord& w : ws.Window) {
        // Frames of closed windows are kept; a window opened later picks its own.
        w.IsOpen = 0;
        w.IsCurrent = 0;
        w.AngleX = w.AngleY = w.AngleZ = 0;
        w.SinX = w.SinY = w.SinZ = 0;
        w.CosX = w.CosY = w.CosZ = 1;
        w.CursorOffset = {};
        w.CursorUcs = {};
        w.Projection = 1;
        w.Zoom = 1;
        w.RegenZoom = 1;
        w.UcsOrigin = {};
        w.UcsAxisX = {1, 0, 0};
        w.UcsAxisY = {0, 1, 0};
        w.UcsAxisZ = {0, 0, 1};
        w.Aspect = d.Aspect;
    }
    WindowRecord& w1 = ws.Window[0];
    w1.IsOpen = 1;
    w1.IsCurrent = 1;
    w1.FrameX1 = 0;
    w1.FrameY1 = 8;
    w1.FrameX2 = 639;
    w1.FrameY2 = d.FrameBottom;
    w1.PortX1 = 1;
    w1.PortY1 = 17;
    w1.PortX2 = 638;
    // The subtraction promotes to int, hence the cast; mode 12 gives a frame bottom of 471 and a
    // viewport bottom of 470.
    w1.PortY2 = static_cast<int16_t>(d.FrameBottom - 1);
    w1.TextLeft = 1;
    w1.TextTop = 1;
    w1.TextRight = 80;
    w1.TextBottom = d.TextBottom;
    // CurrentWindow counts from 1, while Window[0] is the record just made current.
    ws.CurrentWindow = 1;
    ws.CurrentPoint = {};
}

// Both ranges use the X span because the limits are a square.
void FitLimits(WindowRecord& w, const DrawingLimits& l) {
    const float range = l.XMax - l.XMin;
    const float px = static_cast<float>(w.PortX2 - w.PortX1);
    const float py = static_cast<float>(w.PortY2 - w.PortY1);
    // ux and uy are drawing units per pixel across and down. The larger one is used so that the
    // square fits both ways. Example: range 12, viewport 637 by 453, aspect 1: ux about 0.0188, uy
    // about 0.0265; the else branch keeps Y at -6..6 and extends X to -6 + 637 × 0.0265, about
    // 10.87.
    const float ux = std::fabs(range / px);
    const float uy = std::fabs(range / (w.Aspect * py));
    if (uy < ux) {
        w.PlaneX1 = l.XMin;
        w.PlaneX2 = l.XMax;
        w.PlaneY1 = l.YMin;
        w.PlaneY2 = l.YMin + py * w.Aspect * ux;
    } else {
        w.PlaneY1 = l.YMin;
        w.PlaneY2 = l.YMax;
        w.PlaneX1 = l.XMin;
        w.PlaneX2 = l.XMin + px * uy;
    }
}

void AdaptWindowsToMode(std::array<WindowRecord, kWindowCount>& windows, int savedMode, int currentMode) {
    const WindowModeDefaults from = WindowDefaultsFor(savedMode);
    const WindowModeDefaults to = WindowDefaultsFor(currentMode);
    // The comparison uses the mapped modes, so two unknown modes, or an unknown mode and 8, count
    // as the same and leave the records alone.
    if (from.VideoMode == to.VideoMode) return;
    // Example 8 to 12: f = 58/23. TextBottom 24 becomes 59, FrameY2 becomes 471 and PortY2 becomes
    // 470, which matches what ResetWindows builds for mode 12.
    const float f = static_cast<float>(to.TextBottom - 1) / static_cast<float>(from.TextBottom - 1);
    for (WindowRecord& w : windows) {
        w.TextTop = Narrow(Cint((static_cast<float>(w.TextTop) - 1) * f + 1));
        w.TextBottom = Narrow(Cint((static_cast<float>(w.TextBottom) - 1) * f + 1));
        w.FrameY1 = Narrow(8L * w.TextTop);
        w.FrameY2 = Narrow(8L * w.TextBottom - 1);
        w.PortY1 = Narrow(long{w.FrameY1} + 9);
        w.PortY2 = Narrow(8L * w.TextBottom - 2);
        // Horizontal frame edges stay as saved; only the viewport is re-inset one pixel inside
        // them.
        w.PortX1 = Narrow(long{w.FrameX1} + 1);
        w.PortX2 = Narrow(long{w.FrameX2} - 1);
        w.Aspect = to.Aspect;
    }
}

}  // namespace tess
