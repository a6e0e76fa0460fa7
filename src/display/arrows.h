// The fifteen dimension arrow shapes, and their pixel drawing for the
// status line and the arrow samples.
//
// A shape is a list of line segments in arrow units: the tip is the origin,
// x runs along the dimension line into the dimension, y across it. A shape
// 8 units long and 8 units wide is the size the arrow scales refer to.
#pragma once

#include <span>

namespace tess {

struct Screen;

inline constexpr int kArrowTypeCount = 15;  // types 0..14
inline constexpr float kArrowUnits = 8;     // the length the arrow scales stand for

struct ArrowSegment {
    float x1, y1, x2, y2;
};

// The segments of arrow type 0..14; no segments for any other type.
std::span<const ArrowSegment> ArrowShape(int type);

// Draws arrow `type` on the screen with its tip at pixel (tipX, tipY),
// pointing left (the shape's x axis runs to the right, its y axis up), each
// arrow unit `pixelsPerUnit` pixels, in `colour`.
void DrawArrowPixels(Screen& s, int type, int tipX, int tipY, float pixelsPerUnit, int colour);
// The size the status line and the arrow samples draw arrows at.
inline constexpr float kArrowSamplePixelsPerUnit = 0.75f;

}  // namespace tess
