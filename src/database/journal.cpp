/*
 * Keeps the bytes an in-place edit will overwrite, so the drawing can be put back. BeginJournal
 * builds the whole journal in memory and copies each region into Journal::kept as well. It writes
 * the file only once every region has been read, and sets j.path only after the file is on the
 * disk. EndJournal and AbandonJournal leave the journal alone while j.path is empty.
 * RollBackJournal reads a journal left by an earlier run, checks its frame, check sum and every
 * region, then writes the regions back through its own handle.
 */
#include "database/journal.h"

#include <algorithm>
#include <cctype>

#include "database/drawing_db.h"
#include "platform/files.h"

namespace tess {
namespace {

constexpr char kMagic[] = "TSJ1";
constexpr char kTrailer[] = "END!";
constexpr int kHeadBytes = 12;    // magic, drawing length, region count
constexpr int kRegionHead = 8;    // position, length
constexpr int kTailBytes = 8;     // check sum, trailer

// FNV-1a over the journal's bytes.
uint32_t CheckSum(const std::vector<uint8_t>& b, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 16777619u;
    }
    return h;
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Sorted, with overlapping or touching regions joined; empty ones dropped.
std::vector<JournalRegion> Merged(std::vector<JournalRegion> r) {
    r.erase(std::remove_if(r.begin(), r.end(), [](const JournalRegion& x) { return x.len <= 0 || x.pos < 1; }),
            r.end());
    std::sort(r.begin(), r.end(), [](const JournalRegion& a, const JournalRegion& b) { return a.pos < b.pos; });
    std::vector<JournalRegion> out;
    for (const JournalRegion& x : r) {
        // Regions are joined when the next one starts at or before the end of the one before. {pos
        // 1, len 10} and {pos 11, len 5} touch and become {1, 15}; {5, 10} and {8, 3} become {5,
        // 10}. The kept regions thus never overlap.
        if (!out.empty() && x.pos <= out.back().pos + out.back().len) {
            const int64_t end = std::max(out.back().pos + out.back().len, x.pos + x.len);
            out.back().len = static_cast<int32_t>(end - out.back().pos);
        } else {
            out.push_back(x);
        }
    }
    return out;
}

}  // namespace

std::string JournalPathFor(const std::string& drawingPath) {
    // Only a backslash or a colon ends the directory part. A dot before it, as in "C:\A.B\PART",
    // is not taken for the extension, so that path gives "C:\A.B\PART.__J".
    const size_t slash = drawingPath.find_last_of("\\:");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = drawingPath.find_last_of('.');
    std::string stem = drawingPath, ext;
    if (dot != std::string::npos && dot >= nameStart) {
        stem = drawingPath.substr(0, dot);
        ext = drawingPath.substr(dot + 1);
    }
    // The extension is cut or padded with "_" to two characters. The case of the second one picks
    // the case of the added letter, so "part.gvf" gives "part.gvj".
    ext.resize(2, '_');
    const bool lower = std::islower(static_cast<unsigned char>(ext[1])) != 0;
    return stem + "." + ext + (lower ? "j" : "J");
}

int BeginJournal(const DosFileSystem& fs, BinFile& drawing, const std::string& drawingPath,
                 std::vector<JournalRegion> regions, Journal& j) {
    j.path.clear();
    j.kept.clear();
    const std::vector<JournalRegion> merged = Merged(std::move(regions));
    drawing.ClearError();
    // Everything the edit may overwrite must be there to be kept.
    const int64_t length = drawing.Length();
    std::vector<uint8_t> b(kMagic, kMagic + 4);
    PutU32(b, static_cast<uint32_t>(length));
    PutU32(b, static_cast<uint32_t>(merged.size()));
    for (const JournalRegion& r : merged) {
        // A region must end at or before the last byte. Pos 5, len 10 ends at byte 14: that passes
        // in a 14-byte drawing and fails in a 13-byte one, before any journal file exists.
        if (r.pos + r.len - 1 > length) return dberr::Truncated;
        PutU32(b, static_cast<uint32_t>(r.pos));
        PutU32(b, static_cast<uint32_t>(r.len));
        // The bytes are read straight into the buffer after their position and length, then copied
        // into j.kept for AbandonJournal.
        const size_t at = b.size();
        b.resize(at + static_cast<size_t>(r.len));
        drawing.Seek(r.pos);
        if (!drawing.ReadInto(b.data() + at, static_cast<size_t>(r.len))) {
            const int err = drawing.error;
            drawing.ClearError();
            return err;
        }
        j.kept.push_back({r.pos, std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(at), b.end())});
    }
    PutU32(b, CheckSum(b, b.size()));
    b.insert(b.end(), kTrailer, kTrailer + 4);

    const std::string path = JournalPathFor(drawingPath);
    BinFile f;
    int err = f.Open(fs, path, OpenMode::Write);
    if (err == 0) {
        f.WriteRaw(b.data(), b.size());
        // Sync puts the journal on the disk before the caller overwrites anything; a journal whose
        // write failed is deleted.
        f.Sync();
        err = f.error;
        const int closed = f.Close();
        if (err == 0) err = closed;
    }
    if (err != 0) {
        DeleteFiles(fs, path);
        j.kept.clear();
        return err;
    }
    j.path = path;
    return 0;
}

int EndJournal(const DosFileSystem& fs, BinFile& drawing, Journal& j) {
    const int err = drawing.Sync();
    drawing.ClearError();
    if (err != 0 || j.path.empty()) return err;
    DeleteFiles(fs, j.path);
    j.path.clear();
    j.kept.clear();
    return 0;
}

int AbandonJournal(const DosFileSystem& fs, BinFile& drawing, Journal& j) {
    if (j.path.empty()) return 0;
    drawing.ClearError();
    // The kept regions do not overlap, so their order does not matter. An error from any write
    // shows in drawing.error after the sync.
    for (const Journal::Kept& k : j.kept) {
        drawing.Seek(k.pos);
        drawing.WriteRaw(k.bytes.data(), k.bytes.size());
    }
    drawing.Sync();
    const int err = drawing.error;
    drawing.ClearError();
    if (err != 0) return err;
    DeleteFiles(fs, j.path);
    j.path.clear();
    j.kept.clear();
    return 0;
}

int RollBackJournal(const DosFileSystem& fs, const std::string& drawingPath, JournalOutcome& out) {
    out = JournalOutcome::None;
    const std::string path = JournalPathFor(drawingPath);
    if (!FileExists(fs, path)) return 0;

    BinFile jf;
    if (int err = jf.Open(fs, path, OpenMode::Read)) return err;
    const int64_t jlen = jf.Length();
    std::vector<uint8_t> b(static_cast<size_t>(std::max<int64_t>(jlen, 0)));
    const bool read = jf.ReadInto(b.data(), b.size());
    const int readErr = read ? 0 : jf.error;
    jf.Close();
    // A short read is not an error here: the buffer keeps its length, and the checks below decide
    // whether the journal is whole.
    if (!read && readErr != fileerr::InputPastEnd) return readErr;

    // Every count and length is checked against what the journal holds, so
    // a damaged journal can neither loop nor reach outside itself.
    auto dropped = [&] {
        DeleteFiles(fs, path);
        out = JournalOutcome::Dropped;
        return 0;
    };
    const size_t n = b.size();
    if (n < kHeadBytes + kTailBytes || !std::equal(kMagic, kMagic + 4, b.begin()) ||
        !std::equal(kTrailer, kTrailer + 4, b.end() - 4) ||
        static_cast<uint32_t>(lebytes::GetI32(&b[n - kTailBytes])) != CheckSum(b, n - kTailBytes))
        return dropped();
    const int64_t drawingLength = lebytes::GetI32(&b[4]);
    const int64_t count = lebytes::GetI32(&b[8]);
    struct Piece {
        int64_t pos;
        size_t at, len;
    };
    std::vector<Piece> pieces;
    size_t at = kHeadBytes;
    for (int64_t k = 0; k < count; ++k) {
        if (at + kRegionHead > n - kTailBytes) return dropped();
        const int64_t pos = lebytes::GetI32(&b[at]);
        const int64_t len = lebytes::GetI32(&b[at + 4]);
        at += kRegionHead;
        // A position below 1, a negative length, or bytes reaching past the body's end mark the
        // journal as damaged.
        if (pos < 1 || len < 0 || static_cast<uint64_t>(len) > n - kTailBytes - at) return dropped();
        pieces.push_back({pos, at, static_cast<size_t>(len)});
        at += static_cast<size_t>(len);
    }
    // The body ends n - 8 bytes in. A journal with one 3-byte region is 12 + 8 + 3 + 8 = 31 bytes
    // long, so at goes 12, 20, 23 and must end exactly at 23.
    if (at != n - kTailBytes) return dropped();

    BinFile d;
    if (int err = d.Open(fs, drawingPath, OpenMode::ReadWrite)) return err;
    // A journal of a longer drawing does not belong to this one.
    if (d.Length() < drawingLength) {
        d.Close();
        return dropped();
    }
    for (const Piece& p : pieces) {
        // Pieces are checked against the recorded length, not the present one. A drawing that is
        // longer than recorded is still rolled back, but only within the recorded bytes.
        if (p.pos + static_cast<int64_t>(p.len) - 1 > drawingLength) {
            d.Close();
            return dropped();
        }
    }
    // Nothing is written until every piece has passed, so a journal dropped above leaves the
    // drawing as it was.
    for (const Piece& p : pieces) {
        d.Seek(p.pos);
        d.WriteRaw(b.data() + p.at, p.len);
    }
    d.Sync();
    int err = d.error;
    const int closed = d.Close();
    if (err == 0) err = closed;
    if (err != 0) return err;
    DeleteFiles(fs, path);
    out = JournalOutcome::RolledBack;
    return 0;
}

void DropJournal(const DosFileSystem& fs, const std::string& drawingPath) {
    const std::string path = JournalPathFor(drawingPath);
    if (FileExists(fs, path)) DeleteFiles(fs, path);
}

}  // namespace tess
