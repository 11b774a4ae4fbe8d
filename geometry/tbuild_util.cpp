/*
 * Builds the segments of a design line and finds where they meet the ground. A builder shapes a
 * step, appends it and goes on from the end of the returned segment; the searches tell it where to
 * cut a step short, how far a slope runs out or where to close vertically. The scans rely on the
 * ground segments lying in list order from left to right. No state is kept between calls.
 */
#include "geometry/tbuild_util.h"

#include <algorithm>
#include <cmath>

namespace tbuild {

CCLimitLine* Append(CObList* list, const CCLimitLine& seg, int kind) {
    auto* s = new CCLimitLine(seg);
    s->m_nKind = kind;
    list->AddTail(s);
    // This is the object held by the list, so a caller can still reshape the segment through the
    // pointer, as the superelevation code does.
    return s;
}

CCLimitLine StepSegment(CCPoint p, double slope, double amount, int mode) {
    if (mode == 1) return CCalc::GetCLimitLine3(p, slope, amount);
    if (mode == 2) return CCalc::GetCLimitLine2(p, slope, amount);
    return CCalc::GetCLimitLine(p, slope, amount);
}

const CCLimitLine* SegReaching(const CObList& ground, double x) {
    const int n = ground.GetCount();
    if (n == 0) return nullptr;
    // The segment's start is not tested. With ground from 0 to 20, x = -5 yields the first segment
    // and x = 25 the last, whose line the caller then extends.
    for (int i = 0; i < n; ++i)
        if (Seg(ground, i)->m_ptEnd.m_dX >= x) return Seg(ground, i);
    return Seg(ground, n - 1);
}

const CCLimitLine* SegContaining(const CObList& ground, double x) {
    for (int i = 0; i < ground.GetCount(); ++i) {
        const CCLimitLine* g = Seg(ground, i);
        if (g->m_ptStart.m_dX <= x && x <= g->m_ptEnd.m_dX) return g;
    }
    return nullptr;
}

bool NearestCrossing(const CCLimitLine& seg, const CObList& ground, bool skipStart, CCPoint& out) {
    bool found = false;
    double best = 0.0;
    const double lo = std::min(seg.m_ptStart.m_dX, seg.m_ptEnd.m_dX) - kRoundSlack;
    const double hi = std::max(seg.m_ptStart.m_dX, seg.m_ptEnd.m_dX) + kRoundSlack;
    for (int i = 0; i < ground.GetCount(); ++i) {
        const CCLimitLine* g = Seg(ground, i);
        // Ground wholly beside the segment cannot cross it.
        if (std::max(g->m_ptStart.m_dX, g->m_ptEnd.m_dX) < lo || std::min(g->m_ptStart.m_dX, g->m_ptEnd.m_dX) > hi)
            continue;
        CCPoint c;
        if (!CCalc::Intersection2(seg, *g, c)) continue;
        // A step that begins on the ground would otherwise find its own start at distance 0, and
        // nothing could be nearer.
        if (skipStart && c == seg.m_ptStart) continue;
        const double d = CCalc::Distance(seg.m_ptStart, c);
        if (!found || d < best) {
            found = true;
            best = d;
            out = c;
        }
    }
    return found;
}

bool MeetLine(const CCLimitLine& g, double k, CCPoint p, CCPoint& out) {
    const CCLine groundLine(g);
    // Two vertical lines have no single meeting point. Otherwise x is fixed at p.x and the ground
    // line supplies y.
    if (IsVerticalSlope(k)) {
        if (groundLine.IsVertical()) return false;
        out = CCPoint(p.m_dX, CCalc::GetLLineY(groundLine, p.m_dX));
        return true;
    }
    return CCalc::Intersection(groundLine, CCLine(k, p), out);
}

bool NearestOutwardMeet(const CObList& ground, CCPoint p, double k, double sigma, CCPoint& out) {
    const int n = ground.GetCount();
    auto tryAt = [&](int i) {
        const CCLimitLine* g = Seg(ground, i);
        CCPoint q;
        if (!MeetLine(*g, k, p, q)) return false;
        const double lo = std::min(g->m_ptStart.m_dX, g->m_ptEnd.m_dX) - kRoundSlack;
        const double hi = std::max(g->m_ptStart.m_dX, g->m_ptEnd.m_dX) + kRoundSlack;
        if (q.m_dX < lo || q.m_dX > hi) return false;
        // On a vertical (or nearly vertical) ground segment the x range says
        // nothing: the line must pass within the segment's height too, or a
        // slope over a terrace edge would end in the air above it.
        const double bottom = std::min(g->m_ptStart.m_dY, g->m_ptEnd.m_dY) - kRoundSlack - 1e-9;
        const double top = std::max(g->m_ptStart.m_dY, g->m_ptEnd.m_dY) + kRoundSlack + 1e-9;
        if (q.m_dY < bottom || q.m_dY > top) return false;
        // Rejects points toward the centre. On the left with p.x = -10, a meeting at -12 gives +2
        // and passes, while one at -9 gives -1 and fails.
        if ((q.m_dX - p.m_dX) * sigma < -kRoundSlack) return false;
        out = q;
        return true;
    };
    if (sigma < 0) {
        // Segments starting at or before p.x, the one under p first.
        int last = -1;
        while (last + 1 < n && Seg(ground, last + 1)->m_ptStart.m_dX <= p.m_dX) ++last;
        // The indices run away from p, so the first hit is also the nearest one. With last still
        // -1 the loop is skipped and the result is false.
        for (int i = last; i >= 0; --i)
            if (tryAt(i)) return true;
    } else {
        int first = n;
        while (first - 1 >= 0 && Seg(ground, first - 1)->m_ptEnd.m_dX >= p.m_dX) --first;
        for (int i = first; i < n; ++i)
            if (tryAt(i)) return true;
    }
    return false;
}

bool CloseToGround(CObList* list, CCPoint& p, const CObList& ground, int kind) {
    const CCLimitLine* g = SegContaining(ground, p.m_dX);
    // Off the ground's x range both p and the list stay unchanged, and the slope passes the
    // failure on.
    if (!g) return false;
    const CCPoint foot(p.m_dX, CCalc::GetLLineY(CCLine(*g), p.m_dX));
    Append(list, CCLimitLine(p, foot), kind);
    p = foot;
    return true;
}

}  // namespace tbuild
