/*
 * Implements the out-of-line BinFile members: opening resets the cursor and the error, flush and
 * sync keep only the first failure, and failed reads blank their buffer.
 */
#include "database/binfile.h"

#include <algorithm>
#include <cstring>

namespace tess {

int BinFile::Open(const DosFileSystem& fs, std::string_view dosPath, OpenMode mode) {
    int e = file_.Open(fs, dosPath, mode);
    pos_ = 1;
    error = 0;
    return e;
}

int BinFile::Close() { return file_.Close(); }

int BinFile::Flush() {
    int e = file_.Flush();
    if (e != 0 && error == 0) error = e;
    return e;
}

int BinFile::Sync() {
    int e = file_.Sync();
    if (e != 0 && error == 0) error = e;
    return e;
}

bool BinFile::ReadFailed(void* buf, size_t n, int e) {
    if (n > 0) std::memset(buf, 0, n);
    // A zero code here means the host read came up short without an error, so it is reported as
    // input past end.
    if (error == 0) error = e != 0 ? e : fileerr::InputPastEnd;
    pos_ += int64_t(n);
    return false;
}

std::string BinFile::ReadBytes(size_t n) {
    std::string s(n, '\0');
    if (n > 0) ReadInto(s.data(), n);
    return s;
}

void BinFile::WriteFixed(std::string_view text, size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    // For example, "ABCDE" with n 3 writes "ABC", and "AB" with n 4 writes "AB" and two blanks.
    s.resize(n, ' ');
    WriteRaw(s.data(), n);
}

}  // namespace tess
