/*
 * Converts display-list entries and pages to and from their little-endian page-file form, pads
 * picker names to their fixed width, and clears the object writer's bookkeeping when a drawing
 * closes.
 */
#include "database/drawing_db.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tess {

// Bytes 0-1 hold Code, 2-5 A and 6-9 B, the order of the packed struct.
void EncodeDisplayEntry(const DisplayEntry& e, uint8_t* out) {
    lebytes::PutI16(out, e.Code);
    lebytes::PutF32(out + 2, e.A);
    lebytes::PutF32(out + 6, e.B);
}

DisplayEntry DecodeDisplayEntry(const uint8_t* in) {
    return {lebytes::GetI16(in), lebytes::GetF32(in + 2), lebytes::GetF32(in + 6)};
}

// On a little-endian machine an entry in memory is already its 10 bytes on
// disk, so a page goes to and from its block in one copy.
constexpr bool kEntriesAsOnDisk = std::endian::native == std::endian::little;

void EncodeDisplayEntries(const DisplayEntry* entries, size_t n, uint8_t* out) {
    if constexpr (kEntriesAsOnDisk) {
        if (n > 0) std::memcpy(out, entries, n * kDisplayEntryBytes);
    } else {
        for (size_t i = 0; i < n; ++i) EncodeDisplayEntry(entries[i], out + i * kDisplayEntryBytes);
    }
}

std::vector<uint8_t> EncodeDisplayPage(const DisplayList& list) {
    // The block always holds all 6551 entries (65510 bytes), whatever ElemCount says.
    std::vector<uint8_t> block(static_cast<size_t>(kDisplayPageEntries) * kDisplayEntryBytes);
    EncodeDisplayEntries(list.Entries.data(), static_cast<size_t>(kDisplayPageEntries), block.data());
    return block;
}

void DecodeDisplayPage(const uint8_t* block, size_t bytes, DisplayList& list) {
    // A trailing partial entry is dropped and entries past n keep their old contents: a 25-byte
    // block fills entries 0 and 1 only.
    size_t n = std::min<size_t>(bytes / kDisplayEntryBytes, kDisplayPageEntries);
    if constexpr (kEntriesAsOnDisk) {
        if (n > 0) std::memcpy(list.Entries.data(), block, n * kDisplayEntryBytes);
    } else {
        for (size_t i = 0; i < n; ++i) list.Entries[i] = DecodeDisplayEntry(block + i * kDisplayEntryBytes);
    }
}

void SetDirEntry(DirEntries& d, int index, std::string_view name) {
    // Index 0 and out-of-range indexes are ignored without notice.
    if (index < 1 || index > kMaxDirEntries) return;
    std::string s(name.substr(0, kDirEntryChars));
    s.resize(kDirEntryChars, ' ');
    d.Name[index] = std::move(s);
}

void ResetWriterState(DrawingDb& db) {
    // The file, SwitchPage and ProjectCentre are left as they are; only the append point and the
    // writer's bookkeeping return to empty-drawing values.
    db.DataEnd = kFirstRecordPos;
    db.Open = {};
    db.LastClosed = {};
    db.Saved = {};
    db.HasSaved = false;
    db.RemarkPos = 0;
    db.RemarkCode = 0;
}

}  // namespace tess
