// An independent cut and fill computation for the area tests: the region
// between a line and a reference line is cut into polygons at their
// crossings and each polygon is measured with the shoelace formula.
#pragma once

#include <cmath>
#include <vector>

#include "framework/collections.h"
#include "geometry/ccpoint.h"

namespace shoelace {

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;

// The vertices of a chain of segments.
inline Poly Vertices(const CObList& segs) {
    Poly p;
    for (const CObject* o : segs) {
        auto* s = static_cast<const CCLimitLine*>(o);
        if (p.empty()) p.push_back({s->m_ptStart.m_dX, s->m_ptStart.m_dY});
        p.push_back({s->m_ptEnd.m_dX, s->m_ptEnd.m_dY});
    }
    return p;
}

// Signed area: positive when the vertices run counter-clockwise.
inline double Area(const Poly& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& u = p[i];
        const Pt& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// y of a reference line (x increasing) at x.
inline double RefY(const Poly& ref, double x) {
    for (size_t i = 1; i < ref.size(); ++i) {
        const Pt& a = ref[i - 1];
        const Pt& b = ref[i];
        if (x < a.x || x > b.x) continue;
        if (b.x == a.x) return b.y;
        return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
    }
    return ref.empty() ? 0 : (x < ref.front().x ? ref.front().y : ref.back().y);
}

struct CutFill {
    double cut = 0;    // the line below the reference
    double fill = 0;   // the line above it
};

// `line` runs left to right (vertical steps allowed) over `ref`.
inline CutFill Split(const Poly& line, const Poly& ref) {
    struct Q {
        Pt p;
        double h;
    };
    auto sample = [&ref](double x, double y) { return Q{{x, y}, y - RefY(ref, x)}; };
    std::vector<Q> q;
    if (line.empty()) return {};
    q.push_back(sample(line[0].x, line[0].y));
    for (size_t i = 1; i < line.size(); ++i) {
        const Pt a = line[i - 1], b = line[i];
        // Stops along the segment: the reference's corners inside it.
        std::vector<Q> stops;
        if (b.x > a.x)
            for (const Pt& r : ref)
                if (r.x > a.x && r.x < b.x) stops.push_back(sample(r.x, a.y + (r.x - a.x) / (b.x - a.x) * (b.y - a.y)));
        stops.push_back(sample(b.x, b.y));
        for (const Q& s : stops) {
            const Q u = q.back();
            if ((u.h < 0 && s.h > 0) || (u.h > 0 && s.h < 0)) {
                const double t = u.h / (u.h - s.h);
                q.push_back(Q{{u.p.x + t * (s.p.x - u.p.x), u.p.y + t * (s.p.y - u.p.y)}, 0});
            }
            q.push_back(s);
        }
    }
    CutFill r;
    size_t from = 0;
    for (size_t i = 1; i < q.size(); ++i) {
        if (q[i].h != 0 && i + 1 != q.size()) continue;
        Poly poly;
        for (size_t k = from; k <= i; ++k) poly.push_back(q[k].p);
        const double x0 = q[from].p.x, x1 = q[i].p.x;
        poly.push_back({x1, RefY(ref, x1)});
        for (size_t k = ref.size(); k-- > 0;)
            if (ref[k].x < x1 && ref[k].x > x0) poly.push_back(ref[k]);
        poly.push_back({x0, RefY(ref, x0)});
        const double a = Area(poly);
        // Line on top, reference back underneath: clockwise.
        if (a < 0) r.fill += -a;
        else r.cut += a;
        from = i;
    }
    return r;
}

}  // namespace shoelace
