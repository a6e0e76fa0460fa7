#include "text/text_commands.h"

#include <cmath>
#include <utility>

#include "construction/edit_context.h"
#include "construction/lines.h"
#include "database/numerics.h"
#include "display/status_line.h"
#include "input/point_input.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

Point3 Current(const EditContext& p) { return p.windows.CurrentPoint; }
void SetPoint(EditContext& p, int k, const Point3& q) { SetBufferPoint(p.tables.SeriesPoints, k, q); }
Point3 GetPoint(const EditContext& p, int k) { return BufferPoint(p.tables.SeriesPoints, k); }

// UCS coordinates of a database point in the current window.
Point3 UcsOf(const EditContext& p, const Point3& q) {
    const WindowRecord& w = CurrentWindowRecord(p);
    const Point3 d = q - w.UcsOrigin;
    return {Dot(d, w.UcsAxisX), Dot(d, w.UcsAxisY), Dot(d, w.UcsAxisZ)};
}

// The end of a text item: no band state left, the writing on the disk, a
// failure shown.
void EndTextItem(EditContext& p, int err) {
    p.point.ConstructionState = cstate::None;
    const int synced = p.db.file.Sync();
    ShowTextError(p, err != 0 ? err : synced);
}

// The box of LeftJustfy, RightJstfy and Centered around the given point,
// along the current window's UCS axes.
void JustifiedBox(EditContext& p, Placement how, const Point3& at, std::string_view text) {
    const WindowRecord& w = CurrentWindowRecord(p);
    const Point3 x = w.UcsAxisX, y = w.UcsAxisY;
    const float width = static_cast<float>(text.size()) * p.text.TextScaleX;
    const float h = p.text.TextScaleY;
    Point3 p1;
    if (how == Placement::Left) {
        p1 = at - (h / 2) * y;
    } else if (how == Placement::Right) {
        p1 = at + (h / 2) * y - h * y - width * x;
    } else {
        p1 = at - (h / 2) * y - (width / 2) * x;
    }
    const Point3 p2 = p1 + width * x;
    SetPoint(p, 1, p1);
    SetPoint(p, 2, p2);
    SetPoint(p, 3, p2 + h * y);
}

// The box of Between: the string fitted between S and E, centred on the
// line through them, TextScaleY high.
void BetweenBox(EditContext& p, const Point3& s, const Point3& e) {
    const WindowRecord& w = CurrentWindowRecord(p);
    const Point3 d = UcsOf(p, e) - UcsOf(p, s);
    // (f, g) is half the height along the direction a quarter turn on from
    // S->E in the UCS XY plane; straight up in the UCS when the points
    // coincide in it. Taken from the components, so axis-aligned lines give
    // exact offsets.
    const float half = p.text.TextScaleY / 2;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    float f = -half, g = 0;
    if (len > 0) {
        f = -d.y / len * half;
        g = d.x / len * half;
    }
    const Point3 off = f * w.UcsAxisX + g * w.UcsAxisY;
    SetPoint(p, 1, s - off);
    SetPoint(p, 2, e - off);
    SetPoint(p, 3, GetPoint(p, 2) + 2.0f * off);
}

// A text item: the font check, the text, the points and the drawing.
void PlaceWithFont(EditContext& p, TextState& t, Placement how) {
    DefaultTextScales(p);
    if (!t.FontLoaded) {
        ShowNoFont(p);
        return;
    }
    const std::optional<std::string> text = AskText(p);
    if (!text) return;
    // The justified boxes depend on the text; they are made once the point is given.
    int err = 0;
    if (how == Placement::Left || how == Placement::Right || how == Placement::Centered) {
        static constexpr const char* kQuestions[] = {"Start @", "End @", "Center @"};
        const char* q = kQuestions[how == Placement::Left ? 0 : how == Placement::Right ? 1 : 2];
        if (AskPoint(p, q, cstate::None)) {
            JustifiedBox(p, how, Current(p), *text);
            err = PlaceText(p, {&t.Font, t.FontDataStart}, *text, PlacementKind(how));
        }
    } else if (AskPlacementBox(p, how)) {
        err = PlaceText(p, {&t.Font, t.FontDataStart}, *text, PlacementKind(how));
    }
    EndTextItem(p, err);
}

// The TextScale choice, in its font or its part form.
void AskTextScales(EditContext& p, bool part) {
    // A scale of 0 takes AutoSize before the choice; a 0 typed in it stays
    // until a text item is chosen.
    DefaultTextScales(p);
    AskScalePair(p, part ? "Part " : "Font ", p.text.TextScaleX, p.text.TextScaleY, part ? "< Cont >" : "< Exit >");
}

// A scale factor on the prompt line, the present value offered for editing;
// Esc keeps it.
void AskScale(EditContext& p, const char* prompt, float& scale) {
    std::string text = Trim(StrNum(scale));
    AskNumber(p, prompt, 15, text, scale, {}, NumberForm::Plain, 17);
}

}  // namespace

void AskScalePair(EditContext& p, const std::string& head, float& x, float& y, const char* last) {
    for (;;) {
        const std::string a = AskChoice(p, head + " < X scale > =" + StrNum(x) + " < Y scale > =" + StrNum(y) +
                                               " < Auto > " + last);
        if (a == "Auto") {
            x = y = p.cfg.AutoSize;
        } else if (a == "X scale") {
            AskScale(p, "X scale factor =", x);
        } else if (a == "Y scale") {
            AskScale(p, "Y scale factor =", y);
        } else {
            return;
        }
    }
}

int PlacementKind(Placement how) { return how == Placement::Stacked ? textkind::Stacked : textkind::SideBySide; }

void DefaultTextScales(EditContext& p) {
    if (p.text.TextScaleX == 0) p.text.TextScaleX = p.cfg.AutoSize;
    if (p.text.TextScaleY == 0) p.text.TextScaleY = p.cfg.AutoSize;
}

void ShowNoFont(EditContext& p) { ShowMessage(p, "No current font !"); }

void ShowTextError(EditContext& p, int err) {
    if (err == 0 || err == kCommitStopped) return;
    if (err == dberr::Damaged) {
        ShowMessage(p, "No character cell in font !");
        return;
    }
    ShowFileError(p, err);
}

std::optional<std::string> AskText(EditContext& p) {
    PushPrompt(p, "Text >");
    const EditResult r = EditLine(p, 7, 70, "");
    PopPrompt(p);
    if (r.cancelled) return std::nullopt;
    return r.text;
}

bool AskPlacementBox(EditContext& p, Placement how) {
    switch (how) {
    case Placement::Box:
    case Placement::Stacked: {
        if (!AskPoint(p, how == Placement::Box ? "Left bottom corner @" : "Left top corner @", cstate::None))
            return false;
        SetPoint(p, 1, Current(p));
        SetPoint(p, 2, Current(p));
        if (!AskPoint(p, "Length line @", cstate::Segment)) return false;
        SetPoint(p, 2, Current(p));
        SetPoint(p, 3, Current(p));
        SetPoint(p, 4, GetPoint(p, 1));
        SetPoint(p, 5, GetPoint(p, 1));
        const bool given = AskPoint(p, "Height / slant corner @", cstate::ParallelBand);
        p.point.ConstructionState = cstate::None;
        if (!given) return false;
        SetPoint(p, 3, Current(p));
        return !(GetPoint(p, 3) == GetPoint(p, 1) || GetPoint(p, 3) == GetPoint(p, 2));
    }
    case Placement::Between: {
        if (!AskPoint(p, "Start @", cstate::None)) return false;
        const Point3 s = Current(p);
        if (!AskPoint(p, "End @", cstate::None)) return false;
        BetweenBox(p, s, Current(p));
        return true;
    }
    default: {
        // A part is as wide as one character cell.
        static constexpr const char* kQuestions[] = {"Start @", "End @", "Center @"};
        const char* q = kQuestions[how == Placement::Left ? 0 : how == Placement::Right ? 1 : 2];
        if (!AskPoint(p, q, cstate::None)) return false;
        JustifiedBox(p, how, Current(p), "!");
        return true;
    }
    }
}

void BoxTextCommand(EditContext& p, TextState& t) { PlaceWithFont(p, t, Placement::Box); }
void StackedBoxCommand(EditContext& p, TextState& t) { PlaceWithFont(p, t, Placement::Stacked); }
void LeftJustfyCommand(EditContext& p, TextState& t) { PlaceWithFont(p, t, Placement::Left); }
void RightJstfyCommand(EditContext& p, TextState& t) { PlaceWithFont(p, t, Placement::Right); }
void CenteredCommand(EditContext& p, TextState& t) { PlaceWithFont(p, t, Placement::Centered); }
void BetweenCommand(EditContext& p, TextState& t) { PlaceWithFont(p, t, Placement::Between); }

void FontSelectCommand(EditContext& p, TextState& t) {
    DefaultTextScales(p);
    PushPrompt(p, std::string("Select font style ") + kListMark);
    const int chosen = FilePicker(p, picker::TextFont);
    PopPrompt(p);
    t.Font.Close();
    t.FontLoaded = false;
    if (chosen) {
        t.Font = std::move(p.picker.PickedFile);
        t.FontDataStart = 1 + kDrawingHeaderBytes;
        // A file without a character cell cannot size a string, nor can
        // glyphs that are no numbers be drawn.
        t.FontLoaded = ReadFont(t.Font, t.FontDataStart).has_value();
        if (!t.FontLoaded) ShowTextError(p, dberr::Damaged);
    }
    if (!t.FontLoaded) {
        t.Font.Close();
        p.text.FontName = "No Font";
    }
    EditorStatus(p);
}

void TextScaleCommand(EditContext& p) { AskTextScales(p, false); }

void SurfPartCommand(EditContext& p, TextState&) {
    PushPrompt(p, std::string("Select part for insertion ") + kListMark);
    const int chosen = FilePicker(p, picker::Parts);
    PopPrompt(p);
    if (!chosen) return;
    BinFile part = std::move(p.picker.PickedFile);
    const GlyphSource src{&part, 1 + kDrawingHeaderBytes};
    if (!ReadFont(part, src.dataStart)) {
        part.Close();
        ShowTextError(p, dberr::Damaged);
        return;
    }

    static constexpr std::pair<const char*, Placement> kWays[] = {
        {"Box", Placement::Box},           {"Stacked", Placement::Stacked},
        {"Between", Placement::Between},   {"Centered", Placement::Centered},
        {"Left", Placement::Left},         {"Right", Placement::Right},
    };
    const std::string a = AskChoice(p, " < Box > < Stacked > < Between > < Centered > < Left > < Right >");
    const Placement* how = nullptr;
    for (const auto& w : kWays)
        if (a == w.first) how = &w.second;
    if (how == nullptr) {
        part.Close();
        return;
    }
    // The part's own scales hold only while it is placed.
    const float savedX = p.text.TextScaleX, savedY = p.text.TextScaleY;
    if (*how != Placement::Box && *how != Placement::Stacked) AskTextScales(p, true);
    DefaultTextScales(p);
    int err = 0;
    if (AskPlacementBox(p, *how)) err = PlaceText(p, src, "!", PlacementKind(*how));
    part.Close();
    p.text.TextScaleX = savedX;
    p.text.TextScaleY = savedY;
    EndTextItem(p, err);
}

}  // namespace tess
