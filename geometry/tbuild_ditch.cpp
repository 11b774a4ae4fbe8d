// The side ditch of a station's design line.
#include <cmath>

#include "geometry/tbuild_util.h"
#include "geometry/tcpt.h"
#include "geometry/tmanage.h"

using namespace tbuild;

namespace {

// Horizontal run of a side of depth d at slope k (0 for a zero or
// vertical slope).
double SideRun(double d, double k) {
    if (k == 0 || std::fabs(k) >= CC_VERTICAL_SLOPE) return 0.0;
    return std::fabs(d / k);
}

// A coordinate on the millimetre grid, truncated toward zero.
long long Mm(double v) {
    const double t = std::trunc(v * 1000.0);
    return std::fabs(t) < 9.2e18 ? static_cast<long long>(t) : 0;
}

bool BetweenMm(double v, double a, double b) {
    const long long iv = Mm(v), ia = Mm(a), ib = Mm(b);
    return ia <= ib ? (ia <= iv && iv <= ib) : (ib <= iv && iv <= ia);
}

// A side that rises by h while moving outward by h / o: zero length for a
// zero slope, vertical for a vertical one.
CCLimitLine RisingSide(CCPoint p, double sigma, double o, double h) {
    return sigma < 0 ? CCalc::GetCLimitLine2(p, -o, -h) : CCalc::GetCLimitLine2(p, o, h);
}

}  // namespace

// Whether an automatic ditch in fill is built: the ground descends toward
// the road somewhere between p and the ditch's far edge, or is level there.
static bool AutoIncludes(const CTCpt3& d, const CObList& ground, CCPoint p) {
    const double sigma = d.Sigma();
    double T = 0.0;
    if (d.m_dBermWidth != 0 && !IsVerticalSlope(d.m_dBermSlope)) T += std::fabs(d.m_dBermWidth);
    T += SideRun(d.m_dDepth, d.m_dInSlope) + std::fabs(d.m_dWidth) + SideRun(d.m_dDepth, d.m_dOutSlope);
    const double xf = p.m_dX + sigma * T;
    const double xStart = sigma < 0 ? xf : p.m_dX;   // range walked from its left end
    const double xFinish = sigma < 0 ? p.m_dX : xf;
    bool first = true;
    double firstLevel = 0.0, level = 0.0;
    for (int i = 0; i < ground.GetCount(); ++i) {
        const CCLimitLine* g = Seg(ground, i);
        if (g->m_ptEnd.m_dX < xStart) continue;
        if (first) {
            firstLevel = level = g->m_ptStart.m_dY;
            first = false;
        }
        const double e = g->m_ptEnd.m_dY;
        if (sigma < 0 ? level > e : level < e) return true;
        level = e;
        if (g->m_ptEnd.m_dX >= xFinish) return sigma < 0 ? firstLevel >= level : firstLevel <= level;
    }
    return false;
}

bool CTCpt3::GetLineList(CObList* list, bool fill, CCPoint start, CCPoint& end, const CObList& ground,
                         double ditchElev) {
    if (!list) return false;
    if (m_nInclude == includeNo) return true;
    CCPoint p = start;
    end = p;
    const bool left = m_bLeft != 0;
    const double sigma = Sigma();

    if (m_nInclude < 0 && fill && !AutoIncludes(*this, ground, p)) return true;

    // A ditch-bottom elevation moves the toe of the fill slope (mode 1
    // always, mode 0 only when the toe is at or below it).
    const bool hasElev = ditchElev != CTManage::kNoDitchElev;
    if (hasElev && (p.m_dY <= ditchElev || m_nBottomMode == 1)) {
        const double D = std::fabs(m_dDepth) + (fill ? m_dBermSlope * std::fabs(m_dBermWidth) : 0.0);
        const double e = p.m_dY - D - ditchElev;
        const double Y = ditchElev + D;
        if (std::fabs(e) > 1e-6) {
            while (list->GetCount() > 0) {
                auto* seg = static_cast<CCLimitLine*>(list->GetTail());
                if (seg->m_nKind != kindSlope) break;
                if (e > 0) {
                    const double f = m_pManage ? std::fabs((left ? m_pManage->m_cpt2L : m_pManage->m_cpt2R).m_dFillSlope)
                                               : 0.0;
                    if (f >= 1e-6)
                        p = Append(list, left ? CCalc::GetCLimitLine2(p, f, -e) : CCalc::GetCLimitLine2(p, -f, e),
                                   kindSlope)
                                ->m_ptEnd;
                    break;
                }
                const double lo = std::min(seg->m_ptStart.m_dY, seg->m_ptEnd.m_dY);
                const double hi = std::max(seg->m_ptStart.m_dY, seg->m_ptEnd.m_dY);
                if (hi < Y || lo > Y) {
                    p = seg->m_ptStart;
                    list->RemoveAt(list->GetCount() - 1);
                    continue;
                }
                const bool keepX = seg->m_ptStart.m_dX == seg->m_ptEnd.m_dX || seg->m_ptStart.m_dY == seg->m_ptEnd.m_dY;
                const double x = keepX ? seg->m_ptEnd.m_dX : CCalc::GetLLineX(CCLine(*seg), Y);
                seg->m_ptEnd = CCPoint(x, Y);
                p = seg->m_ptEnd;
                break;
            }
        }
    }

    if (fill && m_dBermWidth != 0)
        p = Append(list, CCalc::GetCLimitLine3(p, -sigma * m_dBermSlope, sigma * std::fabs(m_dBermWidth)), kindSlope)
                ->m_ptEnd;

    const double depth = hasElev ? (p.m_dY >= ditchElev ? p.m_dY - ditchElev : 0.0) : std::fabs(m_dDepth);
    const double in = std::fabs(m_dInSlope);
    p = Append(list, left ? CCalc::GetCLimitLine2(p, in, -depth) : CCalc::GetCLimitLine2(p, -in, depth), kindDitch)
            ->m_ptEnd;

    // Bottom; note where the ground first cuts through it.
    CCLimitLine* bottom = nullptr;
    bool hasCrossing = false;
    CCPoint crossing;
    if (m_dWidth != 0) {
        bottom = Append(list, CCalc::GetCLimitLine(p, 0, sigma * std::fabs(m_dWidth)), kindDitch);
        p = bottom->m_ptEnd;
        hasCrossing = NearestCrossing(*bottom, ground, false, crossing);
    }

    if (!fill) {
        end = p;
        return true;
    }

    const double o = std::fabs(m_dOutSlope);
    const double h = std::fabs(m_dDepth);
    if (m_nOuterMode == 0) {
        // Up to the ground: nearest segment outward first, on the mm grid.
        const double k = sigma * o;
        bool met = false;
        const int n = ground.GetCount();
        for (int j = 0; j < n && !met; ++j) {
            const int i = left ? n - 1 - j : j;
            const CCLimitLine* g = Seg(ground, i);
            if (left ? g->m_ptStart.m_dX > p.m_dX : g->m_ptEnd.m_dX < p.m_dX) continue;
            CCPoint q;
            if (!MeetLine(*g, k, p, q)) continue;
            if (!BetweenMm(q.m_dX, g->m_ptStart.m_dX, g->m_ptEnd.m_dX) ||
                !BetweenMm(q.m_dY, g->m_ptStart.m_dY, g->m_ptEnd.m_dY))
                continue;
            if (left ? Mm(q.m_dX) > Mm(p.m_dX) : Mm(q.m_dX) < Mm(p.m_dX)) continue;
            if (Mm(q.m_dY) < Mm(p.m_dY)) continue;
            p = Append(list, CCLimitLine(p, q), kindDitch)->m_ptEnd;
            met = true;
        }
        if (!met) {
            if (hasCrossing) {
                bottom->m_ptEnd = crossing;
                p = crossing;
            } else {
                p = Append(list, RisingSide(p, sigma, o, h), kindDitch)->m_ptEnd;
                if (m_lstFill.IsEmpty() && !CloseToGround(list, p, ground, kindDitch)) return false;
            }
        }
    } else {
        // Fixed depth, then a platform and a protective slope toward the
        // ground: the debris platform where the ground is higher, the
        // water-retaining bank where it is lower.
        p = Append(list, RisingSide(p, sigma, o, h), kindDitch)->m_ptEnd;
        const CCLimitLine* gs = SegReaching(ground, p.m_dX);
        const double g = gs ? CCalc::GetLLineY(CCLine(*gs), p.m_dX) : p.m_dY;
        if (std::fabs(g - p.m_dY) > 1e-6) {
            const bool higher = g > p.m_dY;
            const double W = higher ? m_dPlatformWidth : m_dBankWidth;
            double s = higher ? m_dPlatformSlope : m_dBankSlope;
            if (W != 0) {
                p = Append(list, CCalc::GetCLimitLine3(p, 0, sigma * std::fabs(W)), kindDitch)->m_ptEnd;
                if (s == 0) s = CC_VERTICAL_SLOPE;
                const CCLimitLine* gs2 = SegReaching(ground, p.m_dX);
                const double g2 = gs2 ? CCalc::GetLLineY(CCLine(*gs2), p.m_dX) : p.m_dY;
                double k;
                if (g2 > p.m_dY)
                    k = sigma * std::fabs(s);
                else if (g2 < p.m_dY)
                    k = -sigma * std::fabs(s);
                else
                    k = sigma * s;
                CCPoint q;
                if (NearestOutwardMeet(ground, p, k, sigma, q)) p = Append(list, CCLimitLine(p, q), kindDitch)->m_ptEnd;
            }
        }
    }

    // Fill-side end set-out steps, always outward; the last one is cut at
    // the ground or closed down to it.
    CCLimitLine* last = nullptr;
    for (const CTCptLine* step : m_lstFill) {
        const double s = left ? step->m_dSlope : -step->m_dSlope;
        last = Append(list, StepSegment(p, s, sigma * std::fabs(step->m_dAmount), step->m_nMode), kindDitch);
        p = last->m_ptEnd;
    }
    if (last) {
        CCPoint c;
        if (NearestCrossing(*last, ground, true, c)) {
            last->m_ptEnd = c;
            p = c;
        } else if (!CloseToGround(list, p, ground, kindDitch)) {
            return false;
        }
    }
    end = p;
    return true;
}
