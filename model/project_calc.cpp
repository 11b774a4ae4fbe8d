// Recalculation of a sub-item of works: sections and areas per station,
// then in one pass over the stations the distances, volumes, slope areas,
// soil and rock classes and the quantities of every measurement period,
// then the totals and the topsoil clearing.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "basedata/basedata.h"
#include "geometry/calc.h"
#include "model/project.h"

namespace {

// Works on its own copy of v, so the caller's number is untouched. The totals below sum values
// already rounded here.
double Round3(double v) {
    CDataFormat::FormatData(v, 3);
    return v;
}

// Volume between two sections of areas a (previous) and b over length L:
// method 1 the prismoid rule, otherwise the average end areas. A method
// value the rules do not know (a damaged or newer file) falls back to the
// average end areas rather than leaving the last volumes in place.
double Volume(int method, double a, double b, double L) {
    // Areas 4 and 9 over a length of 10 give (4 + 9 + 6) * 10 / 3 = 63.333 by the prismoid rule
    // and 65 by average end areas; areas 0 and 9 give 30 against 45.
    if (method == 1) {
        const double product = a * b;
        const double root = product > 0 ? std::sqrt(product) : 0.0;
        return (a + b + root) * L * 0.3333333333333333;
    }
    return L * (b + a) * 0.5;
}

// Adds the class quantities of `from` to `to`, class by class.
void AddClasses(CAESClass& to, const CAESClass& from) {
    // Classes pair by position and the shorter array sets the limit, so surplus classes on either
    // side are left out and no index runs past the end.
    const int nc = std::min(to.m_arrCut.GetCount(), from.m_arrCut.GetCount());
    for (int i = 0; i < nc; ++i) to.m_arrCut.GetAt(i)->m_dQuantity += from.m_arrCut.GetAt(i)->m_dQuantity;
    const int nf = std::min(to.m_arrFill.GetCount(), from.m_arrFill.GetCount());
    for (int i = 0; i < nf; ++i) to.m_arrFill.GetAt(i)->m_dQuantity += from.m_arrFill.GetAt(i)->m_dQuantity;
}

// What a station held from its last good calculation, put back when its
// section cannot be built or closed this time.
class SectionValues {
public:
    // Copies the layer arrays by value, so it has to be constructed before BuildSection or
    // CalcAreas touches the station.
    explicit SectionValues(CAPile& s)
        : m_cut(s.m_dCutArea), m_fill(s.m_dFillArea), m_cutGross(s.m_dCutAreaGross),
          m_fillGross(s.m_dFillAreaGross), m_add(s.m_dCutAreaAdd), m_deduct(s.m_dFillAreaDeduct),
          m_slopeL(s.m_dSlopeLenL), m_slopeR(s.m_dSlopeLenR),
          m_layers{s.m_arrLayerCut0, s.m_arrLayerFill0, s.m_arrLayerCut1, s.m_arrLayerFill1,
                   s.m_arrLayerCut2, s.m_arrLayerFill2, s.m_arrLayerCut3, s.m_arrLayerFill3} {}

    void Restore(CAPile& s) {
        s.m_dCutArea = m_cut;
        s.m_dFillArea = m_fill;
        s.m_dCutAreaGross = m_cutGross;
        s.m_dFillAreaGross = m_fillGross;
        s.m_dCutAreaAdd = m_add;
        s.m_dFillAreaDeduct = m_deduct;
        s.m_dSlopeLenL = m_slopeL;
        s.m_dSlopeLenR = m_slopeR;
        std::vector<double>* arrays[8] = {&s.m_arrLayerCut0, &s.m_arrLayerFill0, &s.m_arrLayerCut1,
                                          &s.m_arrLayerFill1, &s.m_arrLayerCut2, &s.m_arrLayerFill2,
                                          &s.m_arrLayerCut3, &s.m_arrLayerFill3};
        // The swap moves the saved layers out and leaves the failed ones here, so one object can
        // restore only once.
        for (int i = 0; i < 8; ++i) arrays[i]->swap(m_layers[i]);
    }

private:
    double m_cut, m_fill, m_cutGross, m_fillGross, m_add, m_deduct, m_slopeL, m_slopeR;
    std::vector<double> m_layers[8];
};

}  // namespace

// The stages run in a fixed order because each reads what an earlier one wrote: areas feed the
// volumes, and distances feed the clearing. A lower level falls through to all later stages.
BOOL CAProject::Calculate(int level, std::vector<CAPile*>* failures) {
    bool allGood = true;
    if (level <= 1) {
        for (CAPile* s : m_lstPile) {
            SectionValues before(*s);
            // At level 1 the short circuit skips BuildSection. CalcAreas runs even after a failed
            // build, but the saved values are then put back over its results.
            const bool built = level > 0 || s->BuildSection();
            const bool closed = s->CalcAreas(nullptr, 0) != FALSE;
            if (built && closed) continue;
            before.Restore(*s);
            allGood = false;
            if (failures) failures->push_back(s);
        }
    }

    if (level <= 2) {
        m_dCutTotal = m_dFillTotal = 0;
        m_dSlopeAreaTotalL = m_dSlopeAreaTotalR = m_dSlopeAreaTotal = 0;
        m_soil.ClearQuantities();
        for (CAPayInfo* info : m_lstPayInfo) {
            info->m_dCutVolume = info->m_dFillVolume = 0;
            info->m_dCutCumul = info->m_dFillCumul = 0;
            info->m_dCutShare = info->m_dFillShare = 0;
            info->m_soil.ClearQuantities();
        }

        const int method = m_rule.m_nVolumeMethod == 1 ? 1 : 0;
        const int periods = m_lstPayInfo.GetCount();
        const CAPile* P = nullptr;
        // P is the station before S, so the volumes stored in S belong to the stretch that ends at
        // S. This relies on the list's ascending chainage.
        for (CAPile* S : m_lstPile) {
            if (!P) {
                S->m_dCutVolume = S->m_dFillVolume = 0;
                S->m_dDistance = 0;
                S->m_dSlopeAreaL = S->m_dSlopeAreaR = 0;
            } else {
                const double span = S->m_dChainage - P->m_dChainage;
                // A manual distance equal to the chainage difference loses its flag and follows
                // the chainage from then on. With stations at 100 and 120, a manual 20 is dropped,
                // while a manual 18 stays and is the length used.
                if (S->m_bManualDistance && span == S->m_dDistance) S->m_bManualDistance = 0;
                if (!S->m_bManualDistance) S->m_dDistance = span;
                const double L = S->m_dDistance;
                S->m_dCutVolume = Round3(Volume(method, P->m_dCutArea, S->m_dCutArea, L));
                S->m_dFillVolume = Round3(Volume(method, P->m_dFillArea, S->m_dFillArea, L));
                S->m_dSlopeAreaL = Round3((S->m_dSlopeLenL + P->m_dSlopeLenL) * L * 0.5);
                S->m_dSlopeAreaR = Round3((S->m_dSlopeLenR + P->m_dSlopeLenR) * L * 0.5);
                m_dSlopeAreaTotalL += S->m_dSlopeAreaL;
                m_dSlopeAreaTotalR += S->m_dSlopeAreaR;
                m_dSlopeAreaTotal += S->m_dSlopeAreaL + S->m_dSlopeAreaR;
            }
            S->m_soil.Distribute(S->m_dCutVolume, S->m_dFillVolume);
            AddClasses(m_soil, S->m_soil);
            m_dCutTotal += S->m_dCutVolume;
            m_dFillTotal += S->m_dFillVolume;

            // Records pair with periods by position; records beyond the
            // periods take no part.
            const int records = std::min(S->m_lstPay.GetCount(), periods);
            const double L = S->m_dDistance;
            for (int i = 0; i < records; ++i) {
                CAPay* rec = S->m_lstPay.GetAt(i);
                CAPayInfo* info = m_lstPayInfo.GetAt(i);
                // Volumes pair the same period at both ends of the stretch. With no previous
                // station, or no such record there, the period volume is zero.
                const CAPay* Q = P && i < P->m_lstPay.GetCount() ? P->m_lstPay.GetAt(i) : nullptr;
                if (Q) {
                    rec->m_dCutVolume = Round3(Volume(method, Q->m_dCutArea, rec->m_dCutArea, L));
                    rec->m_dFillVolume = Round3(Volume(method, Q->m_dFillArea, rec->m_dFillArea, L));
                } else {
                    rec->m_dCutVolume = rec->m_dFillVolume = 0;
                }
                rec->m_soil.Distribute(rec->m_dCutVolume, rec->m_dFillVolume);
                AddClasses(info->m_soil, rec->m_soil);
                info->m_dCutVolume += rec->m_dCutVolume;
                info->m_dFillVolume += rec->m_dFillVolume;
                // R is the same station's record for the period before, already finished because i
                // ascends. Period volumes 30 and 50 in a station volume of 160 give cumulative 30
                // and 80, shares 0.1875 and 0.5.
                const CAPay* R = i > 0 ? S->m_lstPay.GetAt(i - 1) : nullptr;
                rec->m_dCutCumul = (R ? R->m_dCutCumul : 0) + rec->m_dCutVolume;
                rec->m_dFillCumul = (R ? R->m_dFillCumul : 0) + rec->m_dFillVolume;
                rec->m_dCutShare = S->m_dCutVolume != 0 ? rec->m_dCutCumul / S->m_dCutVolume : 0;
                rec->m_dFillShare = S->m_dFillVolume != 0 ? rec->m_dFillCumul / S->m_dFillVolume : 0;
                info->m_dCutCumul += rec->m_dCutCumul;
                info->m_dFillCumul += rec->m_dFillCumul;
            }
            P = S;
        }
        // Shares wait until the station loop has ended, as they divide by the finished totals; a
        // zero total gives share 0.
        for (CAPayInfo* info : m_lstPayInfo) {
            info->m_dCutShare = m_dCutTotal != 0 ? info->m_dCutCumul / m_dCutTotal : 0;
            info->m_dFillShare = m_dFillTotal != 0 ? info->m_dFillCumul / m_dFillTotal : 0;
        }
        if (m_pParent) m_pParent->SumTotals();
    }

    // Has to follow the distances, which the clearing areas are multiplied by.
    CalcClearing();
    return allGood ? TRUE : FALSE;
}

void CAProject::CalcClearing() {
    m_dClearAreaTotal = 0;
    const bool alongGround = m_rule.m_nClearMode == 0;
    const CAPile* P = nullptr;
    for (CAPile* S : m_lstPile) {
        double width = 0;
        const std::vector<double>& b = S->m_arrClearBounds;
        // Bounds are read in pairs, in either order within a pair. An odd count leaves the width
        // at zero, as does an empty list.
        if (b.size() % 2 == 0) {
            for (size_t k = 0; k + 1 < b.size(); k += 2) {
                double lo = b[k], hi = b[k + 1];
                if (lo > hi) std::swap(lo, hi);
                // Any mode but 0 adds the plain difference, so bounds 2 and 6 add 4. Mode 0 adds
                // the lengths of the ground segments between them.
                if (!alongGround) {
                    width += hi - lo;
                    continue;
                }
                CCLimitLineList part;
                if (S->GetGroundSegments(lo, hi, &part))
                    for (const CCLimitLine* seg : part) width += CCalc::Distance(seg->m_ptStart, seg->m_ptEnd);
            }
        }
        S->m_dClearWidth = Round3(width);
        if (P) {
            // Mean of the two rounded widths times the distance: widths 8 and 12 over 20 give 200.
            // P's width was already renewed in this pass.
            S->m_dClearArea = Round3((P->m_dClearWidth + S->m_dClearWidth) * S->m_dDistance * 0.5);
            m_dClearAreaTotal += S->m_dClearArea;
        } else {
            // The first station closes no stretch.
            S->m_dClearArea = 0;
        }
        P = S;
    }
}
