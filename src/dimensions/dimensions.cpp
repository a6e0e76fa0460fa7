/*
 * Builds dimension drawings: aligned, horizontal and vertical linear dimensions, plus a leader,
 * and handles the menu items that change dimension settings. The commands gather points with
 * AskPoint into series-buffer slots 1 to 4 and hand them to DrawLinearDimension. That function
 * forms the text, writes arrows and dimension-line halves as one object and the extension lines as
 * another, then redraws from the place StartNewObjects recorded. Slots 1 to 3 are then reused as
 * the text box for PlaceText. Each command ends in EndDimension, which clears the construction
 * state, syncs the file and reports the first error.
 */
#include "dimensions/dimensions.h"

#include <array>
#include <cmath>
#include <utility>

#include "attributes/attributes.h"
#include "construction/edit_context.h"
#include "construction/lines.h"
#include "construction/write_failure.h"
#include "curves/measure_angle.h"
#include "database/numerics.h"
#include "database/object_writer.h"
#include "display/arrows.h"
#include "display/format_length.h"
#include "display/projection.h"
#include "display/regen.h"
#include "display/status_line.h"
#include "input/point_input.h"
#include "text/text_commands.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

Point3 Current(const EditContext& p) { return p.windows.CurrentPoint; }
void SetPoint(EditContext& p, int k, const Point3& q) { SetBufferPoint(p.tables.SeriesPoints, k, q); }
Point3 GetPoint(const EditContext& p, int k) { return BufferPoint(p.tables.SeriesPoints, k); }
float Length(const Point3& a) { return std::sqrt(Dot(a, a)); }

// UCS coordinates of a database point in the current window, and back.
Point3 UcsOf(const EditContext& p, const Point3& q) {
    // The UCS coordinates are dot products with the three axes. FromUcs undoes this only while the
    // axes stay orthonormal, as ResetWindows leaves them.
    const WindowRecord& w = CurrentWindowRecord(p);
    const Point3 d = q - w.UcsOrigin;
    return {Dot(d, w.UcsAxisX), Dot(d, w.UcsAxisY), Dot(d, w.UcsAxisZ)};
}
Point3 FromUcs(const EditContext& p, const Point3& u) {
    const WindowRecord& w = CurrentWindowRecord(p);
    return w.UcsOrigin + u.x * w.UcsAxisX + u.y * w.UcsAxisY + u.z * w.UcsAxisZ;
}

// A two-point polyline, refused when a font character being edited has no
// room for it.
int AppendSegment(EditContext& p, const Point3& a, const Point3& b) {
    // The room asked for is one polyline header plus two points; a refusal returns kCommitStopped
    // and nothing is appended.
    if (!CheckFontRoom(p, kPolylineFixedBytes + 2 * kPointBytes)) return kCommitStopped;
    const std::array<Point3, 2> seg{a, b};
    return AppendPolyline(p.db, seg);
}

// Where new objects begin: the open object (closed first when it has a
// body) and its place in the display list, for the partial redraw.
struct NewObjects {
    int64_t header = 0;
    int index = 0;
    int page = 0;
};
// Earlier unclosed drawing is closed into its own object first, so the dimension never merges with
// it. The recorded position is the open object's display-list start, or the current list end when
// it is not listed yet; UpdateWindows later redraws only from there.
int StartNewObjects(EditContext& p, NewObjects& at) {
    DrawingDb& db = p.db;
    if (int err = EnsureOpenObject(p)) return err;
    if (AnythingWritten(db)) {
        if (int err = CloseObject(db, p.tables.DisplayList, false, Current(p), p.attrs)) return err;
        if (int err = OpenNextObject(p)) return err;
    }
    const bool listed = db.Open.StartIndex >= 0;
    at = {db.Open.HeaderPos, listed ? db.Open.StartIndex : p.tables.DisplayList.ElemCount,
          listed ? db.Open.StartPage : p.tables.DisplayList.ElemPages};
    return 0;
}

// What was written becomes an open object centred at the current point,
// and the next object is opened.
int FinishObject(EditContext& p) {
    // A no-op when nothing was written, so a group whose parts are all suppressed produces no
    // object.
    if (!AnythingWritten(p.db)) return 0;
    if (int err = CloseObject(p.db, p.tables.DisplayList, false, Current(p), p.attrs)) return err;
    return OpenNextObject(p);
}

// The end of a dimension command.
void EndDimension(EditContext& p, int err) {
    p.point.ConstructionState = cstate::None;
    const int synced = p.db.file.Sync();
    // A command error takes precedence over the sync result; the sync runs either way.
    ShowTextError(p, err != 0 ? err : synced);
}

// Items 1 to 4 draw text: they need a font with a character cell.
bool FontReady(EditContext& p, TextState& t) {
    if (t.FontLoaded) return true;
    ShowNoFont(p);
    return false;
}

GlyphSource FontOf(TextState& t) { return {&t.Font, t.FontDataStart}; }
// An orientation of 0 is shown as side by side.
int TextKind(const DimSettings& d) { return d.DimTextOrientation == 0 ? textkind::SideBySide : d.DimTextOrientation; }

// A scale or overlap value in the number-to-text form.
std::string Num(float v) { return StrNum(v); }

// A length with units into `value`; a cancel keeps it.
void AskOverlap(EditContext& p, const char* prompt, int column, float& value) {
    // The default shown is the present value, formatted in the current units.
    std::string text = FormatLength(value, p.UnitsMode, p.cfg.Units);
    AskNumber(p, prompt, 25, text, value, {}, NumberForm::Length, column);
}

// A 40-character affix, asked with its present text as default; false when
// the question was cancelled.
bool AskAffix(EditContext& p, const char* prompt, std::string& affix) {
    PushPrompt(p, prompt);
    // On acceptance the affix is padded with blanks or cut to kDimAffixWidth, so it is stored at a
    // fixed width; DimensionText trims it again.
    const EditResult r = EditLine(p, 14, 40, Trim(affix));
    PopPrompt(p);
    if (r.cancelled) return false;
    affix = r.text;
    affix.resize(kDimAffixWidth, ' ');
    return true;
}

std::optional<std::string> AskDimensionText(EditContext& p) {
    PushPrompt(p, "Dimension text >");
    const EditResult r = EditLine(p, 17, 60, "");
    PopPrompt(p);
    // A cancel gives no value, while an accepted empty line gives an empty string.
    if (r.cancelled) return std::nullopt;
    return r.text;
}

// Horizontal and Vertical: the dimension line is placed first, then the
// two points; the line runs along the UCS X or Y axis.
void AxisDimension(EditContext& p, TextState& t, DimSettings& d, bool horizontal) {
    if (!FontReady(p, t)) return;
    int err = 0;
    if (AskPoint(p, "Dimension line location @", cstate::None)) {
        const Point3 at = UcsOf(p, Current(p));
        if (AskPoint(p, "First point @", cstate::None)) {
            const Point3 p1 = Current(p), u1 = UcsOf(p, p1);
            if (AskPoint(p, "Second point @", cstate::None)) {
                const Point3 p2 = Current(p), u2 = UcsOf(p, p2);
                // Each end takes its point's own coordinate along the measured axis and the
                // location's other two coordinates. Example (horizontal): location (0,5,0), u1
                // (1,1,0) and u2 (4,2,0) give p4 (1,5,0) and p3 (4,5,0), so the length is 3.
                const Point3 p3 = horizontal ? FromUcs(p, {u2.x, at.y, at.z}) : FromUcs(p, {at.x, u2.y, at.z});
                const Point3 p4 = horizontal ? FromUcs(p, {u1.x, at.y, at.z}) : FromUcs(p, {at.x, u1.y, at.z});
                // Without a length or a way from the object to the dimension
                // line there is no direction to draw along or across.
                if (!(Length(p4 - p3) > 0)) {
                    ShowMessage(p, "Nothing to measure !");
                } else if (!(Length(p4 - p1) > 0)) {
                    ShowMessage(p, "Dimension line through first point !");
                } else {
                    SetPoint(p, 1, p1);
                    SetPoint(p, 2, p2);
                    SetPoint(p, 3, p3);
                    SetPoint(p, 4, p4);
                    err = DrawLinearDimension(p, t, d);
                }
            }
        }
    }
    // Reached on every path after the font check, including cancelled prompts.
    EndDimension(p, err);
}

void RefreshStatus(EditContext& p) { DrawTopStatus(p); }

}  // namespace

std::optional<std::string> DimensionText(EditContext& p, DimSettings& d, float m) {
    std::string value;
    // DualDimMode holds either one of the two markers or, otherwise, the units mode of the second
    // reading.
    if (d.DualDimMode == kDualPrompt) {
        std::optional<std::string> typed = AskDimensionText(p);
        if (!typed) return std::nullopt;
        value = *typed;
    } else {
        value = FormatLength(m, p.UnitsMode, p.cfg.Units);
        if (d.DualDimMode != kDualSingle) {
            // The second units stand in for the current ones for one formatting.
            std::swap(p.UnitsMode, d.DualDimMode);
            std::swap(p.cfg.Units, d.SecondUnits);
            const std::string second = FormatLength(m, p.UnitsMode, p.cfg.Units);
            std::swap(p.UnitsMode, d.DualDimMode);
            std::swap(p.cfg.Units, d.SecondUnits);
            value += " (" + second + ")";
        }
    }
    // The outer Trim drops the blanks left by an empty prefix or suffix: prefix empty, value "12.5
    // (0.49)" and suffix "mm" give "12.5 (0.49) mm".
    return Trim(Trim(d.DimPrefix) + " " + value + " " + Trim(d.DimSuffix));
}

int AppendArrow(EditContext& p, int type, const Point3& tip, const Point3& u, const Point3& v) {
    // Arrow shapes are in kArrowUnits coordinates with the tip at the origin; x is laid along u
    // and y along v after scaling. The first failing segment stops the arrow, and segments already
    // written stay.
    const float sx = p.text.ArrowScaleX / kArrowUnits, sy = p.text.ArrowScaleY / kArrowUnits;
    for (const ArrowSegment& g : ArrowShape(type)) {
        const Point3 a = tip + (g.x1 * sx) * u + (g.y1 * sy) * v;
        const Point3 b = tip + (g.x2 * sx) * u + (g.y2 * sy) * v;
        if (int err = AppendSegment(p, a, b)) return err;
    }
    return 0;
}

// Needs slots 1 to 4 set, with p4 different from p3 and from p1; the callers check this before
// calling, because u and n divide by those lengths. u runs from p3 to p4, and n runs from the
// first object point toward the dimension line.
int DrawLinearDimension(EditContext& p, TextState& t, DimSettings& d) {
    const Point3 p1 = GetPoint(p, 1), p2 = GetPoint(p, 2), p3 = GetPoint(p, 3), p4 = GetPoint(p, 4);
    const float len = Length(p4 - p3);
    const Point3 u = (1 / len) * (p4 - p3);
    Point3 n = (1 / Length(p4 - p1)) * (p4 - p1);

    const std::optional<std::string> text = DimensionText(p, d, len);
    // A cancelled text question draws nothing and is not an error.
    if (!text) return 0;

    const WindowRecord& w = CurrentWindowRecord(p);
    const ViewTransform view = MakeViewTransform(ViewParamsOf(w));
    // The screen-Y change from p2 to p3, which lies along n, later decides whether n must flip for
    // the text.
    const float dy = ProjectPoint(view, p3).y - ProjectPoint(view, p2).y;

    // Fails before anything is written, so a damaged font leaves the drawing untouched.
    if (!ReadCharCell(t.Font, t.FontDataStart)) return dberr::Damaged;
    DefaultTextScales(p);
    // The text's size on the drawing follows the text scales alone (a cell
    // is TextScaleX wide and TextScaleY high), whatever units the font's
    // cell is drawn in.
    const float tl = static_cast<float>(text->size()) * p.text.TextScaleX;
    const float hh = p.text.TextScaleY / 2;

    // g is the distance from each end of the dimension line to the near edge of the text. For
    // aligned text g = (len - tl)/2: len 10 and tl 4 give 3.
    float g;
    if (d.DimTextPlacement == 1) {
        const Point3 run = p3 - p4;
        // For UCS-horizontal text, hidden is the stretch of line inside a box tl wide and two text
        // heights high. Example: len 10 at 45° (ax = ay ≈ 7.07), tl 4, th 2: min(5.66, 2.83) =
        // 2.83, so g ≈ 3.59. A run along UCS Z makes hidden infinite and ends at the message
        // below.
        const float ax = std::fabs(Dot(w.UcsAxisX, run)), ay = std::fabs(Dot(w.UcsAxisY, run));
        const float th = 2 * p.text.TextScaleY;
        float hidden;
        if (ax == 0) {
            hidden = len * th / ay;
        } else if (ay == 0) {
            hidden = len * tl / ax;
        } else {
            hidden = std::min(len * tl / ax, len * th / ay);
        }
        g = (len - hidden) / 2;
    } else {
        g = (len - tl) / 2;
    }
    // The negated test also rejects NaN.
    if (!(g >= 0)) {
        ShowMessage(p, "Text too large !");
        return 0;
    }

    NewObjects at;
    if (int err = StartNewObjects(p, at)) return err;
    int err = 0;
    const int type = p.cfg.ArrowType;
    // The two arrows use mirrored axes, so their shapes face each other along the line.
    if (!(d.DimSuppress & dimsuppress::Arw1)) err = AppendArrow(p, type, p3, u, n);
    if (err == 0 && !(d.DimSuppress & dimsuppress::Arw2)) err = AppendArrow(p, type, p4, -1.0f * u, -1.0f * n);
    // Each half of the dimension line stops half the text height short of the text.
    if (err == 0) err = AppendSegment(p, p4, p4 - (g - hh) * u);
    if (err == 0) err = AppendSegment(p, p3, p3 + (g - hh) * u);
    // Arrows and dimension line become one object; the extension lines below become a second one.
    if (err == 0) err = FinishObject(p);
    const float e1 = p.text.ExtOverlapObject, e2 = p.text.ExtOverlapArrow;
    // Each extension line starts e1 back from the object point along n and ends e2 past the
    // dimension line. The Auto defaults make e1 negative, which leaves a gap of AutoSize at the
    // object.
    if (err == 0 && !(d.DimSuppress & dimsuppress::Ext1)) err = AppendSegment(p, p1 - e1 * n, p4 + e2 * n);
    if (err == 0 && !(d.DimSuppress & dimsuppress::Ext2)) err = AppendSegment(p, p2 - e1 * n, p3 + e2 * n);
    if (err == 0) err = FinishObject(p);
    // Runs even after a failure, so whatever was written is shown.
    UpdateWindows(p, at.header, at.index, at.page);
    if (err) return err;

    if (d.DimTextPlacement == 1) {
        const Point3 m = 0.5f * (p3 + p4);
        // Slots 1 and 2 become the lower corners of a box centred on the line's midpoint and
        // horizontal in the UCS; slot 3 is the corner above slot 2.
        const Point3 q1 = m - (p.text.TextScaleY / 2) * w.UcsAxisY - (tl / 2) * w.UcsAxisX;
        const Point3 q2 = q1 + tl * w.UcsAxisX;
        SetPoint(p, 1, q1);
        SetPoint(p, 2, q2);
        SetPoint(p, 3, q2 + p.text.TextScaleY * w.UcsAxisY);
    } else {
        // The text's up direction points up on the screen.
        if (dy < 0) n = -1.0f * n;
        // The box runs from g inside p4 to g inside p3 and is centred across the line, half a text
        // height each side.
        SetPoint(p, 1, p4 - g * u - hh * n);
        SetPoint(p, 2, p3 + g * u - hh * n);
        SetPoint(p, 3, p3 + g * u + hh * n);
    }
    return PlaceText(p, FontOf(t), *text, TextKind(d));
}

std::optional<std::string> MeasuredAngleText(EditContext& p) {
    std::string text = MeasureAngle(p);
    // An empty measurement counts as no text.
    if (text.empty()) return std::nullopt;
    return text;
}

void DimsMenuEntry(EditContext& p) {
    // An object overlap of 0 is taken as unset and gets the same defaults as the Auto choice.
    if (p.text.ExtOverlapObject == 0) {
        p.text.ExtOverlapObject = -p.cfg.AutoSize;
        p.text.ExtOverlapArrow = p.cfg.AutoSize;
    }
}

void AlignedCommand(EditContext& p, TextState& t, DimSettings& d) {
    if (!FontReady(p, t)) return;
    int err = 0;
    if (AskPoint(p, "First point @", cstate::None)) {
        SetPoint(p, 1, Current(p));
        bool given;
        // Re-asks while the second point equals the first, which would give a zero length.
        while ((given = AskPoint(p, "Second point @", cstate::None)) && Current(p) == GetPoint(p, 1))
            ShowMessage(p, "Invalid point !");
        if (given) {
            SetPoint(p, 2, Current(p));
            // Slots 3 to 5 are preset to the measured points before the ParallelBand prompt.
            SetPoint(p, 3, Current(p));
            SetPoint(p, 4, GetPoint(p, 1));
            SetPoint(p, 5, GetPoint(p, 1));
            // A placement on the second point is refused because it would make n zero.
            while ((given = AskPoint(p, "Place dimension @", cstate::ParallelBand)) &&
                   Current(p) == GetPoint(p, 2))
                ShowMessage(p, "Invalid point !");
            p.point.ConstructionState = cstate::None;
            if (given) {
                SetPoint(p, 3, Current(p));
                // p4 is the first point moved by the same offset as p3, so p3 to p4 is parallel to
                // the measured pair and as long. Example: p1 (0,0), p2 (3,4), placed at (5,4)
                // gives p3 (5,4), p4 (2,0) and length 5.
                SetPoint(p, 4, GetPoint(p, 1) + Current(p) - GetPoint(p, 2));
                err = DrawLinearDimension(p, t, d);
            }
        }
    }
    EndDimension(p, err);
}

void HorizontalCommand(EditContext& p, TextState& t, DimSettings& d) { AxisDimension(p, t, d, true); }
void VerticalCommand(EditContext& p, TextState& t, DimSettings& d) { AxisDimension(p, t, d, false); }

void PointerCommand(EditContext& p, TextState& t, DimSettings& d) {
    if (!FontReady(p, t)) return;
    NewObjects at;
    int err = StartNewObjects(p, at);
    if (err == 0 && AskPoint(p, "First point @", cstate::None)) {
        const Point3 f = Current(p);
        SetPoint(p, 1, f);
        SetPoint(p, 2, f);
        // The list end is captured before each segment so a failed or abandoned segment can be
        // taken back.
        ListEnd listed = DisplayListEnd(p);
        if (AskPoint(p, "Next point @", cstate::FirstSegment)) {
            const Point3 s = Current(p);
            if (s == f) {
                // A leader without length is abandoned.
                TakeBackUnwritten(p, listed);
                EndDimension(p, 0);
                return;
            }
            SetPoint(p, 2, s);
            if ((err = StartSeries(p)) != 0) {
                TakeBackUnwritten(p, listed);
                EndDimension(p, err);
                return;
            }
            for (;;) {
                SetPoint(p, 1, GetPoint(p, 2));
                listed = DisplayListEnd(p);
                // The leader grows until a point prompt is cancelled; slots 1 and 2 are always the
                // last segment's ends.
                if (!AskPoint(p, "Next point @", cstate::NextSegment)) break;
                SetPoint(p, 2, Current(p));
                if ((err = ExtendSeries(p)) != 0) {
                    TakeBackUnwritten(p, listed);
                    break;
                }
            }
            const Point3 end = GetPoint(p, 2);  // where the leader ended

            // The arrow at the first point, across the leader as seen on the screen.
            const WindowRecord& w = CurrentWindowRecord(p);
            const Point3 u = (1 / Length(s - f)) * (s - f);
            const ProjectedPoint pu = ProjectPoint(MakeViewTransform(ViewParamsOf(w)), u);
            // n turns the first segment's projected screen direction by 90 degrees and expresses
            // it in the UCS X/Y plane.
            const Point3 n = (-pu.y) * w.UcsAxisX + pu.x * w.UcsAxisY;
            // Zero arrow scales are replaced by AutoSize and stay replaced.
            if (p.text.ArrowScaleX == 0) p.text.ArrowScaleX = p.cfg.AutoSize;
            if (p.text.ArrowScaleY == 0) p.text.ArrowScaleY = p.cfg.AutoSize;
            if (err == 0) err = AppendArrow(p, p.cfg.ArrowType, f, u, n);
            if (err == 0) err = FinishObject(p);
            UpdateWindows(p, at.header, at.index, at.page);

            std::optional<std::string> text;
            if (err == 0) {
                const std::string a = AskChoice(p, "Dimension < Text > < Length > < Angle > < None >");
                if (a == "Text") {
                    text = AskDimensionText(p);
                } else if (a == "Length") {
                    if (AskPoint(p, "Select first point @", cstate::None)) {
                        const Point3 m1 = Current(p);
                        if (AskPoint(p, "Select second point @", cstate::None))
                            text = DimensionText(p, d, Length(Current(p) - m1));
                    }
                } else if (a == "Angle") {
                    text = MeasuredAngleText(p);
                } else {
                    // None, or any other answer, gives empty text, which still places a single
                    // blank; cancelled Text or Length prompts place nothing.
                    text = std::string();
                }
            }
            if (text) {
                // One blank between the leader's end and the text, which
                // stands horizontal in the UCS, centred on the end vertically.
                const std::string shown = " " + *text;
                DefaultTextScales(p);
                const WindowRecord& cw = CurrentWindowRecord(p);
                // The leading blank counts in the width: "12.5" becomes " 12.5", five cells of
                // TextScaleX.
                const float k = static_cast<float>(shown.size());
                const Point3 q1 = end - (p.text.TextScaleY / 2) * cw.UcsAxisY;
                const Point3 q2 = q1 + (k * p.text.TextScaleX) * cw.UcsAxisX;
                SetPoint(p, 1, q1);
                SetPoint(p, 2, q2);
                SetPoint(p, 3, q2 + p.text.TextScaleY * cw.UcsAxisY);
                err = PlaceText(p, FontOf(t), shown, TextKind(d));
            }
        }
    }
    EndDimension(p, err);
}

void ArrowTypeItem(EditContext& p, AttributeState& s) {
    SamplePicker(p, s, SampleMode::ArrowType);
    RefreshStatus(p);
}

void ArrowScaleItem(EditContext& p) {
    float& x = p.text.ArrowScaleX;
    float& y = p.text.ArrowScaleY;
    // Zero scales are replaced by AutoSize before they are offered as defaults.
    if (x == 0) x = p.cfg.AutoSize;
    if (y == 0) y = p.cfg.AutoSize;
    AskScalePair(p, "Arrow", x, y, "< Exit >");
    RefreshStatus(p);
}

void OverlapItem(EditContext& p) {
    for (;;) {
        // Repeats until an answer other than the three choices, showing the values as they now
        // stand.
        const std::string a = AskChoice(p, "Extension Overlap < Arrow > = " + Num(p.text.ExtOverlapArrow) +
                                               " < Object > = " + Num(p.text.ExtOverlapObject) +
                                               " < Auto > < Exit >");
        if (a == "Arrow") {
            AskOverlap(p, "Overlap arrow side =", 20, p.text.ExtOverlapArrow);
        } else if (a == "Object") {
            AskOverlap(p, "Overlap object side =", 21, p.text.ExtOverlapObject);
        } else if (a == "Auto") {
            p.text.ExtOverlapObject = -p.cfg.AutoSize;
            p.text.ExtOverlapArrow = p.cfg.AutoSize;
        } else {
            break;
        }
    }
    RefreshStatus(p);
}

void SuppressItem(EditContext& p, DimSettings& d) {
    static constexpr std::pair<const char*, int> kParts[] = {
        {"Ext1", dimsuppress::Ext1}, {"Ext2", dimsuppress::Ext2},
        {"Arw1", dimsuppress::Arw1}, {"Arw2", dimsuppress::Arw2}};
    for (;;) {
        std::string choice = "Suppress";
        for (const auto& [name, bit] : kParts)
            choice += std::string(" < ") + name + " > = " + ((d.DimSuppress & bit) ? "Yes" : "No");
        const std::string a = AskChoice(p, choice);
        int bit = 0;
        // Only one of the four names selects a bit; any other answer, including Exit, leaves the
        // loop. The XOR toggles that part between Yes and No.
        for (const auto& part : kParts)
            if (a == part.first) bit = part.second;
        if (bit == 0) break;
        d.DimSuppress ^= bit;
    }
    RefreshStatus(p);
}

void PreSuffixItem(EditContext& p, DimSettings& d) {
    for (;;) {
        const std::string a = AskChoice(p, " < Prefix > < Suffix >");
        if (a == "Prefix") {
            // A cancelled affix question leaves the loop and keeps the old affix.
            if (!AskAffix(p, "Prefix text >", d.DimPrefix)) break;
        } else if (a == "Suffix") {
            if (!AskAffix(p, "Suffix text >", d.DimSuffix)) break;
        } else {
            break;
        }
    }
    RefreshStatus(p);
}

void PlacementItem(EditContext& p, DimSettings& d) {
    const std::string a = AskChoice(p, "Text placement < Aligned > < UCS >");
    // Any other answer leaves the placement as it was.
    if (a == "Aligned") d.DimTextPlacement = 0;
    if (a == "UCS") d.DimTextPlacement = 1;
    RefreshStatus(p);
}

void OrientateItem(EditContext& p, DimSettings& d) {
    const std::string a = AskChoice(p, "Text orientation < Standard > < Stacked >");
    if (a == "Standard") d.DimTextOrientation = textkind::SideBySide;
    if (a == "Stacked") d.DimTextOrientation = textkind::Stacked;
    RefreshStatus(p);
}

void DualDimItem(EditContext& p, DimSettings& d) {
    const std::string a = AskChoice(p, "Dimensioning < Single > < Dual > < Prompt > ");
    if (a == "Single") {
        d.DualDimMode = kDualSingle;
    } else if (a == "Prompt") {
        d.DualDimMode = kDualPrompt;
    } else if (a == "Dual") {
        // The measurement list chooses the second units; the current units
        // are kept as they were.
        const int savedMode = p.UnitsMode;
        const UnitsAndScreen savedUnits = p.cfg.Units;
        const auto& list = MeasurementList();
        for (int i = 0; i < kMeasurementCount; ++i)
            SetDirEntry(p.tables.DirEntries, i + 1, list[static_cast<size_t>(i)] + kEndMarker);
        PushPrompt(p, std::string("Select second dimension type ") + kListMark);
        const int chosen = FilePicker(p, picker::Measurement);
        PopPrompt(p);
        if (chosen) {
            // SetUnits fills the current fields only long enough to copy them into d; a cancelled
            // pick leaves DualDimMode as it was, and the current units are restored either way.
            SetUnits(p.UnitsMode, p.cfg.Units);
            d.DualDimMode = p.UnitsMode;
            d.SecondUnits = p.cfg.Units;
        }
        p.UnitsMode = savedMode;
        p.cfg.Units = savedUnits;
    }
    RefreshStatus(p);
}

}  // namespace tess
