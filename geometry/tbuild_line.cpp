// The design line of one station, built from the template: per side the
// pavement half, then in cut the ditch and the cut slope, in fill the fill
// slope and (inside the closing distance) the ditch; then the structure
// layers.
#include <cmath>

#include "geometry/tbuild_layer.h"
#include "geometry/tbuild_util.h"
#include "geometry/tmanage.h"

using namespace tbuild;

int CTManage::GetLineList(CObList* left, CObList* right, CObList* layerMain, CObList* layerAux,
                          CObList* layerNonMotor, CObList* layerWalk, const CObList& ground, CTpEndPoints& ends,
                          CCPoint center, int /*unused*/, double ditchElevL, double ditchElevR) {
    if (ground.IsEmpty()) return 1;

    // Everything is built aside and handed over only when the whole build
    // succeeded, so a failure leaves the caller's lists and points alone.
    CObList newLeft, newRight;
    CTpEndPoints newEnds = ends;
    BYTE sideFill = m_bySideFill;
    CTPointsInfo infoL, infoR;
    const double closeLength = m_pRule ? m_pRule->m_dCloseLength : m_rule.m_dCloseLength;

    auto buildSide = [&](bool isLeft) -> bool {
        CObList& list = isLeft ? newLeft : newRight;
        // Under rotation about the inner edge the centre rises so that the
        // inner half's main road keeps its outer end where it was.
        CCPoint p = center;
        double d = 0.0;
        if (m_nAddSuperSide != 0 && m_nAddRotate == 0) {
            CObList scratch;
            CCPoint innerEnd;
            (m_nAddSuperSide > 0 ? m_cpt1L : m_cpt1R).GetLineList(&scratch, center, innerEnd, d, nullptr);
        }
        p.m_dY += d;

        CCPoint e;
        double unusedCorrection = 0.0;
        (isLeft ? m_cpt1L : m_cpt1R).GetLineList(&list, p, e, unusedCorrection, isLeft ? &infoL : &infoR);
        (isLeft ? newEnds.m_ptPaveL : newEnds.m_ptPaveR) = e;

        const CCLimitLine* gs = SegReaching(ground, e.m_dX);
        const double g = CCalc::GetLLineY(CCLine(*gs), e.m_dX);
        const BYTE bit = isLeft ? 1 : 2;
        CTCpt2& slope = isLeft ? m_cpt2L : m_cpt2R;
        CTCpt3& ditch = isLeft ? m_cpt3L : m_cpt3R;
        const double elev = isLeft ? ditchElevL : ditchElevR;
        if (g > e.m_dY) {
            sideFill = BYTE(sideFill & ~bit);
            CCPoint ditchEnd = e;
            if (!ditch.GetLineList(&list, false, e, ditchEnd, ground, elev)) return false;
            (isLeft ? newEnds.m_ptDitchL : newEnds.m_ptDitchR) = ditchEnd;
            CCPoint slopeEnd = ditchEnd;
            if (!slope.GetLineList(&list, ground, ditchEnd, slopeEnd)) return false;
            (isLeft ? newEnds.m_ptSlopeL : newEnds.m_ptSlopeR) = slopeEnd;
        } else {
            sideFill = BYTE(sideFill | bit);
            CCPoint toe = e;
            if (!slope.GetLineList(&list, ground, e, toe)) return false;
            const double limit = std::fabs(closeLength);
            if (isLeft ? toe.m_dX > -limit : toe.m_dX < limit) {
                CCPoint ditchEnd = toe;
                if (!ditch.GetLineList(&list, true, toe, ditchEnd, ground, elev)) return false;
                (isLeft ? newEnds.m_ptDitchL : newEnds.m_ptDitchR) = ditchEnd;
            }
        }
        return true;
    };
    if (left && !buildSide(true)) return 1;
    if (right && !buildSide(false)) return 1;

    CObList layers[4];
    CObList* outs[4] = {layerMain ? &layers[0] : nullptr, layerAux ? &layers[1] : nullptr,
                        layerNonMotor ? &layers[2] : nullptr, layerWalk ? &layers[3] : nullptr};
    BuildLayerOutlines(*this, infoL, infoR, outs);

    if (left) *left = std::move(newLeft);
    if (right) *right = std::move(newRight);
    // The outlines replace what the lists held: building twice must not
    // count a layer twice.
    CObList* targets[4] = {layerMain, layerAux, layerNonMotor, layerWalk};
    for (int i = 0; i < 4; ++i)
        if (targets[i]) *targets[i] = std::move(layers[i]);
    ends = newEnds;
    m_bySideFill = sideFill;
    return 0;
}
