/*
 * Converts between print drivers, screen pixels and the printer's byte stream. A driver record is
 * encoded to and decoded from fixed fields, and its name code picks the command family that shapes
 * SetupString and LineHeader. ComputePrintLayout derives every quantity a printfile needs from the
 * driver and a viewport. BlankPrintfile then lays out zeroed band lines of equal length, PackTile
 * turns one drawn tile into BandPiece runs, and ApplyPieces writes them at fixed offsets.
 * LoadPrintfile walks the same structure backwards, checking each part before it unpacks the dots.
 */
#include "printing/print_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "database/numerics.h"

namespace tess {
namespace {

constexpr char kEsc = 27;

// Stores v little-endian, low byte at `at` and high byte after it; the sign survives the unsigned
// cast, so -1 is written as FF FF.
void PutI16(std::string& s, size_t at, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    s[at] = static_cast<char>(u & 0xFF);
    s[at + 1] = static_cast<char>(u >> 8);
}
// Inverse of PutI16: the two bytes are joined low byte first and read back as signed.
int16_t GetI16(std::string_view s, size_t at) {
    return static_cast<int16_t>(uint16_t(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8));
}

// Upper dot (bit 1 or 3) and lower dot (bit 0 or 2) of a pixel's 2 x 2 cell
// for one half (0 left/upper, 1 right/lower as the printer family orders them).
bool Dot(int c, int bit) { return (c >> bit) & 1; }

// Appends `dots` (one per entry) to a bit string starting at bit `startBit`
// of its first byte, leftmost dot in bit 7.
std::string BitsOf(const std::vector<uint8_t>& dots, int startBit) {
    // Enough bytes for every bit from startBit on: 3 leading bits and 10 dots need (3 + 10 + 7) /
    // 8 = 2 bytes. Bits that are never set stay zero.
    std::string out(static_cast<size_t>((startBit + int(dots.size()) + 7) / 8), '\0');
    for (size_t k = 0; k < dots.size(); ++k) {
        if (!dots[k]) continue;
        const size_t bit = size_t(startBit) + k;
        // Dot k lands at bit startBit + k, counted from the most significant bit of byte 0.
        out[bit / 8] = static_cast<char>(static_cast<uint8_t>(out[bit / 8]) | (0x80 >> (bit % 8)));
    }
    return out;
}

// The dots of one raster row of `width` pixels: without shading one per
// pixel; with shading two per pixel from the upper (lower = 0) or lower row
// of each pixel's cell.
std::vector<uint8_t> RasterDots(int s, int width, int y, int lower, const std::function<int(int, int)>& colourAt) {
    std::vector<uint8_t> dots;
    dots.reserve(static_cast<size_t>(width * s));
    for (int x = 0; x < width; ++x) {
        const int c = colourAt(x, y);
        if (s == 1) {
            dots.push_back(c != 0);
        } else {
            // The upper dot row takes bits 1 (left) and 0 (right), the lower dot row bits 3 and 2,
            // so each pixel yields a left and a right dot.
            const int leftBit = lower ? 3 : 1, rightBit = lower ? 2 : 0;
            dots.push_back(Dot(c, leftBit));
            dots.push_back(Dot(c, rightBit));
        }
    }
    return dots;
}

}  // namespace

// Any name code other than IBM, TANDY or HP, a blank one included, falls back to Epson; case and
// surrounding blanks are ignored.
PrinterFamily FamilyOf(const PrintDriver& d) {
    std::string code = CodeOf(d.NameCode);
    for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (code == "IBM") return PrinterFamily::Ibm;
    if (code == "TANDY") return PrinterFamily::Tandy;
    if (code == "HP") return PrinterFamily::Hp;
    return PrinterFamily::Epson;
}

std::string CodeOf(std::string_view field) { return Trim(field); }

std::string FixedField(std::string_view text, size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

std::string EncodePrintDriver(const PrintDriver& d) {
    // The seven text fields fill bytes 0..77 in order. The 8 zero bytes after them receive the
    // four 16-bit numbers written below, 86 bytes in all.
    std::string s = FixedField(d.Name, 8) + FixedField(d.SetupCode, 20) + FixedField(d.LineStartCode, 10) +
                    FixedField(d.NameCode, 10) + FixedField(d.TailCode, 10) + FixedField(d.CrlfCode, 10) +
                    FixedField(d.FormFeedCode, 10) + std::string(8, '\0');
    PutI16(s, 78, d.Pins);
    PutI16(s, 80, d.TotalPinColumns);
    PutI16(s, 82, d.ColumnsPerInch);
    PutI16(s, 84, d.RowsPerInch);
    return s;
}

PrintDriver DecodePrintDriver(std::string_view bytes) {
    std::string s(bytes.substr(0, std::min<size_t>(bytes.size(), PrintDriver::kSize)));
    const size_t had = s.size();
    s.resize(PrintDriver::kSize, ' ');
    // Missing text bytes read as blanks, but missing bytes from 78 on read as zeros. A record cut
    // before byte 78 therefore has all numbers 0, which ComputePrintLayout rejects as BadDriver.
    // Numeric bytes actually present are kept.
    for (size_t k = std::max<size_t>(had, 78); k < s.size(); ++k) s[k] = '\0';
    PrintDriver d;
    d.Name = s.substr(0, 8);
    d.SetupCode = s.substr(8, 20);
    d.LineStartCode = s.substr(28, 10);
    d.NameCode = s.substr(38, 10);
    d.TailCode = s.substr(48, 10);
    d.CrlfCode = s.substr(58, 10);
    d.FormFeedCode = s.substr(68, 10);
    d.Pins = GetI16(s, 78);
    d.TotalPinColumns = GetI16(s, 80);
    d.ColumnsPerInch = GetI16(s, 82);
    d.RowsPerInch = GetI16(s, 84);
    return d;
}

std::string PrintPortName(int port) {
    // Ports 4..7 are Com1..Com4 and 1..3 are Lpt1..Lpt3; any other number shows as Lpt1.
    if (port >= 4 && port <= 7) return "Com" + std::to_string(port - 3);
    return "Lpt" + std::to_string(port >= 1 && port <= 3 ? port : 1);
}

// Cycles through 1..7 and wraps back to 1; an out-of-range port also restarts at 1.
int NextPrintPort(int port) { return port >= 7 || port < 1 ? 1 : port + 1; }

std::string PrintStatusLine(const PrintDriver& d, const PrintSettings& s) {
    std::string line(80, ' ');
    // Overwrites text at a 1-based column without changing the line's 80-character length, so a
    // text running past column 80 is cut there; column must be 1..80.
    auto put = [&line](int column, const std::string& text) {
        const size_t at = static_cast<size_t>(column - 1);
        line.replace(at, std::min(text.size(), line.size() - at), text, 0, line.size() - at);
    };
    put(1, " Printer = " + FixedField(d.Name, 8));
    put(20, " Port = " + PrintPortName(s.Port));
    put(35, s.ShadeMode == 2 ? "Shade = Yes" : "Shade = No ");
    // A driver without a resolution has no width in inches to show. The
    // width is shown to a thousandth of an inch: in full (.4166667 for 100
    // columns at 240) it could run past the 80th column.
    const float inches =
        d.ColumnsPerInch > 0 ? static_cast<float>(d.TotalPinColumns) / static_cast<float>(d.ColumnsPerInch) : 0.0f;
    const float shown = static_cast<float>(Cint(static_cast<double>(inches) * 1000) / 1000.0);
    put(50, "D.P.I. = " + StrInt(d.ColumnsPerInch) + " Width = " + StrNum(shown) + "\"");
    return line;
}

std::string SetupString(const PrintDriver& d) {
    std::string s = CodeOf(d.SetupCode);
    // HP drivers get ESC "*r0A" appended after their own setup code.
    if (FamilyOf(d) == PrinterFamily::Hp) s += std::string(1, kEsc) + "*r0A";
    return s;
}

std::string LineHeader(const PrintDriver& d, int n) {
    const std::string ls = CodeOf(d.LineStartCode), tl = CodeOf(d.TailCode);
    // Two bytes from the low 8 bits of each argument, in the order given.
    auto two = [](int lo, int hi) { return std::string{static_cast<char>(lo & 0xFF), static_cast<char>(hi & 0xFF)}; };
    switch (FamilyOf(d)) {
        // Tandy sends the column count high byte first; Epson, at the end, sends it low byte
        // first.
        case PrinterFamily::Tandy: return ls + two(n / 256, n % 256) + tl;
        case PrinterFamily::Ibm: {
            // IBM counts data bytes plus one: 24 pins and 960 columns give 24 * 960 / 8 + 1 =
            // 2881, sent as 65 then 11.
            const int m = Cint(double(d.Pins) * n / 8 + 1);
            return ls + two(m % 256, m / 256) + tl;
        }
        // HP ignores the line start and tail codes and sends one raster row's byte count in
        // decimal, so 960 dots give ESC *b120W.
        case PrinterFamily::Hp: return std::string(1, kEsc) + "*b" + std::to_string(n / 8) + "W";
        case PrinterFamily::Epson: break;
    }
    return ls + two(n % 256, n / 256) + tl;
}

LayoutError ComputePrintLayout(const PrintDriver& d, int shadeMode, int portX1, int portY1, int portX2,
                               int portY2, float planeW, float planeH, PrintLayout& L) {
    L = PrintLayout{};
    L.s = shadeMode == 2 ? 2 : 1;
    L.P = d.Pins;
    L.N = d.TotalPinColumns;
    // Pins must be 1, meaning one dot row per band, or a multiple of 8, so that each dot column
    // packs into whole bytes. Fewer than 8 dots across, or a zero resolution, leaves no printable
    // page.
    if (L.P < 1 || (L.P > 1 && L.P % 8 != 0) || L.N < 8 || d.ColumnsPerInch < 1 || d.RowsPerInch < 1)
        return LayoutError::BadDriver;
    // The negated comparisons also reject NaN.
    if (!(planeW > 0) || !(planeH > 0) || !std::isfinite(planeW) || !std::isfinite(planeH))
        return LayoutError::EmptyView;
    L.FullWidth = portX2 - portX1 + 1;
    // A raster tile leaves the viewport's last six columns unused.
    L.Wv = L.P == 1 ? portX2 - portX1 - 5 : L.FullWidth;
    L.Hv = portY2 - portY1 + 1;
    if (L.Wv < 1) return LayoutError::WindowTooNarrow;
    // Bands are counted in whole dot rows, rounded down. 200 screen rows shaded make 400 dot rows,
    // which with 24 pins give 16 bands and 384 dot rows per pass.
    L.BandsPerPass = L.Hv * L.s / L.P;
    L.RowsPerPass = L.P * L.BandsPerPass;
    // A viewport with fewer dot rows than pins has no whole band per pass.
    if (L.RowsPerPass < 1) return LayoutError::WindowTooLow;

    const int tileDots = L.s * L.Wv;
    // With N = 960 and 300 dots per tile, HRatio is 3.2 and HPasses 4, and the last tile holds
    // RemDots 60 (LastWv 60 pixels unshaded). When N divides evenly, the extra pass has RemDots 0.
    L.HRatio = static_cast<float>(L.N) / static_cast<float>(tileDots);
    L.HPasses = L.N / tileDots + 1;
    L.RemDots = L.N % tileDots;
    L.LastWv = L.RemDots / L.s;
    L.PlaneW = planeW;
    L.PlaneH = planeH;
    // The page height keeps the view plane's aspect ratio at the printed width N / ColumnsPerInch.
    // N 960 at 120 per inch is 8 inches wide; a 4 by 3 plane makes that 6 inches high, or 432 rows
    // at 72 per inch.
    const float heightIn =
        (static_cast<float>(L.N) / (static_cast<float>(d.ColumnsPerInch) * planeW)) * planeH;
    const double rows = double(static_cast<float>(d.RowsPerInch) * heightIn);
    // The row count is refused before conversion to int, so a huge or infinite value cannot
    // overflow the counters that follow.
    if (!std::isfinite(rows) || rows > 1e7) return LayoutError::TooLarge;
    L.TotalRows = Cint(rows);
    if (L.TotalRows < 1) return LayoutError::EmptyView;
    L.VRatio = static_cast<float>(L.TotalRows) / static_cast<float>(L.RowsPerPass);
    // Continuing with 384 rows per pass: VPasses is 2 and the last pass holds (432 % 384) / 24 = 2
    // bands. Bands rounds up (432 / 24 = 18), so a partial band still gets a line.
    L.VPasses = L.TotalRows / L.RowsPerPass + 1;
    L.LastBands = (L.TotalRows % L.RowsPerPass) / L.P;
    L.Bands = (L.TotalRows + L.P - 1) / L.P;
    // Every band line carries this same overhead, so band k's data always sits at a fixed distance
    // from DataStart.
    L.LineOverhead = static_cast<int>(CodeOf(d.CrlfCode).size() + LineHeader(d, L.N).size());
    L.DataBytes = L.N * L.P / 8;
    L.LineBytes = L.LineOverhead + L.DataBytes;
    // Bytes that one band of a full-width tile occupies: s dot columns per pixel and P / 8 bits
    // per column.
    L.TileBytes = Cint(double(L.s) * L.P * L.Wv / 8);
    L.SetupBytes = static_cast<int>(SetupString(d).size());
    // The view-plane extent one tile covers, so each tile is drawn magnified HRatio times across
    // and VRatio times down.
    L.TilePlaneW = planeW / L.HRatio;
    L.TilePlaneH = planeH / L.VRatio;
    if (L.FileBytes() > std::numeric_limits<int32_t>::max()) return LayoutError::TooLarge;
    return LayoutError::None;
}

std::string LayoutMessage(LayoutError e) {
    switch (e) {
        case LayoutError::BadDriver: return "Invalid print driver !";
        case LayoutError::WindowTooLow: return "Window too low for one print line !";
        case LayoutError::WindowTooNarrow: return "Window too narrow to print !";
        case LayoutError::EmptyView: return "Nothing to print in this window !";
        case LayoutError::TooLarge: return "Printfile too large !";
        case LayoutError::None: break;
    }
    return "";
}

std::string BlankPrintfile(const PrintDriver& d, const PrintLayout& L) {
    std::string f = EncodePrintDriver(d) + SetupString(d);
    // Each line is identical, so the file's length is FileBytes() plus the form feed code, and
    // tiles can be written at computed offsets in any order.
    const std::string line = CodeOf(d.CrlfCode) + LineHeader(d, L.N) + std::string(size_t(L.DataBytes), '\0');
    // The extra 10 covers the form feed code, whose field is at most 10 bytes.
    f.reserve(f.size() + size_t(L.Bands) * line.size() + 10);
    for (int b = 0; b < L.Bands; ++b) f += line;
    return f + CodeOf(d.FormFeedCode);
}

std::string PackDotColumns(int P, int s, int width, int y0, const std::function<int(int, int)>& colourAt) {
    // Unshaded, each pixel column gives P / 8 bytes, byte k holding screen rows y0 + 8k .. y0 + 8k
    // + 7 with the top row in bit 7, so a band spans P screen rows.
    const int perColumn = P / 8;
    std::string out;
    out.reserve(size_t(width) * s * perColumn);
    for (int x = 0; x < width; ++x) {
        if (s == 1) {
            for (int k = 0; k < perColumn; ++k) {
                uint8_t b = 0;
                for (int r = 0; r < 8; ++r)
                    if (colourAt(x, y0 + 8 * k + r) != 0) b |= uint8_t(0x80 >> r);
                out += static_cast<char>(b);
            }
        } else {
            // Left dot column: bits 1 (upper) and 0 (lower); right: 3 and 2.
            for (int half = 0; half < 2; ++half) {
                const int upper = half ? 3 : 1, lower = half ? 2 : 0;
                for (int k = 0; k < perColumn; ++k) {
                    uint8_t b = 0;
                    for (int r = 0; r < 4; ++r) {
                        const int c = colourAt(x, y0 + 4 * k + r);
                        if (Dot(c, upper)) b |= uint8_t(0x80 >> (2 * r));
                        if (Dot(c, lower)) b |= uint8_t(0x40 >> (2 * r));
                    }
                    out += static_cast<char>(b);
                }
            }
        }
    }
    return out;
}

std::string PackRasterRow(int s, int width, int y, int lower, const std::function<int(int, int)>& colourAt) {
    return BitsOf(RasterDots(s, width, y, lower, colourAt), 0);
}

std::vector<BandPiece> PackTile(const PrintLayout& L, int i, int j, int width, int screenRows,
                                const std::function<int(int, int)>& colourAt) {
    std::vector<BandPiece> pieces;
    if (width <= 0 || screenRows <= 0) return pieces;
    const int64_t dot0 = int64_t(i) * L.s * L.Wv;  // first dot column of the tile
    // Never past the page's right edge.
    const int maxWidth = static_cast<int>(std::max<int64_t>(0, (L.N - dot0) / L.s));
    // For example, with N 960, s 1 and Wv 300, tile 3 starts at dot 900 and keeps at most 60
    // pixels.
    width = std::min(width, maxWidth);
    if (width <= 0) return pieces;
    // Each tile row j starts BandsPerPass bands further down the file.
    const int bandBase = j * L.BandsPerPass;
    if (L.P > 1) {
        const int rowsPerBand = L.P / L.s;
        // Only whole bands are packed: screen rows below the last whole band are left out, and
        // bands past the file's last band are dropped.
        for (int t = 0; (t + 1) * rowsPerBand <= screenRows; ++t) {
            const int band = bandBase + t;
            if (band >= L.Bands) break;
            // Each dot column occupies P / 8 bytes of a band line, so the tile's data starts dot0
            // * P / 8 bytes into the line.
            pieces.push_back({band, dot0 * L.P / 8, PackDotColumns(L.P, L.s, width, t * rowsPerBand, colourAt), false});
        }
        return pieces;
    }
    // Raster: each screen row gives s bands, one per dot row, in screen row order.
    for (int y = 0; y < screenRows; ++y) {
        for (int lower = 0; lower < L.s; ++lower) {
            const int band = bandBase + L.s * y + lower;
            if (band >= L.Bands) break;
            // A tile need not start or end on a byte boundary. Tile 1 with 300 dots per tile
            // starts at dot 300, which is byte 37 bit 4, so its edge bytes are shared with the
            // neighbouring tile and marked for merging.
            pieces.push_back({band, dot0 / 8, BitsOf(RasterDots(L.s, width, y, lower, colourAt), int(dot0 % 8)),
                              dot0 % 8 != 0 || (dot0 + int64_t(L.s) * width) % 8 != 0});
        }
    }
    return pieces;
}

void ApplyPieces(std::string& file, const PrintLayout& L, const std::vector<BandPiece>& pieces) {
    for (const BandPiece& pc : pieces) {
        // DataStart is 1-based, so minus 1 gives band 0's 0-based first byte. Then come whole
        // lines, this line's CRLF code and header, and the piece's offset.
        const int64_t at = L.DataStart() - 1 + int64_t(pc.band) * L.LineBytes + L.LineOverhead + pc.offset;
        for (size_t k = 0; k < pc.bytes.size(); ++k) {
            const size_t pos = size_t(at) + k;
            // Bytes beyond the end of the file are dropped.
            if (pos >= file.size()) break;
            // Merged pieces are ORed in, so a shared edge byte keeps its neighbour's dots; all
            // other pieces overwrite.
            file[pos] = pc.merge ? static_cast<char>(file[pos] | pc.bytes[k]) : pc.bytes[k];
        }
    }
}

std::string LoadPrintfile(std::string_view bytes, PrintfileImage& out) {
    out = PrintfileImage{};
    if (bytes.size() < size_t(PrintDriver::kSize)) return "shorter than a print driver";
    const PrintDriver d = DecodePrintDriver(bytes);
    // The driver is stored before it is checked, so a caller sees it even when the load fails.
    out.driver = d;
    const int P = d.Pins, N = d.TotalPinColumns;
    if (P < 1 || (P > 1 && P % 8 != 0) || N < 8) return "its print driver has no usable pins or width";
    const std::string setup = SetupString(d), feed = CodeOf(d.FormFeedCode);
    // The setup string must follow the record exactly, as BlankPrintfile writes it.
    if (bytes.substr(PrintDriver::kSize, setup.size()) != setup) return "it does not start with its setup code";
    const std::string head = CodeOf(d.CrlfCode) + LineHeader(d, N);
    out.lineOverhead = static_cast<int>(head.size());
    // Rebuilt the same way ComputePrintLayout computes LineBytes.
    out.lineBytes = out.lineOverhead + N * P / 8;
    const int64_t start = PrintDriver::kSize + int64_t(setup.size());
    const int64_t body = int64_t(bytes.size()) - start - int64_t(feed.size());
    // The bytes between the setup string and the form feed must split into whole band lines.
    // lineBytes is at least 1, since N >= 8 and P >= 1.
    if (body < 0 || body % out.lineBytes != 0 || bytes.substr(bytes.size() - feed.size()) != feed)
        return "it does not end with whole band lines and its form feed code";
    out.bands = static_cast<int>(body / out.lineBytes);
    out.dataStart = start + 1;
    out.width = N;
    // Shaded files are read as printed: dots are not folded back into pixels.
    out.height = out.bands * P;
    out.dots.assign(size_t(out.width) * size_t(out.height), 0);
    for (int b = 0; b < out.bands; ++b) {
        const std::string_view line = bytes.substr(size_t(start + int64_t(b) * out.lineBytes), size_t(out.lineBytes));
        if (line.substr(0, head.size()) != head) return "band line " + std::to_string(b + 1) + " has a wrong header";
        const std::string_view data = line.substr(head.size());
        if (P == 1) {
            // One dot row per band; bit 7 of the first data byte is dot 0.
            for (int x = 0; x < N && size_t(x / 8) < data.size(); ++x)
                out.dots[size_t(b) * N + x] = (static_cast<uint8_t>(data[x / 8]) >> (7 - x % 8)) & 1;
            continue;
        }
        const int perColumn = P / 8;
        for (int x = 0; x < N; ++x)
            for (int k = 0; k < perColumn; ++k) {
                const uint8_t v = static_cast<uint8_t>(data[size_t(x) * perColumn + k]);
                for (int r = 0; r < 8; ++r)
                    out.dots[(size_t(b) * P + 8 * k + r) * N + x] = (v >> (7 - r)) & 1;
            }
    }
    return "";
}

}  // namespace tess
