/*
 * Compares points, builds lines from points or a slope, copies areas and stores every shape of the
 * geometry. Each Serialize serves both directions, and fields are told apart only by their
 * position, so the writing and reading orders must stay the same. Composite shapes pass the
 * archive on to their points, which add x and then y.
 */
#include "geometry/ccpoint.h"

#include <cmath>

#include "framework/archive.h"

IMPLEMENT_SERIAL(CCPoint, CObject, 2)
IMPLEMENT_SERIAL(CCLine, CObject, 2)
IMPLEMENT_SERIAL(CCLimitLine, CObject, 2)
IMPLEMENT_SERIAL(CCArc, CObject, 2)
IMPLEMENT_SERIAL(CCBezier, CObject, 2)
IMPLEMENT_SERIAL(CCArea, CObject, 2)

bool CCPoint::operator==(const CCPoint& o) const {
    // Tolerant equality does not chain: x values of 0, 0.8e-6 and 1.6e-6 each match their
    // neighbour, yet the first and last differ.
    return std::fabs(m_dX - o.m_dX) <= 1e-6 && std::fabs(m_dY - o.m_dY) <= 1e-6;
}

void CCPoint::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_dX << m_dY;
    else
        ar >> m_dX >> m_dY;
}

CCLine::CCLine(CCPoint p1, CCPoint p2) {
    const double dy = p1.m_dY - p2.m_dY;
    const double dx = p1.m_dX - p2.m_dX;
    // Testing dy first makes two coincident points a horizontal line and keeps them away from the
    // division. For (1, 2) and (3, 6), k = -4 / -2 = 2 and b = 2 - 2·1 = 0.
    if (dy > -1e-8 && dy < 1e-8) {
        m_dB = p1.m_dY;
        m_dK = 0.0;
    } else if (dx > -1e-8 && dx < 1e-8) {
        // Keep the x position in b (as the slope-and-point form does);
        // with b = 0 every vertical line would pass through the origin.
        m_dK = CC_VERTICAL_SLOPE;
        m_dB = p1.m_dY - m_dK * p1.m_dX;
    } else {
        m_dK = dy / dx;
        m_dB = p1.m_dY - m_dK * p1.m_dX;
    }
}

CCLine::CCLine(CCLimitLine seg) : CCLine(seg.m_ptStart, seg.m_ptEnd) {}

CCLine::CCLine(double k, CCPoint p) : m_dB(p.m_dY - k * p.m_dX), m_dK(k) {}

void CCLine::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_dB << m_dK;
    else
        ar >> m_dB >> m_dK;
}

void CCLimitLine::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_nKind;
    else
        ar >> m_nKind;
    m_ptStart.Serialize(ar);
    m_ptEnd.Serialize(ar);
}

void CCArc::Serialize(CArchive& ar) {
    m_pt1.Serialize(ar);
    m_pt2.Serialize(ar);
    m_pt3.Serialize(ar);
    m_pt4.Serialize(ar);
}

void CCBezier::Serialize(CArchive& ar) {
    m_pt1.Serialize(ar);
    m_pt2.Serialize(ar);
    m_pt3.Serialize(ar);
}

CCArea& CCArea::operator=(const CCArea& o) {
    // Without this check the clearing below would empty the source before its points are copied.
    if (this == &o) return *this;
    m_bFill = o.m_bFill;
    m_dArea = o.m_dArea;
    m_lstPoint.RemoveAll();
    for (CCPoint* p : o.m_lstPoint) m_lstPoint.AddTail(new CCPoint(*p));
    return *this;
}

void CCArea::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_bFill << m_dArea;
    else
        ar >> m_bFill >> m_dArea;
    m_lstPoint.Serialize(ar);
}
