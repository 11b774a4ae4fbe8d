// The polylines of one station, built from its points: the ground line, the
// design line (from the template or from the points typed by hand), the
// structure-layer outlines and one measurement line per period.
#include <algorithm>
#include <cmath>

#include "geometry/calc.h"
#include "geometry/tmanage.h"
#include "model/pile.h"
#include "model/project.h"

namespace {

// The ground line reaches this far out on both sides, so that every design
// line and measurement line lies over it.
constexpr double kGroundReach = 999999.0;

// The segments of the lines a rebuild replaces, handed out again for the
// new lines: rebuilding a station then allocates next to nothing. The
// lists are emptied from the back and so keep their room.
class SegmentPool {
public:
    SegmentPool() = default;
    SegmentPool(const SegmentPool&) = delete;
    SegmentPool& operator=(const SegmentPool&) = delete;
    ~SegmentPool() {
        for (CObject* o : m_free) delete o;
    }

    void Take(CObList& list) {
        while (!list.IsEmpty()) {
            CObject* o = list.Detach(list.GetCount() - 1);
            if (o && o->GetRuntimeClass() == RUNTIME_CLASS(CCLimitLine)) m_free.push_back(o);
            else delete o;
        }
    }
    // As new CCLimitLine(a, b).
    CCLimitLine* Make(const CCPoint& a, const CCPoint& b) {
        if (m_free.empty()) return new CCLimitLine(a, b);
        auto* s = static_cast<CCLimitLine*>(m_free.back());
        m_free.pop_back();
        *s = CCLimitLine(a, b);
        return s;
    }

private:
    std::vector<CObject*> m_free;
};

void AddSegment(SegmentPool& pool, CCLimitLineList& list, const CCPoint& a, const CCPoint& b) {
    list.AddTail(pool.Make(a, b));
}

CCPoint LeftPoint(const CAPileSubNode* p, double centre) { return CCPoint(-std::fabs(p->m_dOffset), centre + p->m_dHeight); }
CCPoint RightPoint(const CAPileSubNode* p, double centre) { return CCPoint(std::fabs(p->m_dOffset), centre + p->m_dHeight); }

// A line through the points in the order given, left points outermost
// first: the left part ends at the centre only when joinLeft, the right part
// starts there only when joinRight. Nothing at all gives one zero-length
// segment at the centre.
void JoinPoints(SegmentPool& pool, CCLimitLineList& out, const std::vector<CAPileSubNode*>& left,
                const std::vector<CAPileSubNode*>& right, double centre, bool joinLeft, bool joinRight) {
    const CCPoint c(0, centre);
    for (size_t j = 0; j < left.size(); ++j) {
        if (j + 1 < left.size()) AddSegment(pool, out, LeftPoint(left[j], centre), LeftPoint(left[j + 1], centre));
        else if (joinLeft) AddSegment(pool, out, LeftPoint(left[j], centre), c);
    }
    for (size_t j = 0; j < right.size(); ++j) {
        if (j > 0) AddSegment(pool, out, RightPoint(right[j - 1], centre), RightPoint(right[j], centre));
        else if (joinRight) AddSegment(pool, out, c, RightPoint(right[j], centre));
    }
    if (out.IsEmpty()) AddSegment(pool, out, c, c);
}

// Drops zero-length segments for as long as more than one is left.
void DropZeroLength(CObList& half) {
    for (int i = 0; i < half.GetCount() && half.GetCount() > 1;) {
        auto* s = static_cast<CCLimitLine*>(half.GetAt(i));
        if (s->m_ptStart == s->m_ptEnd) half.RemoveAt(i);
        else ++i;
    }
}

double SlopeLength(const CObList& half) {
    double len = 0;
    for (const CObject* o : half) {
        auto* s = static_cast<const CCLimitLine*>(o);
        if (s->m_nKind == 2) len += CCalc::Distance(s->m_ptStart, s->m_ptEnd);
    }
    return len;
}

CAPileSubNode* NewDesignPoint(const CCPoint& p, double centre) {
    auto* n = new CAPileSubNode;
    n->m_dHeight = p.m_dY - centre;
    n->m_dOffset = std::fabs(p.m_dX);
    n->m_bValid = 1;
    return n;
}

}  // namespace

void CollectValidPoints(const CAPileSubNodeArray& src, std::vector<CAPileSubNode*>& dst, BOOL keepOrder,
                        BOOL forward, BOOL sorted) {
    const int n = src.GetCount();
    dst.reserve(dst.size() + size_t(n));
    for (int k = 0; k < n; ++k) {
        CAPileSubNode* p = src.GetAt(forward ? k : n - 1 - k);
        if (!p->m_bValid) continue;
        if (!sorted) {
            dst.push_back(p);
            continue;
        }
        const double off = std::fabs(p->m_dOffset);
        auto at = std::find_if(dst.begin(), dst.end(),
                               [off](const CAPileSubNode* q) { return std::fabs(q->m_dOffset) > off; });
        dst.insert(at, p);
    }
    if (!keepOrder) std::reverse(dst.begin(), dst.end());
}

CTManage* CAPile::FindTemplate(const CString& id) const {
    if (id.IsEmpty()) return nullptr;
    if (m_pTemplate && m_pTemplate->m_strId == id) return m_pTemplate;
    if (!m_pTemplateList) return nullptr;
    for (CTManage* t : *m_pTemplateList)
        if (t->m_strId == id) return t;
    return nullptr;
}

BOOL CAPile::GetGroundSegments(double from, double to, CObList* out) const {
    if (m_lstGroundLine.IsEmpty()) return FALSE;
    if (from > to) std::swap(from, to);
    for (const CCLimitLine* s : m_lstGroundLine) {
        const double sx = s->m_ptStart.m_dX, ex = s->m_ptEnd.m_dX;
        if (ex < from || (ex == from && sx != from)) continue;
        if (sx > to || (sx == to && ex > to)) break;
        auto* c = new CCLimitLine(*s);
        const CCLine line(*s);
        if (sx < from && from < ex) c->m_ptStart = CCPoint(from, CCalc::GetLLineY(line, from));
        if (sx < to && to < ex) c->m_ptEnd = CCPoint(to, CCalc::GetLLineY(line, to));
        if (out) out->AddTail(c);
        else delete c;
    }
    return TRUE;
}

BOOL CAPile::BuildSection() {
    SegmentPool pool;
    pool.Take(m_lstGroundLine);
    m_lstDesignLine.RemoveAll();
    m_lstLayer0.RemoveAll();
    m_lstLayer1.RemoveAll();
    m_lstLayer2.RemoveAll();
    m_lstLayer3.RemoveAll();
    for (CAPay* r : m_lstPay) pool.Take(r->m_lstLine);

    // Ground line: points by offset, whatever order they were typed in.
    const double g = m_dGroundElev;
    {
        std::vector<CAPileSubNode*> left, right;
        CollectValidPoints(m_arrGroundL, left, FALSE, TRUE, TRUE);
        CollectValidPoints(m_arrGroundR, right, TRUE, TRUE, TRUE);
        const CCPoint c(0, g);
        for (size_t j = 0; j < left.size(); ++j)
            AddSegment(pool, m_lstGroundLine, LeftPoint(left[j], g),
                       j + 1 < left.size() ? LeftPoint(left[j + 1], g) : c);
        for (size_t j = 0; j < right.size(); ++j)
            AddSegment(pool, m_lstGroundLine, j > 0 ? RightPoint(right[j - 1], g) : c, RightPoint(right[j], g));
        const CCPoint P = m_lstGroundLine.IsEmpty() ? c : m_lstGroundLine.GetHead()->m_ptStart;
        const CCPoint Q = m_lstGroundLine.IsEmpty() ? c : m_lstGroundLine.GetTail()->m_ptEnd;
        m_lstGroundLine.AddHead(pool.Make(CCPoint(-kGroundReach, P.m_dY), P));
        AddSegment(pool, m_lstGroundLine, Q, CCPoint(kGroundReach, Q.m_dY));
    }

    // Measurement lines join their points in index order: a line may run
    // backward where the points were taken so.
    for (CAPay* r : m_lstPay) {
        if (r->m_dCenterElev == EW_UNSET) continue;
        std::vector<CAPileSubNode*> left, right;
        CollectValidPoints(r->m_arrPointL, left, TRUE, FALSE, FALSE);
        CollectValidPoints(r->m_arrPointR, right, TRUE, TRUE, FALSE);
        JoinPoints(pool, r->m_lstLine, left, right, r->m_dCenterElev, !right.empty(), !left.empty());
    }

    CTManage* tpl = FindTemplate(m_strTemplateId);
    if (!m_strTemplateId.IsEmpty() && m_pProject) CTManage::m_rule = m_pProject->m_rule;

    m_dWidenL = m_dWidenR = 0;
    m_dCrossSlopeL = m_dCrossSlopeR = 0;
    m_dTplCrossSlopeL = m_dTplCrossSlopeR = 0;
    m_dSlopeAreaL = m_dSlopeAreaR = 0;
    m_nRotateMode = 0;
    m_nSuperelevSide = 0;
    if (!m_bManualSlopeLenL) m_dSlopeLenL = 0;
    if (!m_bManualSlopeLenR) m_dSlopeLenR = 0;

    // The station's widening and superelevated cross slopes, handed to the
    // template. A station without a sub-item keeps the template's slopes.
    auto applyStationValues = [this](CTManage* t) {
        if (!m_bApplySuperelev) return;
        if (m_pProject) {
            const CAMPManage& mp = m_pProject->m_mpManage;
            m_dWidenL = mp.GetWideningL(m_strStation);
            m_dWidenR = mp.GetWideningR(m_strStation);
            m_nRotateMode = mp.GetRotateMode(m_strStation);
        }
        m_dTplCrossSlopeL = t->m_cpt1L.m_dMainSlope;
        m_dTplCrossSlopeR = t->m_cpt1R.m_dMainSlope;
        m_dCrossSlopeL = m_dTplCrossSlopeL;
        m_dCrossSlopeR = m_dTplCrossSlopeR;
        if (m_pProject) {
            int side = 0;
            m_pProject->m_mpManage.GetSuperelevation(m_strStation, m_dTplCrossSlopeL, m_dTplCrossSlopeR,
                                                     &m_dCrossSlopeL, &m_dCrossSlopeR, &side);
            m_nSuperelevSide = side;
        }
        t->SetAdded(m_dWidenL, m_dWidenR, m_dCrossSlopeL, m_dCrossSlopeR, m_nRotateMode, m_nSuperelevSide);
    };
    const CCPoint centre(0, m_dDesignElev);

    if (m_bDesignFromTemplate) {
        // Without its template the station cannot have a design line; its
        // design points stay, so that nothing typed or built is lost.
        if (!tpl) return FALSE;
        m_arrDesignL.RemoveAll();
        m_arrDesignR.RemoveAll();
        tpl->SetAdded(0, 0, 0, 0, 0, 0);
        applyStationValues(tpl);
        CObList left, right;
        CTpEndPoints ends;
        const bool built = tpl->GetLineList(&left, &right, &m_lstLayer0, &m_lstLayer1, &m_lstLayer2, &m_lstLayer3,
                                            m_lstGroundLine, ends, centre, 0, m_dDitchElevL, m_dDitchElevR) == 0;
        // The shared template must carry no station's values afterwards.
        tpl->SetAdded(0, 0, 0, 0, 0, 0);
        if (!built) return FALSE;

        DropZeroLength(left);
        DropZeroLength(right);
        if (!m_bManualSlopeLenL) m_dSlopeLenL = SlopeLength(left);
        if (!m_bManualSlopeLenR) m_dSlopeLenR = SlopeLength(right);
        // Both halves run from the centre outward.
        if (!left.IsEmpty()) {
            m_arrDesignL.AddTail(NewDesignPoint(static_cast<CCLimitLine*>(left.GetHead())->m_ptStart, m_dDesignElev));
            for (const CObject* o : left)
                m_arrDesignL.AddTail(NewDesignPoint(static_cast<const CCLimitLine*>(o)->m_ptEnd, m_dDesignElev));
        }
        if (!right.IsEmpty()) {
            m_arrDesignR.AddTail(NewDesignPoint(static_cast<CCLimitLine*>(right.GetHead())->m_ptStart, m_dDesignElev));
            for (const CObject* o : right)
                m_arrDesignR.AddTail(NewDesignPoint(static_cast<const CCLimitLine*>(o)->m_ptEnd, m_dDesignElev));
        }
        // The design line runs from its left end: the left half backward.
        std::vector<CObject*> l = left.DetachAll();
        for (auto it = l.rbegin(); it != l.rend(); ++it) {
            auto* s = static_cast<CCLimitLine*>(*it);
            std::swap(s->m_ptStart, s->m_ptEnd);
            m_lstDesignLine.AddTail(s);
        }
        for (CObject* o : right.DetachAll()) m_lstDesignLine.AddTail(o);
        return TRUE;
    }

    // Typed design line; the template still gives the layer outlines.
    if (tpl) {
        tpl->SetAdded(0, 0, 0, 0, 0, 0);
        if (!tpl->m_lstLayerMain.IsEmpty() || !tpl->m_lstLayerAux.IsEmpty()) {
            applyStationValues(tpl);
            CObList left, right;
            CTpEndPoints ends;
            tpl->GetLineList(&left, &right, &m_lstLayer0, &m_lstLayer1, &m_lstLayer2, &m_lstLayer3, m_lstGroundLine,
                             ends, centre, 0, m_dDitchElevL, m_dDitchElevR);
            tpl->SetAdded(0, 0, 0, 0, 0, 0);
        }
    }
    std::vector<CAPileSubNode*> left, right;
    CollectValidPoints(m_arrDesignL, left, TRUE, FALSE, FALSE);
    CollectValidPoints(m_arrDesignR, right, TRUE, TRUE, FALSE);
    JoinPoints(pool, m_lstDesignLine, left, right, m_dDesignElev, true, true);
    return TRUE;
}
