/*
 * Locates the dot bytes of each band line in a printfile from the driver copy at its start, and
 * moves a window of those bytes between the file and 80-byte screen rows. DeriveBitmapLayout
 * supplies every offset the readers and the writer use; the in-memory reader runs it itself. A
 * region keeps the bytes it was read from in stored, so WriteBitmapRegion repacks each band line
 * and writes only the lines that differ. Raster lines are copied byte for byte, while pin lines
 * are transposed: the B bytes of each column spread over P pixel rows.
 */
#include "touchup/bitmap_region.h"

#include <algorithm>
#include <cmath>

#include "database/numerics.h"
#include "printing/print_format.h"

namespace tess {

// Each unit of h is 8 dots, so with N = 960 and h = 50 this gives 960 - 400 = 560 dots; 640 is the
// 80 bytes of a screen row.
int BitmapLayout::ShownDots(int h) const { return std::clamp(N - 8 * h, 0, 640); }

std::string DeriveBitmapLayout(const PrintDriver& d, int64_t fileLength, int screenRows, BitmapLayout& out) {
    out = BitmapLayout{};
    const int P = d.Pins, N = d.TotalPinColumns;
    // P must be 1 or a multiple of 8 so that a dot column packs into whole bytes, and N below 8
    // leaves no whole byte across.
    if (P < 1 || (P > 1 && P % 8 != 0) || N < 8) return "its print driver has no usable pins or width";
    if (d.ColumnsPerInch <= 0 || d.RowsPerInch <= 0) return "its print driver has no resolution";
    out.P = P;
    out.B = P > 1 ? P / 8 : 0;
    out.N = N;
    out.Rh = d.ColumnsPerInch;
    out.Rv = d.RowsPerInch;
    out.bottomRow = screenRows - 1;
    // Counts whole bands below the top 16 rows: 200 rows with P = 24 give 184 / 24 = 7.
    out.V = (screenRows - kBitmapTop) / P;
    if (out.V < 1) return "its bands are higher than the screen";
    const int s2 = static_cast<int>(CodeOf(d.CrlfCode).size());
    const int H = static_cast<int>(LineHeader(d, N).size());
    const int64_t lineStart = PrintDriver::kSize + int64_t(SetupString(d).size());  // 0-based
    out.F = lineStart + s2 + H + 1;
    out.L = (P == 1 ? N / 8 : out.B * N) + H + s2;
    // Only whole band lines count: a file cut short inside its last line
    // shows the lines before it, and nothing is read or written past its end.
    out.Bands = static_cast<int>(std::max<int64_t>(0, (fileLength - lineStart) / out.L));
    if (out.Bands < 1) return "it holds no band line";
    out.maxLine = std::max(0, out.Bands - out.V);
    out.maxByte = std::max(0, N / 8 - 80);
    return "";
}

namespace {

// Bytes of band line data from the region's left edge.
int RegionBytes(const BitmapLayout& L, int h) {
    if (L.P == 1) return std::clamp(L.N / 8 - h, 0, 80);
    return L.ShownDots(h) * L.B;
}

int64_t RegionPos(const BitmapLayout& L, int d, int h) {
    // In a pin line one unit of h is 8 columns of B bytes, which is P bytes; in a raster line it
    // is one byte.
    return L.F + int64_t(d) * L.L + (L.P == 1 ? h : int64_t(h) * L.P);
}

// Puts the dot bytes of band line i into the region's rows.
void UnpackBandLine(const BitmapLayout& L, BitmapRegion& r, int i, const std::string& bytes) {
    if (L.P == 1) {
        auto& row = r.rows[size_t(i)];
        std::copy(bytes.begin(), bytes.end(), row.begin());
        return;
    }
    // Byte k of column x sets pixel rows 8k..8k+7 at dot x, with bit 7 as the top row; bits are
    // ORed in, so the rows must start cleared, as the callers do with assign.
    const int columns = static_cast<int>(bytes.size()) / L.B;
    for (int x = 0; x < columns; ++x)
        for (int k = 0; k < L.B; ++k) {
            const auto v = static_cast<uint8_t>(bytes[size_t(x) * L.B + k]);
            for (int bit = 0; bit < 8; ++bit)
                if (v >> (7 - bit) & 1) r.rows[size_t(i) * L.P + 8 * k + bit][size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
}

}  // namespace

int ReadBitmapRegion(BinFile& f, const BitmapLayout& L, int q, int h, BitmapRegion& out) {
    BitmapRegion r;
    r.q = std::clamp(q, 0, L.maxLine);
    r.h = std::clamp(h, 0, L.maxByte);
    r.rows.assign(size_t(L.Rows()), {});
    const int n = RegionBytes(L, r.h);
    // Cleared so that an error left by an earlier call does not stop the first band; on an error,
    // out keeps its previous region.
    f.error = 0;
    for (int i = 0; i < L.ShownBands(); ++i) {
        f.Seek(RegionPos(L, r.q + i, r.h));
        std::string bytes = f.ReadBytes(size_t(n));
        if (f.error != 0) return f.error;
        UnpackBandLine(L, r, i, bytes);
        r.stored.push_back(std::move(bytes));
    }
    out = std::move(r);
    return 0;
}

std::string ReadBitmapRegion(std::string_view file, int screenRows, int q, int h, BitmapLayout& L,
                             BitmapRegion& out) {
    if (file.size() < size_t(PrintDriver::kSize)) return "shorter than a print driver";
    std::string why = DeriveBitmapLayout(DecodePrintDriver(file), int64_t(file.size()), screenRows, L);
    if (!why.empty()) return why;
    BitmapRegion r;
    r.q = std::clamp(q, 0, L.maxLine);
    r.h = std::clamp(h, 0, L.maxByte);
    r.rows.assign(size_t(L.Rows()), {});
    const int n = RegionBytes(L, r.h);
    for (int i = 0; i < L.ShownBands(); ++i) {
        // Layout positions are 1-based, so one is taken off to index the string.
        const int64_t at = RegionPos(L, r.q + i, r.h) - 1;
        if (at < 0 || at + n > int64_t(file.size())) return "band line " + std::to_string(r.q + i + 1) + " is cut short";
        std::string bytes(file.substr(size_t(at), size_t(n)));
        UnpackBandLine(L, r, i, bytes);
        r.stored.push_back(std::move(bytes));
    }
    out = std::move(r);
    return "";
}

std::string PackBandLine(const BitmapLayout& L, const BitmapRegion& r, int i) {
    const int n = RegionBytes(L, r.h);
    std::string bytes(size_t(n), '\0');
    if (L.P == 1) {
        std::copy_n(r.rows[size_t(i)].begin(), n, bytes.begin());
        return bytes;
    }
    const int columns = n / L.B;
    for (int x = 0; x < columns; ++x)
        for (int k = 0; k < L.B; ++k) {
            uint8_t v = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (r.rows[size_t(i) * L.P + 8 * k + bit][size_t(x / 8)] & (0x80 >> (x % 8))) v |= uint8_t(0x80 >> bit);
            bytes[size_t(x) * L.B + k] = static_cast<char>(v);
        }
    return bytes;
}

int WriteBitmapRegion(BinFile& f, const BitmapLayout& L, BitmapRegion& r) {
    f.error = 0;
    for (int i = 0; i < static_cast<int>(r.stored.size()); ++i) {
        std::string bytes = PackBandLine(L, r, i);
        // Unchanged lines are skipped, so a save with no edits writes nothing.
        if (bytes == r.stored[size_t(i)]) continue;
        f.Seek(RegionPos(L, r.q + i, r.h));
        f.WriteBytes(bytes);
        // Each line is flushed before the next, and stored is updated only on success, so a line
        // that failed still compares as changed on the next save.
        if (f.error == 0) f.error = f.Flush();
        if (f.error != 0) return f.error;
        r.stored[size_t(i)] = std::move(bytes);
    }
    return 0;
}

std::vector<uint8_t> NormaliseTile(const std::array<uint8_t, 8>& rows) {
    std::vector<uint8_t> t(rows.begin(), rows.end());
    // Capped at 7 rotations, so an all-empty tile stops and ends as the single row {0};
    // {0,0,5,0,0,0,3,0} rotates to {5,0,0,0,3,0,0,0} and collapses to {5,0,3,0}.
    for (int k = 0; k < 7 && t.front() == 0; ++k) std::rotate(t.begin(), t.begin() + 1, t.end());
    for (int i = static_cast<int>(t.size()) - 2; i >= 0; --i)
        if (t[size_t(i)] == 0 && t[size_t(i) + 1] == 0) t.erase(t.begin() + i);
    return t;
}

int BlotIndexFromText(const std::string& typed) {
    // For example, "5" gives index 4, while "0" gives -1 and "31" gives 30, and both of those
    // become 9.
    const double v = Val(typed) - 1;
    if (!(std::fabs(v) < 1e6)) return 9;  // far out of range, infinite or not a number
    const int k = Cint(v);
    return k < 0 || k > 29 ? 9 : k;
}

float PanInches(float inches) {
    // For example, 1.2346 becomes 1235 thousandths, then 123.5 hundredths cut to 123, so 1.23.
    return static_cast<float>(Fix(Cint(double(inches) * 1000) / 10.0) / 100);
}

}  // namespace tess
