// Small stand-ins for three library facilities that not every C++ library we
// build with provides (the WebAssembly toolchain's lacks them): reading the
// bits of a value as another type, reading a decimal number from text, and an
// uninitialised byte buffer. Both builds use these, so they behave the same.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace tess {

// The bits of `from` as a `To` of the same size.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Reads the whole of `s` as a decimal number: an optional '-', digits with
// an optional '.', and an optional "e" exponent. No blanks, no '+', no
// hexadecimal, infinity or NaN words. The result is correctly rounded; a
// number too large for a double reads as infinity, one too small as zero (or
// the nearest subnormal). False when `s` is not such a number.
inline bool ParseDecimal(std::string_view s, double& value) {
    size_t i = 0;
    const size_t n = s.size();
    auto digits = [&] {
        size_t from = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    if (i < n && s[i] == '-') ++i;
    size_t count = digits();
    if (i < n && s[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    // strtod needs a terminated string; the program never changes the C
    // locale, so the decimal point is '.'.
    std::string text(s);
    int savedErrno = errno;
    value = std::strtod(text.c_str(), nullptr);
    errno = savedErrno;
    return true;
}

// An array of `n` bytes left uninitialised (it is written before it is read).
inline std::unique_ptr<uint8_t[]> MakeByteBuffer(size_t n) {
    return std::unique_ptr<uint8_t[]>(new uint8_t[n]);
}

}  // namespace tess
