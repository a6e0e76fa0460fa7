// The object writer: the only code that writes ElementHeader and ElementEnd
// records, and the appenders of body records.
//
// Every writer keeps the data ending with an i16 0 word at db.DataEnd and
// leaves the file positioned on it. A record is appended by building it, the
// new 0 word included, in memory and writing it in one piece over the old 0
// word, then flushing. When the write fails, the 0 word is written back at
// the old end, so readers never see a half-written record: the data end where
// they ended before. In-place rewrites (closing, growing a polyline, the
// Touchup re-mark) put back what they changed in the same way. Each function
// starts with the file's error cleared and answers 0 or the error number.
// A point that is not a finite number is never written: the operation
// answers dberr::NotFinite and the file stays as it was.
//
// Display entries go to the DisplayList at its append point (ElemCount on
// page ElemPages). An entry on a page other than the one in memory goes
// through db.SwitchPage; without one, the operation fails with
// dberr::DisplayListFull before anything is written.
//
// SaveState, ReMark and Restore serve the Touchup mode, which keeps
// additions behind the end of the drawing data.
#pragma once

#include <cstdint>
#include <span>

#include "database/drawing_db.h"

namespace tess {

// Opens an object under construction at the end of the data (header of
// code 32 linked to itself, then the 0 word) and appends its display entries
// 1, 5, 4, 2, 3 and the end mark. Entry 5 carries (0, 0): the reference point
// of an object under construction is not shown.
int OpenObject(DrawingDb& db, DisplayList& list, const Point3& currentPoint,
               const CurrentAttributes& attrs);
// As OpenObject, without display entries.
int OpenObjectSilently(DrawingDb& db, const Point3& currentPoint, const CurrentAttributes& attrs);
// As OpenObjectSilently over an existing header at headerPos inside the data: rewrites only the
// 30 header bytes as an object under construction and makes it the open
// object; the records behind it and the end of the data are left alone (the
// caller cuts the data where it wants them to end, EndDataAt).
int ReopenObjectAt(DrawingDb& db, int64_t headerPos, const Point3& currentPoint,
                   const CurrentAttributes& attrs);

// Closes the open object as a closed or an open one: writes the ElementEnd at the end of the data,
// rewrites the header with code 30/31, the link past the ElementEnd, the
// centre and the current attributes, and rewrites the object's start,
// centre, line, fill and layer entries as a regeneration would list them
// (the centre through db.ProjectCentre). An object without body is left open
// and nothing is written (answer 0).
int CloseObject(DrawingDb& db, DisplayList& list, bool closed, const Point3& centre,
                const CurrentAttributes& attrs);

// Gives the object under construction the current attributes, so that what
// is drawn into it next is drawn as the file will hold it: when its header's
// layer or attributes differ from `attrs`, they are rewritten in place
// together with its listed line, fill and layer entries (as a close would
// rewrite them). Its code, link, reference point and body stay.
int TakeCurrentAttributes(DrawingDb& db, DisplayList& list, const CurrentAttributes& attrs);

// Undoes the last CloseObject when nothing has been written behind its
// ElementEnd since (the open of the next object failed): the 0 word goes
// back where the ElementEnd begins, the header as it was before the close,
// and the object's start and attribute entries back to those of an object
// under construction. The object stays the open one, and the drawing ends
// with it under construction as before the close. 0, or the error with the
// object left closed (dberr::BadOperation when there is no such close).
int ReopenLastClosed(DrawingDb& db, DisplayList& list);

// True when the data end more than 30 bytes after the open header.
bool AnythingWritten(const DrawingDb& db);

// Makes the header at headerPos the object under construction; its start
// entry, when the caller has listed it, is at (startIndex, startPage).
void Adopt(DrawingDb& db, int64_t headerPos, int startIndex = -1, int startPage = 0);

// Keeps the open object and the display-list append point.
void SaveState(DrawingDb& db, const DisplayList& list);
// Rewrites the code at the kept header position as 32 (remembering the
// code it replaced) and swaps the current and the kept state.
int ReMark(DrawingDb& db, DisplayList& list);
// Writes the code replaced by ReMark back and swaps the states again.
int Restore(DrawingDb& db, DisplayList& list);

// Touchup: hides the additions made since SaveState behind the end of the
// data at `end`: the object kept by SaveState is re-marked (ReMark), then the
// word at `end` is kept in `setAside` and replaced by the 0 word. On failure
// the additions stay part of the drawing.
int HideAdditions(DrawingDb& db, DisplayList& list, int64_t end, int16_t& setAside);
// Brings hidden additions back: the kept word goes back at the end of the
// data, which moves to `additionsEnd`, and Restore swaps the states again.
// On failure the additions stay hidden.
int ShowAdditions(DrawingDb& db, DisplayList& list, int16_t setAside, int64_t additionsEnd);

// Body records, appended at the end of the data. Counts are 1..32767.
int AppendPolyline(DrawingDb& db, std::span<const Point3> points);
int AppendCurve(DrawingDb& db, int16_t curveParam, std::span<const Point3> points);
// An arc's fourth fixed value (behind the centre) is written as given, 0.0
// unless a record is being copied.
int AppendArc(DrawingDb& db, const Point3& centre, std::span<const Point3> points, float fourth = 0.0f);

// Adds one point to the polyline record that ends the data, keeping its
// leading and trailing counts equal. Damaged when the data do not end with a
// polyline record of the open object.
int GrowPolyline(DrawingDb& db, const Point3& point);

// Rewrites the 12 bytes of a stored point at pos in place (a reference point
// or a body point being edited). Like every writer here it refuses a point
// that is not finite (dberr::NotFinite) and then writes nothing.
int RewritePoint(BinFile& f, int64_t pos, const Point3& q);

// Writes the 0 word at pos and makes it the end of the data (cutting the
// last records, or hiding what follows).
int EndDataAt(DrawingDb& db, int64_t pos);

}  // namespace tess
