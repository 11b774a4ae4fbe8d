// The station list and the geology notes of a sub-item: kept in ascending
// chainage with no two equal. Positions in those lists are found by binary
// search, so a batch of additions costs N log N rather than N squared.
#include <algorithm>

#include "geometry/calc.h"
#include "model/project.h"

namespace {

using PileList = CTypedObList<CAPile>;

// First position whose chainage is not below x (lower bound).
int LowerBound(const PileList& list, double x) {
    int lo = 0, hi = list.GetCount();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (list.GetAt(mid)->m_dChainage < x) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// First position whose chainage is above x (upper bound).
int UpperBound(const PileList& list, double x) {
    int lo = 0, hi = list.GetCount();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (list.GetAt(mid)->m_dChainage <= x) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// Where a record of chainage x goes; -1 when one of that chainage exists.
int InsertionPoint(const PileList& list, double x) {
    // Batches come in chainage order as a rule: past the tail is one test.
    if (list.IsEmpty() || list.GetTail()->m_dChainage < x) return list.GetCount();
    int at = LowerBound(list, x);
    if (at < list.GetCount() && list.GetAt(at)->m_dChainage == x) return -1;
    return at;
}

// The neighbours of x in a list: the last station below it and the first
// above it (-1 when there is none). The sub-item's own ordered list is
// searched; any other list is walked in full.
void Neighbours(const PileList& list, double x, bool ordered, int& prev, int& next) {
    prev = next = -1;
    if (ordered) {
        int lo = LowerBound(list, x);
        int hi = UpperBound(list, x);
        prev = lo - 1;
        next = hi < list.GetCount() ? hi : -1;
        return;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        double c = list.GetAt(i)->m_dChainage;
        if (c < x) prev = i;
        else if (c > x && next < 0) next = i;
    }
}

double LineY(double x1, double y1, double x2, double y2, double x) {
    return CCalc::GetLLineY(CCLine(CCPoint(x1, y1), CCPoint(x2, y2)), x);
}

bool Set(double v) { return v != EW_UNSET; }

// Interpolates one station's value of a mode on the line through two
// stations a and b.
void Interpolate(CAPile* t, const CAPile* a, const CAPile* b, int mode) {
    const double x = t->m_dChainage;
    switch (mode) {
    case 0:
        t->m_dGroundElev = LineY(a->m_dChainage, a->m_dGroundElev, b->m_dChainage, b->m_dGroundElev, x);
        break;
    case 1:
        t->m_dDesignElev = LineY(a->m_dChainage, a->m_dDesignElev, b->m_dChainage, b->m_dDesignElev, x);
        break;
    case -1:
        if (Set(a->m_dDitchElevL) && Set(b->m_dDitchElevL))
            t->m_dDitchElevL = LineY(a->m_dChainage, a->m_dDitchElevL, b->m_dChainage, b->m_dDitchElevL, x);
        if (Set(a->m_dDitchElevR) && Set(b->m_dDitchElevR))
            t->m_dDitchElevR = LineY(a->m_dChainage, a->m_dDitchElevR, b->m_dChainage, b->m_dDitchElevR, x);
        break;
    default:
        break;
    }
}

}  // namespace

CAPile* CAProject::AddStation(const CString& station) {
    const double x = ParseStation(station);
    int at = InsertionPoint(m_lstPile, x);
    if (at < 0) return nullptr;
    auto* pile = new CAPile;
    pile->m_strStation = station;
    pile->m_dChainage = x;
    m_lstPile.InsertAt(at, pile);
    // Its neighbours in the ordered list are those at either side.
    if (at > 0 && at + 1 < m_lstPile.GetCount()) {
        const CAPile* prev = m_lstPile.GetAt(at - 1);
        const CAPile* next = m_lstPile.GetAt(at + 1);
        for (int mode : {-1, 0, 1}) Interpolate(pile, next, prev, mode);
    }
    double e;
    if (m_jpManage.GetDesignElevation(x, &e)) pile->m_dDesignElev = e;
    pile->SyncPayList(m_lstPayInfo.GetCount());
    pile->m_pProject = this;
    pile->m_soil.CopyFrom(&m_soil);
    pile->m_pTemplateList = m_pTemplateList;
    return pile;
}

CAPile* CAProject::RemoveStation(CAPile* pile) {
    if (!pile) return nullptr;
    int i = -1;
    // Found by its chainage first; a list out of order is searched in full.
    int at = LowerBound(m_lstPile, pile->m_dChainage);
    if (at < m_lstPile.GetCount() && m_lstPile.GetAt(at) == pile) i = at;
    else i = m_lstPile.Find(pile);
    if (i < 0) return nullptr;
    CAPile* keep = nullptr;
    if (i + 1 < m_lstPile.GetCount()) keep = m_lstPile.GetAt(i + 1);
    else if (i > 0) keep = m_lstPile.GetAt(i - 1);
    m_lstPile.RemoveAt(i);
    return keep;
}

BOOL CAProject::InsertOrReplaceStation(const CAPile* src, BOOL replace) {
    if (!src) return FALSE;
    const double x = ParseStation(src->m_strStation);
    int at = LowerBound(m_lstPile, x);
    CAPile* pile = nullptr;
    if (at < m_lstPile.GetCount() && m_lstPile.GetAt(at)->m_dChainage == x) {
        if (!replace) return FALSE;
        pile = m_lstPile.GetAt(at);
        pile->CopyFrom(src);
    } else {
        pile = new CAPile;
        pile->CopyFrom(src);
        m_lstPile.InsertAt(at, pile);
    }
    pile->m_dChainage = x;
    pile->m_pProject = this;
    // A station pasted from another document points at that document's
    // templates and carries its periods: it takes this sub-item's.
    pile->m_pTemplateList = m_pTemplateList;
    pile->SyncPayList(m_lstPayInfo.GetCount());
    return TRUE;
}

CAPile* CAProject::FindStation(const CString& station) const {
    const double x = ParseStation(station);
    int at = LowerBound(m_lstPile, x);
    if (at < m_lstPile.GetCount() && m_lstPile.GetAt(at)->m_dChainage == x) return m_lstPile.GetAt(at);
    return nullptr;
}

CTManage* CAProject::FindTemplate(const CString& id) const {
    if (!m_pTemplateList) return nullptr;
    for (CTManage* t : *m_pTemplateList)
        if (t->m_strId == id) return t;
    return nullptr;
}

CAPile* CAProject::AddGeologyNote(const CString& station) {
    const double x = ParseStation(station);
    int at = InsertionPoint(m_lstGeology, x);
    if (at < 0) return nullptr;
    auto* note = new CAPile;
    note->m_strStation = station;
    note->m_dChainage = x;
    m_lstGeology.InsertAt(at, note);
    return note;
}

BOOL CAProject::InterpolateStation(CAPile* pile, const CTypedObList<CAPile>& list, int mode) const {
    if (!pile) return FALSE;
    int prev, next;
    Neighbours(list, pile->m_dChainage, &list == &m_lstPile, prev, next);
    if (prev < 0 || next < 0) return FALSE;
    Interpolate(pile, list.GetAt(next), list.GetAt(prev), mode);
    return TRUE;
}

void CAProject::InterpolateRange(CAPile* upper, CAPile* lower, const CTypedObList<CAPile>& list,
                                 int mode) const {
    if (!upper || !lower || upper == lower) return;
    const double lo = lower->m_dChainage, hi = upper->m_dChainage;
    for (CAPile* t : list) {
        if (t->m_dChainage > lo && t->m_dChainage < hi) Interpolate(t, upper, lower, mode);
    }
}
