// Editing the points of one line of a station: picking, inserting,
// deleting, empty slots, paste from the edit clipboard, clearing a side and
// mirroring one side onto the other.
#include <cmath>
#include <vector>

#include "geometry/calc.h"
#include "model/copiedline.h"
#include "model/pile.h"

namespace {

// The point arrays and centre elevation of one line of a station.
struct LineRef {
    CAPileSubNodeArray* left = nullptr;
    CAPileSubNodeArray* right = nullptr;
    double centre = 0;
    bool centreSet = true;   // false for a measurement record without a line
    bool fromTemplate = false;
};

// Line 0 ground, 1 design, n >= 2 the first record of period n - 1.
bool ResolveLine(CAPile& pile, int line, LineRef& ref) {
    if (line < 0) return false;
    if (line == 0) {
        ref = {&pile.m_arrGroundL, &pile.m_arrGroundR, pile.m_dGroundElev, true, false};
        return true;
    }
    if (line == 1) {
        ref = {&pile.m_arrDesignL, &pile.m_arrDesignR, pile.m_dDesignElev, true, pile.m_bDesignFromTemplate != 0};
        return true;
    }
    for (CAPay* pay : pile.m_lstPay) {
        if (pay->m_nPeriod != line - 1) continue;
        ref = {&pay->m_arrPointL, &pay->m_arrPointR, pay->m_dCenterElev, pay->m_dCenterElev != EW_UNSET, false};
        return true;
    }
    return false;
}

// The lines a point edit may change: not a design line that the template
// builds, not a measurement line that has no centre elevation.
bool ResolveEditable(CAPile& pile, int line, LineRef& ref) {
    return ResolveLine(pile, line, ref) && !ref.fromTemplate && ref.centreSet;
}

void AppendCopies(CAPileSubNodeArray& to, const CAPileSubNodeArray& from) {
    for (const CAPileSubNode* p : from) {
        auto* c = new CAPileSubNode;
        c->CopyFrom(p);
        to.AddTail(c);
    }
}

void ReplaceWithCopies(CAPileSubNodeArray& to, const CAPileSubNodeArray& from) {
    if (&to == &from) return;
    to.RemoveAll();
    AppendCopies(to, from);
}

}  // namespace

BOOL CAPile::HitTest(const CCPoint& pos, int line, int& index, int& lineFound) {
    LineRef ref;
    if (!ResolveLine(*this, line, ref) || !ref.centreSet) return FALSE;
    int best = 0;
    double bestDist = 0;
    auto visit = [&](const CAPileSubNodeArray& arr, int sign) {
        for (int i = 0; i < arr.GetCount(); ++i) {
            const CAPileSubNode* p = arr.GetAt(i);
            if (!p->m_bValid) continue;
            CCPoint at(sign * std::fabs(p->m_dOffset), ref.centre + p->m_dHeight);
            const double d = CCalc::Distance(at, pos);
            if (d > 0.5) continue;
            if (best == 0 || d < bestDist) {
                best = sign * (i + 1);
                bestDist = d;
            }
        }
    };
    visit(*ref.left, -1);
    visit(*ref.right, 1);
    if (best == 0) return FALSE;
    index = best;
    lineFound = line;
    return TRUE;
}

int CAPile::InsertPoint(const CCPoint& pos, int line) {
    LineRef ref;
    if (!ResolveEditable(*this, line, ref)) return 0;
    const double x = pos.m_dX;
    CAPileSubNodeArray& arr = x < 0 ? *ref.left : *ref.right;

    // Before the first valid point farther out, in front of the invalid
    // slots that lead up to it; else right after the last valid point.
    int at = -1;
    int lastValid = -1;
    for (int i = 0; i < arr.GetCount(); ++i) {
        const CAPileSubNode* p = arr.GetAt(i);
        if (!p->m_bValid) continue;
        if (std::fabs(p->m_dOffset) > std::fabs(x)) {
            at = i;
            break;
        }
        lastValid = i;
    }
    if (at >= 0) {
        while (at > 0 && !arr.GetAt(at - 1)->m_bValid) --at;
    } else {
        at = lastValid + 1;
    }

    auto* p = new CAPileSubNode;
    p->m_dHeight = pos.m_dY - ref.centre;
    p->m_dOffset = x;
    p->m_bValid = 1;
    arr.InsertAt(at, p);
    return x < 0 ? -(at + 1) : at + 1;
}

BOOL CAPile::DeletePoint(int index, int line, BOOL remove) {
    LineRef ref;
    if (index == 0 || !ResolveEditable(*this, line, ref)) return FALSE;
    CAPileSubNodeArray& arr = index < 0 ? *ref.left : *ref.right;
    const long slot = std::labs(long(index)) - 1;
    if (slot >= arr.GetCount()) return FALSE;
    if (remove) arr.RemoveAt(int(slot));
    else arr.GetAt(int(slot))->m_bValid = 0;
    return TRUE;
}

BOOL CAPile::InsertEmptyPoint(int index, int line) {
    LineRef ref;
    if (index == 0 || !ResolveEditable(*this, line, ref)) return FALSE;
    CAPileSubNodeArray& arr = index < 0 ? *ref.left : *ref.right;
    const long slot = std::labs(long(index)) - 1;
    if (slot >= arr.GetCount()) return FALSE;
    auto* p = new CAPileSubNode;
    p->m_bValid = 0;
    arr.InsertAt(int(slot), p);
    return TRUE;
}

BOOL CAPile::PasteLine(const CCopiedLine* copied, int line) {
    if (!copied) return FALSE;
    if (line == 0) {
        ReplaceWithCopies(m_arrGroundL, copied->m_arrLeft);
        ReplaceWithCopies(m_arrGroundR, copied->m_arrRight);
        m_dGroundElev = copied->m_dCenterElev;
    } else if (line == 1) {
        ReplaceWithCopies(m_arrDesignL, copied->m_arrLeft);
        ReplaceWithCopies(m_arrDesignR, copied->m_arrRight);
        m_dDesignElev = copied->m_dCenterElev;
        m_bDesignFromTemplate = 0;
    } else if (line >= 2) {
        for (CAPay* pay : m_lstPay) {
            if (pay->m_nPeriod != line - 1) continue;
            ReplaceWithCopies(pay->m_arrPointL, copied->m_arrLeft);
            ReplaceWithCopies(pay->m_arrPointR, copied->m_arrRight);
            pay->m_dCenterElev = copied->m_dCenterElev;
        }
    }
    BuildSection();
    return TRUE;
}

BOOL CAPile::ClearPoints(int side, int line) {
    LineRef ref;
    if (!ResolveLine(*this, line, ref) || ref.fromTemplate) return FALSE;
    if (side <= 0) ref.left->RemoveAll();
    if (side >= 0) ref.right->RemoveAll();
    return TRUE;
}

void CAPile::MirrorLine(BOOL leftToRight, int line) {
    // Every record of the period, as the paste does, so that a station
    // with two records of one period never shows them half mirrored.
    std::vector<std::pair<CAPileSubNodeArray*, CAPileSubNodeArray*>> sides;
    if (line == 0) {
        sides.emplace_back(&m_arrGroundL, &m_arrGroundR);
    } else if (line == 1) {
        sides.emplace_back(&m_arrDesignL, &m_arrDesignR);
    } else if (line >= 2) {
        for (CAPay* pay : m_lstPay)
            if (pay->m_nPeriod == line - 1) sides.emplace_back(&pay->m_arrPointL, &pay->m_arrPointR);
    }
    if (sides.empty()) return;
    if (line == 1) m_bDesignFromTemplate = 0;
    for (auto& [left, right] : sides) {
        if (leftToRight) ReplaceWithCopies(*right, *left);
        else ReplaceWithCopies(*left, *right);
    }
    BuildSection();
}
