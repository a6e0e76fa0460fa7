/*
 * Turns display-list entries into HP-GL text. FitPlot derives one scale and a reference corner
 * from the window rectangle and the driver's paper, and HpglWriter uses them to turn move and draw
 * entries into whole plotter steps. Text gathers in held_ and goes to the sink in blocks of about
 * 4 KB. The first nonzero sink answer is kept in error_ and stops all further output. Callers feed
 * entries to Take until it answers false, then call Finish.
 */
#include "plotting/hpgl.h"

#include <cmath>

#include "database/numerics.h"

namespace tess {
namespace {

// Text handed on once this much is held.
constexpr size_t kBlockBytes = 4096;

}  // namespace

PlotFrame FitPlot(const PlaneRect& r, const PlotDriver& d, bool mirrorX, bool mirrorY) {
    const float g = r.PlaneX2 - r.PlaneX1;
    const float h = r.PlaneY2 - r.PlaneY1;
    const int32_t nx = Cint(d.Width / d.Step);
    const int32_t ny = Cint(d.Length / d.Step);
    PlotFrame f;
    // The rectangle-to-paper ratio that is larger decides the scale. A 20 x 10 rectangle on 10 x 8
    // paper with step .001 gives 2 > 1.25, so J = 10000 / 20 = 500 steps per unit.
    f.J = g / d.Width > h / d.Length ? static_cast<float>(nx) / g : static_cast<float>(ny) / h;
    f.X0 = mirrorX ? r.PlaneX2 : r.PlaneX1;
    f.Y0 = mirrorY ? r.PlaneY2 : r.PlaneY1;
    return f;
}

int32_t PlotterStep(float v, float origin, float J) {
    // A distance from the corner, so a mirrored corner still gives non-negative steps.
    const float distance = std::fabs(v - origin);
    return Cint(distance * J);
}

int PenOf(float colour, int pens) {
    const int32_t pen = Cint(colour);
    return pen > pens ? pens : pen;
}

int LineTypeOf(float mask, int styles) {
    // The rounded mask's low 16 bits are read as a signed value to compare with the kLineStyles
    // entries.
    const auto m = static_cast<int16_t>(static_cast<uint16_t>(Cint(mask)));
    int type = static_cast<int>(kLineStyles.size());
    for (size_t i = 0; i < kLineStyles.size(); ++i) {
        if (kLineStyles[i] == m) {
            type = static_cast<int>(i);
            break;
        }
    }
    // With 6 styles, an unlisted mask (type 15) becomes 5.
    return type > styles - 1 ? styles - 1 : type;
}

HpglWriter::HpglWriter(const PlotFrame& frame, const PlotDriver& driver, PlotSink sink)
    : frame_(frame), pens_(driver.Pens), styles_(driver.Styles), sink_(std::move(sink)) {}

void HpglWriter::Raw(std::string_view codes) { Put(codes); }

bool HpglWriter::Take(const DisplayEntry& e) {
    if (e.Code == dispcode::EndOfList || e.Code == 0) return false;
    if (skipping_) {
        // Every entry up to the next start entry is passed over, and that start entry is handled
        // normally.
        if (e.Code != dispcode::Start) return true;
        skipping_ = false;
    }
    const bool drawn = e.Code == dispcode::LineLook || e.Code == dispcode::MoveTo || e.Code == dispcode::DrawTo;
    if (drawn && !(std::isfinite(e.A) && std::isfinite(e.B))) {
        // A list read from a damaged drawing: the plot stops before a
        // number that is no number reaches the plotter.
        Flush();
        if (error_ == 0) error_ = dberr::NotFinite;
        return false;
    }
    switch (e.Code) {
    case dispcode::LineLook: {
        Put("PU;SP");
        Number(PenOf(e.A, pens_));
        Put(";LT");
        const int type = LineTypeOf(e.B, styles_);
        // Type 0 is written as a bare "LT".
        if (type != 0) Number(type);
        Put(";");
        break;
    }
    case dispcode::MoveTo:
        Put("PU");
        Steps(e);
        Put(";PD;");
        break;
    case dispcode::DrawTo:
        Put("PA");
        Steps(e);
        Put(";");
        break;
    case dispcode::SkipObject:
        skipping_ = true;
        break;
    default:
        break;
    }
    return true;
}

int HpglWriter::Finish() {
    Flush();
    return error_;
}

void HpglWriter::Put(std::string_view text) {
    if (error_ != 0) return;
    held_ += text;
    // Held text goes out once it reaches 4096 bytes, so a block may be a little larger.
    if (held_.size() >= kBlockBytes) Flush();
}

void HpglWriter::Number(int32_t v) { Put(std::to_string(v)); }

void HpglWriter::Steps(const DisplayEntry& e) {
    Number(PlotterStep(e.A, frame_.X0, frame_.J));
    Put(",");
    Number(PlotterStep(e.B, frame_.Y0, frame_.J));
}

void HpglWriter::Flush() {
    // After an error, held text is dropped rather than sent.
    if (error_ == 0 && !held_.empty()) error_ = sink_(held_);
    held_.clear();
}

}  // namespace tess
