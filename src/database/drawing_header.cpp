/*
 * Writes and reads the drawing header field by field at file position 1, so the header's bytes
 * start at 0-based offset 0; both functions must keep the same field order, because reading relies
 * only on that order and not on tags.
 */
#include "database/drawing_header.h"

#include "database/binfile.h"

namespace tess {

void WriteHeaderRecord(BinFile& f, const DrawingHeader& h) {
    f.Seek(1);
    for (const WindowRecord& w : h.Windows) WriteWindowRecord(f, w);
    f.WriteI16(h.ScreenMode);
    f.WriteFixed(h.MajorMark, 3);
    f.WriteFixed(h.MinorMark, 3);
    f.WriteI32(h.UnitDenominator);
    f.WriteF32(h.FractionStep);
    f.WriteRaw(h.UnitsReserved.data(), h.UnitsReserved.size());
    f.WriteI16(h.UnitsMode);
    f.WriteF32(h.Limits.XMin);
    f.WriteF32(h.Limits.YMin);
    f.WriteF32(h.Limits.XMax);
    f.WriteF32(h.Limits.YMax);
    for (float s : h.CursorSpacing) f.WriteF32(s);
    f.WriteF32(h.TextScaleX);
    f.WriteF32(h.TextScaleY);
    f.WriteF32(h.ArrowScaleX);
    f.WriteF32(h.ArrowScaleY);
    f.WriteI16(h.CurLayer);
    // The two trailing fields are always written as zeros and are never taken from the header
    // struct, though reading fills Unused1 and Unused2 with whatever the file holds.
    f.WriteI32(0);
    f.WriteI16(0);
}

int ReadHeaderRecord(BinFile& f, DrawingHeader& h) {
    // Clearing first makes the answered error belong to this read only; the reads go on after a
    // short file, so fields past the end keep whatever the reads produced.
    f.ClearError();
    f.Seek(1);
    for (WindowRecord& w : h.Windows) ReadWindowRecord(f, w);
    h.ScreenMode = f.ReadI16();
    h.MajorMark = f.ReadBytes(3);
    h.MinorMark = f.ReadBytes(3);
    h.UnitDenominator = f.ReadI32();
    h.FractionStep = f.ReadF32();
    f.ReadInto(h.UnitsReserved.data(), h.UnitsReserved.size());
    h.UnitsMode = f.ReadI16();
    h.Limits.XMin = f.ReadF32();
    h.Limits.YMin = f.ReadF32();
    h.Limits.XMax = f.ReadF32();
    h.Limits.YMax = f.ReadF32();
    for (float& s : h.CursorSpacing) s = f.ReadF32();
    h.TextScaleX = f.ReadF32();
    h.TextScaleY = f.ReadF32();
    h.ArrowScaleX = f.ReadF32();
    h.ArrowScaleY = f.ReadF32();
    h.CurLayer = f.ReadI16();
    h.Unused1 = f.ReadI32();
    h.Unused2 = f.ReadI16();
    return f.error;
}

}  // namespace tess
