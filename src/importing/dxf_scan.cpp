/*
 * Checks DXF text in one forward pass over code and value line pairs read by nextLine, stopping at
 * the first bad group with an error and whatever was gathered so far. A small state machine
 * follows the section, the current entity and block names and a paper-space flag; each code 0
 * group first closes the pending entity through finishEntity. Along the way it takes the $INSUNITS
 * value, opens one face list per polyface POLYLINE and fills it from that mesh's face VERTEX
 * records, and counts entity kinds outside HeldKinds.
 */
#include "importing/dxf_scan.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace tess::dxf {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsRealCode(int c) {
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
           (c >= 1010 && c <= 1059);
}
bool IsIntegerCode(int c) {
    return (c >= 60 && c <= 99) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) || (c >= 370 && c <= 389) ||
           (c >= 400 && c <= 409) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || (c >= 1060 && c <= 1071);
}

// The whole string must be a number: "12abc" fails, and errno catches a value beyond the range of
// long.
bool ReadInteger(std::string_view s, long& out) {
    const std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(t.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

bool ReadReal(std::string_view s, double& out) {
    const std::string t(s);
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // The finite test rejects "nan", "inf" and overflows such as "1e999", which strtod returns as
    // infinity.
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

// The entities the import turns into drawing objects, and the parts of
// entities that carry no geometry of their own.
const std::set<std::string_view>& HeldKinds() {
    // VIEWPORT and the parts of entities are listed so that they are never counted as left out.
    static const std::set<std::string_view> kinds = {
        "LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "POLYLINE", "VERTEX", "SEQEND", "LWPOLYLINE", "3DFACE",
        "SOLID", "TRACE", "SPLINE", "TEXT", "MTEXT", "INSERT", "BLOCK", "ENDBLK", "VIEWPORT"};
    return kinds;
}

}  // namespace

ScanResult ScanDxf(std::string_view text) {
    ScanResult r;
    if (text.substr(0, 18) == "AutoCAD Binary DXF") {
        r.error = "a binary DXF file (only ASCII DXF is read)";
        return r;
    }
    size_t at = 0, line = 0;
    // Reads one line, including a last line with no newline; line counts the lines read, so an
    // error names the line just read.
    auto nextLine = [&](std::string_view& out) {
        if (at >= text.size()) return false;
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        out = Trim(text.substr(at, end - at));
        at = end + 1;
        ++line;
        return true;
    };
    std::string section, entity, block;
    bool inSection = false, sawSection = false, ended = false, expectSectionName = false;
    bool unitsNext = false;
    bool inPolyface = false;
    int vertexFlags = 0;
    std::array<int, 4> face{};
    bool paper = false;
    auto finishEntity = [&] {
        // A VERTEX flagged 128 without 64 is a face record of a polyface mesh; its four indices
        // join the face list opened last.
        if (entity == "VERTEX" && inPolyface && (vertexFlags & 128) && !(vertexFlags & 64) && !r.polyfaces.empty())
            r.polyfaces.back().push_back(face);
        // Unheld kinds are counted only in ENTITIES or BLOCKS and not in paper space, whether that
        // is marked by code 67 or by lying in a block whose name starts with *PAPER_SPACE.
        if (!entity.empty() && (section == "ENTITIES" || section == "BLOCKS") && !HeldKinds().count(entity) &&
            !paper && block.rfind("*PAPER_SPACE", 0) != 0)
            ++r.leftOut[entity];
        entity.clear();
    };
    std::string_view codeText, value;
    while (!ended && nextLine(codeText)) {
        long code = 0;
        if (!ReadInteger(codeText, code) || code < 0 || code > 1071) {
            r.error = "line " + std::to_string(line) + " is not a group code";
            return r;
        }
        if (!nextLine(value)) {
            r.error = "the file ends inside a group";
            return r;
        }
        // Comments are skipped before the SECTION test, so a file may begin with them.
        if (code == 999) continue;
        if (!sawSection && !(code == 0 && value == "SECTION")) {
            r.error = "it does not begin with a SECTION";
            return r;
        }
        double real = 0;
        long integer = 0;
        // Values are checked by their code's kind even when the scan makes no use of them.
        if (IsRealCode(static_cast<int>(code)) && !ReadReal(value, real)) {
            r.error = "line " + std::to_string(line) + " holds no finite number";
            return r;
        }
        if (IsIntegerCode(static_cast<int>(code)) && !ReadInteger(value, integer)) {
            r.error = "line " + std::to_string(line) + " holds no integer";
            return r;
        }
        // The group right after 0 SECTION must be the section's name, code 2.
        if (expectSectionName) {
            if (code != 2) {
                r.error = "line " + std::to_string(line) + ": a SECTION without its name";
                return r;
            }
            section = std::string(value);
            expectSectionName = false;
            continue;
        }
        if (code == 0) {
            finishEntity();
            // Per-entity state is reset here, so a code 67 or a vertex's flags never carry over to
            // the next entity.
            paper = false;
            vertexFlags = 0;
            face = {};
            if (value == "SECTION") {
                if (inSection) {
                    r.error = "line " + std::to_string(line) + ": a SECTION inside a SECTION";
                    return r;
                }
                inSection = sawSection = expectSectionName = true;
                continue;
            }
            if (value == "ENDSEC") {
                if (!inSection) {
                    r.error = "line " + std::to_string(line) + ": ENDSEC outside a SECTION";
                    return r;
                }
                inSection = false;
                section.clear();
                continue;
            }
            if (value == "EOF") {
                ended = true;
                continue;
            }
            if (!inSection) {
                r.error = "line " + std::to_string(line) + ": an entry outside any SECTION";
                return r;
            }
            entity = std::string(value);
            // A new POLYLINE ends the previous mesh; its own code 70 decides whether it opens
            // another.
            if (entity == "POLYLINE") inPolyface = false;
            if (entity == "SEQEND") inPolyface = false;
            if (entity == "ENDBLK") block.clear();
            continue;
        }
        // A code 9 group names the next header variable; only after $INSUNITS is the following
        // code 70 taken as the units.
        if (section == "HEADER" && code == 9) unitsNext = value == "$INSUNITS";
        else if (unitsNext && code == 70) {
            r.units = static_cast<int>(integer);
            unitsNext = false;
        }
        if (entity == "BLOCK" && code == 2) {
            block = std::string(value);
            for (char& c : block) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (code == 67 && integer == 1) paper = true;
        // Flag 64 marks a polyface mesh: an empty face list is appended and filled until SEQEND or
        // the next POLYLINE.
        if (entity == "POLYLINE" && code == 70 && (integer & 64)) {
            inPolyface = true;
            r.polyfaces.emplace_back();
        }
        if (entity == "VERTEX") {
            if (code == 70) vertexFlags = static_cast<int>(integer);
            // Codes 71 to 74 hold the face's vertex numbers; the sign is dropped, so -3 counts as
            // vertex 3.
            if (code >= 71 && code <= 74) face[static_cast<size_t>(code - 71)] = static_cast<int>(std::labs(integer));
        }
    }
    // Without EOF, the message tells a file cut short from one that never opened a section.
    if (!ended) r.error = inSection || sawSection ? "the file ends before EOF" : "it holds no DXF sections";
    return r;
}

}  // namespace tess::dxf
