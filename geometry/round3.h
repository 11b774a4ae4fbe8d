// Fast forms of the base-data rounding that the geometry routines call for
// every computed coordinate. Far from a tie, rounding the value's shortest
// text and rounding the value itself pick the same integer, and n / 1000.0
// is the double that the text "n/1000" reads back as; near a tie (and for
// huge or non-finite values) the base-data routine decides.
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
    double n;
    if (ClearNearest(v * 1000.0, n) && n != 0.0) return n / 1000.0;
    CDataFormat::FormatData(v, 3);
    return v;
}

// "%.0f" of v times 1000, read back as an integer.
inline int64_t Millimetres(double v) {
    const double t = v * 1000.0;
    double n;
    if (!ClearNearest(t, n)) n = fmt_c::RoundDecimal(t, 0);
    if (!(n > -9.2e18 && n < 9.2e18)) return 0;
    return int64_t(n);
}

}  // namespace geom_round
