/*
 * DrawObject turns a mode number into a ModeLook with LookOf, then walks the display list from the
 * regen replay position and feeds each entry to an ObjectPainter. The painter gathers the current
 * object's kind, line colour and style, fill colours, pattern and seed from its entries, and draws
 * each DrawTo segment from the pixel of the previous MoveTo or DrawTo. In one-object modes the
 * walk stops at the next start, and the painter then floods the closed surface from its seed.
 * SeedOk guards centre seeds against starting on or against a single border line. The position
 * where the walk stopped is written back into the regen state.
 */
#include "hiding/draw_object.h"

#include <optional>

#include "database/numerics.h"
#include "display/display_context.h"
#include "display/fill_tile.h"
#include "display/regen.h"
#include "platform/screen.h"

namespace tess {
namespace {

// Own takes the value from the object's own entries, Current from the context's current
// attributes, and the other values are fixed.
enum class EdgeColour { Own, Current, White };
enum class EdgeStyle { Own, Current, Solid, Dotted };
enum class FillKind { None, OwnPattern, CurrentPattern, White, Black };
enum class Border { Own, White };

// How one mode draws the edges of an object and what it fills at its end.
struct ModeLook {
    // False for any mode without a case in LookOf, 11 among them; DrawObject then draws nothing.
    bool known = false;
    // Edges are drawn only when the object's start kind is 3 (see Drawn).
    bool closedOnly = false;
    EdgeColour colour = EdgeColour::Own;
    EdgeStyle style = EdgeStyle::Own;
    bool exclusiveOr = false;
    bool clearBit0 = false;  // the style's last bit is cleared
    FillKind fill = FillKind::None;
    // The colour the flood stops at. In every fill mode of LookOf it is the colour the edges are
    // drawn in, and those edges are solid, so the outline leaves no gap for the fill to leak
    // through.
    Border border = Border::Own;
    bool fromFillPoint = false;  // the seed is the fill point, not the centre
    // The walk stops at the second start entry, and Finish runs for the first object.
    bool oneObject = false;
};

constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr uint16_t kDotted = 0x5555;
constexpr int kClosedKind = 3;  // the start entry's A of a closed object

// Starts from the all-Own defaults, so mode Own only has to break.
ModeLook LookOf(int mode) {
    ModeLook m;
    m.known = true;
    switch (mode) {
    case drawmode::Own:
        break;
    case drawmode::Current:
        m.colour = EdgeColour::Current;
        m.style = EdgeStyle::Current;
        break;
    case drawmode::WhiteEdges:
        m.closedOnly = true;
        m.colour = EdgeColour::White;
        m.style = EdgeStyle::Solid;
        break;
    case drawmode::XorOwn:
        m.exclusiveOr = m.clearBit0 = true;
        break;
    case drawmode::XorCurrent:
        m.colour = EdgeColour::Current;
        m.style = EdgeStyle::Current;
        m.exclusiveOr = m.clearBit0 = true;
        break;
    case drawmode::XorDotted:
    case drawmode::Highlight:
        m.colour = EdgeColour::White;
        m.style = EdgeStyle::Dotted;
        m.exclusiveOr = true;
        break;
    case drawmode::Filled:
    case drawmode::FilledAtPoint:
        // Fill modes stop after one object, so that Finish fills only that object with the
        // attributes it gathered.
        m.closedOnly = m.oneObject = true;
        m.style = EdgeStyle::Solid;
        m.fill = FillKind::OwnPattern;
        // With a fill point the seed is projected once in the constructor, and RefPoint entries do
        // not move it.
        m.fromFillPoint = mode == drawmode::FilledAtPoint;
        break;
    case drawmode::FilledCurrent:
        m.closedOnly = m.oneObject = true;
        m.colour = EdgeColour::White;
        m.style = EdgeStyle::Solid;
        m.fill = FillKind::CurrentPattern;
        m.border = Border::White;
        break;
    case drawmode::WhiteMask:
    case drawmode::WhiteAtPoint:
        m.closedOnly = m.oneObject = true;
        m.colour = EdgeColour::White;
        m.style = EdgeStyle::Solid;
        m.fill = FillKind::White;
        m.border = Border::White;
        m.fromFillPoint = mode == drawmode::WhiteAtPoint;
        break;
    case drawmode::BlackFace:
    case drawmode::BlackAtPoint:
        m.closedOnly = m.oneObject = true;
        m.style = EdgeStyle::Solid;
        m.fill = FillKind::Black;
        m.fromFillPoint = mode == drawmode::BlackAtPoint;
        break;
    case drawmode::OwnOneObject:
        m.oneObject = true;
        break;
    default:
        m.known = false;
        break;
    }
    return m;
}

// The attributes an object's entries 2, 3 and 4 carry.
struct ObjectLook {
    int kind = 0;  // 3 closed, 2 open, 1 under construction
    int lineColour = 0;
    // Solid until a LineLook entry sets it.
    uint16_t lineStyle = 0xFFFF;
    int fillColour = 0, fillColour2 = 0;
    int pattern = 0;
};

// Colour of the pixel a view-plane point maps to; -1 outside the viewport or
// beyond the pixel range.
int PixelAt(const Screen& s, float x, float y) {
    // -1 never equals a border colour, so a probe outside the viewport counts as no border in
    // SeedOk.
    const auto at = MapToPixel(s, x, y);
    return at ? GetPixel(s, (*at)[0], (*at)[1]) : -1;
}

class ObjectPainter {
public:
    // The window scale is used only by SeedOk in Finish.
    ObjectPainter(DisplayContext& p, int w, const ModeLook& m)
        : p_(p), s_(p.m.screen), m_(m),
          scale_(ComputeWindowScale(PlaneOf(WindowAt(p, w)), PortOf(WindowAt(p, w)), 1)) {
        if (m_.fromFillPoint) {
            const ViewTransform t = MakeViewTransform(ViewParamsOf(WindowAt(p, w)));
            // Brings the user's point into the view-plane coordinates that the list entries' A and
            // B use, the same space MapToPixel takes.
            const ProjectedPoint fp = ProjectPoint(t, p.windows.CurrentPoint);
            seedX_ = fp.x;
            seedY_ = fp.y;
        }
    }

    // Only the kind is reset; the other ObjectLook fields keep the previous object's values until
    // this object's entries set them.
    void Start(float kind) { o_.kind = Cint(kind); }
    void Entry(const DisplayEntry& e) {
        switch (e.Code) {
        case dispcode::Fill:
            o_.fillColour = Cint(e.A);
            o_.fillColour2 = Cint(e.B);
            break;
        case dispcode::Layer:
            o_.pattern = Cint(e.B);
            break;
        case dispcode::LineLook:
            o_.lineColour = Cint(e.A);
            o_.lineStyle = static_cast<uint16_t>(Cint(e.B));
            break;
        // The reference point is the centre seed, unless the mode seeds from the fill point.
        case dispcode::RefPoint:
            if (!m_.fromFillPoint) {
                seedX_ = e.A;
                seedY_ = e.B;
            }
            break;
        case dispcode::MoveTo:
            // A point outside the viewport leaves prev_ empty, so the segment that follows it is
            // not drawn.
            prev_ = MapToPixel(s_, e.A, e.B);
            break;
        case dispcode::DrawTo: {
            const auto at = MapToPixel(s_, e.A, e.B);
            // A segment is drawn only when both ends map to pixels; an end outside the viewport
            // drops the whole segment rather than clipping it.
            if (prev_ && at && Drawn()) {
                DrawLine(s_, (*prev_)[0], (*prev_)[1], (*at)[0], (*at)[1], EdgeColourNow(),
                         EdgeStyleNow(), m_.exclusiveOr ? DrawMode::Xor : DrawMode::Set);
            }
            prev_ = at;
            break;
        }
        default:
            break;
        }
    }

    // The object has ended: its fill, when the mode has one.
    void Finish() {
        if (m_.fill == FillKind::None || o_.kind != kClosedKind) return;
        const int border = m_.border == Border::White ? kWhite : o_.lineColour;
        // Only a centre seed is checked; a fill point the user gave is taken as it is.
        if (!m_.fromFillPoint && !SeedOk(s_, seedX_, seedY_, border, scale_)) return;
        const auto at = MapToPixel(s_, seedX_, seedY_);
        // A seed outside the viewport gives no fill.
        if (!at) return;
        const int x = (*at)[0], y = (*at)[1];
        switch (m_.fill) {
        case FillKind::OwnPattern:
            FloodFill(s_, x, y, FillTile(o_.pattern, o_.fillColour, o_.fillColour2, p_.cfg.FillPatterns),
                      border);
            break;
        case FillKind::CurrentPattern:
            FloodFill(s_, x, y,
                      FillTile(p_.attrs.FillPattern, p_.attrs.FillColor, p_.attrs.FillColor2,
                               p_.cfg.FillPatterns),
                      border);
            break;
        case FillKind::White:
            FloodFill(s_, x, y, kWhite, border);
            break;
        case FillKind::Black:
            FloodFill(s_, x, y, kBlack, border);
            break;
        case FillKind::None:
            break;
        }
    }

private:
    // Open objects and objects under construction are drawn only in modes that are not
    // closed-only.
    bool Drawn() const { return !m_.closedOnly || o_.kind == kClosedKind; }
    int EdgeColourNow() const {
        switch (m_.colour) {
        case EdgeColour::Current: return p_.attrs.LineColor;
        case EdgeColour::White: return kWhite;
        case EdgeColour::Own: break;
        }
        return o_.lineColour;
    }
    uint16_t EdgeStyleNow() const {
        uint16_t mask = o_.lineStyle;
        switch (m_.style) {
        case EdgeStyle::Current: mask = static_cast<uint16_t>(p_.attrs.LineStyle); break;
        case EdgeStyle::Solid: mask = 0xFFFF; break;
        case EdgeStyle::Dotted: mask = kDotted; break;
        case EdgeStyle::Own: break;
        }
        // By exclusive-or the joint pixel of two edges would cancel out.
        if (m_.clearBit0) mask = static_cast<uint16_t>(mask & ~1u);
        return mask;
    }

    DisplayContext& p_;
    Screen& s_;
    // Refers to DrawObject's local look, which outlives the painter.
    const ModeLook& m_;
    WindowScale scale_;
    ObjectLook o_;
    float seedX_ = 0, seedY_ = 0;
    // Pixel of the last MoveTo or DrawTo; empty when that point fell outside the viewport.
    std::optional<std::array<int, 2>> prev_;
};

}  // namespace

// The probes lie half a pixel up, down, right and left. Example with border 15: if the seed pixel
// is 2 and the pixels above and below are both 15, the seed sits in a thin strip between two lines
// and the answer is true at once, without looking right or left. If only the pixel above is 15,
// the answer is false.
bool SeedOk(const Screen& s, float x, float y, int border, const WindowScale& scale) {
    // Only the low four bits of the border are compared with pixel colours.
    const int b = border & 15;
    const float hx = scale.UnitsPerPixelX / 2, hy = scale.UnitsPerPixelY / 2;
    if (PixelAt(s, x, y) == b) return false;
    if (PixelAt(s, x, y + hy) == b) return PixelAt(s, x, y - hy) == b;
    if (PixelAt(s, x, y - hy) == b) return false;
    if (PixelAt(s, x + hx, y) == b) return PixelAt(s, x - hx, y) == b;
    if (PixelAt(s, x - hx, y) == b) return false;
    return true;
}

void DrawObject(DisplayContext& p, int w, int mode) {
    if (w < 1 || w > kWindowCount) return;
    const ModeLook look = LookOf(mode);
    if (!look.known) return;
    // Lets the walk load the list pages it crosses.
    InstallDisplayPaging(p);
    ViewportScope keep(p.m.screen);
    // Gives MapToPixel this window's mapping until the scope above puts the screen back.
    SelectWindowView(p, w);

    RegenState& rs = p.regen;
    ObjectPainter painter(p, w, look);
    bool started = false;
    bool skipping = false;  // a skip entry: nothing more up to the next start
    const ListPosition end = WalkDisplayList(p, {rs.ReplayIndex, rs.ListPage}, [&](const DisplayEntry& e, ListPosition) {
        if (e.Code == dispcode::Start) {
            // Returning false stops the walk on this second start, so `end` is that start's
            // position.
            if (started && look.oneObject) return false;
            started = true;
            // A new start ends any skip, and its entries are painted again.
            skipping = false;
            painter.Start(e.A);
        } else if (e.Code == dispcode::SkipObject) {
            skipping = true;
        } else if (!skipping) {
            painter.Entry(e);
        }
        return true;
    });
    // The object ends at the next start or, for the last one, at the end of
    // the list.
    if (look.oneObject && started) painter.Finish();
    // The stopping position is written back so that a caller may go on from there.
    rs.ReplayIndex = end.index;
    rs.ListPage = end.page;
}

}  // namespace tess
