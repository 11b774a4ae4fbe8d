// Topsoil clearing (清表): the ground line is lowered by the clearing
// thickness under the road, the line from before the first clearing is
// kept for the restore, and the clearing boundaries are recorded for the
// clearing width.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basedata/basedata.h"
#include "geometry/calc.h"
#include "model/pile.h"

namespace {

constexpr double kOpenLeft = -10000.0;
constexpr double kOpenRight = 10000.0;

bool IsVertical(const CCLimitLine& s) { return std::fabs(s.m_ptStart.m_dX - s.m_ptEnd.m_dX) < 1e-7; }

bool Within(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Either end of one x range lies within the other.
bool Overlap(const CCLimitLine& a, const CCLimitLine& b) {
    return Within(a.m_ptStart.m_dX, b.m_ptStart.m_dX, b.m_ptEnd.m_dX) ||
           Within(a.m_ptEnd.m_dX, b.m_ptStart.m_dX, b.m_ptEnd.m_dX) ||
           Within(b.m_ptStart.m_dX, a.m_ptStart.m_dX, a.m_ptEnd.m_dX) ||
           Within(b.m_ptEnd.m_dX, a.m_ptStart.m_dX, a.m_ptEnd.m_dX);
}

// A segment the ground is measured against: the bottom of the deepest
// structure layer, or a design segment.
struct Reference {
    CCLimitLine seg;
    bool layerBottom = false;
};

void AddDeepestBottoms(const CCLimitLineList& layers, std::vector<Reference>& refs) {
    const int n = layers.GetCount();
    if (n == 0 || n % 8 != 0) return;
    refs.push_back({*layers.GetAt(n - 8), true});
    refs.push_back({*layers.GetAt(n - 4), true});
}

// Clearing class and depth of a ground point at signed offset x and
// elevation z; `edgeY` is the pavement edge of its side.
void Classify(CAPileSubNode& p, double x, double z, double edgeY, const std::vector<Reference>& refs) {
    p.m_nClearClass = 0;
    for (size_t i = 0; i < refs.size(); ++i) {
        const CCLimitLine& s = refs[i].seg;
        if (IsVertical(s)) continue;
        const double prod = (s.m_ptStart.m_dX - x) * (s.m_ptEnd.m_dX - x);
        if (prod > 0) continue;
        p.m_dClearDepth = z - CCalc::GetLLineY(CCLine(s), x);
        if (refs[i].layerBottom) {
            p.m_nClearClass = 1;
        } else {
            p.m_nClearClass = s.m_nKind;
            // At a joint the lower kind of the two segments wins, so both
            // sides of the road classify a joint alike.
            if (prod > -1e-7 && i + 1 < refs.size()) {
                const int next = refs[i + 1].seg.m_nKind;
                if (next != 0 && next < p.m_nClearClass) p.m_nClearClass = next;
            }
        }
        if (p.m_nClearClass == 1) return;
        break;
    }
    p.m_dClearDepth = z - edgeY;
}

CAPileSubNode* NewPoint(double x, double elevation, double depth) {
    auto* p = new CAPileSubNode;
    p->m_dOffset = x;
    p->m_dHeight = elevation;
    p->m_dClearDepth = depth;
    return p;
}

// Where the lowered ground under the road ends on one side: past the
// outermost lowered point inside [lo, hi], at the zero of the depth toward
// its unlowered neighbour, or at the extent when the fill runs on beyond it.
// kOpenLeft when no point inside was lowered.
double FillEnd(const std::vector<CAPileSubNode*>& work, const std::vector<bool>& lower, double lo, double hi,
               bool leftSide) {
    const int n = int(work.size());
    int at = -1;
    for (int k = 0; k < n; ++k) {
        const int i = leftSide ? k : n - 1 - k;
        const double x = work[size_t(i)]->m_dOffset;
        if (lower[size_t(i)] && x >= lo && x <= hi) {
            at = i;
            break;
        }
    }
    if (at < 0) return kOpenLeft;
    const int next = leftSide ? at - 1 : at + 1;
    if (next < 0 || next >= n || lower[size_t(next)]) return leftSide ? lo : hi;
    const CAPileSubNode* a = work[size_t(at)];
    const CAPileSubNode* b = work[size_t(next)];
    double x = a->m_dOffset;
    if (a->m_dClearDepth < 0 && b->m_dClearDepth > a->m_dClearDepth)
        x += (b->m_dOffset - a->m_dOffset) * (-a->m_dClearDepth) / (b->m_dClearDepth - a->m_dClearDepth);
    x = leftSide ? std::max(x, lo) : std::min(x, hi);
    CDataFormat::FormatData(x, 3);
    return x;
}

}  // namespace

CCPoint CAPile::FindClearingLimit(const CObList& refs, const std::vector<CAPileSubNode*>& run, BOOL forward,
                                  double t, int& pos) {
    const CCPoint none(-10000, -10000);
    if (refs.IsEmpty()) return none;
    const int pairs = int(run.size()) - 1;
    for (int k = 0; k < pairs; ++k) {
        const int i = forward ? k : pairs - 1 - k;
        const CAPileSubNode* d = run[size_t(i)];
        const CAPileSubNode* e = run[size_t(i + 1)];
        pos = i;
        if (std::fabs(d->m_dClearDepth - t) < 0.001) return CCPoint(d->m_dOffset, d->m_dHeight);
        if (std::fabs(e->m_dClearDepth - t) < 0.001) return CCPoint(e->m_dOffset, e->m_dHeight);
        if (d->m_dOffset == e->m_dOffset) continue;
        const CCLimitLine j(CCPoint(d->m_dOffset, d->m_dHeight), CCPoint(e->m_dOffset, e->m_dHeight));
        const CCLine jLine(j);
        for (CObject* o : refs) {
            const CCLimitLine* kSeg = DynamicDowncast<CCLimitLine>(o);
            if (!kSeg || IsVertical(*kSeg) || !Overlap(j, *kSeg)) continue;
            const CCLine kLine(*kSeg);
            // The ground's height above the reference grows linearly from
            // the crossing I; measure it at whichever end of the pair lies
            // farther from the reference (a pair end on the reference gives
            // no ratio).
            double vd = d->m_dHeight - CCalc::GetLLineY(kLine, d->m_dOffset);
            double ve = e->m_dHeight - CCalc::GetLLineY(kLine, e->m_dOffset);
            const bool useE = std::fabs(ve) > std::fabs(vd);
            const double v = useE ? ve : vd;
            const double bx = useE ? e->m_dOffset : d->m_dOffset;
            if (std::fabs(v) < 1e-9) continue;
            CCPoint cross;
            if (!CCalc::Intersection(jLine, kLine, cross)) continue;
            const double xs = cross.m_dX + t * (bx - cross.m_dX) / v;
            if (!Within(xs, kSeg->m_ptStart.m_dX, kSeg->m_ptEnd.m_dX) || !Within(xs, j.m_ptStart.m_dX, j.m_ptEnd.m_dX))
                continue;
            double x = xs, y = CCalc::GetLLineY(jLine, xs);
            CDataFormat::FormatData(x, 3);
            CDataFormat::FormatData(y, 3);
            return CCPoint(x, y);
        }
    }
    return none;
}

BOOL CAPile::ApplyClearing(double t, BOOL cont, int mode) {
    if (std::fabs(m_dClearThickness) > 1e-7 && !cont) return FALSE;
    if (m_lstDesignLine.IsEmpty()) return FALSE;
    if (m_dGroundElev == EW_UNSET || m_dDesignElev == EW_UNSET) return FALSE;

    // Pavement edges and design-line ends.
    const CCLimitLine* firstPave = nullptr;
    const CCLimitLine* lastPave = nullptr;
    for (const CCLimitLine* s : m_lstDesignLine) {
        if (s->m_nKind != 1) continue;
        if (!firstPave) firstPave = s;
        lastPave = s;
    }
    if (!firstPave) return FALSE;
    const CCPoint pl = firstPave->m_ptStart, pr = lastPave->m_ptEnd;
    const CCPoint dl = m_lstDesignLine.GetHead()->m_ptStart, dr = m_lstDesignLine.GetTail()->m_ptEnd;

    std::vector<CAPileSubNode*> left, right;
    CollectValidPoints(m_arrGroundL, left, FALSE, TRUE, TRUE);   // outermost first
    CollectValidPoints(m_arrGroundR, right, TRUE, TRUE, TRUE);   // innermost first
    if (left.empty() && right.empty()) return FALSE;

    // Past every refusal: only now do the boundaries the user may have
    // edited give way to the ones this clearing finds.
    m_arrClearBounds.clear();
    const bool cutToo = mode != 0;

    // The first clearing keeps the whole line, invalid slots included, as
    // it was typed, so that the restore gives it back unchanged.
    if (m_dClearThickness == 0) {
        ewpoint::CopyArray(m_arrGroundPreClearL, m_arrGroundL);
        ewpoint::CopyArray(m_arrGroundPreClearR, m_arrGroundR);
        m_dGroundElevPreClear = m_dGroundElev;
    }
    for (CAPileSubNode* p : left) p->m_dOffset = -std::fabs(p->m_dOffset);

    std::vector<Reference> refs;
    AddDeepestBottoms(m_lstLayer0, refs);
    AddDeepestBottoms(m_lstLayer1, refs);
    AddDeepestBottoms(m_lstLayer3, refs);
    CCLimitLineList bottoms;
    for (const Reference& r : refs) bottoms.AddTail(new CCLimitLine(r.seg));
    for (const CCLimitLine* s : m_lstDesignLine) refs.push_back({*s, false});

    // Centre vertex: measured against the lowest reference under x = 0.
    bool haveY0 = false;
    double y0 = m_dDesignElev;
    for (const Reference& r : refs) {
        if (IsVertical(r.seg) || r.seg.m_ptStart.m_dX * r.seg.m_ptEnd.m_dX > 0) continue;
        const double y = CCalc::GetLLineY(CCLine(r.seg), 0.0);
        if (!haveY0 || y < y0) y0 = y;
        haveY0 = true;
    }
    m_ptClearCentre = CAPileSubNode();
    m_ptClearCentre.m_nClearClass = 1;
    m_ptClearCentre.m_dClearDepth = m_dGroundElev - y0;

    for (CAPileSubNode* p : left) Classify(*p, p->m_dOffset, m_dGroundElev + p->m_dHeight, pl.m_dY, refs);
    for (CAPileSubNode* p : right) Classify(*p, p->m_dOffset, m_dGroundElev + p->m_dHeight, pr.m_dY, refs);

    // Working line, left to right, heights as elevations.
    std::vector<CAPileSubNode*> handled(left);
    handled.insert(handled.end(), right.begin(), right.end());
    for (CAPileSubNode* p : handled) p->m_dHeight += m_dGroundElev;
    m_ptClearCentre.m_dHeight = m_dGroundElev;
    std::vector<CAPileSubNode*> work(left);
    work.push_back(&m_ptClearCentre);
    work.insert(work.end(), right.begin(), right.end());
    const int n = int(work.size());
    std::vector<bool> lower(size_t(n), false);

    if (cutToo) {
        for (CAPileSubNode* p : work) {
            const double dep = p->m_dClearDepth;
            p->m_dHeight -= (dep <= -0.0001 || dep >= t) ? t : dep;
        }
        m_arrClearBounds = {dl.m_dX, dr.m_dX};
    } else {
        // W: the pavement part of the line with one neighbour on each side.
        int lo = 0, hi = n - 1;
        while (hi - lo >= 1 && work[size_t(lo + 1)]->m_nClearClass != 1) ++lo;
        while (hi - lo >= 1 && work[size_t(hi - 1)]->m_nClearClass != 1) --hi;

        std::vector<int> firm;   // points clearly in cut or in fill
        for (int i = lo; i <= hi; ++i)
            if (std::fabs(work[size_t(i)]->m_dClearDepth) >= 0.001) firm.push_back(i);
        int crossings = 0, c1 = -1, c2 = -1;
        for (size_t k = 0; k + 1 < firm.size(); ++k) {
            const CAPileSubNode* a = work[size_t(firm[k])];
            const CAPileSubNode* b = work[size_t(firm[k + 1])];
            if ((a->m_dClearDepth < 0) == (b->m_dClearDepth < 0)) continue;
            if (a->m_dOffset < dl.m_dX && b->m_dOffset < dl.m_dX) continue;
            if (a->m_dOffset > dr.m_dX && b->m_dOffset > dr.m_dX) continue;
            ++crossings;
            c1 = firm[k];
            c2 = firm[k + 1];
        }

        if (crossings == 1) {
            // Fill left of the crossing: the limit lies in the cut to its
            // right, searched forward; else in the cut to its left.
            const bool forward = work[size_t(c1)]->m_dClearDepth < 0;
            const int from = forward ? c1 : lo, to = forward ? hi : c2;
            const std::vector<CAPileSubNode*> run(work.begin() + from, work.begin() + to + 1);
            int pos = 0;
            CCPoint lim = FindClearingLimit(bottoms, run, forward, t, pos);
            if (lim.m_dX == -10000 && lim.m_dY == -10000) lim = FindClearingLimit(m_lstDesignLine, run, forward, t, pos);
            if (!(lim.m_dX == -10000 && lim.m_dY == -10000)) {
                const int a = forward ? from : from + pos + 1;
                const int b = forward ? from + pos : to;
                for (int i = a; i <= b; ++i) lower[size_t(i)] = true;
                m_arrClearBounds = forward ? std::vector<double>{kOpenLeft, lim.m_dX}
                                           : std::vector<double>{lim.m_dX, kOpenRight};
                // The ground steps down by t at the limit: B on the
                // cleared side, A on the other.
                CAPileSubNodeArray& arr = lim.m_dX <= 0 ? m_arrGroundL : m_arrGroundR;
                CAPileSubNode* pa = NewPoint(lim.m_dX, lim.m_dY, t);
                CAPileSubNode* pb = NewPoint(lim.m_dX, lim.m_dY - t, 0);
                int at = arr.GetCount();
                for (int i = 0; i < arr.GetCount(); ++i) {
                    const CAPileSubNode* p = arr.GetAt(i);
                    if (p->m_bValid && std::fabs(p->m_dOffset) >= std::fabs(lim.m_dX)) {
                        at = i;
                        break;
                    }
                }
                const bool bInner = forward == (lim.m_dX > 0);
                arr.InsertAt(at, bInner ? pa : pb);
                arr.InsertAt(at, bInner ? pb : pa);
                handled.push_back(pa);
                handled.push_back(pb);
            }
        }
        for (int i = 0; i < n; ++i)
            if (work[size_t(i)]->m_dClearDepth < 0.0001) lower[size_t(i)] = true;
        for (int i = 0; i < n; ++i)
            if (lower[size_t(i)]) work[size_t(i)]->m_dHeight -= t;
    }

    m_dGroundElev = m_ptClearCentre.m_dHeight;
    for (CAPileSubNode* p : handled) p->m_dHeight -= m_dGroundElev;
    BuildSection();

    if (!cutToo) {
        // The design line without the side ditches at its ends.
        int first = 0, last = m_lstDesignLine.GetCount() - 1;
        while (first <= last && m_lstDesignLine.GetAt(first)->m_nKind == 3) ++first;
        while (last >= first && m_lstDesignLine.GetAt(last)->m_nKind == 3) --last;
        if (m_arrClearBounds.empty()) m_arrClearBounds = {kOpenLeft, kOpenRight};
        double extentL = dl.m_dX, extentR = dr.m_dX;
        if (first <= last) {
            const CCPoint s = m_lstDesignLine.GetAt(first)->m_ptStart;
            const CCPoint e = m_lstDesignLine.GetAt(last)->m_ptEnd;
            extentL = s.m_dX;
            extentR = e.m_dX;
            if (m_arrClearBounds[0] == kOpenLeft && s.m_dX <= 0 && s.m_dY <= pl.m_dY) m_arrClearBounds[0] = s.m_dX;
            if (m_arrClearBounds[1] == kOpenRight && e.m_dX >= 0 && e.m_dY <= pr.m_dY) m_arrClearBounds[1] = e.m_dX;
        }
        // An end still open (a cut slope there) closes where the cleared
        // fill under the road ends, so that ground which was lowered always
        // counts in the clearing width.
        if (m_arrClearBounds[0] == kOpenLeft || m_arrClearBounds[1] == kOpenRight) {
            const double l = FillEnd(work, lower, extentL, extentR, true);
            const double r = FillEnd(work, lower, extentL, extentR, false);
            if (l != kOpenLeft && r != kOpenLeft) {
                if (m_arrClearBounds[0] == kOpenLeft) m_arrClearBounds[0] = l;
                if (m_arrClearBounds[1] == kOpenRight) m_arrClearBounds[1] = r;
                if (m_arrClearBounds[0] > m_arrClearBounds[1]) m_arrClearBounds.clear();
            }
        }
    }
    if (!m_arrClearBounds.empty() &&
        (m_arrClearBounds[0] == kOpenLeft || m_arrClearBounds[0] == kOpenRight ||
         m_arrClearBounds[1] == kOpenLeft || m_arrClearBounds[1] == kOpenRight))
        m_arrClearBounds.clear();

    m_dClearThickness = t;
    m_bClearCutPart = cutToo ? 1 : 0;
    return TRUE;
}

BOOL CAPile::RestoreClearing() {
    if (m_dClearThickness == 0) return FALSE;
    ewpoint::CopyArray(m_arrGroundL, m_arrGroundPreClearL);
    ewpoint::CopyArray(m_arrGroundR, m_arrGroundPreClearR);
    m_dGroundElev = m_dGroundElevPreClear;
    m_arrGroundPreClearL.RemoveAll();
    m_arrGroundPreClearR.RemoveAll();
    m_dClearThickness = 0;
    m_dGroundElevPreClear = 0;
    m_bClearCutPart = 0;
    m_arrClearBounds.clear();
    return TRUE;
}
