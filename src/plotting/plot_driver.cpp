/*
 * Converts a plotter driver between the 124-byte little-endian record and a PlotDriver, reads one
 * from an open file, and checks that its paper and step can make a plot. Encoding starts from a
 * blank record and writes each field at its fixed offset. Decoding pads short input with zeros,
 * trims the two code fields, and passes the pen and style counts through PenCount and StyleCount,
 * so a decoded driver always has counts in 1..15.
 */
#include "plotting/plot_driver.h"

#include <cmath>

#include "database/binfile.h"
#include "database/numerics.h"

namespace tess {
namespace {

// Byte offsets of the fields after the 54-byte initialization codes at offset 0.
constexpr size_t kWidthAt = 54, kLengthAt = 58, kStepAt = 62, kPensAt = 66, kStylesAt = 68,
                 kFinishAt = 70;

// Low byte first: 0x01020304 at offset 54 becomes the bytes 04 03 02 01.
void PutU32(std::string& s, size_t at, uint32_t u) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(u >> (8 * i));
}
void PutI16(std::string& s, size_t at, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    s[at] = static_cast<char>(u);
    s[at + 1] = static_cast<char>(u >> 8);
}
uint32_t GetU32(std::string_view s, size_t at) {
    uint32_t u = 0;
    // Each char goes through uint8_t first, so a byte of 0x80 or more cannot sign-extend into the
    // higher bytes.
    for (int i = 0; i < 4; ++i) u |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return u;
}
int16_t GetI16(std::string_view s, size_t at) {
    return static_cast<int16_t>(uint16_t(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8));
}

}  // namespace

int16_t PenCount(long long typed) {
    // The check runs on the wide value before narrowing, so a typed 70000 becomes 8 instead of
    // wrapping into range.
    return typed >= 1 && typed <= kMaxPens ? static_cast<int16_t>(typed) : kDefaultPens;
}

int16_t StyleCount(long long typed) {
    return typed >= 1 && typed <= kMaxPlotStyles ? static_cast<int16_t>(typed) : kDefaultPlotStyles;
}

std::string EncodePlotDriver(const PlotDriver& d) {
    // Starting from blanks gives the blank padding; the numeric fields then overwrite their own
    // bytes.
    std::string s(kPlotDriverBytes, ' ');
    // Replaces as many blanks as the code has characters, at most 54, so the record keeps its 124
    // bytes.
    s.replace(0, std::min<size_t>(d.InitCodes.size(), kPlotCodeBytes), d.InitCodes, 0, kPlotCodeBytes);
    PutU32(s, kWidthAt, BitCast<uint32_t>(d.Width));
    PutU32(s, kLengthAt, BitCast<uint32_t>(d.Length));
    PutU32(s, kStepAt, BitCast<uint32_t>(d.Step));
    PutI16(s, kPensAt, d.Pens);
    PutI16(s, kStylesAt, d.Styles);
    s.replace(kFinishAt, std::min<size_t>(d.FinishCodes.size(), kPlotCodeBytes), d.FinishCodes, 0,
              kPlotCodeBytes);
    return s;
}

PlotDriver DecodePlotDriver(std::string_view bytes) {
    std::string s(bytes.substr(0, kPlotDriverBytes));
    // Short input is zero-filled so every read below stays inside the string; a zero count then
    // becomes the default.
    s.resize(kPlotDriverBytes, '\0');
    PlotDriver d;
    d.InitCodes = Trim(std::string_view(s).substr(0, kPlotCodeBytes));
    d.Width = BitCast<float>(GetU32(s, kWidthAt));
    d.Length = BitCast<float>(GetU32(s, kLengthAt));
    d.Step = BitCast<float>(GetU32(s, kStepAt));
    d.Pens = PenCount(GetI16(s, kPensAt));
    d.Styles = StyleCount(GetI16(s, kStylesAt));
    d.FinishCodes = Trim(std::string_view(s).substr(kFinishAt, kPlotCodeBytes));
    return d;
}

int ReadPlotDriver(BinFile& f, PlotDriver& d) {
    f.ClearError();
    // Position 1 is the first byte here, as the printfile body reading also counts from 1.
    f.Seek(1);
    const std::string bytes = f.ReadBytes(kPlotDriverBytes);
    const int err = f.error;
    // The error is taken and cleared, so the file is left with no pending error whatever the
    // outcome.
    f.ClearError();
    if (err != 0) return err;
    d = DecodePlotDriver(bytes);
    return 0;
}

bool UsablePlotDriver(const PlotDriver& d) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(d.Width) || !positive(d.Length) || !positive(d.Step)) return false;
    // Steps across each way, e.g. width 10 with step 0.001 gives 10000. A very large width over a
    // tiny step can overflow to infinity, which the finite test refuses.
    const float nx = d.Width / d.Step, ny = d.Length / d.Step;
    return std::isfinite(nx) && std::isfinite(ny) && nx >= 1 && ny >= 1 && nx <= kMostPlotSteps &&
           ny <= kMostPlotSteps;
}

}  // namespace tess
