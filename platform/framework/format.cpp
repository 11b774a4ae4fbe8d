/*
 * Formats and parses numbers independently of the process locale. FormatV walks a printf-style
 * format itself: %f and %F go to FixedConversion, which rounds the value's shortest decimal text,
 * and the other conversions it knows go to snprintf one at a time under a C locale set for the
 * calling thread. FixedText and the slow path of RoundDecimal use the same rounding, so a rounded
 * number agrees with its printed text. ParseDouble wraps std::from_chars with its own handling of
 * blanks, signs and range errors, while ParseInt gathers digits by hand.
 */
#include "framework/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace fmt_c {
namespace {

// Runs vsnprintf with the C locale for this thread only, whatever the
// process locale (Qt sets it from the environment at start-up).
class CLocaleScope {
public:
    CLocaleScope() {
        // Created once, on first use, then shared by all scopes and never freed.
        static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        old_ = uselocale(c);
    }
    ~CLocaleScope() { uselocale(old_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t old_;
};

// The range from tab to carriage return plus the space is what isspace accepts in the C locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Magnitude digits of |value| rounded to `decimals` places, without sign.
std::string RoundedMagnitude(double value, int decimals) {
    // Large enough for any finite double in fixed notation: the largest has 309 integer digits,
    // and the tiniest need roughly 330 characters.
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string s(buf, res.ptr);
    size_t dot = s.find('.');
    std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
    std::string fp = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    // The shortest text has no digits to drop, so zeros fill the rest: 1.5 at three decimals
    // becomes 1.500.
    if (int(fp.size()) <= decimals) {
        fp.append(size_t(decimals) - fp.size(), '0');
    } else {
        // The first dropped digit alone decides. For 1.125 at two decimals, fp is "125", its third
        // digit is 5, and "112" becomes "113", giving 1.13.
        bool up = fp[size_t(decimals)] >= '5';
        fp.resize(size_t(decimals));
        if (up) {
            std::string digits = ip + fp;
            // Carries through trailing nines. For 9.996 at two decimals, "999" turns into "000", i
            // ends at -1, and the inserted 1 makes "1000", which splits into 10 and 00.
            int i = int(digits.size()) - 1;
            for (; i >= 0; --i) {
                if (digits[size_t(i)] == '9') {
                    digits[size_t(i)] = '0';
                } else {
                    ++digits[size_t(i)];
                    break;
                }
            }
            if (i < 0) digits.insert(digits.begin(), '1');
            // Split from the right, because the integer part may have grown by one digit.
            ip = digits.substr(0, digits.size() - fp.size());
            fp = digits.substr(digits.size() - fp.size());
        }
    }
    return decimals > 0 ? ip + "." + fp : ip;
}

// Parsed flags and sizes of one conversion. A width or precision of -1 means not given, which
// differs from an explicit precision of 0.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1, precision = -1;
};

// Zeros go between sign and digits, so -5 in width 5 gives "-0005". Left alignment overrides zero
// fill, and numeric is false for nan and inf so that they are padded with blanks.
std::string Pad(std::string body, const std::string& sign, const Spec& sp, bool numeric) {
    size_t len = body.size() + sign.size();
    if (sp.width < 0 || len >= size_t(sp.width)) return sign + body;
    size_t fill = size_t(sp.width) - len;
    if (sp.left) return sign + body + std::string(fill, ' ');
    if (sp.zero && numeric) return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

std::string FixedConversion(double v, const Spec& sp, bool upper) {
    int prec = sp.precision < 0 ? 6 : sp.precision;
    // signbit rather than v < 0 keeps the minus on negative zero, and -0.001 at two decimals
    // prints "-0.00". Plus wins over space when both flags are set.
    std::string sign = std::signbit(v) ? "-" : sp.plus ? "+" : sp.space ? " " : "";
    if (std::isnan(v) || std::isinf(v)) {
        std::string t = std::isnan(v) ? "nan" : "inf";
        if (upper) for (char& c : t) c = char(c - 'a' + 'A');
        return Pad(t, sign, sp, false);
    }
    std::string body = RoundedMagnitude(v, prec);
    if (prec == 0 && sp.alt) body += '.';
    return Pad(body, sign, sp, true);
}

}  // namespace

// Consumes ap in the order of the conversions, so each branch must read exactly the type the
// caller passed or later values shift. A null format gives an empty string.
std::string FormatV(const char* fmt, va_list ap) {
    std::string out;
    if (!fmt) return out;
    const char* p = fmt;
    while (*p) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out.push_back('%');
            ++p;
            continue;
        }
        Spec sp;
        // Flags may come in any order or repeat. A leading 0 is taken here, so "05" means zero
        // fill and width 5.
        for (;; ++p) {
            if (*p == '-') sp.left = true;
            else if (*p == '+') sp.plus = true;
            else if (*p == ' ') sp.space = true;
            else if (*p == '#') sp.alt = true;
            else if (*p == '0') sp.zero = true;
            else break;
        }
        if (*p == '*') {
            sp.width = va_arg(ap, int);
            // As in C, a negative width from * means left alignment in its absolute value.
            if (sp.width < 0) { sp.left = true; sp.width = -sp.width; }
            ++p;
        } else if (*p >= '0' && *p <= '9') {
            sp.width = 0;
            while (*p >= '0' && *p <= '9') sp.width = sp.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                // A negative value here counts as no precision: %f falls back to 6 places and the
                // rebuilt spec leaves it out.
                sp.precision = va_arg(ap, int);
                ++p;
            } else {
                sp.precision = 0;
                while (*p >= '0' && *p <= '9') sp.precision = sp.precision * 10 + (*p++ - '0');
            }
        }
        std::string len;
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'z' || *p == 'j' || *p == 't' || *p == 'q')
            len.push_back(*p++);
        char conv = *p;
        // The format ended inside a conversion, so its raw text is copied from the percent sign
        // on.
        if (!conv) {
            out.append(start);
            break;
        }
        ++p;
        // Rebuild the spec with resolved width and precision for vsnprintf.
        std::string sub = "%";
        if (sp.left) sub += '-';
        if (sp.plus) sub += '+';
        if (sp.space) sub += ' ';
        if (sp.alt) sub += '#';
        if (sp.zero) sub += '0';
        if (sp.width >= 0) sub += std::to_string(sp.width);
        if (sp.precision >= 0) sub += "." + std::to_string(sp.precision);
        char buf[512];
        // Generic so that the value reaches snprintf with the type its length modifier announces.
        // When the result does not fit buf, the returned length sizes a second buffer, plus one
        // byte for the terminator, which is not appended.
        auto emit = [&](auto value) {
            CLocaleScope scope;
            std::string f = sub + len + conv;
            int n = std::snprintf(buf, sizeof buf, f.c_str(), value);
            if (n < 0) return;
            if (size_t(n) < sizeof buf) {
                out.append(buf, size_t(n));
            } else {
                std::string big(size_t(n) + 1, '\0');
                std::snprintf(big.data(), big.size(), f.c_str(), value);
                out.append(big.data(), size_t(n));
            }
        };
        switch (conv) {
        case 'f':
        case 'F':
            // The argument must be read as long double to keep ap in step, though rounding then
            // works on a double.
            if (len == "L") out += FixedConversion(double(va_arg(ap, long double)), sp, conv == 'F');
            else out += FixedConversion(va_arg(ap, double), sp, conv == 'F');
            break;
        case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            if (len == "L") emit(va_arg(ap, long double));
            else emit(va_arg(ap, double));
            break;
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
            // Unsigned conversions read the signed type of the same size, and the conversion
            // letter decides how the bits print. Types shorter than int arrive promoted to int.
            if (len == "ll" || len == "q" || len == "j") emit(va_arg(ap, long long));
            else if (len == "l" || len == "z" || len == "t") emit(va_arg(ap, long));
            else emit(va_arg(ap, int));
            break;
        case 'c':
            emit(va_arg(ap, int));
            break;
        case 's': {
            // The pointer is consumed even when a length modifier suppresses the output.
            const char* s = va_arg(ap, const char*);
            if (len.empty()) emit(s ? s : "(null)");
            break;
        }
        case 'p':
            emit(va_arg(ap, void*));
            break;
        default:
            // An unknown conversion is copied verbatim and takes no value from ap.
            out.append(start, size_t(p - start));
            break;
        }
    }
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = FormatV(fmt, ap);
    va_end(ap);
    return s;
}

std::string FixedText(double value, int decimals) {
    Spec sp;
    sp.precision = decimals < 0 ? 0 : decimals;
    return FixedConversion(value, sp, false);
}

double RoundDecimal(double value, int decimals) {
    // From 1e17 up a double has no fractional digits left to round.
    if (decimals < 0 || !std::isfinite(value) || std::fabs(value) >= 1e17) return value;
    // Fast path: away from a tie, rounding the scaled value picks the same
    // integer n as rounding the shortest text, and n / 10^d is the double
    // that text reads back as (both are correctly rounded). Near a tie, and
    // for a zero result (whose sign the text keeps), the text decides.
    if (decimals <= 9) {
        static const double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        const double scale = kScale[decimals];
        const double t = value * scale;
        // Below 1e12 neighbouring doubles lie about 0.0001 apart or closer, well inside the 0.001
        // margin kept around a tie.
        if (std::fabs(t) < 1e12) {
            const double fl = std::floor(t);
            // floor makes f non-negative for negative values too: -2.7 gives fl -3 and f 0.3, so n
            // is -3.
            const double f = t - fl;
            if (std::fabs(f - 0.5) > 1e-3) {
                const double n = f < 0.5 ? fl : fl + 1.0;
                if (n != 0.0) return n / scale;
            }
        }
    }
    std::string t = FixedText(value, decimals);
    double r = 0;
    const char* b = t.c_str();
    // With the sign taken off and put back at the end, "-0.00" returns negative zero.
    bool neg = *b == '-';
    if (neg) ++b;
    std::from_chars(b, t.c_str() + t.size(), r);
    return neg ? -r : r;
}

std::string ShortestText(double value) {
    // The longest shortest-form double takes 24 characters. With no format given, to_chars picks
    // the shorter notation, so large values may carry an exponent.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

double ParseDouble(const char* text, size_t* end) {
    if (end) *end = 0;
    if (!text) return 0;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool neg = false;
    // from_chars accepts no leading plus, so the sign is taken here. The next check then stops
    // "+-5" from being read as -5.
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    if (*p == '+' || *p == '-') return 0;
    // from_chars reads the same decimal forms as strtod in the C locale,
    // except hexadecimal, which no file of this system holds.
    double v = 0;
    const char* stop = p + std::strlen(p);
    auto res = std::from_chars(p, stop, v, std::chars_format::general);
    if (res.ec == std::errc::invalid_argument) return 0;
    // On a range error from_chars leaves v unchanged but still moves ptr past the number. So 1e400
    // gives HUGE_VAL, 1e-400 gives 0, and both count as read.
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the exponent's sign.
        const char* e = p;
        while (e < res.ptr && *e != 'e' && *e != 'E') ++e;
        bool under = e < res.ptr && e[1] == '-';
        v = under ? 0.0 : HUGE_VAL;
    }
    // Counted from the start of text, blanks and sign included: " -1.5kg" gives 5.
    if (end) *end = size_t(res.ptr - text);
    return neg ? -v : v;
}

int ParseInt(const char* text, size_t* end) {
    if (end) *end = 0;
    if (!text) return 0;
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    // Without a digit the result is 0 and end stays 0, even if blanks or a sign were passed.
    if (*p < '0' || *p > '9') return 0;
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Stops growing once v is past INT_MAX + 1, so long long cannot overflow, while the
        // remaining digits are still consumed. The extra one lets -2147483648 through exactly.
        if (v <= INT_MAX + 1LL) v = v * 10 + (*p - '0');
        ++p;
    }
    if (end) *end = size_t(p - text);
    if (neg) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

}  // namespace fmt_c
