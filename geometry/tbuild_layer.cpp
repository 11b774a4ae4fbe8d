// Outlines of the pavement structure layers under the built halves. Each
// layer gives eight segments: its left cross-section, then its right one,
// each as the bottom followed by the three sides of the top, between the
// same two corners.
#include <cmath>

#include "geometry/tbuild_layer.h"
#include "geometry/tbuild_util.h"

using namespace tbuild;

namespace {

// A side without a top width still gives four segments, all of zero length, so each layer adds
// eight and a segment's position in the list tells its layer and side.
void AppendZeroGroup(CObList* out, CCPoint p) {
    for (int i = 0; i < 4; ++i) Append(out, CCLimitLine(p, p), 0);
}

// A strip with almost no horizontal extent has no usable slope of its own, so the caller's
// fallback stands in and the division is avoided.
double TopSlope(CCPoint s, CCPoint e, double fallback) {
    return std::fabs(s.m_dX - e.m_dX) >= 1e-7 ? (s.m_dY - e.m_dY) / (s.m_dX - e.m_dX) : fallback;
}

CCPoint Lowered(CCPoint p, double t) { return CCPoint(p.m_dX, p.m_dY - t); }

CCLimitLine Reversed(const CCLimitLine& s) { return CCLimitLine(s.m_ptEnd, s.m_ptStart); }

void LeftGroup(CObList* out, const CTCpt1Layer& layer, CCPoint PL, const CCPoint& S, const CCPoint& E,
               double fallback, double widen) {
    // This test comes before the widening is added, so widening cannot bring back a side whose own
    // width is zero.
    if (layer.m_dTopWidthL == 0) {
        AppendZeroGroup(out, PL);
        return;
    }
    // The widening may be negative; a width of 3.5 with -4 would give -0.5, which is held at 0 so
    // that the top does not run inward.
    double w = std::fabs(layer.m_dTopWidthL) + widen;
    if (w < 0) w = 0;
    const double k = TopSlope(S, E, fallback);
    const double off = layer.m_dOffsetL;
    // A positive offset moves the inner corner to the right, toward the centre, and the height
    // follows the slope so that the corner stays on the line of the top.
    CCPoint s(PL.m_dX + off, PL.m_dY);
    if (std::fabs(off) > 1e-7 && std::fabs(k) > 1e-7) s.m_dY = PL.m_dY + k * off;
    const double t = std::fabs(layer.m_dThick);
    CCLimitLine T = CCalc::GetCLimitLine3(s, k, -w);
    CCLimitLine B = CCalc::GetCLimitLine3(Lowered(s, t), k, -w);
    // The line is taken before the ends of B move. Both cuts below slide the ends along this same
    // line, so it stays valid for the second one.
    const CCLine bottomLine(B);

    CCLimitLine O;
    CCPoint q;
    const double out1 = std::fabs(layer.m_dOutSlopeL);
    // The outer side leans outward going down. From a top corner (-5, 10) with slope 1 and a level
    // bottom at 9.8, it meets the bottom at (-5.2, 9.8). A zero slope, or no intersection, gives a
    // vertical side of height t instead.
    if (out1 == 0 || !CCalc::Intersection(CCLine(out1, T.m_ptEnd), bottomLine, q)) {
        O = CCLimitLine(B.m_ptEnd, CCPoint(B.m_ptEnd.m_dX, B.m_ptEnd.m_dY + t));
    } else {
        B.m_ptEnd = q;
        O = CCLimitLine(q, T.m_ptEnd);
    }
    // From here T ends at its inner corner, which the inner side below relies on.
    T = Reversed(T);

    CCLimitLine I;
    const double in1 = std::fabs(layer.m_dInSlopeL);
    // The negative slope leads down and to the right, so the bottom also reaches further inward
    // than the top.
    if (in1 == 0 || !CCalc::Intersection(CCLine(-in1, T.m_ptEnd), bottomLine, q)) {
        I = CCLimitLine(T.m_ptEnd, B.m_ptStart);
    } else {
        B.m_ptStart = q;
        I = CCLimitLine(T.m_ptEnd, q);
    }
    B = Reversed(B);
    for (const CCLimitLine* seg : {&B, &O, &T, &I}) Append(out, *seg, 0);
}

void RightGroup(CObList* out, const CTCpt1Layer& layer, CCPoint PR, const CCPoint& S, const CCPoint& E,
                double fallback, double widen) {
    if (layer.m_dTopWidthR == 0) {
        AppendZeroGroup(out, PR);
        return;
    }
    double w = std::fabs(layer.m_dTopWidthR) + widen;
    if (w < 0) w = 0;
    // The sign is turned because x grows outward on this side: a slope member of 0.02 then falls
    // away from the centre on both halves.
    const double k = TopSlope(S, E, -fallback);
    const double off = layer.m_dOffsetR;
    CCPoint s(PR.m_dX - off, PR.m_dY);
    // With PR at (3, 10), k = -0.02 and an offset of 0.5, the corner becomes (2.5, 10.01).
    if (std::fabs(off) > 1e-7 && std::fabs(k) > 1e-7) s.m_dY = PR.m_dY - k * off;
    const double t = std::fabs(layer.m_dThick);
    // On the right the top width is measured along the top.
    CCLimitLine T = CCalc::GetCLimitLine(s, k, w);
    CCLimitLine B = CCalc::GetCLimitLine(Lowered(s, t), k, w);
    const CCLine bottomLine(B);

    CCLimitLine O;
    CCPoint q;
    const double out1 = std::fabs(layer.m_dOutSlopeR);
    // Mirror image of the left side: from (5, 10) with slope 1, the outer side meets a level
    // bottom at 9.8 in (5.2, 9.8).
    if (out1 == 0 || !CCalc::Intersection(CCLine(-out1, T.m_ptEnd), bottomLine, q)) {
        O = CCLimitLine(CCPoint(B.m_ptEnd.m_dX, B.m_ptEnd.m_dY + t), B.m_ptEnd);
    } else {
        B.m_ptEnd = q;
        O = CCLimitLine(T.m_ptEnd, q);
    }

    CCLimitLine I;
    const double in1 = std::fabs(layer.m_dInSlopeR);
    if (in1 == 0 || !CCalc::Intersection(CCLine(in1, T.m_ptStart), bottomLine, q)) {
        I = CCLimitLine(B.m_ptStart, T.m_ptStart);
    } else {
        B.m_ptStart = q;
        I = CCLimitLine(q, T.m_ptStart);
    }
    // T is not reversed here, so the path starts at the inner bottom corner and the inner side
    // comes before the top, the outer side after it.
    for (const CCLimitLine* seg : {&B, &I, &T, &O}) Append(out, *seg, 0);
}

}  // namespace

// Segments are appended to whatever the lists already hold, and a null entry in outs skips that
// strip. The order of outs is main, auxiliary, non-motor, walk.
void BuildLayerOutlines(const CTManage& t, const CTPointsInfo& infoL, const CTPointsInfo& infoR,
                        CObList* const outs[4]) {
    // Member pointers let one loop read the same strip from the left and the right data. Only the
    // main strip takes the extra widening.
    struct LayerTarget {
        const CObList* layers;
        CCPoint CTPointsInfo::*start;
        CCPoint CTPointsInfo::*end;
        double CTCpt1::*slope;
        bool widen;
    };
    const LayerTarget targets[4] = {
        {&t.m_lstLayerMain, &CTPointsInfo::m_ptMainStart, &CTPointsInfo::m_ptMainEnd, &CTCpt1::m_dMainSlope, true},
        {&t.m_lstLayerAux, &CTPointsInfo::m_ptAuxStart, &CTPointsInfo::m_ptAuxEnd, &CTCpt1::m_dAuxSlope, false},
        {&t.m_lstLayerNonMotor, &CTPointsInfo::m_ptNonMotorStart, &CTPointsInfo::m_ptNonMotorEnd,
         &CTCpt1::m_dNonMotorSlope, false},
        {&t.m_lstLayerWalk, &CTPointsInfo::m_ptWalkStart, &CTPointsInfo::m_ptWalkEnd, &CTCpt1::m_dWalkSlope, false},
    };
    for (int i = 0; i < 4; ++i) {
        CObList* out = outs[i];
        if (!out) continue;
        const LayerTarget& lt = targets[i];
        CCPoint PL = infoL.*lt.start;
        CCPoint PR = infoR.*lt.start;
        for (const CObject* obj : *lt.layers) {
            const auto& layer = *static_cast<const CTCpt1Layer*>(obj);
            // The slope comes from the unlowered strip ends, so all layers of a strip lie parallel
            // to its surface.
            LeftGroup(out, layer, PL, infoL.*lt.start, infoL.*lt.end, t.m_cpt1L.*lt.slope,
                      lt.widen ? t.m_dAddWidenL : 0.0);
            RightGroup(out, layer, PR, infoR.*lt.start, infoR.*lt.end, t.m_cpt1R.*lt.slope,
                       lt.widen ? t.m_dAddWidenR : 0.0);
            const double th = std::fabs(layer.m_dThick);
            // Each layer hangs below the one before: from height 10, thicknesses 0.04 and 0.06 put
            // the next starts at 9.96 and 9.90. Both sides go down even where a layer has no
            // width.
            PL.m_dY -= th;
            PR.m_dY -= th;
        }
    }
}
