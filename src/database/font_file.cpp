/*
 * Computes where each character's slot lies in a font file, checks whether records fit in a slot,
 * checks the two typed size answers, and writes or reads W and N behind the header. Every position
 * comes from SlotStart, so the writer and the readers agree on the slot layout.
 */
#include "database/font_file.h"

#include "database/numerics.h"

namespace tess {

// The trailing +1 makes the position 1-based: with W = 100 and k = 1 this gives 902 + 200 + 1 =
// 1103.
int64_t SlotStart(const FontLayout& f, int k) {
    return kFontSlotsOffset + 2 * int64_t{f.Storage} * k + 1;
}

int64_t SlotEnd(const FontLayout& f, int k) { return SlotStart(f, k + 1); }

int SlotOfCharacter(const FontLayout& f, int code) {
    // With N = 95 the valid codes are 32 to 126, so code 127 gives -1.
    if (code < kFontFirstCode || code > f.Count + kFontFirstCode - 1) return -1;
    return code - kFontFirstCode;
}

bool SlotHasRoom(const FontLayout& f, int k, int64_t dataEnd, int64_t bytes) {
    // The +2 keeps room for the 0 word that must end the slot, and `dataEnd` must lie inside the
    // slot.
    return bytes >= 0 && dataEnd >= SlotStart(f, k) && dataEnd + bytes + 2 <= SlotEnd(f, k);
}

bool ParseFontStorage(std::string_view text, int16_t& storage) {
    // The modulus applies before the minimum, so 32050 becomes 50 and is refused.
    const int32_t w = Mod(Cint(Val(text)), kFontStorageModulus);
    if (w < kFontMinStorage) return false;
    storage = static_cast<int16_t>(w);
    return true;
}

bool ParseFontCount(std::string_view text, int16_t& count) {
    const int32_t n = Cint(Val(text));
    if (n < kFontMinChars || n > kFontMaxChars) return false;
    count = static_cast<int16_t>(n);
    return true;
}

int WriteFontLayout(BinFile& f, const FontLayout& layout) {
    f.ClearError();
    f.Seek(kFontSizesOffset + 1);
    f.WriteI16(layout.Storage);
    f.WriteI16(layout.Count);
    for (int k = 0; k < layout.Count; ++k) {
        f.Seek(SlotStart(layout, k));
        f.WriteI16(0);
    }
    f.Flush();
    return f.error;
}

int ReadFontLayout(BinFile& f, FontLayout& layout) {
    f.ClearError();
    f.Seek(kFontSizesOffset + 1);
    // Checking for 4 bytes first makes a short file answer Truncated rather than a read error.
    if (!f.Fits(4)) return dberr::Truncated;
    FontLayout l;
    l.Storage = f.ReadI16();
    l.Count = f.ReadI16();
    if (f.error) return f.error;
    if (l.Storage < kFontMinStorage || l.Count < kFontMinChars || l.Count > kFontMaxChars)
        return dberr::Damaged;
    layout = l;
    return 0;
}

}  // namespace tess
