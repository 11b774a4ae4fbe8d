// Fast forms of the base-data rounding that the geometry routines call for
// every computed coordinate. The base-data routine rounds the value's
// shortest text half away from zero. Far from a tie, rounding the value
// itself picks the same integer, and n / 1000.0 is the double that the text
// "n/1000" reads back as. Near a tie the text has the tie's digits exactly
// when the value is the double nearest the tie, so comparing the value with
// that double decides as the text would. Huge and non-finite values go to
// the base-data routine.
#pragma once

#include <cmath>
#include <cstdint>

#include "basedata/basedata.h"
#include "framework/format.h"

namespace geom_round {

// True and n set when t is clearly nearer one integer than the other.
inline bool ClearNearest(double t, double& n) {
    if (!(std::fabs(t) < 1e12)) return false;
    const double fl = std::floor(t);
    const double f = t - fl;
    if (std::fabs(f - 0.5) <= 1e-3) return false;
    n = f < 0.5 ? fl : fl + 1.0;
    return true;
}

// As CDataFormat::FormatData(v, 3).
inline double Round3(double v) {
    const double t = v * 1000.0;
    if (!(std::fabs(t) < 1e12)) {
        CDataFormat::FormatData(v, 3);
        return v;
    }
    double n;
    if (ClearNearest(t, n)) {
        // A zero keeps the sign of the text, that is of v.
        return n != 0.0 ? n / 1000.0 : std::copysign(0.0, v);
    }
    // Near k + 0.5 thousandths: the text reaches the tie (and rounds up)
    // exactly when |v| is at least the double nearest (2k + 1) / 2000.
    const double m = std::fabs(v);
    const double k = std::floor(std::fabs(t));
    const double up = m >= (2.0 * k + 1.0) / 2000.0 ? k + 1.0 : k;
    return std::signbit(v) ? -(up / 1000.0) : up / 1000.0;
}

// "%.0f" of v times 1000, read back as an integer. t is a double: near a
// tie its text is t's own digits, so the text rounds as std::round does.
inline int64_t Millimetres(double v) {
    const double t = v * 1000.0;
    double n;
    if (ClearNearest(t, n)) return int64_t(n);
    if (std::fabs(t) < 1e12) return int64_t(std::round(t));
    n = fmt_c::RoundDecimal(t, 0);
    if (!(n > -9.2e18 && n < 9.2e18)) return 0;
    return int64_t(n);
}

}  // namespace geom_round
