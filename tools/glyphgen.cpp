// Build-time converter: reads an 8 x 8 PSF1 console font and writes a C++
// source holding its glyphs in code page 437 order, plus the code page 437
// to UTF-8 table used by text dumps.
//
//   glyphgen <font.psf.gz> <out.cpp> [<unicode map.sfm[.gz]>]
//
// Each code page 437 character is looked up by its Unicode value in the
// font's Unicode table; when the font has no glyph for it, the glyph at the
// same position is used. A font without its own Unicode table is described
// by a screen font map ("0x80 U+00c7 ..." lines): the one given as third
// argument, or else the map of the same code page in the console-data
// translation directory next to the font directory.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Unicode value of each code page 437 character; 0 stays blank, 1..31 and
// 127 are the usual graphic symbols.
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

using Glyph = std::array<uint8_t, 8>;
using CodeLists = std::vector<std::vector<uint32_t>>;  // per glyph position

struct Font {
    std::vector<Glyph> glyphs;
    CodeLists codes;  // empty when the font carries no Unicode table
};

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "glyphgen: " << message << "\n";
    std::exit(1);
}

// Whole content of a file, gunzipped when compressed (gzread passes plain
// files through unchanged).
std::optional<std::vector<uint8_t>> ReadGz(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> data;
    std::array<uint8_t, 4096> buf;
    for (;;) {
        int n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0) {
            gzclose(f);
            return std::nullopt;
        }
        if (n == 0) break;
        data.insert(data.end(), buf.begin(), buf.begin() + n);
    }
    gzclose(f);
    return data;
}

Font ReadPsf1(const std::string& path) {
    auto data = ReadGz(path);
    if (!data) Fail("cannot read font file " + path);
    const auto& d = *data;
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04)
        Fail(path + " is not a PSF1 font");
    const int mode = d[2];
    const int height = d[3];
    if (height != 8) Fail(path + " has " + std::to_string(height) + "-row glyphs, 8 are needed");
    const size_t count = (mode & 0x01) ? 512 : 256;
    if (d.size() < 4 + count * 8) Fail(path + " is truncated");

    Font font;
    font.glyphs.resize(count);
    for (size_t g = 0; g < count; ++g)
        for (int r = 0; r < 8; ++r) font.glyphs[g][r] = d[4 + g * 8 + r];

    if (mode & 0x06) {
        // Per glyph: single code points, then optional 0xFFFE-introduced
        // sequences (ignored here), ended by 0xFFFF.
        font.codes.resize(count);
        size_t pos = 4 + count * 8;
        for (size_t g = 0; g < count; ++g) {
            bool inSequences = false;
            for (;;) {
                if (pos + 1 >= d.size()) Fail(path + ": Unicode table is truncated");
                uint16_t u = static_cast<uint16_t>(d[pos] | (d[pos + 1] << 8));
                pos += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) {
                    inSequences = true;
                    continue;
                }
                if (!inSequences) font.codes[g].push_back(u);
            }
        }
    }
    return font;
}

// Screen font map: lines "0xNN U+XXXX U+YYYY ...", '#' starts a comment.
std::optional<CodeLists> ReadFontMap(const std::string& path, size_t count) {
    auto data = ReadGz(path);
    if (!data) return std::nullopt;
    CodeLists codes(count);
    std::istringstream in(std::string(data->begin(), data->end()));
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream ls(line);
        std::string pos;
        if (!(ls >> pos)) continue;
        unsigned long g = 0;
        try {
            g = std::stoul(pos, nullptr, 0);
        } catch (...) {
            continue;
        }
        if (g >= count) continue;
        std::string word;
        while (ls >> word) {
            if (word.size() < 3 || (word[0] != 'U' && word[0] != 'u') || word[1] != '+') continue;
            try {
                codes[g].push_back(static_cast<uint32_t>(std::stoul(word.substr(2), nullptr, 16)));
            } catch (...) {
            }
        }
    }
    return codes;
}

// The map of a font without a Unicode table: "cp850-8x8.psf.gz" is
// described by "../consoletrans/cp850.sfm.gz" beside the font directory.
std::optional<CodeLists> FindFontMap(const std::string& fontPath, size_t count) {
    namespace fs = std::filesystem;
    fs::path font(fontPath);
    std::string name = font.filename().string();
    std::string codePage = name.substr(0, name.find_first_of("-._"));
    fs::path dir = font.parent_path().parent_path() / "consoletrans";
    for (const char* ext : {".sfm.gz", ".sfm", ".uni"}) {
        fs::path p = dir / (codePage + ext);
        std::error_code ec;
        if (fs::exists(p, ec)) return ReadFontMap(p.string(), count);
    }
    return std::nullopt;
}

std::string Utf8(uint32_t u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

std::string Hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
    return buf;
}

}  // namespace


// Arms of the box-drawing characters 179..218 (up, down, left, right):
// 0 none, 1 single line, 2 double line.
constexpr int kBoxArms[40][4] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0},
    {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1},
    {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1},
    {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
};

// Builds characters the font lacks from glyphs it has: a box-drawing piece
// from the halves of the plain single and double lines (179, 186, 196, 205),
// the half blocks (221, 222) from the full block, and "almost equal" (247)
// from two tildes.
void ComposeMissing(std::array<Glyph, 256>& g, const std::array<bool, 256>& missing) {
    auto usable = [&](int c) { return !missing[c]; };
    if (usable(179) && usable(186) && usable(196) && usable(205)) {
        for (int c = 179; c <= 218; ++c) {
            if (!missing[c]) continue;
            const int* arm = kBoxArms[c - 179];
            Glyph out{};
            for (int r = 0; r < 8; ++r) {
                const bool top = r < 4;
                const int vertical = top ? arm[0] : arm[1];
                if (vertical) out[r] |= g[vertical == 1 ? 179 : 186][r];
                if (arm[2]) out[r] |= g[arm[2] == 1 ? 196 : 205][r] & 0xF8;
                if (arm[3]) out[r] |= g[arm[3] == 1 ? 196 : 205][r] & 0x1F;
            }
            g[c] = out;
        }
    }
    // The left and right half blocks from the full block.
    for (int c : {221, 222}) {
        if (!missing[c] || !usable(219)) continue;
        for (int r = 0; r < 8; ++r) g[c][r] = g[219][r] & (c == 221 ? 0xF0 : 0x0F);
    }
    if (missing[247] && usable('~')) {
        std::vector<uint8_t> rows;
        for (uint8_t row : g['~'])
            if (row != 0 && rows.size() < 3) rows.push_back(row);
        Glyph out{};
        const size_t n = rows.size();
        for (size_t i = 0; i < n && 1 + n + 1 + i < 8; ++i) {
            out[1 + i] = rows[i];
            out[1 + n + 1 + i] = rows[i];
        }
        g[247] = out;
    }
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: glyphgen <font.psf.gz> <out.cpp> [<unicode map>]\n";
        return 2;
    }
    const std::string fontPath = argv[1];
    const std::string outPath = argv[2];

    Font font = ReadPsf1(fontPath);
    if (argc == 4) {
        auto map = ReadFontMap(argv[3], font.glyphs.size());
        if (!map) Fail("cannot read Unicode map " + std::string(argv[3]));
        font.codes = *map;
    } else if (font.codes.empty()) {
        if (auto map = FindFontMap(fontPath, font.glyphs.size())) {
            font.codes = *map;
        } else {
            std::cerr << "glyphgen: warning: " << fontPath
                      << " has no Unicode table; glyphs are taken in font order\n";
        }
    }

    std::array<Glyph, 256> out{};
    std::array<bool, 256> missing{};
    int fallbacks = 0;
    for (int c = 1; c < 256; ++c) {
        const uint32_t u = kCp437[c];
        auto has = [&](size_t g) {
            if (g >= font.codes.size()) return false;
            for (uint32_t v : font.codes[g])
                if (v == u) return true;
            return false;
        };
        // Prefer the glyph at the same position when it also carries the value.
        int chosen = -1;
        if (has(c)) {
            chosen = c;
        } else {
            for (size_t g = 0; g < font.codes.size() && chosen < 0; ++g)
                if (has(g)) chosen = static_cast<int>(g);
        }
        if (chosen < 0) {
            chosen = c;
            ++fallbacks;
            missing[c] = true;
        }
        out[c] = font.glyphs[chosen];
    }
    ComposeMissing(out, missing);
    // Character 0 is always blank.
    out[0] = Glyph{};

    std::ostringstream src;
    src << "// Generated by glyphgen from " << fontPath << "; do not edit.\n"
        << "#include \"platform/screen.h\"\n\n"
        << "namespace tess {\n"
        << "namespace {\n\n"
        << "constexpr std::array<std::array<uint8_t, 8>, 256> kGlyphs = {{\n";
    for (int c = 0; c < 256; ++c) {
        src << "    {{";
        for (int r = 0; r < 8; ++r) src << (r ? ", " : "") << Hex2(out[c][r]);
        src << "}},  // " << c << "\n";
    }
    src << "}};\n\n"
        << "constexpr const char* kUtf8[256] = {\n";
    for (int c = 0; c < 256; ++c) {
        std::string text = c == 0 ? std::string(" ") : Utf8(kCp437[c]);
        src << "    \"";
        for (unsigned char ch : text) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", ch);
            src << buf;
        }
        src << "\",\n";
    }
    src << "};\n\n"
        << "}  // namespace\n\n"
        << "const std::array<std::array<uint8_t, 8>, 256>& Glyphs() { return kGlyphs; }\n\n"
        << "std::string Cp437ToUtf8(uint8_t c) { return kUtf8[c]; }\n\n"
        << "}  // namespace tess\n";

    {
        std::ofstream f(outPath, std::ios::binary | std::ios::trunc);
        f << src.str();
        f.close();
        if (!f) {
            std::error_code ec;
            std::filesystem::remove(outPath, ec);
            Fail("cannot write " + outPath);
        }
    }
    if (fallbacks > 0)
        std::cerr << "glyphgen: " << fallbacks
                  << " characters have no glyph of their own in the font; box pieces, half blocks and 247 are composed, "
                     "the others take the glyph at the same position\n";
    return 0;
}
