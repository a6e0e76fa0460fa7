// Pictures of a drawing in today's file formats: SVG, DXF and PNG, made
// from one window of the drawing as the screen would show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/display_context.h"

namespace tess {

enum class ExportFormat { Svg, Dxf, Png };

struct ExportOptions {
    ExportFormat format = ExportFormat::Svg;
    int window = 1;        // 1..4
    bool hidden = false;   // SVG: closed surfaces painted far to near
    bool model = false;    // DXF: the stored 3-D points instead of the view
    int width = 0, height = 0;  // SVG and PNG size; 0: the window's viewport
};

// One visible piece of a window's picture in view-plane coordinates.
struct PicturePiece {
    int colour = 15;
    uint16_t mask = 0xFFFF;  // the line style's dash mask
    int layer = 1;
    std::vector<std::array<float, 2>> points;
};

// One object of the picture and its pieces.
struct PictureObject {
    bool closed = false;
    int fillColour = 0;
    int64_t headerPos = 0;  // its ElementHeader in the drawing file
    std::vector<PicturePiece> pieces;
};

// The window's picture as its display list holds it after a regeneration:
// every object with something visible, in file order.
std::vector<PictureObject> WindowPicture(DisplayContext& p, int w);

// The size in pixels a picture is made at: the options' size or the
// window's viewport.
std::array<int, 2> PictureSize(const DisplayContext& p, const ExportOptions& o);

// The view-plane rectangle a picture of that size shows: the window's own
// rectangle at its own size, otherwise that rectangle widened in one
// direction to the picture's proportions, about its centre.
WorldMapping PictureMapping(const DisplayContext& p, const ExportOptions& o);

// The three writers. Each answers the whole file's bytes; they read the
// drawing but never change it.
std::string SvgOfWindow(DisplayContext& p, const ExportOptions& o);
std::string DxfOfWindow(DisplayContext& p, const ExportOptions& o, const std::vector<std::string>& layerNames);
// The picture drawn by the screen's own line rasteriser, and as a PNG
// (false when it cannot be encoded).
Raster RasterOfWindow(DisplayContext& p, const ExportOptions& o);
bool PngOfWindow(DisplayContext& p, const ExportOptions& o, std::string& bytes);

// The standard colour index of a DXF file nearest to a colour (0xRRGGBB),
// from 1 to 255.
int NearestColourIndex(uint32_t rgb);
// The colour (0xRRGGBB) of a standard colour index 1..255 (white for any
// other).
uint32_t ColourIndexRgb(int index);
// DXF layer names for the drawing's layers 1..n: upper case letters,
// digits, "_", "-" and "$" only, unique, never empty.
std::vector<std::string> DxfLayerNames(const std::vector<std::string>& layerNames);

struct Machine;

// A picture of a drawing file made from the command line: host paths.
struct ExportJob {
    std::string Drawing;  // the ".gvf" file; its ".lyr" beside it, when there
    std::string Output;   // written whole or not at all
    ExportOptions Options;
};

// Answers 0 when the file was written, otherwise 1 with a one-line reason
// in `message` (and no output file).
int ExportDrawingFile(Machine& m, const ExportJob& job, std::string& message);

}  // namespace tess
