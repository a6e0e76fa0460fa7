// The 898-byte header at the start of every drawing, font and part file:
// the four window records, the screen mode the file was saved under, the
// measurement settings, the limits, the cursor spacing, the text and arrow
// scales and the current layer.
//
// Offsets (0-based):
//     0  4 x 206  window records 1..4
//   824  i16      screen mode (8, 9, 12)
//   826  3        MajorMark        829  3    MinorMark
//   832  i32      UnitDenominator  836  f32  FractionStep
//   840  4        reserved bytes of the measurement settings, carried unchanged
//   844  i16      UnitsMode
//   846  4 x f32  limits XMin, YMin, XMax, YMax
//   862  3 x f32  cursor spacing X, Y, Z
//   874  4 x f32  text scale X, Y; arrow scale X, Y
//   890  i16      current layer
//   892  i32      0 (ignored)      896  i16  0 (ignored)
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "database/window_record.h"

namespace tess {

class BinFile;

inline constexpr int kScreenModeOffset = 824;
inline constexpr int kUnitsReservedOffset = 840;

struct DrawingHeader {
    std::array<WindowRecord, kWindowCount> Windows{};
    int16_t ScreenMode = 8;
    std::string MajorMark = "   ";  // 3 bytes, blank-padded
    std::string MinorMark = "   ";
    int32_t UnitDenominator = 1;
    float FractionStep = 1;
    std::array<uint8_t, 4> UnitsReserved{};
    int16_t UnitsMode = 0;
    DrawingLimits Limits;
    std::array<float, 3> CursorSpacing{1, 1, 1};
    float TextScaleX = 1, TextScaleY = 1;
    float ArrowScaleX = 1, ArrowScaleY = 1;
    int16_t CurLayer = 1;
    int32_t Unused1 = 0;  // written as 0, ignored
    int16_t Unused2 = 0;  // written as 0, ignored
};

// Writes the 898 bytes at position 1 (the cursor ends at 899). The file's
// error field tells whether it went well.
void WriteHeaderRecord(BinFile& f, const DrawingHeader& h);
// Reads the 898 bytes from position 1. Answers 0, or the error when the file
// is shorter than a header (the fields then hold what could be read).
int ReadHeaderRecord(BinFile& f, DrawingHeader& h);

}  // namespace tess
