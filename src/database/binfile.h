// One binary reader/writer for every file format of the program.
//
// Values are little-endian; positions are 1-based (the first byte of a file
// is position 1), as the file formats count them. Every read is checked
// against the end of the file: a read that would pass it delivers zeros and
// sets `error` (62, input past end of file) instead of inventing data, so a
// reader of links and counts can always stop. A failed read still moves the
// cursor by its size, so a loop reading up to the end ends too.
//
// Reads are served from the file's read cache: a value costs a bounds check
// and a copy. The values are assembled from bytes in file order, so the code
// does not depend on the host's byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/stdcompat.h"

namespace tess {

namespace fileerr {
inline constexpr int InputPastEnd = 62;
}

class BinFile {
public:
    BinFile() = default;
    explicit BinFile(HostFile&& f) : file_(std::move(f)) {}

    // Opens a file with the cursor at position 1 and no error.
    int Open(const DosFileSystem& fs, std::string_view dosPath, OpenMode mode);
    int Close();
    bool IsOpen() const { return file_.IsOpen(); }
    HostFile& Raw() { return file_; }

    // Cursor (1-based).
    void Seek(int64_t pos) { pos_ = pos; }
    int64_t Pos() const { return pos_; }
    int64_t Length() const { return file_.Length(); }
    // True when n more bytes can be read from the cursor.
    bool Fits(int64_t n) const { return pos_ >= 1 && n >= 0 && pos_ - 1 + n <= Length(); }

    int16_t ReadI16() {
        uint8_t b[2];
        ReadInto(b, 2);
        return int16_t(uint16_t(b[0] | b[1] << 8));
    }
    int32_t ReadI32() {
        uint8_t b[4];
        ReadInto(b, 4);
        return int32_t(LoadU32(b));
    }
    float ReadF32() {
        uint8_t b[4];
        ReadInto(b, 4);
        return BitCast<float>(LoadU32(b));
    }
    double ReadF64() {
        uint8_t b[8];
        ReadInto(b, 8);
        return BitCast<double>(uint64_t(LoadU32(b)) | uint64_t(LoadU32(b + 4)) << 32);
    }
    // The n bytes at a position seen in place (no copy, the cursor stays):
    // null when they cannot be had that way; ReadInto then reads them or
    // tells why not. Valid until the next operation on the file.
    const uint8_t* View(int64_t pos, size_t n) {
        if (pos < 1 || pos - 1 + int64_t(n) > Length()) return nullptr;
        return file_.View(pos, n);
    }
    // A view of at least n bytes at a position, and in `avail` how many
    // bytes from there can be seen in place (n or more).
    const uint8_t* ViewFrom(int64_t pos, size_t n, size_t& avail) {
        if (pos < 1 || pos - 1 + int64_t(n) > Length()) return nullptr;
        return file_.ViewFrom(pos, n, avail);
    }
    // n bytes as a string (exact bytes, no trimming); n zero bytes when they
    // are not all there. n is a field width, not a count read from a file.
    std::string ReadBytes(size_t n);
    // Reads n bytes at the cursor; false (and zeros) when they are not all there.
    bool ReadInto(void* buf, size_t n) {
        if (Fits(int64_t(n))) {
            size_t got = 0;
            int e = file_.Read(pos_, buf, n, got);
            if (e == 0 && got == n) {
                pos_ += int64_t(n);
                return true;
            }
            return ReadFailed(buf, n, e);
        }
        return ReadFailed(buf, n, fileerr::InputPastEnd);
    }

    void WriteI16(int16_t v) {
        uint16_t u = uint16_t(v);
        uint8_t b[2] = {uint8_t(u), uint8_t(u >> 8)};
        WriteRaw(b, 2);
    }
    void WriteI32(int32_t v) {
        uint8_t b[4];
        StoreU32(b, uint32_t(v));
        WriteRaw(b, 4);
    }
    void WriteF32(float v) {
        uint8_t b[4];
        StoreU32(b, BitCast<uint32_t>(v));
        WriteRaw(b, 4);
    }
    void WriteF64(double v) {
        uint64_t u = BitCast<uint64_t>(v);
        uint8_t b[8];
        StoreU32(b, uint32_t(u));
        StoreU32(b + 4, uint32_t(u >> 32));
        WriteRaw(b, 8);
    }
    void WriteBytes(std::string_view bytes) { WriteRaw(bytes.data(), bytes.size()); }
    void WriteRaw(const void* buf, size_t n) {
        int e = file_.Write(pos_, buf, n);
        if (e != 0 && error == 0) error = e;
        pos_ += int64_t(n);
    }
    // A text padded with blanks (or cut) to exactly n bytes.
    void WriteFixed(std::string_view text, size_t n);

    int Flush();
    // Flushes and has everything written since the last sync put on the
    // disk (nothing to do when nothing was written).
    int Sync();

    // First error since the last ClearError (0 = none).
    int error = 0;
    void ClearError() { error = 0; }

private:
    static uint32_t LoadU32(const uint8_t* b) {
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    static void StoreU32(uint8_t* b, uint32_t u) {
        b[0] = uint8_t(u);
        b[1] = uint8_t(u >> 8);
        b[2] = uint8_t(u >> 16);
        b[3] = uint8_t(u >> 24);
    }
    bool ReadFailed(void* buf, size_t n, int e);

    HostFile file_;
    int64_t pos_ = 1;
};

}  // namespace tess
