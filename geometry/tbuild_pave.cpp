// The pavement half of a station's design line.
#include <cmath>

#include "geometry/tbuild_util.h"
#include "geometry/tcpt.h"
#include "geometry/tmanage.h"

using namespace tbuild;

namespace {

// Sizes of one side median, filled by position in the calls, so the field order is binding.
// Heights carry a sign; the width and both side slopes are used by magnitude.
struct Median {
    double width, innerHeight, innerSlope, topSlope, outerHeight, outerSlope;
};

// A side median: inner side, then (with a width) top and outer side. It
// moves no working point.
void BuildMedian(CObList* list, CCPoint& p, double sigma, const Median& m) {
    const double w = std::fabs(m.width);
    const double h = m.innerHeight;
    if (!(w > 0 || std::fabs(h) > 1e-6)) return;
    const bool left = sigma < 0;
    const double s = std::fabs(m.innerSlope);
    CCLimitLine inner;
    // A slope near zero stands for a vertical face, since no height can be gained along a flat
    // line.
    if (s < 1e-7) {
        inner = CCLimitLine(p, CCPoint(p.m_dX, p.m_dY + h));
    } else if (left) {
        // The amount takes the sign of the side, negative on the left and positive on the right,
        // whatever the sign of h; a negative h flips the slope instead. On the left with s = 2, h
        // = 0.2 gives (-2, -0.2) and h = -0.2 gives (2, -0.2).
        inner = h >= 0 ? CCalc::GetCLimitLine2(p, -s, -h) : CCalc::GetCLimitLine2(p, s, h);
    } else {
        inner = h >= 0 ? CCalc::GetCLimitLine2(p, s, h) : CCalc::GetCLimitLine2(p, -s, -h);
    }
    p = Append(list, inner, kindPavement)->m_ptEnd;
    if (!(w > 0)) return;
    p = Append(list, CCalc::GetCLimitLine3(p, -sigma * m.topSlope, sigma * w), kindPavement)->m_ptEnd;
    const double g = m.outerHeight;
    const double t = std::fabs(m.outerSlope);
    CCLimitLine outer;
    if (t < 1e-7) {
        outer = CCLimitLine(p, CCPoint(p.m_dX, p.m_dY - g));
    } else if (left) {
        outer = g >= 0 ? CCalc::GetCLimitLine2(p, t, -g) : CCalc::GetCLimitLine2(p, -t, g);
    } else {
        outer = g >= 0 ? CCalc::GetCLimitLine2(p, -t, g) : CCalc::GetCLimitLine2(p, t, -g);
    }
    p = Append(list, outer, kindPavement)->m_ptEnd;
}

}  // namespace

// Works outward from start, with p as the end of the part built last. A null list returns false
// before end or correction is set; info may be null.
bool CTCpt1::GetLineList(CObList* list, CCPoint start, CCPoint& end, double& correction, CTPointsInfo* info) {
    if (!list) return false;
    correction = 0.0;
    CCPoint p = start;
    const bool left = m_bLeft != 0;
    const double sigma = Sigma();
    const CTManage* t = m_pManage;
    const double widen = t ? (left ? t->m_dAddWidenL : t->m_dAddWidenR) : 0.0;
    const double applied = t ? (left ? t->m_dAddSlopeL : t->m_dAddSlopeR) : 0.0;
    const int superSide = t ? t->m_nAddSuperSide : 0;
    const int rotate = t ? t->m_nAddRotate : 0;

    double w = std::fabs(m_dMainWidth);
    if (widen != 0) w += widen;
    // A negative widening can exceed the width: 3.5 with -4 gives 0, because a negative w would
    // turn the road toward the centre.
    if (w < 0) w = 0;

    // Central median: the half starts on top of it.
    const double H = t ? t->m_dMedianHeight : 0.0;
    const double b = t ? std::fabs(left ? t->m_dMedianWidthL : t->m_dMedianWidthR) : 0.0;
    if (H > 0 || b > 1e-6) {
        p.m_dY += H;
        if (b > 0) p = Append(list, CCalc::GetCLimitLine(p, 0, sigma * b), kindPavement)->m_ptEnd;
        if (b > 1e-6) p = Append(list, CCLimitLine(p, CCPoint(p.m_dX, p.m_dY - H)), kindPavement)->m_ptEnd;
    }

    // Main road, rebuilt with the station's cross slope under superelevation.
    CCLimitLine* main = Append(list, CCalc::GetCLimitLine3(p, -sigma * m_dMainSlope, sigma * w), kindPavement);
    if (superSide != 0) {
        const double before = main->m_ptEnd.m_dY;
        const double run = std::fabs(main->m_ptEnd.m_dX - main->m_ptStart.m_dX);
        *main = CCalc::GetCLimitLine3(main->m_ptStart, -sigma * applied, sigma * run);
        main->m_nKind = kindPavement;
        const bool inner = (left && superSide > 0) || (!left && superSide < 0);
        // With width 7, template slope 0.02 and applied slope 0.06 the end falls 0.42 instead of
        // 0.14, so correction is 0.28. CTManage::GetLineList gets it from a trial run and raises
        // the centre by it.
        if (inner && rotate == 0) correction = before - main->m_ptEnd.m_dY;
    }
    p = main->m_ptEnd;
    if (info) {
        info->m_ptMainStart = main->m_ptStart;
        // The later parts start collapsed at the road's outer end, so a part that is missing keeps
        // zero width. A part that is built overwrites its own points and those of the parts
        // outside it.
        info->m_ptMainEnd = info->m_ptAuxStart = info->m_ptAuxEnd = info->m_ptWalkStart = info->m_ptWalkEnd =
            info->m_ptNonMotorStart = info->m_ptNonMotorEnd = p;
    }

    BuildMedian(list, p, sigma,
                {m_dMedian1Width, m_dMedian1InnerHeight, m_dMedian1InnerSlope, m_dMedian1Slope, m_dMedian1OuterHeight,
                 m_dMedian1OuterSlope});

    if (std::fabs(m_dAuxWidth) > 0) {
        CCLimitLine* aux =
            Append(list, CCalc::GetCLimitLine3(p, -sigma * m_dAuxSlope, sigma * std::fabs(m_dAuxWidth)), kindPavement);
        // The auxiliary road follows the applied slope as well, but correction counts the main
        // road alone. The non-motor lane and the sidewalk keep their template slopes.
        if (superSide != 0) {
            const double run = std::fabs(aux->m_ptEnd.m_dX - aux->m_ptStart.m_dX);
            *aux = CCalc::GetCLimitLine3(aux->m_ptStart, -sigma * applied, sigma * run);
            aux->m_nKind = kindPavement;
        }
        p = aux->m_ptEnd;
        if (info) {
            info->m_ptAuxStart = aux->m_ptStart;
            info->m_ptAuxEnd = info->m_ptWalkStart = info->m_ptWalkEnd = info->m_ptNonMotorStart =
                info->m_ptNonMotorEnd = p;
        }
    }

    BuildMedian(list, p, sigma,
                {m_dMedian2Width, m_dMedian2InnerHeight, m_dMedian2InnerSlope, m_dMedian2Slope, m_dMedian2OuterHeight,
                 m_dMedian2OuterSlope});

    if (std::fabs(m_dNonMotorWidth) > 0) {
        CCLimitLine* lane = Append(
            list, CCalc::GetCLimitLine3(p, -sigma * m_dNonMotorSlope, sigma * std::fabs(m_dNonMotorWidth)), kindPavement);
        p = lane->m_ptEnd;
        if (info) {
            info->m_ptNonMotorStart = lane->m_ptStart;
            info->m_ptNonMotorEnd = info->m_ptWalkStart = info->m_ptWalkEnd = p;
        }
    }

    // Sidewalk or shoulder: kerb, then surface.
    const CCLimitLine* walk = nullptr;
    if (m_dWalkHeight != 0) {
        walk = Append(list, CCLimitLine(p, CCPoint(p.m_dX, p.m_dY + m_dWalkHeight)), kindPavement);
        p = walk->m_ptEnd;
    }
    const double ww = std::fabs(m_dWalkWidth);
    if (ww > 0) {
        walk = Append(list, CCalc::GetCLimitLine3(p, -sigma * m_dWalkSlope, sigma * ww), kindPavement);
        p = walk->m_ptEnd;
    }
    // The points mark the surface if it has a width, else the bare kerb. With neither they stay
    // collapsed at the part before.
    if (walk && info) {
        info->m_ptWalkStart = walk->m_ptStart;
        info->m_ptWalkEnd = walk->m_ptEnd;
    }

    // Additional-structure steps: a negative amount turns back toward the
    // centre with the same descending or rising sense.
    for (const CTCptLine* step : m_lstCptLine) {
        const double a = step->m_dAmount;
        double s = left ? step->m_dSlope : -step->m_dSlope;
        // On the left, slope 0.5 and amount 2 in mode 1 give s = 0.5 and a run of -2, a fall of 1.
        // Amount -2 gives s = -0.5 and a run of 2, which also falls 1 but heads inward.
        if (a < 0) s = -s;
        p = Append(list, StepSegment(p, s, left ? -a : a, step->m_nMode), kindPavement)->m_ptEnd;
    }

    // The steps move end but not the working points in info, from which the structure layers are
    // built.
    end = p;
    return true;
}
