/*
 * Derives a vertical alignment from its grade-change points and answers design elevations along
 * it. Calculate turns station texts into chainages, sorts the points and fills in grades and curve
 * limits; GetDesignElevation uses only those derived values, so it must run again after a point is
 * edited. The derived values are copied and stored with the points, so a copied or loaded
 * alignment carries them along.
 */
#include "model/jpmanage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/format.h"
#include "model/modelarchive.h"
#include "model/parsestation.h"

IMPLEMENT_SERIAL(CJPPoint, CObject, 2)
IMPLEMENT_SERIAL(CJPManage, CObject, 2)

void CJPPoint::CopyFrom(const CJPPoint* src) {
    if (!src || src == this) return;
    m_dElevation = src->m_dElevation;
    m_dRadius = src->m_dRadius;
    m_dChainage = src->m_dChainage;
    m_dCurveStart = src->m_dCurveStart;
    m_dCurveEnd = src->m_dCurveEnd;
    m_dTangent = src->m_dTangent;
    m_dExternal = src->m_dExternal;
    m_dGradeDiff = src->m_dGradeDiff;
    m_dGrade = src->m_dGrade;
    m_strStation = src->m_strStation;
}

void CJPPoint::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dElevation << m_dRadius << m_dChainage << m_dCurveStart << m_dCurveEnd << m_dGradeDiff << m_dGrade
           << m_strStation << m_dTangent << m_dExternal;
    } else {
        // Tangent and external distance come last, after the station text; the order must match
        // the storing branch.
        ar >> m_dElevation >> m_dRadius >> m_dChainage >> m_dCurveStart >> m_dCurveEnd >> m_dGradeDiff >> m_dGrade >>
            m_strStation >> m_dTangent >> m_dExternal;
    }
}

void CJPManage::CopyFrom(const CJPManage* src) {
    if (!src || src == this) return;
    m_arrPoint.RemoveAll();
    for (CJPPoint* p : src->m_arrPoint) {
        auto* c = new CJPPoint;
        c->CopyFrom(p);
        m_arrPoint.AddTail(c);
    }
}

void CJPManage::Calculate() {
    // Detaching hands ownership of the points to this function until they are added back below.
    std::vector<CObject*> items = m_arrPoint.DetachAll();
    std::vector<CJPPoint*> sorted;
    sorted.reserve(items.size());
    for (CObject* o : items) {
        auto* p = static_cast<CJPPoint*>(o);
        p->m_dChainage = ParseStation(p->m_strStation);
        auto at = std::lower_bound(sorted.begin(), sorted.end(), p->m_dChainage,
                                   [](const CJPPoint* a, double x) { return a->m_dChainage < x; });
        // The earlier point is deleted and its slot reused. Chainages thus end up strictly
        // ascending, which keeps the grade divisions below from dividing by zero.
        if (at != sorted.end() && (*at)->m_dChainage == p->m_dChainage) {
            delete *at;
            *at = p;
        } else {
            sorted.insert(at, p);
        }
    }
    for (CJPPoint* p : sorted) m_arrPoint.AddTail(p);

    const int n = m_arrPoint.GetCount();
    for (int i = 0; i < n; ++i) {
        CJPPoint* p = m_arrPoint.GetAt(i);
        p->m_dRadius = std::fabs(p->m_dRadius);
        // The end points have no curve, so their curve limits collapse onto their chainage; the
        // elevation lookup relies on this to detect stations outside the alignment.
        if (i == 0 || i == n - 1) {
            p->m_dGradeDiff = 0;
            p->m_dTangent = 0;
            p->m_dExternal = 0;
            p->m_dCurveStart = p->m_dCurveEnd = p->m_dChainage;
            p->m_dGrade = 0;
            if (i == 0 && n > 1) {
                const CJPPoint* next = m_arrPoint.GetAt(1);
                p->m_dGrade = (next->m_dElevation - p->m_dElevation) / (next->m_dChainage - p->m_dChainage);
            }
            continue;
        }
        const CJPPoint* next = m_arrPoint.GetAt(i + 1);
        const CJPPoint* prev = m_arrPoint.GetAt(i - 1);
        p->m_dGrade = (next->m_dElevation - p->m_dElevation) / (next->m_dChainage - p->m_dChainage);
        // Needs the previous point's grade, so the loop must run in ascending order. Grades 0.02
        // then -0.03 with radius 1000 give a difference of -0.05, a tangent of 25 and an external
        // of -0.3125; at chainage 500 the curve runs from 475 to 525.
        p->m_dGradeDiff = p->m_dGrade - prev->m_dGrade;
        p->m_dTangent = std::fabs(p->m_dGradeDiff * p->m_dRadius * 0.5);
        p->m_dCurveStart = p->m_dChainage - p->m_dTangent;
        p->m_dCurveEnd = p->m_dChainage + p->m_dTangent;
        p->m_dExternal = p->m_dTangent * 0.25 * p->m_dGradeDiff;
    }
}

BOOL CJPManage::GetDesignElevation(double x, double* elevation) const {
    const int n = m_arrPoint.GetCount();
    int qi = -1;
    for (int i = 0; i < n; ++i) {
        // The first curve end beyond x picks the point whose incoming tangent or curve covers x.
        // Index 0 means x lies before the alignment.
        if (m_arrPoint.GetAt(i)->m_dCurveEnd > x) {
            qi = i;
            break;
        }
    }
    // The last point's curve end is its own chainage, so no curve end lies
    // beyond it: a station exactly there takes the tangent's end.
    if (qi < 0 && n >= 2 && m_arrPoint.GetAt(n - 1)->m_dChainage == x) qi = n - 1;
    if (qi <= 0) return FALSE;
    const CJPPoint* q = m_arrPoint.GetAt(qi);
    const CJPPoint* p = m_arrPoint.GetAt(qi - 1);
    // Extends the incoming tangent, even past the grade change while x is still on its curve; the
    // parabola offset below corrects it.
    double e = (x - p->m_dChainage) * p->m_dGrade + p->m_dElevation;
    if (x > q->m_dCurveStart && q->m_dRadius != 0) {
        // With the curve from 475 to 525, radius 1000 and a tangent elevation of 10 at 500, t is
        // 25 and d is 0.3125. The falling grade difference makes it a crest, so the result is
        // 9.6875, returned as 9.688.
        double t = x - q->m_dCurveStart;
        double d = std::fabs(t * t / (2 * q->m_dRadius));
        e += q->m_dGradeDiff < 0 ? -d : d;
    }
    // The small addition lifts exact halves, so 1.0625 becomes 1.063.
    if (elevation) *elevation = fmt_c::ParseDouble(fmt_c::Format("%.3f", e + 1e-08).c_str());
    return TRUE;
}

void CJPManage::Serialize(CArchive& ar) { ewarc::SerializeList(ar, m_arrPoint); }
