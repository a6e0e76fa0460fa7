// Turning the entities of a DXF model into the objects of a drawing:
// blocks expanded with their transforms, coordinates of entities given in
// their own planes taken into world coordinates, colours and line types
// resolved through the layers, and curves sampled as the curve commands
// sample them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "importing/dxf_model.h"

namespace tess::dxf {

// How deep inserts of blocks within blocks are followed.
inline constexpr int kMaxInsertDepth = 16;
// The most objects one file gives; what blocks would add beyond is counted
// and left out, so that a small file of nested arrays cannot run for ever.
inline constexpr size_t kMaxShapes = 1000000;
// The most points one body record holds; longer runs are split.
inline constexpr int kMaxRecordPoints = 256;

// The shapes of the model's entities, in file order, texts drawn in
// `font` (without one they are left out). What cannot be held is counted in
// `leftOut` by kind.
std::vector<Shape> BuildShapes(const Model& m, std::map<std::string, int>& leftOut,
                               const StrokeFont* font = nullptr);

// The lines of a text as the font can draw them: TEXT's %% codes and
// MTEXT's formatting taken out (MTEXT's paragraph breaks split lines), and
// characters beyond 126 shown as "?".
std::vector<std::string> PlainTextLines(const std::string& text, bool mtext);

// The arcs given by their ellipses sampled into points, the number of sides
// chosen from the arc's size against `span` (the side of the square the
// drawing is seen in) so that no chord lies more than half a pixel of a
// 640-pixel picture from the curve; at most 255 sides.
void SampleArcs(std::vector<Shape>& shapes, double span);

// The side of the smallest square centred on the origin that holds every
// shape (ellipses by their bounding boxes); 0 for none.
double LimitsSide(const std::vector<Shape>& shapes);

// The drawing colour (0..14) nearest to a DXF colour index or true colour.
int NearestDrawingColour(int colourIndex, int trueColour);
// The line style mask nearest to a DXF dash pattern (-1 for a solid line).
int16_t NearestLineStyle(const std::vector<double>& dashes);

}  // namespace tess::dxf
