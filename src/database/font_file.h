// Font files: a drawing file whose record area is cut into fixed slots, one
// per character. After the 898-byte drawing header come W (storage per
// character in 16-bit words) and N (number of characters); slot k (k = 0 ..
// N - 1) holds the records that draw the character 32 + k and always ends
// with a 0 word. Slot 0, the space, holds the font's character cell.
//
// Offsets: W at 898, N at 900, slot k at 902 + 2W·k. Functions here answer
// 1-based file positions, as the readers and writers use them.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/drawing_db.h"

namespace tess {

inline constexpr int kFontSizesOffset = 898;
inline constexpr int kFontSlotsOffset = 902;
inline constexpr int kFontMinStorage = 100;   // words per character
inline constexpr int kFontStorageModulus = 32000;
inline constexpr int kFontMinChars = 2, kFontMaxChars = 223;
inline constexpr int kFontFirstCode = 32;     // the character of slot 0

// Bytes an object needs around its body: its ElementEnd and the header of
// the object opened after it.
inline constexpr int kObjectFrameBytes = kElementEndBytes + kElementHeaderBytes;

struct FontLayout {
    int16_t Storage = 0;  // W, words per slot
    int16_t Count = 0;    // N, characters
};

// Position of the first byte of slot k, and of the first byte after it.
int64_t SlotStart(const FontLayout& f, int k);
int64_t SlotEnd(const FontLayout& f, int k);
// Slot of a character code, or -1 when the font has no such character.
int SlotOfCharacter(const FontLayout& f, int code);

// True when `bytes` more bytes and the 0 word that follows them fit in slot k
// when written at `dataEnd` (the position of the slot's 0 word).
bool SlotHasRoom(const FontLayout& f, int k, int64_t dataEnd, int64_t bytes);

// Answers of the two size questions: false when the answer must be asked
// again. The storage is the nearest integer to the answer, modulo 32000, and
// at least 100; the count is the nearest integer, 2..223.
bool ParseFontStorage(std::string_view text, int16_t& storage);
bool ParseFontCount(std::string_view text, int16_t& count);

// Writes W and N behind the header and a 0 word at the start of every slot;
// the file ends after the last slot's 0 word. Answers 0 or the file error.
int WriteFontLayout(BinFile& f, const FontLayout& layout);
// Reads W and N. Damaged when they are out of range, Truncated when the file
// is too short for them.
int ReadFontLayout(BinFile& f, FontLayout& layout);

}  // namespace tess
