#include "database/drawing_db.h"

#include <algorithm>

namespace tess {

void EncodeDisplayEntry(const DisplayEntry& e, uint8_t* out) {
    lebytes::PutI16(out, e.Code);
    lebytes::PutF32(out + 2, e.A);
    lebytes::PutF32(out + 6, e.B);
}

DisplayEntry DecodeDisplayEntry(const uint8_t* in) {
    return {lebytes::GetI16(in), lebytes::GetF32(in + 2), lebytes::GetF32(in + 6)};
}

std::vector<uint8_t> EncodeDisplayPage(const DisplayList& list) {
    std::vector<uint8_t> block(static_cast<size_t>(kDisplayPageEntries) * kDisplayEntryBytes);
    for (int i = 0; i < kDisplayPageEntries; ++i)
        EncodeDisplayEntry(list.Entries[i], block.data() + static_cast<size_t>(i) * kDisplayEntryBytes);
    return block;
}

void DecodeDisplayPage(const uint8_t* block, size_t bytes, DisplayList& list) {
    size_t n = std::min<size_t>(bytes / kDisplayEntryBytes, kDisplayPageEntries);
    for (size_t i = 0; i < n; ++i) list.Entries[i] = DecodeDisplayEntry(block + i * kDisplayEntryBytes);
}

void SetDirEntry(DirEntries& d, int index, std::string_view name) {
    if (index < 1 || index > kMaxDirEntries) return;
    std::string s(name.substr(0, kDirEntryChars));
    s.resize(kDirEntryChars, ' ');
    d.Name[index] = std::move(s);
}

void ResetWriterState(DrawingDb& db) {
    db.DataEnd = kFirstRecordPos;
    db.Open = {};
    db.LastClosed = {};
    db.Saved = {};
    db.HasSaved = false;
    db.RemarkPos = 0;
    db.RemarkCode = 0;
}

}  // namespace tess
