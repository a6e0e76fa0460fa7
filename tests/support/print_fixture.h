// A raster laser driver of the width and resolution a test needs.
#pragma once

#include "printing/print_format.h"

namespace tess::test {

inline PrintDriver RasterDriver(int dots, int dotsPerInch) {
    PrintDriver d;
    d.Name = FixedField("LASER", 8);
    d.SetupCode = FixedField("\x1b" "E", 20);
    d.NameCode = FixedField("HP", 10);
    d.FormFeedCode = FixedField("\x0c", 10);
    d.Pins = 1;
    d.TotalPinColumns = static_cast<int16_t>(dots);
    d.ColumnsPerInch = static_cast<int16_t>(dotsPerInch);
    d.RowsPerInch = static_cast<int16_t>(dotsPerInch);
    return d;
}

}  // namespace tess::test
