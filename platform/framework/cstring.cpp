/*
 * Implements slicing, searching, editing, trimming and case conversion directly on the std::string
 * base, counting in bytes. Slices clamp positions that fall outside the text, and a failed search
 * gives -1 in place of npos. Space and case tests cover ASCII alone, so the bytes of multi-byte
 * UTF-8 characters pass through them unchanged. The printf-style calls hand the formatting to
 * fmt_c::FormatV and store or append its result.
 */
#include "framework/cstring.h"

#include <algorithm>
#include <cstring>

#include "framework/format.h"

namespace {
// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }
}  // namespace

CString CString::Left(int n) const {
    if (n <= 0) return CString();
    return CString(substr(0, size_t(n)));
}

CString CString::Right(int n) const {
    if (n <= 0) return CString();
    if (size_t(n) >= size()) return *this;
    return CString(substr(size() - size_t(n)));
}

CString CString::Mid(int first) const {
    if (first < 0) first = 0;
    if (size_t(first) >= size()) return CString();
    return CString(substr(size_t(first)));
}

CString CString::Mid(int first, int n) const {
    if (first < 0) first = 0;
    if (n <= 0 || size_t(first) >= size()) return CString();
    // substr stops at the end of the text, so Mid(3, 10) of "abcde" gives "de".
    return CString(substr(size_t(first), size_t(n)));
}

int CString::Find(const char* sub, int start) const {
    // A start equal to size() is accepted here, so an empty sub is found at the end; the char
    // overload rejects that start.
    if (!sub || start < 0 || size_t(start) > size()) return -1;
    size_t p = find(sub, size_t(start));
    return p == npos ? -1 : int(p);
}

int CString::Find(char c, int start) const {
    if (start < 0 || size_t(start) >= size()) return -1;
    size_t p = find(c, size_t(start));
    return p == npos ? -1 : int(p);
}

int CString::ReverseFind(char c) const {
    size_t p = rfind(c);
    return p == npos ? -1 : int(p);
}

int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    std::string repl = to ? to : "";
    size_t flen = std::strlen(from);
    int count = 0;
    size_t pos = 0;
    while ((pos = find(from, pos)) != npos) {
        replace(pos, flen, repl);
        // Skipping the inserted text stops it from being matched again: replacing "a" with "aa" in
        // "aa" gives "aaaa" and a count of 2.
        pos += repl.size();
        ++count;
    }
    return count;
}

int CString::Remove(char c) {
    size_t before = size();
    erase(std::remove(begin(), end(), c), end());
    return int(before - size());
}

void CString::TrimLeft() {
    size_t i = 0;
    while (i < size() && IsSpace((*this)[i])) ++i;
    erase(0, i);
}

void CString::TrimRight() {
    size_t n = size();
    while (n > 0 && IsSpace((*this)[n - 1])) --n;
    resize(n);
}

void CString::TrimLeft(const char* set) {
    if (!set) return;
    size_t i = find_first_not_of(set);
    // npos means that the whole text consists of characters in the set, so all of it goes.
    erase(0, i == npos ? size() : i);
}

void CString::TrimRight(const char* set) {
    if (!set) return;
    size_t i = find_last_not_of(set);
    resize(i == npos ? 0 : i + 1);
}

void CString::MakeUpper() { std::transform(begin(), end(), begin(), AsciiUpper); }
void CString::MakeLower() { std::transform(begin(), end(), begin(), AsciiLower); }

int CString::CompareNoCase(const char* s) const {
    CString a(*this), b(s);
    a.MakeLower();
    b.MakeLower();
    return a.Compare(b);
}

void CString::FormatV(const char* fmt, va_list ap) { assign(fmt_c::FormatV(fmt, ap)); }

void CString::Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    append(fmt_c::FormatV(fmt, ap));
    va_end(ap);
}
