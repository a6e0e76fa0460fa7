/*
 * Holds each arrow type's segments as constant tables, hands them out by type, and draws them on
 * the screen scaled and rounded to pixels with the shape's y turned over.
 */
#include "display/arrows.h"

#include <cmath>

#include "platform/screen.h"

namespace tess {
namespace {

constexpr ArrowSegment kType0[] = {{0, 0, 4, 4}, {0, 0, 4, -4}};
constexpr ArrowSegment kType1[] = {{-4, -4, 4, 4}};
constexpr ArrowSegment kType2[] = {{4, -4, -4, 4}};
constexpr ArrowSegment kType3[] = {{0, 0, 8, -4}};
constexpr ArrowSegment kType4[] = {{0, 0, 8, 4}};
constexpr ArrowSegment kType5[] = {{0, 0, -4, 0}, {0, -4, 0, 4}, {3, 3, -3, -3}, {-3, 3, 3, -3}};
constexpr ArrowSegment kType6[] = {{0, 0, 8, 4}, {0, 0, 8, -4}, {8, 4, 12, 4}, {8, -4, 12, -4}};
constexpr ArrowSegment kType7[] = {{-4, 0, 0, 4}, {0, 4, 4, 0}, {4, 0, 0, -4}, {0, -4, -4, 0}};
constexpr ArrowSegment kType8[] = {
    {0, -1, 0, 1}, {0, 1, 3, 3}, {3, 3, 8, 4}, {0, -1, 3, -3}, {3, -3, 8, -4}};
constexpr ArrowSegment kType9[] = {{-4, 0, -2, 4}, {-2, 4, 2, 4},   {2, 4, 4, 0},
                                   {4, 0, 2, -4},  {2, -4, -2, -4}, {-2, -4, -4, 0}};
constexpr ArrowSegment kType10[] = {{0, 0, -8, 4}, {0, 0, -8, -4}};
constexpr ArrowSegment kType11[] = {{-4, 4, 4, 4}, {4, 4, 4, -4}, {4, -4, -4, -4}, {-4, -4, -4, 4}};
constexpr ArrowSegment kType12[] = {{-4, 4, 4, -4}, {-4, -4, 4, 4}};
constexpr ArrowSegment kType13[] = {{0, 0, 4, 4}, {0, 0, 4, -4}, {4, 4, 4, -4}};

// Indexed by arrow type. Type 14's entry is empty, so ArrowShape gives it no segments and
// DrawArrowPixels draws nothing for it.
constexpr std::span<const ArrowSegment> kShapes[kArrowTypeCount] = {
    kType0, kType1, kType2, kType3, kType4,  kType5,  kType6, kType7,
    kType8, kType9, kType10, kType11, kType12, kType13, {},
};

int Pixel(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

std::span<const ArrowSegment> ArrowShape(int type) {
    // A negative type or one of 15 and up gives an empty span instead of reading outside the
    // table.
    if (type < 0 || type >= kArrowTypeCount) return {};
    return kShapes[type];
}

void DrawArrowPixels(Screen& s, int type, int tipX, int tipY, float pixelsPerUnit, int colour) {
    // Screen y runs down, so the shape's y is turned over.
    for (const ArrowSegment& g : ArrowShape(type))
        DrawLine(s, tipX + Pixel(g.x1 * pixelsPerUnit), tipY - Pixel(g.y1 * pixelsPerUnit),
                 tipX + Pixel(g.x2 * pixelsPerUnit), tipY - Pixel(g.y2 * pixelsPerUnit), colour);
}

}  // namespace tess
