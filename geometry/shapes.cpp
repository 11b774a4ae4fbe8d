/*
 * Draws the shapes on a device context and manages the point array of filled areas. A Draw call
 * picks its pen by category, selects it through a scoped object, issues the drawing call and, in
 * some cases, adds square grips at the ends. The scoped objects put the former pen or brush back
 * on leaving, so the context comes out as it went in. Pens and area colours are static, so a
 * change shows at the next drawing of every shape that uses them.
 */
#include "geometry/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/dc.h"

// Zero until the program sets them at start-up.
LOGPEN CTShape::m_penTemplate;
LOGPEN CTShape::m_penRoad;
LOGPEN CTShape::m_penSelected;
LOGPEN CTShape::m_penLayer;
LOGPEN CTShape::m_penPay;
LOGPEN CTShape::m_penPayOther;
LOGPEN CTShape::m_penPayPre;

// Starting values; CRule::Serialize replaces both when it reads a document of version 530 or
// later.
COLORREF CTArea::m_colorCut = RGB(128, 128, 0);
COLORREF CTArea::m_colorFill = RGB(0, 128, 128);

CTArea::CTArea(const CTArea& o) : CTShape(o), m_nCount(o.m_nCount), m_bFill(o.m_bFill) {
    if (o.m_pPoints && o.m_nCount > 0) {
        m_pPoints = new POINT[size_t(o.m_nCount)];
        std::copy(o.m_pPoints, o.m_pPoints + o.m_nCount, m_pPoints);
    } else {
        // The pointer is still null here, so the count is cleared to agree with it.
        m_nCount = 0;
    }
}

CTArea& CTArea::operator=(const CTArea& o) {
    if (this == &o) return *this;
    // The copy is made first, so a failed allocation leaves this area unchanged. After the swap
    // the old array belongs to the copy and is freed with it.
    CTArea copy(o);
    CTShape::operator=(o);
    std::swap(m_pPoints, copy.m_pPoints);
    m_nCount = copy.m_nCount;
    m_bFill = copy.m_bFill;
    return *this;
}

CTArea::~CTArea() { delete[] m_pPoints; }

// ---- drawing ----

namespace {

// A pen made from a logical pen, selected for the life of the object.
class ScopedPen {
public:
    ScopedPen(CDC* dc, const LOGPEN* lp) : m_dc(dc) {
        // With a null or failed pen, m_old stays null and the context keeps the pen it had.
        if (lp && m_pen.CreatePenIndirect(lp)) m_old = m_dc->SelectObject(&m_pen);
    }
    ~ScopedPen() {
        // The old pen goes back first, since GDI cannot properly delete a pen that is still
        // selected.
        if (m_old) m_dc->SelectObject(m_old);
        m_pen.DeleteObject();
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;
private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

class ScopedBrush {
public:
    ScopedBrush(CDC* dc, COLORREF color) : m_dc(dc) {
        if (m_brush.CreateSolidBrush(color)) m_old = m_dc->SelectObject(&m_brush);
    }
    ~ScopedBrush() {
        if (m_old) m_dc->SelectObject(m_old);
        m_brush.DeleteObject();
    }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;
private:
    CDC* m_dc;
    CBrush m_brush;
    CBrush* m_old = nullptr;
};

// Half the logical width of 6 device pixels.
int GripHalf(CDC* dc) {
    // At 10 logical units per pixel the square becomes 60 wide and the result is 30. The absolute
    // value covers mappings whose x axis is reversed.
    CRect r(0, 0, 6, 6);
    dc->DPtoLP(&r);
    return std::abs(r.right - r.left) / 2;
}

void Grip(CDC* dc, POINT p, int h) { dc->Rectangle(p.x - h, p.y + h, p.x + h, p.y - h); }

}  // namespace

const LOGPEN* CTShape::CategoryPen(bool knowsPayPen) const {
    switch (m_nPenType) {
    case 0: return &m_penTemplate;
    case 1: return &m_penRoad;
    case 2: return &m_penLayer;
    case 3: return &m_pen;
    case 4: return knowsPayPen ? &m_penPay : nullptr;
    default: return nullptr;
    }
}

void CTShape::DrawGrips(CDC* pDC, POINT first, POINT second) const {
    const int h = GripHalf(pDC);
    if (m_bSelected) {
        // The selected pen lasts only to the end of this block, so the second grip is drawn with
        // the shape's own pen again.
        ScopedPen sel(pDC, &m_penSelected);
        Grip(pDC, first, h);
    } else {
        Grip(pDC, first, h);
    }
    Grip(pDC, second, h);
}

void CTLine::Draw(CDC* pDC, int mode) {
    const LOGPEN* lp = CategoryPen(true);
    ScopedPen pen(pDC, lp);
    pDC->MoveTo(m_ptStart);
    pDC->LineTo(m_ptEnd);
    if (mode == 1) {
        // The grips are filled with the inverse of the line colour: red (255, 0, 0) gives (0, 255,
        // 255). An unknown category has no pen, so m_pen supplies the colour.
        const COLORREF c = (lp ? lp : &m_pen)->lopnColor;
        ScopedBrush brush(pDC, RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)));
        DrawGrips(pDC, m_ptStart, m_ptEnd);
    }
}

void CTArc::Draw(CDC* pDC, int) {
    ScopedPen pen(pDC, CategoryPen(false));
    pDC->Arc(m_pt1.x, m_pt1.y, m_pt2.x, m_pt2.y, m_pt3.x, m_pt3.y, m_pt4.x, m_pt4.y);
    // Here the pen category decides about grips, not the mode, and they are filled with the
    // context's current brush.
    if (m_nPenType == 1) DrawGrips(pDC, m_pt3, m_pt4);
}

void CTArea::Draw(CDC* pDC, int) {
    if (!m_pPoints || m_nCount <= 0) return;
    ScopedBrush brush(pDC, m_bFill ? m_colorFill : m_colorCut);
    pDC->Polygon(m_pPoints, m_nCount);
}

void CTBezier::Draw(CDC* pDC, int) {
    ScopedPen pen(pDC, CategoryPen(false));
    // The curve runs from m_pt2 to m_pt3 with m_pt1 as its one control
    // point; the cubic drawing call wants 1 + 3n points, so the quadratic
    // is raised to the cubic with controls two thirds of the way to m_pt1.
    auto toward = [this](POINT from) {
        // The factor 2.0 forces floating-point division: from 0 toward 10 gives 6.67, rounded to
        // 7, where integer division would give 6.
        return POINT{LONG(std::lround(from.x + 2.0 * (m_pt1.x - from.x) / 3.0)),
                     LONG(std::lround(from.y + 2.0 * (m_pt1.y - from.y) / 3.0))};
    };
    const POINT pts[4] = {m_pt2, toward(m_pt2), toward(m_pt3), m_pt3};
    pDC->PolyBezier(pts, 4);
    if (m_nPenType == 1) DrawGrips(pDC, m_pt2, m_pt3);
}
