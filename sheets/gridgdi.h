// Drawing-context helpers of the table grid: scoped selection and the
// grid fonts realised in twips.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/dc.h"

// Selects a GDI object for one region and puts the previous one back.
template <class T>
class CGridSelect {
public:
    CGridSelect(CDC* dc, T* obj) : m_dc(dc), m_old(dc->SelectObject(obj)) {}
    ~CGridSelect() { m_dc->SelectObject(m_old); }
    CGridSelect(const CGridSelect&) = delete;
    CGridSelect& operator=(const CGridSelect&) = delete;
private:
    CDC* m_dc;
    T* m_old;
};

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
