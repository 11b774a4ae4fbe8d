/*
 * Converts text between UTF-8, GBK and UTF-16LE through iconv, and cuts GBK text on character
 * boundaries. The conversions share one loop in Convert, which borrows a per-thread converter from
 * Descriptor and writes a replacement wherever iconv rejects the input. Pure ASCII skips iconv in
 * the GBK directions, since its bytes are the same in both encodings.
 */
#include "framework/codepage.h"

#include <cerrno>
#include <iconv.h>

namespace cp936 {
namespace {

bool IsAscii(const std::string& s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80) return false;
    return true;
}

// Opening a converter is costly; each thread keeps one per direction.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != iconv_t(-1)) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

iconv_t Descriptor(const char* to, const char* from) {
    thread_local Converter toGbk("GBK", "UTF-8"), fromGbk("UTF-8", "GBK"), fromUtf16("UTF-8", "UTF-16LE"),
        toUtf16("UTF-16LE", "UTF-8");
    std::string key = std::string(to) + "<" + from;
    if (key == "GBK<UTF-8") return toGbk.Get();
    if (key == "UTF-8<GBK") return fromGbk.Get();
    if (key == "UTF-8<UTF-16LE") return fromUtf16.Get();
    // Any pair not matched above ends here, so a new direction needs its own converter and its own
    // test.
    return toUtf16.Get();
}

std::string Convert(const char* to, const char* from, const char* data, size_t len,
                    const std::string& replacement, size_t unit) {
    std::string out;
    iconv_t cd = Descriptor(to, from);
    if (cd == iconv_t(-1)) return std::string(data, len);
    // The converter is reused between calls, so state left by an earlier conversion is reset
    // first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(len * 2 + 8);
    char buf[4096];
    char* in = const_cast<char*>(data);
    size_t inLeft = len;
    while (inLeft > 0) {
        char* o = buf;
        size_t oLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf, size_t(o - buf));
        if (r == size_t(-1)) {
            // The buffer is full, but iconv has already moved in and inLeft past what it
            // converted, so the loop resumes there with an empty buffer.
            if (errno == E2BIG) continue;
            // Invalid or incomplete input: emit a replacement and skip one unit.
            out += replacement;
            // UTF-16 input skips two bytes to stay aligned on its code units. A shorter remainder
            // is skipped whole, which keeps inLeft from wrapping below zero.
            size_t skip = inLeft < unit ? inLeft : unit;
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

}  // namespace

std::string FromUtf8(const std::string& utf8) {
    if (IsAscii(utf8)) return utf8;
    // Skip a whole UTF-8 sequence on error so one bad character gives one '?'.
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
        out.append(utf8, i, j - i);
        if (j >= utf8.size()) break;
        size_t k = j;
        while (k < utf8.size() && static_cast<unsigned char>(utf8[k]) >= 0x80) ++k;
        out += Convert("GBK", "UTF-8", utf8.data() + j, k - j, "?", 1);
        i = k;
    }
    return out;
}

std::string ToUtf8(const std::string& gbk) {
    if (IsAscii(gbk)) return gbk;
    return Convert("UTF-8", "GBK", gbk.data(), gbk.size(), "?", 1);
}

std::string Utf16ToUtf8(const std::u16string& s) {
    return Convert("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(s.data()), s.size() * 2, "?", 2);
}

std::u16string Utf8ToUtf16(const std::string& s) {
    // In UTF-16LE '?' is the bytes 3F 00; the explicit length keeps the zero byte, so the output
    // stays in whole pairs.
    std::string bytes = Convert("UTF-16LE", "UTF-8", s.data(), s.size(), std::string("?\0", 2), 1);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = char16_t(static_cast<unsigned char>(bytes[2 * i]) |
                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

int CharBytes(const std::string& gbk, size_t i) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) return 2;
    return 1;
}

std::string CutBytes(const std::string& gbk, size_t maxBytes) {
    size_t i = 0;
    while (i < gbk.size()) {
        size_t n = size_t(CharBytes(gbk, i));
        // With two double-byte characters and a limit of 3, i reaches 2 and stops, since 2 + 2
        // exceeds 3.
        if (i + n > maxBytes) break;
        i += n;
    }
    return gbk.substr(0, i);
}

std::string CutUtf8(const std::string& utf8, size_t maxBytes) {
    std::string g = FromUtf8(utf8);
    // Text that fits is returned as given, so characters GBK lacks survive; only text that is cut
    // goes through the round trip.
    if (g.size() <= maxBytes) return utf8;
    return ToUtf8(CutBytes(g, maxBytes));
}

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xE4 >> 4 is 14, so three bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace cp936
