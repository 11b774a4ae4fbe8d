// Number formatting and parsing that never depend on the process locale.
//
// Fixed-point conversions (%f, %F) round on the value's shortest decimal text
// and take ties away from zero, the way a person rounds printed digits:
// 1.125 with "%.2f" gives "1.13", 2.0005 at three decimals gives 2.001.
#pragma once

#include <cstdarg>
#include <string>

namespace fmt_c {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list ap);

// The value rounded to `decimals` places by the rule above; NaN and
// infinities pass through, decimals < 0 leaves the value alone.
double RoundDecimal(double value, int decimals);

// Decimal text of `value` rounded to `decimals` places (no exponent).
std::string FixedText(double value, int decimals);

// Shortest text that reads back as the same double ("1.5", "-0.001", "12").
std::string ShortestText(double value);

// Like C atof/strtod: leading blanks skipped, the longest numeric prefix read,
// 0 when there is none. `end`, when given, receives the count of bytes used.
double ParseDouble(const char* text, size_t* end = nullptr);
// Like C atoi/strtol in base 10, clamped to the int range.
int ParseInt(const char* text, size_t* end = nullptr);

}  // namespace fmt_c
