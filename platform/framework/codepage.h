// Code page 936 (GBK) and UTF-16 conversions. Text in memory is UTF-8; the
// archive and older text files hold code page 936.
#pragma once

#include <cstdint>
#include <string>

namespace cp936 {

// Unconvertible characters become '?'; never fails.
std::string FromUtf8(const std::string& utf8);
std::string ToUtf8(const std::string& gbk);
std::string Utf16ToUtf8(const std::u16string& s);
std::u16string Utf8ToUtf16(const std::string& s);

// Length in bytes of the code page 936 character that starts at gbk[i]
// (1 or 2; 1 for a lead byte with nothing after it).
int CharBytes(const std::string& gbk, size_t i);
// The longest prefix of `gbk` of at most `maxBytes` bytes that ends on a
// character boundary.
std::string CutBytes(const std::string& gbk, size_t maxBytes);
// UTF-8 text cut so that its code page 936 form fits in `maxBytes` bytes.
std::string CutUtf8(const std::string& utf8, size_t maxBytes);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const std::string& s);

}  // namespace cp936
