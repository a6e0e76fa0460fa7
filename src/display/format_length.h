// Lengths as text in the drawing's measurement units.
//
// Drawing coordinates are inches. The measurement mode (0..43, the index of
// the measurement list) picks the form: feet, inches and fractions (0..6),
// feet and decimal inches (7..10), decimal inches (11..15), decimal feet
// (16..20), metres and centimetres (21..25), centimetres (26..30), metres
// (31..35), plain rounded numbers (36..42) and plain unrounded numbers (43).
// The unit marks, the rounding denominator and the fraction step come from
// the measurement fields of UnitsAndScreen (set by SetUnits).
#pragma once

#include <string>

#include "database/config.h"

namespace tess {

// The text of a length, without leading or trailing blanks; "0" when
// nothing else is left. A mode outside 0..43 is taken as 43, a denominator
// below 1 as 1.
std::string FormatLength(float value, int unitsMode, const UnitsAndScreen& units);

// Width of a length in the coordinate read-out.
inline constexpr int kLengthFieldWidth = 17;

// FormatLength padded with blanks or cut to the read-out width.
std::string FormatLengthField(float value, int unitsMode, const UnitsAndScreen& units);

}  // namespace tess
