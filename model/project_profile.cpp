// The longitudinal profile of a sub-item: chainage as x, elevation as y.
#include <algorithm>

#include "model/project.h"

namespace {

void AddSegment(CCLimitLineList& list, double x1, double y1, double x2, double y2) {
    list.AddTail(new CCLimitLine(CCPoint(x1, y1), CCPoint(x2, y2)));
}

// A segment that ends this close to the curve end ends on it: stepping by
// a decimal step must not leave a sliver of a last segment.
constexpr double kEndSlack = 1e-9;

}  // namespace

void CAProject::BuildProfileLines() {
    m_lstProfileGround.RemoveAll();
    m_lstProfileDesign.RemoveAll();
    m_lstProfileGrade.RemoveAll();

    for (int i = 1; i < m_lstPile.GetCount(); ++i) {
        const CAPile* a = m_lstPile.GetAt(i - 1);
        const CAPile* b = m_lstPile.GetAt(i);
        AddSegment(m_lstProfileGround, a->m_dChainage, a->m_dGroundElev, b->m_dChainage, b->m_dGroundElev);
    }

    const CTypedObArray<CJPPoint>& G = m_jpManage.m_arrPoint;
    const int n = G.GetCount();
    auto elevationAt = [this](double x) {
        double y = 0;
        m_jpManage.GetDesignElevation(x, &y);
        return y;
    };
    for (int i = 0; i + 1 < n; ++i) {
        const CJPPoint* S = G.GetAt(i);
        const CJPPoint* T = G.GetAt(i + 1);
        if (i > 0 && S->m_dCurveEnd > S->m_dCurveStart) {
            const double start = S->m_dCurveStart, end = S->m_dCurveEnd;
            const double step = std::clamp((end - start) * 0.01, 0.2, 1.5);
            // Sample points are counted from the curve start, so that the
            // steps do not add up rounding errors.
            for (int k = 0;; ++k) {
                const double b = start + k * step;
                if (b >= end - kEndSlack) break;
                double e = start + (k + 1) * step;
                if (e > end - kEndSlack) e = end;
                AddSegment(m_lstProfileDesign, b, elevationAt(b), e, elevationAt(e));
            }
        }
        const double x1 = i == 0 ? S->m_dChainage : S->m_dCurveEnd;
        const double y1 = i == 0 ? S->m_dElevation : (S->m_dCurveEnd - S->m_dChainage) * S->m_dGrade + S->m_dElevation;
        const bool lastT = i + 1 == n - 1;
        const double x2 = lastT ? T->m_dChainage : T->m_dCurveStart;
        const double y2 = lastT ? T->m_dElevation : (T->m_dCurveStart - S->m_dChainage) * S->m_dGrade + S->m_dElevation;
        AddSegment(m_lstProfileDesign, x1, y1, x2, y2);
    }

    for (int i = 0; i + 1 < n; ++i) {
        const CJPPoint* a = G.GetAt(i);
        const CJPPoint* b = G.GetAt(i + 1);
        AddSegment(m_lstProfileGrade, a->m_dChainage, a->m_dElevation, b->m_dChainage, b->m_dElevation);
    }

    if (m_lstProfileDesign.IsEmpty()) {
        for (int i = 1; i < m_lstPile.GetCount(); ++i) {
            const CAPile* a = m_lstPile.GetAt(i - 1);
            const CAPile* b = m_lstPile.GetAt(i);
            AddSegment(m_lstProfileDesign, a->m_dChainage, a->m_dDesignElev, b->m_dChainage, b->m_dDesignElev);
        }
    }
}

void CAProject::UpdateDesignElevations() {
    for (CAPile* s : m_lstPile) m_jpManage.GetDesignElevation(s->m_dChainage, &s->m_dDesignElev);
}
