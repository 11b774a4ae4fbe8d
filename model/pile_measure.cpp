// Closing a period's measurement line against the section: extension along
// its outer segment (or a slope from the centre) to the design line, else
// the ground line, with vertices where it crosses the ground; and the
// centre elevation of a period from its thickness.
#include <cmath>
#include <vector>

#include "basedata/basedata.h"
#include "geometry/calc.h"
#include "model/pile.h"
#include "model/project.h"

namespace {

bool HasValid(const CAPileSubNodeArray& arr) {
    for (const CAPileSubNode* p : arr)
        if (p->m_bValid) return true;
    return false;
}

// The ground polyline without the horizontal runs out to +-999999.
std::vector<CCLimitLine> GroundWithoutEnds(const CCLimitLineList& ground) {
    std::vector<CCLimitLine> v;
    for (const CCLimitLine* s : ground) {
        if (std::fabs(s->m_ptStart.m_dX) >= 999999.0 || std::fabs(s->m_ptEnd.m_dX) >= 999999.0) continue;
        v.push_back(*s);
    }
    return v;
}

std::vector<CCLimitLine> Segments(const CCLimitLineList& list) {
    std::vector<CCLimitLine> v;
    for (const CCLimitLine* s : list) v.push_back(*s);
    return v;
}

// The intersection is rounded to the millimetre; bounds are taken with
// that much play so a crossing at a vertex is not lost to rounding.
constexpr double kPlay = 0.0005 + 1e-9;

bool InBox(const CCPoint& p, const CCLimitLine& s) {
    const double x0 = std::min(s.m_ptStart.m_dX, s.m_ptEnd.m_dX), x1 = std::max(s.m_ptStart.m_dX, s.m_ptEnd.m_dX);
    const double y0 = std::min(s.m_ptStart.m_dY, s.m_ptEnd.m_dY), y1 = std::max(s.m_ptStart.m_dY, s.m_ptEnd.m_dY);
    return p.m_dX >= x0 - kPlay && p.m_dX <= x1 + kPlay && p.m_dY >= y0 - kPlay && p.m_dY <= y1 + kPlay;
}

// I lies at or beyond the outer end s, away from the segment's other end.
bool Beyond(const CCPoint& i, const CCPoint& s, const CCPoint& other) {
    const double dx = other.m_dX - s.m_dX;
    if (std::fabs(dx) > 1e-9) return (i.m_dX - s.m_dX) * (dx > 0 ? 1 : -1) <= kPlay;
    const double dy = other.m_dY - s.m_dY;
    return (i.m_dY - s.m_dY) * (dy > 0 ? 1 : -1) <= kPlay;
}

// Walks `line` from the centre outward on one side (left: from its end
// toward its start) and gives the first segment whose carrying line meets
// the extension beyond its outer end `s`, inside the segment's box.
int FindMeeting(const std::vector<CCLimitLine>& line, const CCLimitLine& ext, const CCPoint& s, const CCPoint& other,
                bool left, CCPoint& meet) {
    const CCLine extLine(ext);
    const int n = int(line.size());
    for (int k = 0; k < n; ++k) {
        const int i = left ? n - 1 - k : k;
        const CCLimitLine& seg = line[size_t(i)];
        const bool onSide = left ? (seg.m_ptStart.m_dX <= 0 && seg.m_ptEnd.m_dX <= 0)
                                 : (seg.m_ptStart.m_dX >= 0 && seg.m_ptEnd.m_dX >= 0);
        if (!onSide) continue;
        const CCLine segLine(seg);
        CCPoint at;
        if (!CCalc::Intersection(segLine, extLine, at)) continue;
        if (segLine.IsVertical()) {
            at.m_dX = seg.m_ptStart.m_dX;
            if (!extLine.IsVertical()) at.m_dY = CCalc::GetLLineY(extLine, at.m_dX);
        }
        if (!Beyond(at, s, other) || !InBox(at, seg)) continue;
        meet = at;
        return i;
    }
    return -1;
}

void AppendPoint(CAPileSubNodeArray& arr, const CCPoint& p, double centre) {
    auto* n = new CAPileSubNode;
    n->m_dOffset = p.m_dX;
    n->m_dHeight = p.m_dY - centre;
    n->m_bValid = 1;
    arr.AddTail(n);
}

void DropTrailingInvalid(CAPileSubNodeArray& arr) {
    while (!arr.IsEmpty() && !arr.GetTail()->m_bValid) arr.RemoveAt(arr.GetCount() - 1);
}

// One side of the extension; true when the line met something and the
// side's points were extended.
bool ExtendSide(CAPile& pile, CAPay& pay, bool left, double slope) {
    const double e = pay.m_dCenterElev;
    CCLimitLine ext;
    CCPoint s, other;
    const CCLimitLineList& ml = pay.m_lstLine;
    if (left) {
        if (!ml.IsEmpty() && ml.GetHead()->m_ptStart.m_dX < 0) ext = *ml.GetHead();
        else ext = CCLimitLine(CCPoint(-1, e - slope), CCPoint(0, e));
        s = ext.m_ptStart;
        other = ext.m_ptEnd;
    } else {
        if (!ml.IsEmpty() && ml.GetTail()->m_ptEnd.m_dX > 0) ext = *ml.GetTail();
        else ext = CCLimitLine(CCPoint(0, e), CCPoint(1, e - slope));
        s = ext.m_ptEnd;
        other = ext.m_ptStart;
    }
    CAPileSubNodeArray& arr = left ? pay.m_arrPointL : pay.m_arrPointR;

    std::vector<CCLimitLine> line = Segments(pile.m_lstDesignLine);
    CCPoint meet;
    int at = FindMeeting(line, ext, s, other, left, meet);
    if (at < 0) {
        // A side without measured points follows the ground instead.
        if (HasValid(arr)) return false;
        line = GroundWithoutEnds(pile.m_lstGroundLine);
        at = FindMeeting(line, ext, s, other, left, meet);
        if (at < 0) return false;
    }
    DropTrailingInvalid(arr);
    AppendPoint(arr, meet, e);
    if (left) {
        for (int i = at; i >= 0; --i) AppendPoint(arr, line[size_t(i)].m_ptStart, e);
    } else {
        for (int i = at; i < int(line.size()); ++i) AppendPoint(arr, line[size_t(i)].m_ptEnd, e);
    }
    return true;
}

bool Overlap(double a0, double a1, double b0, double b1) {
    auto within = [](double v, double lo, double hi) { return std::min(lo, hi) <= v && v <= std::max(lo, hi); };
    return within(a0, b0, b1) || within(a1, b0, b1) || within(b0, a0, a1) || within(b1, a0, a1);
}

// Vertices where the measured points of one side cross the ground line.
void AddGroundCrossings(CAPileSubNodeArray& arr, bool left, double e, const std::vector<CCLimitLine>& ground) {
    std::vector<CAPileSubNode*> valid;
    for (CAPileSubNode* p : arr)
        if (p->m_bValid) valid.push_back(p);
    // Pairs from the centre outward; on the right the outermost pair is
    // not walked.
    int pairs = int(valid.size());
    if (!left) --pairs;
    const double sign = left ? -1.0 : 1.0;
    for (int k = 0; k < pairs; ++k) {
        CCPoint inner(0, e);
        if (k > 0) inner = CCPoint(sign * std::fabs(valid[size_t(k - 1)]->m_dOffset), e + valid[size_t(k - 1)]->m_dHeight);
        CAPileSubNode* outerNode = valid[size_t(k)];
        const CCPoint outer(sign * std::fabs(outerNode->m_dOffset), e + outerNode->m_dHeight);
        const CCLimitLine pair(inner, outer);
        const int ng = int(ground.size());
        bool havePrev = false;
        CCPoint prev;
        for (int g = 0; g < ng; ++g) {
            const CCLimitLine& seg = ground[size_t(left ? ng - 1 - g : g)];
            if (!Overlap(inner.m_dX, outer.m_dX, seg.m_ptStart.m_dX, seg.m_ptEnd.m_dX)) continue;
            CCPoint x;
            if (!CCalc::Intersection2(pair, seg, x)) continue;
            if (x == inner || x == outer) continue;
            // A crossing at a ground vertex is found on both segments.
            if (havePrev && x == prev) continue;
            havePrev = true;
            prev = x;
            auto* n = new CAPileSubNode;
            n->m_dOffset = x.m_dX;
            n->m_dHeight = x.m_dY - e;
            n->m_bValid = 1;
            arr.InsertAt(arr.Find(outerNode), n);
        }
    }
}

void RoundPoints(CAPileSubNodeArray& arr) {
    for (CAPileSubNode* p : arr) {
        CDataFormat::FormatData(p->m_dOffset, 3);
        CDataFormat::FormatData(p->m_dHeight, 3);
    }
}

}  // namespace

BOOL CAPile::ExtendMeasureLine(int period, int side, double slopeL, double slopeR) {
    if (period < 1 || period > m_lstPay.GetCount()) return FALSE;
    CAPay& pay = *m_lstPay.GetAt(period - 1);
    if (pay.m_dCenterElev == EW_UNSET) return FALSE;
    const bool hadValid = HasValid(pay.m_arrPointL) || HasValid(pay.m_arrPointR);

    const bool doLeft = side <= 0, doRight = side >= 0;
    const bool metLeft = doLeft && ExtendSide(*this, pay, true, slopeL);
    const bool metRight = doRight && ExtendSide(*this, pay, false, slopeR);
    // Nothing to meet: the line stays exactly as it was.
    if (!metLeft && !metRight) return FALSE;

    // A line made from nothing on one side only starts at the centre.
    if (!hadValid && metLeft != metRight) {
        auto* c = new CAPileSubNode;
        (metLeft ? pay.m_arrPointL : pay.m_arrPointR).InsertAt(0, c);
    }

    const std::vector<CCLimitLine> ground = GroundWithoutEnds(m_lstGroundLine);
    if (doLeft) AddGroundCrossings(pay.m_arrPointL, true, pay.m_dCenterElev, ground);
    if (doRight) AddGroundCrossings(pay.m_arrPointR, false, pay.m_dCenterElev, ground);
    RoundPoints(pay.m_arrPointL);
    RoundPoints(pay.m_arrPointR);
    return TRUE;
}

BOOL CAPile::CalcMeasureElevation(int period, BOOL reset) {
    if (!m_pProject || period < 1 || period > m_pProject->m_lstPayInfo.GetCount() ||
        period > m_lstPay.GetCount())
        return FALSE;
    const CAPayInfo* info = m_pProject->m_lstPayInfo.GetAt(period - 1);
    CAPay* pay = m_lstPay.GetAt(period - 1);
    const double g = m_dGroundElev, d = m_dDesignElev;
    if (d == g) return FALSE;
    const bool fill = d > g;
    const double t = fill ? info->m_dFillThick : info->m_dCutThick;
    if (t == EW_UNSET) {
        if (reset) pay->m_dCenterElev = EW_UNSET;
        return TRUE;
    }
    if (t <= 0) return FALSE;
    const double e = fill ? g + t : g - t;
    if (fill ? e > d : e < d) return FALSE;
    pay->m_dCenterElev = e;
    return TRUE;
}
