// The side slope of a station's design line.
#include <cmath>

#include "geometry/tbuild_util.h"
#include "geometry/tcpt.h"
#include "geometry/tmanage.h"

using namespace tbuild;

namespace {

// Fill when the ground at x is at or below y.
bool IsFillAt(const CObList& ground, double x, double y) {
    const int n = ground.GetCount();
    if (n == 0) return true;
    const CCLimitLine* g = nullptr;
    for (int i = 0; i < n && !g; ++i)
        if (Seg(ground, i)->m_ptEnd.m_dX >= x) g = Seg(ground, i);
    if (!g) g = Seg(ground, n - 1)->m_ptStart.m_dX <= x ? Seg(ground, n - 1) : Seg(ground, 0);
    return CCalc::GetLLineY(CCLine(*g), x) <= y;
}

}  // namespace

bool CTCpt2::GetLineList(CObList* list, const CObList& ground, CCPoint start, CCPoint& end) {
    if (!list) return false;
    CCPoint p = start;
    end = p;
    const bool left = m_bLeft != 0;
    const double sigma = Sigma();
    const bool fill = IsFillAt(ground, start.m_dX, start.m_dY);

    // Steps of the slope; one that reaches the ground ends the slope there.
    bool metGround = false;
    for (const CTCptLine* step : fill ? m_lstFill : m_lstCut) {
        const double a = step->m_dAmount;
        double s = left ? step->m_dSlope : -step->m_dSlope;
        if (a < 0) s = -s;
        CCLimitLine seg = StepSegment(p, s, left ? -a : a, step->m_nMode);
        CCPoint c;
        if (NearestCrossing(seg, ground, false, c)) {
            seg.m_ptEnd = c;
            p = Append(list, seg, kindSlope)->m_ptEnd;
            metGround = true;
            break;
        }
        p = Append(list, seg, kindSlope)->m_ptEnd;
    }

    // Main slope: fill always descends outward, cut always rises.
    const double k = fill ? (left ? std::fabs(m_dFillSlope) : -std::fabs(m_dFillSlope))
                          : (left ? -std::fabs(m_dCutSlope) : std::fabs(m_dCutSlope));
    if (!metGround) {
        CCPoint q;
        if (NearestOutwardMeet(ground, p, k, sigma, q)) {
            p = Append(list, CCLimitLine(p, q), kindSlope)->m_ptEnd;
        } else {
            // No ground in reach: run out to the closing distance and close
            // vertically; no set-out steps follow.
            const double L = m_pManage && m_pManage->m_pRule ? m_pManage->m_pRule->m_dCloseLength
                                                             : CTManage::m_rule.m_dCloseLength;
            const double closeX = sigma * std::fabs(L);
            const double run = (closeX - p.m_dX) * sigma > 0 ? closeX - p.m_dX : 0.0;
            p = Append(list, CCalc::GetCLimitLine3(p, k, run), kindSlope)->m_ptEnd;
            const bool ok = CloseToGround(list, p, ground, kindSlope);
            end = p;
            return ok;
        }
    }
    if (fill || !m_pManage) {
        end = p;
        return true;
    }

    // Cut: the ditch's end set-out steps follow where the slope met the
    // ground, always outward.
    const CTCpt3& ditch = left ? m_pManage->m_cpt3L : m_pManage->m_cpt3R;
    CCLimitLine* last = nullptr;
    for (const CTCptLine* step : ditch.m_lstCut) {
        const double a = std::fabs(step->m_dAmount);
        const double s = left ? step->m_dSlope : -step->m_dSlope;
        last = Append(list, StepSegment(p, s, sigma * a, step->m_nMode), kindSlope);
        p = last->m_ptEnd;
    }
    if (!last) {
        end = p;
        return true;
    }
    CCPoint c;
    if (NearestCrossing(*last, ground, true, c)) {
        last->m_ptEnd = c;
        p = c;
        end = p;
        return true;
    }
    const bool ok = CloseToGround(list, p, ground, kindSlope);
    end = p;
    return ok;
}
