// The "Dims" sub-menu: aligned, horizontal and vertical dimensions, the
// pointer (a leader with an arrow and a text), and the settings of how
// dimensions look. Everything a dimension draws is ordinary geometry: open
// objects of polylines, its text drawn by the text engine.
#pragma once

#include <optional>
#include <string>

#include "database/config.h"
#include "database/drawing_db.h"
#include "text/text_engine.h"

namespace tess {

struct AttributeState;
struct EditContext;

// DimSuppress bits: parts of a linear dimension that are not drawn.
namespace dimsuppress {
inline constexpr int Ext1 = 1, Ext2 = 2, Arw1 = 4, Arw2 = 8;
}
// DualDimMode besides a second units code.
inline constexpr int kDualSingle = 0;
inline constexpr int kDualPrompt = 100;
inline constexpr size_t kDimAffixWidth = 40;

// Dimension settings kept for the run of the program. The arrow type lives
// in the configuration, the arrow scales and the extension overlaps with the
// text settings (they follow AutoSize).
struct DimSettings {
    int DimSuppress = 0;
    std::string DimPrefix = std::string(kDimAffixWidth, ' ');
    std::string DimSuffix = std::string(kDimAffixWidth, ' ');
    int DimTextPlacement = 0;    // 0 along the dimension line, 1 horizontal in the UCS
    int DimTextOrientation = 0;  // PlaceText kind; 0 counts as 1
    int DualDimMode = kDualSingle;
    UnitsAndScreen SecondUnits;  // the units description of the second unit system
};

// The text of a measured length m: prefix, value and suffix, trimmed. The
// value is m in the current units; in the second units too, in brackets,
// with a second unit system; or typed after "Dimension text >" in the
// prompt mode (nothing when that question is cancelled).
std::optional<std::string> DimensionText(EditContext& p, DimSettings& d, float m);

// Appends arrow `type` with its tip at `tip`, its x axis along `u` and its
// y axis along `v`, scaled by the arrow scales: one two-point polyline per
// segment. Answers 0 or the error.
int AppendArrow(EditContext& p, int type, const Point3& tip, const Point3& u, const Point3& v);

// The linear dimension of P1, P2 (measured points) and P4, P3 (ends of the
// dimension line on the P1 and the P2 side) in SeriesPoints 1..4: the
// arrows and the broken dimension line, the extension lines, the text. A
// text that does not fit shows "Text too large !" and nothing is drawn.
// Answers 0 or the error (not shown).
int DrawLinearDimension(EditContext& p, TextState& t, DimSettings& d);

// The angle answer of the pointer's text: the angle measurement's result
// text, nothing when it was cancelled.
std::optional<std::string> MeasuredAngleText(EditContext& p);

// Entering the sub-menu: overlaps of 0 take their AutoSize values.
void DimsMenuEntry(EditContext& p);

// Dims items.
void AlignedCommand(EditContext& p, TextState& t, DimSettings& d);
void HorizontalCommand(EditContext& p, TextState& t, DimSettings& d);
void VerticalCommand(EditContext& p, TextState& t, DimSettings& d);
void PointerCommand(EditContext& p, TextState& t, DimSettings& d);
void ArrowTypeItem(EditContext& p, AttributeState& s);
void ArrowScaleItem(EditContext& p);
void OverlapItem(EditContext& p);
void SuppressItem(EditContext& p, DimSettings& d);
void PreSuffixItem(EditContext& p, DimSettings& d);
void PlacementItem(EditContext& p, DimSettings& d);
void OrientateItem(EditContext& p, DimSettings& d);
void DualDimItem(EditContext& p, DimSettings& d);

}  // namespace tess
