// Cross-section areas of one station: the design line against the ground
// line with the structure layers, and each measurement line against the
// line of the period before it (the ground line for the first).
#include <algorithm>
#include <cmath>
#include <vector>

#include "basedata/basedata.h"
#include "geometry/calc.h"
#include "geometry/round3.h"
#include "geometry/tmanage.h"
#include "model/pile.h"
#include "model/project.h"

namespace {

// A list view of segments owned elsewhere, for the routines that take
// object lists; it never deletes them.
class BorrowedList {
public:
    BorrowedList() = default;
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    ~BorrowedList() { m_list.DetachAll(); }
    void Add(const CCLimitLine* s) { m_list.AddTail(const_cast<CCLimitLine*>(s)); }
    const CObList& List() const { return m_list; }

private:
    CObList m_list;
};

// The part of a station's ground line that a short line lies over. The area
// routine walks the reference only where the line is: segments ending
// left of the line's leftmost x or starting right of its rightmost x are
// skipped by every one of its walks. Handing it just the segments between
// gives the same results without copying the whole ground line for every
// small structure-layer outline. Only a ground line whose segments run
// left to right and join exactly is windowed; any other goes whole, so
// that the routine judges it as it is.
class GroundWindow {
public:
    explicit GroundWindow(const CCLimitLineList& ground) : m_ground(ground) {
        m_usable = !ground.IsEmpty();
        const CCLimitLine* prev = nullptr;
        for (const CCLimitLine* s : ground) {
            const bool joins = !prev || (s->m_ptStart.m_dX == prev->m_ptEnd.m_dX &&
                                         s->m_ptStart.m_dY == prev->m_ptEnd.m_dY);
            if (!joins || !(s->m_ptStart.m_dX <= s->m_ptEnd.m_dX)) {
                m_usable = false;
                break;
            }
            prev = s;
        }
    }

    const CObList& Under(const CObList& line) {
        if (!m_usable || line.IsEmpty()) return m_ground;
        double lo = 0, hi = 0;
        bool first = true;
        for (const CObject* o : line) {
            auto* s = static_cast<const CCLimitLine*>(o);
            for (double x : {s->m_ptStart.m_dX, s->m_ptEnd.m_dX}) {
                if (std::isnan(x)) return m_ground;
                lo = first ? x : std::min(lo, x);
                hi = first ? x : std::max(hi, x);
                first = false;
            }
        }
        // Crossings are rounded to the millimetre and may fall a little
        // outside the line: a metre to spare keeps every segment the walks
        // could touch.
        lo -= 1.0;
        hi += 1.0;
        // The x values of a usable ground line never decrease: the first
        // segment reaching lo and the last starting at or before hi are
        // found by halving.
        const CObList& all = m_ground;
        const auto begin = all.begin(), end = all.end();
        auto a = std::partition_point(begin, end, [lo](const CObject* o) {
            return static_cast<const CCLimitLine*>(o)->m_ptEnd.m_dX < lo;
        });
        if (a == end) --a;
        auto b = std::partition_point(a, end, [hi](const CObject* o) {
            return static_cast<const CCLimitLine*>(o)->m_ptStart.m_dX <= hi;
        });
        if (b == a) ++b;
        // Emptied from the back, the list keeps its room for the next call.
        while (!m_window.IsEmpty()) m_window.Detach(m_window.GetCount() - 1);
        for (auto it = a; it != b; ++it) m_window.AddTail(*it);
        return m_window;
    }

    GroundWindow(const GroundWindow&) = delete;
    GroundWindow& operator=(const GroundWindow&) = delete;
    ~GroundWindow() { m_window.DetachAll(); }

private:
    const CCLimitLineList& m_ground;
    bool m_usable = false;
    CObList m_window;   // borrowed segments
};

// Parts of `line` below (cut) and above (fill) the ground; zeros when the
// routine refuses the lines.
void CutFill(const CObList& line, GroundWindow& ground, double& cut, double& fill) {
    double total = 0;
    CCalc::Area(line, ground.Under(line), total, cut, fill, nullptr);
}

// Part of each structure layer below and above the ground line. FALSE when
// an outline list does not hold whole layers.
bool LayerAreas(const CCLimitLineList& outline, GroundWindow& ground, std::vector<double>& cuts,
                std::vector<double>& fills, double& addTotal, double& deductTotal) {
    const int n = outline.GetCount();
    if (n % 8 != 0) return false;
    for (int layer = 0; layer < n / 8; ++layer) {
        double below = 0, above = 0;
        for (int group = 0; group < 2; ++group) {
            const int base = layer * 8 + group * 4;
            // The bottom, then the three sides over it between the same two
            // corners.
            BorrowedList bottom, top;
            bottom.Add(outline.GetAt(base));
            for (int k = 1; k < 4; ++k) top.Add(outline.GetAt(base + k));
            double cutBottom, fillBottom, cutTop, fillTop;
            CutFill(bottom.List(), ground, cutBottom, fillBottom);
            CutFill(top.List(), ground, cutTop, fillTop);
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

Range RoundedCopy(const CCLimitLineList& line) {
    Range r;
    r.v.reserve(size_t(line.GetCount()) + 2);
    for (const CCLimitLine* s : line) {
        CCLimitLine c(*s);
        c.m_ptStart = CCPoint(geom_round::Round3(c.m_ptStart.m_dX), geom_round::Round3(c.m_ptStart.m_dY));
        c.m_ptEnd = CCPoint(geom_round::Round3(c.m_ptEnd.m_dX), geom_round::Round3(c.m_ptEnd.m_dY));
        r.v.push_back(c);
    }
    r.hi = r.v.size();
    return r;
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

// Areas of a measurement line against the previous period's line, both
// given as rounded copies of their own (the stripping changes them).
void ComparePeriods(Range prev, Range cur, double& cut, double& fill, CObList* strips) {
    cut = fill = 0;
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
    const CCLimitLine head(CCPoint(P.m_dX - 20000.0, P.m_dY), P);
    const CCLimitLine tail(Q, CCPoint(Q.m_dX + 20000.0, Q.m_dY));
    BorrowedList ref, line;
    ref.Add(&head);
    for (size_t i = prev.lo; i < prev.hi; ++i) ref.Add(&prev.v[i]);
    ref.Add(&tail);
    for (size_t i = cur.lo; i < cur.hi; ++i) line.Add(&cur.v[i]);
    double total = 0;
    CCalc::Area(line.List(), ref.List(), total, cut, fill, strips);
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

    GroundWindow ground(m_lstGroundLine);
    if (!m_lstDesignLine.IsEmpty()) {
        double total = 0;
        CObList* designStrips = line == 0 || line == 1 ? strips : nullptr;
        // Strips are polygons drawn on screen: they see the whole ground.
        const CObList& ref = designStrips ? m_lstGroundLine : ground.Under(m_lstDesignLine);
        if (!CCalc::Area(m_lstDesignLine, ref, total, m_dCutAreaGross, m_dFillAreaGross, designStrips))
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
    Range previousRounded;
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
            CCalc::Area(r->m_lstLine, s ? m_lstGroundLine : ground.Under(r->m_lstLine), total, r->m_dCutArea,
                        r->m_dFillArea, s);
        } else {
            r->m_dCenterDiff = r->m_dCenterElev - previous->m_dCenterElev;
            if (!previousReady) previousRounded = RoundedCopy(previous->m_lstLine);
            Range current = RoundedCopy(r->m_lstLine);
            ComparePeriods(previousRounded, current, r->m_dCutArea, r->m_dFillArea, s);
            previousRounded = std::move(current);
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
