// a * b / c in 64-bit arithmetic, rounded half away from zero; -1 when c is 0
// or the result does not fit an int, as the window code of this system expects.
#pragma once

#include <cstdint>
#include <limits>

inline int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * int64_t(b);
    int64_t den = c;
    if (den < 0) { num = -num; den = -den; }
    int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
    return int(q);
}
