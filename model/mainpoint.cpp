/*
 * Keeps superelevation, widening and curve points in four chainage-ordered lists and works out
 * superelevation and widening at a station. A query parses the station text into a chainage, finds
 * the points around it with Lookup, then interpolates or takes a setting from the lower point.
 * This relies on ascending order, which InsertPoint keeps by choosing the position itself. Loading
 * depends on g_nDocVersionRead, which must hold the file's version before Serialize runs.
 */
#include "model/mainpoint.h"

#include <memory>

#include "basedata/basedata.h"
#include "model/docversion.h"
#include "model/modelarchive.h"
#include "model/parsestation.h"

IMPLEMENT_SERIAL(CAMainPoint, CObject, 2)
IMPLEMENT_SERIAL(CAMPManage, CObject, 2)

namespace {

// The interval of x: Q the last point with chainage <= x (searched from the
// tail), P the point after it. Q is -1 before the first point, P is -1
// after the last.
struct Interval {
    int q = -1;
    int p = -1;
};

Interval Lookup(const CTypedObList<CAMainPoint>& list, double x) {
    Interval r;
    // With points at 100, 200 and 300, chainage 250 gives q 1 and p 2, 300 gives q 2 and p -1, and
    // 50 leaves both at -1.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        if (list.GetAt(i)->m_dChainage <= x) {
            r.q = i;
            r.p = i + 1 < list.GetCount() ? i + 1 : -1;
            break;
        }
    }
    return r;
}

double Widening(const CTypedObList<CAMainPoint>& list, const CString& station, bool left) {
    double x = ParseStation(station);
    Interval iv = Lookup(list, x);
    if (iv.q < 0) return 0;
    const CAMainPoint* q = list.GetAt(iv.q);
    double qv = left ? q->m_dWidenL : q->m_dWidenR;
    // Past the last point the widening drops to 0; only a station exactly on it gets its value.
    // The test can be exact because InsertPoint stores the result of the same ParseStation.
    if (iv.p < 0) return x == q->m_dChainage ? qv : 0;
    const CAMainPoint* p = list.GetAt(iv.p);
    double pv = left ? p->m_dWidenL : p->m_dWidenR;
    double d = p->m_dChainage - q->m_dChainage;
    if (d == 0) return 0;
    // The lower point's mode rules the whole interval. With 0 at 100 and 2 at 200, chainage 150
    // gives 1 here; the curve below gives k 0.5, factor 0.3125 and widening 0.625.
    if (q->m_nWidenMode == 0) return qv + (x - q->m_dChainage) * (pv - qv) / d;
    double k = (x - q->m_dChainage) / d;
    // The factor runs from 0 to 1 and its slope is zero at both ends, so the transition starts and
    // ends tangent to a constant width.
    return qv + (4 * k * k * k - 3 * k * k * k * k) * (pv - qv);
}

// The superelevation interval: the lower point gives the direction and the
// rotation. A station exactly at the last point takes the end of the last
// interval (the last point's value, the lower point's direction), as the
// widening does there.
struct SuperPoint {
    const CAMainPoint* lower = nullptr;   // direction and rotation
    double h = 0;
    bool valid = false;
};

SuperPoint Superelevation(const CTypedObList<CAMainPoint>& list, const CString& station) {
    SuperPoint r;
    double x = ParseStation(station);
    Interval iv = Lookup(list, x);
    if (iv.q < 0) return r;
    const CAMainPoint* q = list.GetAt(iv.q);
    if (iv.p < 0) {
        if (x != q->m_dChainage) return r;
        // A single point has no interval before it, so it serves as its own lower point.
        r.lower = iv.q > 0 ? list.GetAt(iv.q - 1) : q;
        r.h = q->m_dSuperelev;
    } else {
        const CAMainPoint* p = list.GetAt(iv.p);
        if (p->m_dChainage == q->m_dChainage) return r;
        r.lower = q;
        r.h = (x - q->m_dChainage) * (p->m_dSuperelev - q->m_dSuperelev) / (p->m_dChainage - q->m_dChainage) +
              q->m_dSuperelev;
    }
    CDataFormat::FormatData(r.h, 5);
    r.valid = true;
    return r;
}

}  // namespace

void CAMainPoint::CopyFrom(const CAMainPoint* src) {
    if (!src || src == this) return;
    m_strStation = src->m_strStation;
    m_dChainage = src->m_dChainage;
    m_dRadiusBefore = src->m_dRadiusBefore;
    m_dRadiusAfter = src->m_dRadiusAfter;
    m_bTurnLeft = src->m_bTurnLeft;
    m_dWidenL = src->m_dWidenL;
    m_dWidenR = src->m_dWidenR;
    m_nWidenMode = src->m_nWidenMode;
    m_dSuperelev = src->m_dSuperelev;
    m_nRotateMode = src->m_nRotateMode;
}

void CAMainPoint::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strStation << m_dChainage << m_dRadiusAfter << m_bTurnLeft << m_dWidenL << m_dWidenR
           << m_nWidenMode << m_dSuperelev << m_nRotateMode << m_dRadiusBefore;
        return;
    }
    // Each read must stay at the position of its write. A value the file lacks keeps what the
    // point had, which is 0 for both gated fields in a new point.
    const int v = g_nDocVersionRead;
    ar >> m_strStation >> m_dChainage >> m_dRadiusAfter >> m_bTurnLeft >> m_dWidenL;
    if (v >= 501) ar >> m_dWidenR;
    ar >> m_nWidenMode >> m_dSuperelev >> m_nRotateMode;
    if (v >= 382) ar >> m_dRadiusBefore;
}

CTypedObList<CAMainPoint>* CAMPManage::GetList(int list) {
    switch (list) {
    case kSuperelev: return &m_lstSuperelev;
    case kWidenL: return &m_lstWidenL;
    case kWidenR: return &m_lstWidenR;
    case kCurve: return &m_lstCurve;
    default: return nullptr;
    }
}

void CAMPManage::CopyFrom(const CAMPManage* src) {
    // Copying onto itself would empty each list before its points were read.
    if (!src || src == this) return;
    auto copy = [](CTypedObList<CAMainPoint>& to, const CTypedObList<CAMainPoint>& from) {
        to.RemoveAll();
        for (CAMainPoint* p : from) {
            auto* c = new CAMainPoint;
            c->CopyFrom(p);
            to.AddTail(c);
        }
    };
    copy(m_lstWidenL, src->m_lstWidenL);
    copy(m_lstWidenR, src->m_lstWidenR);
    copy(m_lstSuperelev, src->m_lstSuperelev);
    copy(m_lstCurve, src->m_lstCurve);
}

CAMainPoint* CAMPManage::InsertPoint(const CString& station, int list) {
    CTypedObList<CAMainPoint>* lst = GetList(list);
    if (!lst) return nullptr;
    double x = ParseStation(station);
    int at = lst->GetCount();
    for (int i = 0; i < lst->GetCount(); ++i) {
        double c = lst->GetAt(i)->m_dChainage;
        // Different texts can mean one chainage: K0+100 and 100 both parse to 100, so the second
        // is refused.
        if (c == x) return nullptr;
        // With 100, 200 and 300 in the list, 250 stops at 300 and goes in at index 2; if no
        // chainage is greater, the point goes to the end.
        if (c > x) {
            at = i;
            break;
        }
    }
    auto* p = new CAMainPoint;
    p->m_strStation = station;
    p->m_dChainage = x;
    lst->InsertAt(at, p);
    return p;
}

void CAMPManage::GetSuperelevation(const CString& station, double slopeL, double slopeR, double* resultL,
                                   double* resultR, int* side) const {
    SuperPoint sp = Superelevation(m_lstSuperelev, station);
    if (!sp.valid) return;
    const double h = sp.h;
    // A change this small counts as none, and the caller's presets stay.
    if (h >= -1e-6 && h <= 1e-6) return;
    double l, r;
    int s;
    if (sp.lower->m_bTurnLeft) {
        // With both slopes 0.02, h 0.03 gives r -0.01 and leaves l at 0.02. With h 0.06, r is
        // -0.04, beyond -0.02, so l becomes 0.04 and the two slopes are equal and opposite. A
        // right turn mirrors this.
        r = slopeR - h;
        l = slopeL;
        if (r < -slopeL) l = -r;
        s = 1;
    } else {
        l = slopeL - h;
        r = slopeR;
        if (l < -slopeR) r = -l;
        s = -1;
    }
    if (resultL) *resultL = l;
    if (resultR) *resultR = r;
    if (side) *side = s;
}

double CAMPManage::GetWideningL(const CString& station) const { return Widening(m_lstWidenL, station, true); }
double CAMPManage::GetWideningR(const CString& station) const { return Widening(m_lstWidenR, station, false); }

int CAMPManage::GetRotateMode(const CString& station) const {
    double x = ParseStation(station);
    Interval iv = Lookup(m_lstSuperelev, x);
    // 0 is also a real mode, so the result alone does not tell a station without superelevation
    // from one rotating about the inner edge.
    if (iv.q < 0) return 0;
    if (iv.p >= 0) return m_lstSuperelev.GetAt(iv.q)->m_nRotateMode;
    // Exactly at the last point the superelevation of the last interval
    // applies, so does its rotation.
    const CAMainPoint* q = m_lstSuperelev.GetAt(iv.q);
    if (x != q->m_dChainage) return 0;
    return (iv.q > 0 ? m_lstSuperelev.GetAt(iv.q - 1) : q)->m_nRotateMode;
}

void CAMPManage::Serialize(CArchive& ar) {
    if (ar.IsStoring() || g_nDocVersionRead > 606) {
        ewarc::SerializeList(ar, m_lstWidenL);
        ewarc::SerializeList(ar, m_lstWidenR);
        ewarc::SerializeList(ar, m_lstSuperelev);
        ewarc::SerializeList(ar, m_lstCurve);
        return;
    }
    // Up to 606 one list served every page: each page starts from a copy.
    ewarc::SerializeList(ar, m_lstWidenL);
    m_lstWidenR.RemoveAll();
    m_lstSuperelev.RemoveAll();
    m_lstCurve.RemoveAll();
    for (CAMainPoint* p : m_lstWidenL) {
        // The lists own their points, so each needs separate copies. A point carries both
        // widenings and the superelevation, so a copy can serve whichever list it lands in.
        for (auto* lst : {&m_lstWidenR, &m_lstSuperelev, &m_lstCurve}) {
            auto* c = new CAMainPoint;
            c->CopyFrom(p);
            lst->AddTail(c);
        }
    }
}
