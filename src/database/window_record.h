// The window record: everything one of the four windows needs to turn
// drawing coordinates into pixels (view angles, projection, zoom, the
// visible view-plane rectangle, frame and viewport, its own UCS and cursor).
//
// The four records are stored verbatim, 206 bytes each, at the start of the
// drawing file, so the field order below is a file format. They are read and
// written field by field; the two reserved fields are carried unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "database/drawing_db.h"

namespace tess {

class BinFile;

inline constexpr int kWindowRecordBytes = 206;

struct WindowRecord {
    float PlaneX1 = 0, PlaneY1 = 0, PlaneX2 = 0, PlaneY2 = 0;  // visible view-plane rectangle
    int16_t IsOpen = 0;
    int16_t IsCurrent = 0;
    std::array<uint8_t, 4> Reserved1{};
    int16_t TextLeft = 0, TextTop = 0, TextRight = 0, TextBottom = 0;  // frame in text cells
    int16_t FrameX1 = 0, FrameY1 = 0, FrameX2 = 0, FrameY2 = 0;        // frame in pixels
    int16_t PortX1 = 0, PortY1 = 0, PortX2 = 0, PortY2 = 0;            // viewport in pixels
    float AngleX = 0, AngleY = 0, AngleZ = 0;  // degrees
    float SinX = 0, CosX = 1, SinY = 0, CosY = 1, SinZ = 0, CosZ = 1;
    Point3 CursorOffset;  // cursor minus UcsOrigin, database axes
    Point3 CursorUcs;     // cursor in UCS coordinates
    int16_t Projection = 1;  // 1 parallel, 2 perspective
    float VanishX = 0, VanishY = 0;
    float ViewDistance = 0;
    float Zoom = 1;
    Point3 UcsOrigin;
    Point3 UcsAxisX{1, 0, 0};
    Point3 UcsAxisY{0, 1, 0};
    Point3 UcsAxisZ{0, 0, 1};
    float Aspect = 1;  // height / width of one pixel
    float RegenZoom = 1;
    float NearZ = 0;
    float ClipDistance = 0;
    Point3 RegenCenter;
    std::array<uint8_t, 4> Reserved2{};
};

// The drawing's limits: a square centred on the origin.
struct DrawingLimits {
    float XMin = -6, XMax = 6, YMin = -6, YMax = 6;
};

// The four windows and what goes with them.
struct WindowSet {
    std::array<WindowRecord, kWindowCount> Window{};
    int CurrentWindow = 1;  // 1..4
    Point3 CurrentPoint;
    DrawingLimits Limits;
};

// Per screen mode: the default pixel aspect, the bottom pixel row of a
// full-screen frame and the last text row a frame may use.
struct WindowModeDefaults {
    int16_t VideoMode;
    float Aspect;
    int16_t FrameBottom;
    int16_t TextBottom;
};
// Modes other than 8, 9 and 12 are taken as 8.
WindowModeDefaults WindowDefaultsFor(int videoMode);

// One record at the file's cursor (206 bytes). A record cut by the end of the
// file reads as zeros behind the cut (the file's error tells).
void ReadWindowRecord(BinFile& f, WindowRecord& w);
void WriteWindowRecord(BinFile& f, const WindowRecord& w);

// The window reset of a new drawing: window 1 open, current and full-screen
// in the mode, the others closed; every view, UCS and cursor neutral; the
// mode's aspect in all four. CurrentWindow 1 and CurrentPoint at the origin.
void ResetWindows(WindowSet& ws, int videoMode);

// Sets the view-plane rectangle so that the limits square fills the
// viewport in its tighter direction.
void FitLimits(WindowRecord& w, const DrawingLimits& limits);

// Brings the frames of records saved in screen mode `savedMode` to
// `currentMode`: text rows scaled by the ratio of usable text rows, pixel
// rows and viewports recomputed from them, the aspect reset to the mode's
// default. Nothing changes when the two modes are the same.
void AdaptWindowsToMode(std::array<WindowRecord, kWindowCount>& windows, int savedMode, int currentMode);

}  // namespace tess
