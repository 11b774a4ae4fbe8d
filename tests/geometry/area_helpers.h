// Helpers shared by the area tests: polylines from vertex lists and an
// independent integration of the signed gap between two polylines.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/ccpoint.h"

using Pts = std::vector<std::pair<double, double>>;

inline void FillLine(CObList& list, const Pts& pts) {
    for (size_t i = 1; i < pts.size(); ++i)
        list.AddTail(new CCLimitLine(CCPoint(pts[i - 1].first, pts[i - 1].second),
                                     CCPoint(pts[i].first, pts[i].second)));
}

// y of an x-monotone polyline just right of x (justRight false: just left),
// so that vertical pieces never decide.
inline double YAt(const Pts& p, double x, bool justRight) {
    for (size_t i = 1; i < p.size(); ++i) {
        const double x0 = p[i - 1].first, x1 = p[i].first;
        if (x1 <= x0) continue;
        const bool inside = justRight ? (x >= x0 && x < x1) : (x > x0 && x <= x1);
        if (inside) return p[i - 1].second + (p[i].second - p[i - 1].second) * (x - x0) / (x1 - x0);
    }
    // At the very ends.
    for (size_t i = 1; i < p.size(); ++i) {
        const double x0 = p[i - 1].first, x1 = p[i].first;
        if (x1 > x0 && (x == x0 || x == x1))
            return p[i - 1].second + (p[i].second - p[i - 1].second) * (x - x0) / (x1 - x0);
    }
    return 0.0;
}

struct GapAreas { double above = 0, below = 0; };

// Integrates max(line - ref, 0) and max(ref - line, 0) over the x-range of
// `line` (both x-monotone), exactly for piecewise-linear functions: between
// breakpoints the gap is linear, split at its root.
inline GapAreas IntegrateGap(const Pts& line, const Pts& ref) {
    const double x0 = line.front().first, x1 = line.back().first;
    std::vector<double> xs;
    for (auto& p : line) xs.push_back(p.first);
    for (auto& p : ref)
        if (p.first > x0 && p.first < x1) xs.push_back(p.first);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    GapAreas r;
    auto add = [&r](double d, double w) { (d > 0 ? r.above : r.below) += std::fabs(d) * w; };
    for (size_t i = 1; i < xs.size(); ++i) {
        const double u = xs[i - 1], v = xs[i];
        if (v <= u) continue;
        const double du = YAt(line, u, true) - YAt(ref, u, true);
        const double dv = YAt(line, v, false) - YAt(ref, v, false);
        if (du * dv < 0) {
            const double root = u + (v - u) * du / (du - dv);
            add(du, (root - u) / 2);
            add(dv, (v - root) / 2);
        } else {
            add(du + dv, (v - u) / 2);
        }
    }
    return r;
}

// Area of a polygon by the shoelace formula.
inline double Shoelace(const CCArea& a) {
    double s = 0;
    const int n = a.m_lstPoint.GetCount();
    for (int i = 0; i < n; ++i) {
        const CCPoint* p = a.m_lstPoint.GetAt(i);
        const CCPoint* q = a.m_lstPoint.GetAt((i + 1) % n);
        s += p->m_dX * q->m_dY - q->m_dX * p->m_dY;
    }
    return std::fabs(s) / 2;
}
