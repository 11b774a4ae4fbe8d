// Plane-geometry values exchanged by the whole program: points, infinite
// lines, bounded segments, arcs, Bezier curves and area polygons. Metres;
// x is the offset from the centre line, y the elevation.
#pragma once

#include "framework/collections.h"
#include "framework/object.h"
#include "framework/types.h"

// Slope that marks a vertical line (its negative marks one too).
constexpr double CC_VERTICAL_SLOPE = 9999999999.0;

class CCPoint : public CObject {
    DECLARE_SERIAL(CCPoint)
public:
    CCPoint() = default;
    CCPoint(double x, double y) : m_dX(x), m_dY(y) {}
    CCPoint(const CCPoint& o) : CObject(), m_dX(o.m_dX), m_dY(o.m_dY) {}
    CCPoint& operator=(const CCPoint& o) { m_dX = o.m_dX; m_dY = o.m_dY; return *this; }
    ~CCPoint() override = default;

    // Equal within 1e-6 on each axis, bounds included.
    bool operator==(const CCPoint& o) const;
    bool operator!=(const CCPoint& o) const { return !(*this == o); }

    void Serialize(CArchive& ar) override;

    double m_dX = 0.0;
    double m_dY = 0.0;
};

class CCLimitLine;

// y = k·x + b. A vertical line has k = CC_VERTICAL_SLOPE; its b is
// y - k·x of a point on it, so that intersections with it still find its x.
class CCLine : public CObject {
    DECLARE_SERIAL(CCLine)
public:
    CCLine() = default;
    CCLine(const CCLine& o) : CObject(), m_dB(o.m_dB), m_dK(o.m_dK) {}
    CCLine& operator=(const CCLine& o) { m_dB = o.m_dB; m_dK = o.m_dK; return *this; }
    CCLine(CCPoint p1, CCPoint p2);
    CCLine(CCLimitLine seg);
    CCLine(double k, CCPoint p);
    ~CCLine() override = default;

    bool IsVertical() const { return m_dK >= CC_VERTICAL_SLOPE || m_dK <= -CC_VERTICAL_SLOPE; }

    void Serialize(CArchive& ar) override;

    double m_dB = 0.0;
    double m_dK = 0.0;
};

// A bounded segment of a polyline; the kind says which part of a built
// cross-section it belongs to (0 plain, 1 pavement, 2 side slope, 3 ditch).
class CCLimitLine : public CObject {
    DECLARE_SERIAL(CCLimitLine)
public:
    CCLimitLine() = default;
    CCLimitLine(CCPoint start, CCPoint end) : m_ptStart(start), m_ptEnd(end) {}
    CCLimitLine(const CCLimitLine& o)
        : CObject(), m_ptStart(o.m_ptStart), m_ptEnd(o.m_ptEnd), m_nKind(o.m_nKind) {}
    CCLimitLine& operator=(const CCLimitLine& o) {
        m_ptStart = o.m_ptStart; m_ptEnd = o.m_ptEnd; m_nKind = o.m_nKind; return *this;
    }
    ~CCLimitLine() override = default;

    void Serialize(CArchive& ar) override;

    CCPoint m_ptStart;
    CCPoint m_ptEnd;
    int32_t m_nKind = 0;
};

// An elliptic arc: bounding-rectangle corners m_pt1, m_pt2; radial points
// m_pt3 (start) and m_pt4 (end).
class CCArc : public CObject {
    DECLARE_SERIAL(CCArc)
public:
    CCArc() = default;
    CCArc(const CCArc&) = delete;
    CCArc& operator=(const CCArc&) = delete;
    ~CCArc() override = default;

    void Serialize(CArchive& ar) override;

    CCPoint m_pt1, m_pt2, m_pt3, m_pt4;
};

class CCBezier : public CObject {
    DECLARE_SERIAL(CCBezier)
public:
    CCBezier() = default;
    CCBezier(const CCBezier&) = delete;
    CCBezier& operator=(const CCBezier&) = delete;
    ~CCBezier() override = default;

    void Serialize(CArchive& ar) override;

    CCPoint m_pt1, m_pt2, m_pt3;
};

// A closed polygon with its area: one cut (m_bFill 0) or fill (1) strip.
class CCArea : public CObject {
    DECLARE_SERIAL(CCArea)
public:
    CCArea() = default;
    CCArea(const CCArea&) = delete;
    // Copies flag and area; the points become copies of the source's.
    CCArea& operator=(const CCArea& o);
    ~CCArea() override = default;   // the list deletes the points

    void Serialize(CArchive& ar) override;

    CTypedObList<CCPoint> m_lstPoint;
    BYTE m_bFill = 1;
    double m_dArea = 0.0;
};

// A polyline: segments end to end, owned by the list.
using CCLimitLineList = CTypedObList<CCLimitLine>;
