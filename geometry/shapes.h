// Small drawable shapes of the drawing windows (lines, arcs, filled areas,
// Bezier curves) and the process-wide pens and cut/fill colours they use.
// Coordinates are integer logical units of the drawing window.
#pragma once

#include "framework/object.h"
#include "framework/types.h"

class CDC;

class CTShape : public CObject {
public:
    CTShape() = default;
    ~CTShape() override = default;
    void Serialize(CArchive&) override {}   // shapes are never stored
    // mode 1 draws the grips of a line.
    virtual void Draw(CDC* pDC, int mode) = 0;

    int32_t m_nType = 0;      // 0 base, 1 line, 2 arc, 3 area, 4 Bezier
    int32_t m_nPenType = 0;   // 0 template, 1 road, 2 layer, 3 own, 4 measurement line
    BYTE m_bSelected = 0;
    LOGPEN m_pen{PS_SOLID, {1, 0}, RGB(255, 255, 255)};

    static LOGPEN m_penTemplate;
    static LOGPEN m_penRoad;
    static LOGPEN m_penSelected;
    static LOGPEN m_penLayer;
    static LOGPEN m_penPay;
    static LOGPEN m_penPayOther;
    static LOGPEN m_penPayPre;

protected:
    // The logical pen of the pen category, or null when the category is
    // not one this kind knows (then the context's current pen is used).
    const LOGPEN* CategoryPen(bool knowsPayPen) const;
    // Grips: the first in the selected pen when selected, the second in
    // the pen currently selected; both filled with the current brush.
    void DrawGrips(CDC* pDC, POINT first, POINT second) const;
};

class CTLine : public CTShape {
public:
    CTLine() { m_nType = 1; }
    void Draw(CDC* pDC, int mode) override;
    POINT m_ptStart;
    POINT m_ptEnd;
};

class CTArc : public CTShape {
public:
    CTArc() { m_nType = 2; }
    void Draw(CDC* pDC, int mode) override;
    POINT m_pt1, m_pt2;   // opposite corners of the ellipse's bounding rectangle
    POINT m_pt3, m_pt4;   // start and end radial points
};

// A filled polygon. The point array is owned: the caller allocates it with
// new[] and hands it over; copies are deep.
class CTArea : public CTShape {
public:
    CTArea() { m_nType = 3; }
    CTArea(const CTArea& o);
    CTArea& operator=(const CTArea& o);
    ~CTArea() override;
    void Draw(CDC* pDC, int mode) override;

    POINT* m_pPoints = nullptr;
    int32_t m_nCount = 0;
    BYTE m_bFill = 1;

    static COLORREF m_colorCut;
    static COLORREF m_colorFill;
};

// A curve from m_pt2 to m_pt3 pulled toward m_pt1.
class CTBezier : public CTShape {
public:
    CTBezier() { m_nType = 4; }
    void Draw(CDC* pDC, int mode) override;
    POINT m_pt1, m_pt2, m_pt3;
};
