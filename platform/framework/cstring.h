// Text type of the system: UTF-8 in memory, with the string operations the
// program's code is written against. Lengths and indexes count bytes.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// Adds no data members to std::string, so copying one into a plain std::string loses nothing.
// std::string has no virtual destructor, so an object made with new must not be deleted through a
// std::string pointer.
class CString : public std::string {
public:
    CString() = default;
    // Null becomes an empty string; handing null to std::string itself is undefined.
    CString(const char* s) : std::string(s ? s : "") {}
    CString(const std::string& s) : std::string(s) {}
    CString(std::string&& s) : std::string(std::move(s)) {}
    CString(std::string_view s) : std::string(s) {}
    CString(const char* s, size_t n) : std::string(s, n) {}
    // A negative n would turn into a huge size_t, so counts of zero or less give an empty string.
    CString(char c, int n) : std::string(n > 0 ? size_t(n) : 0, c) {}

    int GetLength() const { return int(size()); }
    bool IsEmpty() const { return empty(); }
    void Empty() { clear(); }
    // The pointer goes stale once the string is modified or destroyed.
    operator const char*() const { return c_str(); }
    char GetAt(int i) const { return (*this)[size_t(i)]; }
    // The index is not checked and must lie below size().
    void SetAt(int i, char c) { (*this)[size_t(i)] = c; }

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    // -1 when absent, as the callers test.
    int Find(const char* sub, int start = 0) const;
    int Find(char c, int start = 0) const;
    int ReverseFind(char c) const;
    int Replace(const char* from, const char* to);
    int Remove(char c);
    void TrimLeft();
    void TrimRight();
    void Trim() { TrimLeft(); TrimRight(); }
    void TrimLeft(const char* set);
    void TrimRight(const char* set);
    void MakeUpper();
    void MakeLower();
    // Compares bytes as unsigned values, with null counted as empty; use the sign of the result,
    // not its size.
    int Compare(const char* s) const { return std::string::compare(s ? s : ""); }
    int CompareNoCase(const char* s) const;

    // printf-style in the C locale; see format.h for the rounding rule.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // After the call ap must not be read again; a caller that needs the arguments twice has to
    // va_copy them first.
    void FormatV(const char* fmt, va_list ap);
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    CString& operator+=(const CString& s) { append(s); return *this; }
    CString& operator+=(const char* s) { if (s) append(s); return *this; }
    CString& operator+=(char c) { push_back(c); return *this; }
};

// CString converts both from and to const char*, so the overloads spell out the mixed operand
// pairs to give the compiler a direct match. Each builds its result in a new string and leaves a
// named operand unchanged.
inline CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, const std::string& b) { CString r(a); r.append(b); return r; }
inline CString operator+(const std::string& a, const CString& b) { CString r(a); r.append(b); return r; }
inline CString operator+(const CString& a, std::string&& b) { CString r(a); r.append(b); return r; }
inline CString operator+(std::string&& a, const CString& b) { CString r(std::move(a)); r.append(b); return r; }
inline bool operator==(const CString& a, const char* b) { return a.compare(b ? b : "") == 0; }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator==(const CString& a, const CString& b) {
    // The casts select std::string's comparison; without them this operator would call itself
    // without end.
    return static_cast<const std::string&>(a) == static_cast<const std::string&>(b);
}
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
