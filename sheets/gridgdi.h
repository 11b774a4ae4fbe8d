// Drawing-context helpers of the table grid: the grid fonts realised in
// twips.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/dc.h"

// A grid font (height in points) realised with the height -20 x points.
class CGridFont : public CFont {
public:
    explicit CGridFont(const LOGFONT& lf) {
        LOGFONT twips = lf;
        // A height read from a file may be anything; keep the product in range.
        const int64_t h = std::min<int64_t>(20 * std::llabs(int64_t(lf.lfHeight)), INT32_MAX);
        twips.lfHeight = LONG(-h);
        CreateFontIndirect(&twips);
    }
};
