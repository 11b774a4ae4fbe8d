// Cross-section areas of one station: the design line against the ground
// line with the structure layers, and each measurement line against the
// line of the period before it (the ground line for the first).
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "basedata/basedata.h"
#include "geometry/calc.h"
#include "geometry/round3.h"
#include "geometry/tmanage.h"
#include "model/pile.h"
#include "model/project.h"

namespace {

std::span<CObject* const> Segments(const CObList& list) { return {list.begin(), list.end()}; }

// Parts of `line` below (cut) and above (fill) the ground; zeros when the
// routine refuses the lines.
void CutFill(std::span<CObject* const> line, const CCAreaReference& ground, double& cut, double& fill) {
    double total = 0;
    CCalc::Area(line, ground, total, cut, fill, nullptr);
}

// Part of each structure layer below and above the ground line. FALSE when
// an outline list does not hold whole layers.
bool LayerAreas(const CCLimitLineList& outline, const CCAreaReference& ground, std::vector<double>& cuts,
                std::vector<double>& fills, double& addTotal, double& deductTotal) {
    const int n = outline.GetCount();
    if (n % 8 != 0) return false;
    const std::span<CObject* const> all = Segments(outline);
    for (int layer = 0; layer < n / 8; ++layer) {
        double below = 0, above = 0;
        for (int group = 0; group < 2; ++group) {
            const size_t base = size_t(layer) * 8 + size_t(group) * 4;
            // The bottom, then the three sides over it between the same two
            // corners.
            double cutBottom, fillBottom, cutTop, fillTop;
            CutFill(all.subspan(base, 1), ground, cutBottom, fillBottom);
            CutFill(all.subspan(base + 1, 3), ground, cutTop, fillTop);
            below += cutBottom - cutTop;
            above += fillTop - fillBottom;
        }
        cuts.push_back(below);
        fills.push_back(above);
        addTotal += below;
        deductTotal += above;
    }
    return true;
}

// ---- period comparison ----

using Segs = std::vector<CCLimitLine>;

// Active range [lo, hi) of a working copy; removing from either end moves
// the bound.
struct Range {
    Segs v;
    size_t lo = 0, hi = 0;
    bool Empty() const { return lo >= hi; }
};

// The line with every coordinate rounded, into r (its room is kept).
void RoundedCopy(const CCLimitLineList& line, Range& r) {
    r.v.clear();
    r.v.reserve(size_t(line.GetCount()) + 2);
    for (const CCLimitLine* s : line) {
        CCLimitLine c(*s);
        c.m_ptStart = CCPoint(geom_round::Round3(c.m_ptStart.m_dX), geom_round::Round3(c.m_ptStart.m_dY));
        c.m_ptEnd = CCPoint(geom_round::Round3(c.m_ptEnd.m_dX), geom_round::Round3(c.m_ptEnd.m_dY));
        r.v.push_back(c);
    }
    r.lo = 0;
    r.hi = r.v.size();
}

bool SlopesClose(const CCLimitLine& current, const CCLimitLine& previous) {
    const double d = CCLine(current).m_dK - CCLine(previous).m_dK;
    return d > -0.01 && d < 0.01;
}

bool Between(double y, double a, double b) { return y >= std::min(a, b) && y <= std::max(a, b); }

double Length(const CCLimitLine& s) { return CCalc::Distance(s.m_ptStart, s.m_ptEnd); }

// Where the previous line folds back on the left (a left-side segment
// running leftward), the part of it beyond the fold is no reference: the
// lines' common outer run is dropped from both, then the previous line is
// cut back at the fold.
void StripLeft(Range& prev, Range& cur) {
    size_t fold = prev.hi;
    for (size_t i = prev.hi; i-- > prev.lo;) {
        const CCLimitLine& s = prev.v[i];
        if (s.m_ptStart.m_dX <= 0 && s.m_ptStart.m_dX > s.m_ptEnd.m_dX) {
            fold = i;
            break;
        }
    }
    if (fold == prev.hi) return;
    bool foldRemoved = false;
    while (!prev.Empty() && !cur.Empty() && prev.v[prev.lo].m_ptStart.m_dX <= 0 &&
           cur.v[cur.lo].m_ptStart.m_dX <= 0) {
        CCLimitLine& p = prev.v[prev.lo];
        CCLimitLine& c = cur.v[cur.lo];
        const bool sameStart = p.m_ptStart == c.m_ptStart;
        const bool sameEnd = p.m_ptEnd == c.m_ptEnd;
        const size_t at = prev.lo;
        if ((sameStart && sameEnd) || (sameEnd && SlopesClose(c, p))) {
            ++prev.lo;
            ++cur.lo;
            if (at == fold) foldRemoved = true;
            if (foldRemoved) break;
            continue;
        }
        if (sameStart && SlopesClose(c, p)) {
            const bool prevShort = Length(p) <= Length(c);
            CCLimitLine& shortOne = prevShort ? p : c;
            CCLimitLine& longOne = prevShort ? c : p;
            if (Between(shortOne.m_ptEnd.m_dY, longOne.m_ptStart.m_dY, longOne.m_ptEnd.m_dY)) {
                longOne.m_ptStart = shortOne.m_ptEnd;
                if (prevShort) {
                    ++prev.lo;
                    if (at == fold) foldRemoved = true;
                } else {
                    ++cur.lo;
                }
            }
        }
        break;
    }
    if (!foldRemoved) prev.lo = std::max(prev.lo, fold + 1);
}

// The mirror image on the right: a right-side segment running leftward.
void StripRight(Range& prev, Range& cur) {
    size_t fold = prev.hi;
    for (size_t i = prev.lo; i < prev.hi; ++i) {
        const CCLimitLine& s = prev.v[i];
        if (s.m_ptStart.m_dX >= 0 && s.m_ptStart.m_dX > s.m_ptEnd.m_dX) {
            fold = i;
            break;
        }
    }
    if (fold == prev.hi) return;
    bool foldRemoved = false;
    while (!prev.Empty() && !cur.Empty() && prev.v[prev.hi - 1].m_ptStart.m_dX >= 0 &&
           cur.v[cur.hi - 1].m_ptStart.m_dX >= 0) {
        CCLimitLine& p = prev.v[prev.hi - 1];
        CCLimitLine& c = cur.v[cur.hi - 1];
        const bool sameStart = p.m_ptStart == c.m_ptStart;
        const bool sameEnd = p.m_ptEnd == c.m_ptEnd;
        const size_t at = prev.hi - 1;
        if ((sameStart && sameEnd) || (sameStart && SlopesClose(c, p))) {
            --prev.hi;
            --cur.hi;
            if (at == fold) foldRemoved = true;
            if (foldRemoved) break;
            continue;
        }
        if (sameEnd && SlopesClose(c, p)) {
            const bool prevShort = Length(p) <= Length(c);
            CCLimitLine& shortOne = prevShort ? p : c;
            CCLimitLine& longOne = prevShort ? c : p;
            if (Between(shortOne.m_ptStart.m_dY, longOne.m_ptStart.m_dY, longOne.m_ptEnd.m_dY)) {
                longOne.m_ptEnd = shortOne.m_ptStart;
                if (prevShort) {
                    --prev.hi;
                    if (at == fold) foldRemoved = true;
                } else {
                    --cur.hi;
                }
            }
        }
        break;
    }
    if (!foldRemoved) prev.hi = std::min(prev.hi, fold);
}

// Working room of one station's area calls, kept from station to station.
struct AreaScratch {
    CCAreaReference ground;
    Range previous, current;           // rounded lines of two periods
    Range prev, cur;                   // their copies that the stripping changes
    std::vector<CObject*> ref, line;   // borrowed segments
    CCAreaReference reference;
};

// Not inlined: the compiler would otherwise look the per-thread address up
// again (a call, in a shared library) at every use.
[[gnu::noinline]] AreaScratch& ThreadScratch() {
    thread_local AreaScratch scratch;
    return scratch;
}

// Areas of a measurement line against the previous period's line, both
// given as rounded copies of their own, which stay as they are.
void ComparePeriods(const Range& previous, const Range& current, AreaScratch& w, double& cut, double& fill,
                    CObList* strips) {
    cut = fill = 0;
    Range& prev = w.prev;
    Range& cur = w.cur;
    prev = previous;
    cur = current;
    StripLeft(prev, cur);
    StripRight(prev, cur);
    // Nothing left to compare with: the period adds nothing here.
    if (prev.Empty()) return;

    // The previous line reaches far out horizontally, as the ground line
    // does, so that the current line always lies over it.
    const CCLimitLine& first = prev.v[prev.lo];
    const CCLimitLine& last = prev.v[prev.hi - 1];
    const CCPoint P = first.m_ptEnd.m_dX < first.m_ptStart.m_dX ? first.m_ptEnd : first.m_ptStart;
    const CCPoint Q = last.m_ptStart.m_dX > last.m_ptEnd.m_dX ? last.m_ptStart : last.m_ptEnd;
    CCLimitLine head(CCPoint(P.m_dX - 20000.0, P.m_dY), P);
    CCLimitLine tail(Q, CCPoint(Q.m_dX + 20000.0, Q.m_dY));
    w.ref.clear();
    w.ref.push_back(&head);
    for (size_t i = prev.lo; i < prev.hi; ++i) w.ref.push_back(&prev.v[i]);
    w.ref.push_back(&tail);
    w.line.clear();
    for (size_t i = cur.lo; i < cur.hi; ++i) w.line.push_back(&cur.v[i]);
    w.reference.Set(w.ref);
    double total = 0;
    CCalc::Area(w.line, w.reference, total, cut, fill, strips);
}

}  // namespace

BOOL CAPile::CalcAreas(CObList* strips, int line) {
    m_dCutArea = m_dFillArea = 0;
    m_dCutAreaGross = m_dFillAreaGross = 0;
    m_dCutAreaAdd = m_dFillAreaDeduct = 0;
    std::vector<double>* cuts[4] = {&m_arrLayerCut0, &m_arrLayerCut1, &m_arrLayerCut2, &m_arrLayerCut3};
    std::vector<double>* fills[4] = {&m_arrLayerFill0, &m_arrLayerFill1, &m_arrLayerFill2, &m_arrLayerFill3};
    for (int k = 0; k < 4; ++k) {
        cuts[k]->clear();
        fills[k]->clear();
    }

    // The ground line is read once for the design line, every layer and
    // the first measurement line.
    AreaScratch& work = ThreadScratch();
    const CCAreaReference& ground = work.ground;
    work.ground.Set(m_lstGroundLine);
    if (!m_lstDesignLine.IsEmpty()) {
        double total = 0;
        CObList* designStrips = line == 0 || line == 1 ? strips : nullptr;
        if (!CCalc::Area(Segments(m_lstDesignLine), ground, total, m_dCutAreaGross, m_dFillAreaGross,
                         designStrips))
            return FALSE;
    }
    m_dCutArea = m_dCutAreaGross;
    m_dFillArea = m_dFillAreaGross;

    const CCLimitLineList* outlines[4] = {&m_lstLayer0, &m_lstLayer1, &m_lstLayer2, &m_lstLayer3};
    for (int k = 0; k < 4; ++k)
        if (!LayerAreas(*outlines[k], ground, *cuts[k], *fills[k], m_dCutAreaAdd, m_dFillAreaDeduct))
            return FALSE;

    if (m_pProject && m_pProject->m_rule.m_bDeductLayer) {
        m_dFillArea = m_dFillAreaGross - m_dFillAreaDeduct;
        m_dCutArea = m_dCutAreaGross + m_dCutAreaAdd;
    }
    m_dCutArea = std::max(m_dCutArea, 0.0);
    m_dFillArea = std::max(m_dFillArea, 0.0);

    const CAPay* previous = nullptr;
    // Each line is rounded once: as the current line of one comparison and
    // as the previous line of the next.
    Range& previousRounded = work.previous;
    Range& current = work.current;
    bool previousReady = false;
    for (CAPay* r : m_lstPay) {
        r->m_dCutArea = r->m_dFillArea = 0;
        r->m_dCenterDiff = EW_UNSET;
        if (r->m_dCenterElev == EW_UNSET || r->m_lstLine.IsEmpty()) continue;
        CObList* s = strips && line >= 2 && r->m_nPeriod == line - 1 ? strips : nullptr;
        if (!previous) {
            r->m_dCenterDiff = r->m_dCenterElev - m_dGroundElev;
            previousReady = false;
            double total = 0;
            CCalc::Area(Segments(r->m_lstLine), ground, total, r->m_dCutArea, r->m_dFillArea, s);
        } else {
            r->m_dCenterDiff = r->m_dCenterElev - previous->m_dCenterElev;
            if (!previousReady) RoundedCopy(previous->m_lstLine, previousRounded);
            RoundedCopy(r->m_lstLine, current);
            ComparePeriods(previousRounded, current, work, r->m_dCutArea, r->m_dFillArea, s);
            std::swap(previousRounded, current);
            previousReady = true;
        }
        r->m_dCutArea = std::max(r->m_dCutArea, 0.0);
        r->m_dFillArea = std::max(r->m_dFillArea, 0.0);
        previous = r;
    }

    for (double* v : {&m_dCutArea, &m_dFillArea, &m_dCutAreaAdd, &m_dFillAreaDeduct, &m_dCutAreaGross,
                      &m_dFillAreaGross})
        CDataFormat::FormatData(*v, 3);
    return TRUE;
}

BOOL CAPile::GetLayerWidths(int n, int kind, double& topL, double& bottomL, double& meanL, double& topR,
                            double& bottomR, double& meanR, CString* name) const {
    static const CCLimitLineList kNone;
    const CCLimitLineList* lists[4] = {&m_lstLayer0, &m_lstLayer1, &m_lstLayer2, &m_lstLayer3};
    const CCLimitLineList& outline = kind >= 0 && kind < 4 ? *lists[kind] : kNone;
    if (outline.GetCount() % 8 != 0) return FALSE;
    auto length = [&outline](int64_t i) {
        const CCLimitLine* s = outline.GetAt(int(i));
        return CCalc::GetDistance(s->m_ptStart, s->m_ptEnd);
    };
    const int64_t g = int64_t(8) * n;
    if (n >= 0 && g + 7 < outline.GetCount()) {
        bottomL = length(g);
        topL = length(g + 2);
        meanL = (topL + bottomL) / 2;
        bottomR = length(g + 4);
        topR = length(g + 6);
        meanR = (topR + bottomR) / 2;
    }
    if (name && !m_strTemplateId.IsEmpty()) {
        if (const CTManage* t = FindTemplate(m_strTemplateId)) {
            const CTCpt1LayerList* layers[4] = {&t->m_lstLayerMain, &t->m_lstLayerAux, &t->m_lstLayerNonMotor,
                                                &t->m_lstLayerWalk};
            if (kind >= 0 && kind < 4 && n >= 0 && n < layers[kind]->GetCount())
                *name = layers[kind]->GetAt(n)->m_strName;
        }
    }
    for (double* v : {&topL, &bottomL, &meanL, &topR, &bottomR, &meanR}) CDataFormat::FormatData(*v, 3);
    return TRUE;
}
