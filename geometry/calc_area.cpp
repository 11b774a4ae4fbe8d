// Cut and fill areas between two polylines.
//
// The reference line is walked for every segment of the first line. The
// walks skip, in logarithmic time, the run of reference segments that the
// plain walk from the head (or the tail) would skip one by one: prefix
// maxima and suffix minima of the segments' x values tell where that run
// ends even when the joins wobble within the 1e-6 tolerance. From there on
// the walk is the plain one, so the results are the same bit for bit.
//
// A reference line is read, checked and indexed once (CCAreaReference), so
// that a station's ground line serves its design line and every layer
// outline without being copied for each. The working copies of the line
// live in per-thread buffers that keep their room between calls.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/calc.h"
#include "geometry/round3.h"

namespace {

using Line = std::vector<CCLimitLine>;

// CCPoint::operator== and CCLine(CCLimitLine), here where the walks call
// them for every segment.
inline bool Same(const CCPoint& a, const CCPoint& b) {
    return std::fabs(a.m_dX - b.m_dX) <= 1e-6 && std::fabs(a.m_dY - b.m_dY) <= 1e-6;
}

inline CCLine LineOf(const CCLimitLine& s) {
    CCLine l;
    const CCPoint& p1 = s.m_ptStart;
    const CCPoint& p2 = s.m_ptEnd;
    const double dy = p1.m_dY - p2.m_dY;
    const double dx = p1.m_dX - p2.m_dX;
    if (dy > -1e-8 && dy < 1e-8) {
        l.m_dB = p1.m_dY;
        l.m_dK = 0.0;
    } else if (dx > -1e-8 && dx < 1e-8) {
        l.m_dK = CC_VERTICAL_SLOPE;
        l.m_dB = p1.m_dY - l.m_dK * p1.m_dX;
    } else {
        l.m_dK = dy / dx;
        l.m_dB = p1.m_dY - l.m_dK * p1.m_dX;
    }
    return l;
}

// Deletes zero-length segments in order, each only while more than one
// segment is left.
void RemoveZeroLength(Line& v) {
    const size_t n = v.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t current = kept + (n - i);
        if (current > 1 && Same(v[i].m_ptStart, v[i].m_ptEnd)) continue;
        if (kept != i) v[kept] = v[i];
        ++kept;
    }
    v.resize(kept);
}

bool IsContinuous(const Line& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (!Same(v[i].m_ptStart, v[i - 1].m_ptEnd)) return false;
    return true;
}

// Where the plain walks over the reference line start doing anything.
class RefIndex {
public:
    // Reuses the room of the last line indexed.
    void Build(const Line& g) {
        m_n = g.size();
        m_usable = std::none_of(g.begin(), g.end(), [](const CCLimitLine& s) {
            return std::isnan(s.m_ptStart.m_dX) || std::isnan(s.m_ptEnd.m_dX);
        });
        if (!m_usable) return;
        m_maxStart.resize(m_n);
        m_maxEnd.resize(m_n);
        m_minStart.resize(m_n);
        for (size_t j = 0; j < m_n; ++j) {
            m_maxStart[j] = j ? std::max(m_maxStart[j - 1], g[j].m_ptStart.m_dX) : g[j].m_ptStart.m_dX;
            m_maxEnd[j] = j ? std::max(m_maxEnd[j - 1], g[j].m_ptEnd.m_dX) : g[j].m_ptEnd.m_dX;
        }
        for (size_t j = m_n; j-- > 0;)
            m_minStart[j] = j + 1 < m_n ? std::min(m_minStart[j + 1], g[j].m_ptStart.m_dX) : g[j].m_ptStart.m_dX;
    }

    // Forward walk that stops at start >= hi and skips end <= lo: the
    // first index where it does either something else or stops.
    size_t FirstTouching(double lo, double hi) const {
        if (!m_usable) return 0;
        return std::min(Find(m_maxStart, [hi](double v) { return v < hi; }),
                        Find(m_maxEnd, [lo](double v) { return v <= lo; }));
    }
    // Forward walk that skips end < x.
    size_t FirstEndAtLeast(double x) const {
        if (!m_usable) return 0;
        return Find(m_maxEnd, [x](double v) { return v < x; });
    }
    // Backward walks that skip start >= x, or start > x: one past the
    // last index not skipped (0 when all are).
    size_t LastStartBelow(double x) const {
        if (!m_usable) return m_n;
        return Find(m_minStart, [x](double v) { return v < x; });
    }
    size_t LastStartAtMost(double x) const {
        if (!m_usable) return m_n;
        return Find(m_minStart, [x](double v) { return v <= x; });
    }

private:
    template <class Pred>
    static size_t Find(const std::vector<double>& v, Pred pred) {
        return size_t(std::partition_point(v.begin(), v.end(), pred) - v.begin());
    }

    size_t m_n = 0;
    bool m_usable = false;
    std::vector<double> m_maxStart, m_maxEnd, m_minStart;
};

// The crossing of two segments that both run at a slant, as
// CCalc::Intersection2 finds it, or false. A crossing lies on both segments
// to the millimetre, so segments whose heights are more than two
// millimetres apart cannot cross; others go to the full test.
bool Crossing(const CCLimitLine& a, const CCLimitLine& b, CCPoint& p) {
    const double a1 = a.m_ptStart.m_dY, a2 = a.m_ptEnd.m_dY, b1 = b.m_ptStart.m_dY, b2 = b.m_ptEnd.m_dY;
    if (std::fabs(a1) < 1e9 && std::fabs(a2) < 1e9 && std::fabs(b1) < 1e9 && std::fabs(b2) < 1e9) {
        const double aLo = std::min(a1, a2), aHi = std::max(a1, a2);
        const double bLo = std::min(b1, b2), bHi = std::max(b1, b2);
        if (aHi + 0.002 < bLo || bHi + 0.002 < aLo) return false;
    }
    return CCalc::Intersection2(a, b, p);
}

// Splits every segment of L at its crossings with G, into out.
void SplitAtCrossings(const Line& L, const Line& G, const RefIndex& index, Line& out) {
    out.clear();
    out.reserve(L.size() * 2);
    for (CCLimitLine W : L) {
        if (W.m_ptStart.m_dX <= W.m_ptEnd.m_dX) {
            for (size_t j = index.FirstTouching(W.m_ptStart.m_dX, W.m_ptEnd.m_dX); j < G.size(); ++j) {
                const CCLimitLine& Y = G[j];
                if (Y.m_ptStart.m_dX >= W.m_ptEnd.m_dX) break;
                if (Y.m_ptEnd.m_dX <= W.m_ptStart.m_dX) continue;
                CCPoint p;
                if (Crossing(W, Y, p)) {
                    out.emplace_back(W.m_ptStart, p);
                    W.m_ptStart = p;
                }
            }
        } else {
            for (size_t j = index.LastStartBelow(W.m_ptStart.m_dX); j-- > 0;) {
                const CCLimitLine& Y = G[j];
                if (Y.m_ptStart.m_dX >= W.m_ptStart.m_dX) continue;
                if (Y.m_ptEnd.m_dX <= W.m_ptEnd.m_dX) break;
                CCPoint p;
                if (Crossing(W, Y, p)) {
                    out.emplace_back(W.m_ptStart, p);
                    W.m_ptStart = p;
                }
            }
        }
        out.push_back(W);
    }
}

void AddPoint(CCArea* area, double x, double y) { area->m_lstPoint.AddTail(new CCPoint(x, y)); }

// The strips of a line that runs back over itself: polygons between
// successive points where L ends on G, each with area 0.
void BuildClosedStrips(const Line& L, const Line& G, const std::vector<CCLine>& gl,
                       const RefIndex& index, CObList& strips) {
    bool havePrev = false;
    size_t prev = 0;
    double startX = L.front().m_ptStart.m_dX;
    for (size_t i = 0; i < L.size(); ++i) {
        const CCLimitLine& Z = L[i];
        const bool last = i + 1 == L.size();
        const double lo = std::min(Z.m_ptStart.m_dX, Z.m_ptEnd.m_dX);
        const double hi = std::max(Z.m_ptStart.m_dX, Z.m_ptEnd.m_dX);
        bool closed = false;
        CCPoint close;
        size_t at = 0;
        for (size_t j = index.FirstTouching(lo, hi); j < G.size(); ++j) {
            const CCLimitLine& Y = G[j];
            if (Z.m_ptEnd.m_dX <= Y.m_ptStart.m_dX && Z.m_ptStart.m_dX <= Y.m_ptStart.m_dX) break;
            if (Z.m_ptStart.m_dX >= Y.m_ptEnd.m_dX && Z.m_ptEnd.m_dX >= Y.m_ptEnd.m_dX) continue;
            if (last) {
                close = CCPoint(Z.m_ptEnd.m_dX, CCalc::GetLLineY(gl[j], Z.m_ptEnd.m_dX));
                closed = true;
            } else {
                CCPoint p;
                closed = Crossing(Z, Y, p) && p == Z.m_ptEnd;
                if (closed) close = p;
            }
            if (closed) {
                at = j;
                break;
            }
        }
        if (!closed) continue;

        auto* area = new CCArea;
        area->m_bFill = 1;
        area->m_dArea = 0.0;
        size_t from = prev;
        if (!havePrev) {
            AddPoint(area, L.front().m_ptStart.m_dX, L.front().m_ptStart.m_dY);
            from = 0;
        }
        for (size_t k = from; k <= i; ++k) AddPoint(area, L[k].m_ptEnd.m_dX, L[k].m_ptEnd.m_dY);
        if (last) AddPoint(area, close.m_dX, close.m_dY);

        // Back along the reference line to startX.
        if (close.m_dX >= startX) {
            for (size_t k = at + 1; k-- > 0;) {
                const CCLimitLine& S = G[k];
                if (S.m_ptStart.m_dX <= startX && S.m_ptEnd.m_dX >= startX) {
                    AddPoint(area, startX, CCalc::GetLLineY(gl[k], startX));
                    break;
                }
                AddPoint(area, S.m_ptStart.m_dX, S.m_ptStart.m_dY);
            }
        } else {
            for (size_t k = at; k < G.size(); ++k) {
                const CCLimitLine& S = G[k];
                if (S.m_ptStart.m_dX <= startX && S.m_ptEnd.m_dX >= startX) {
                    AddPoint(area, startX, CCalc::GetLLineY(gl[k], startX));
                    break;
                }
                AddPoint(area, S.m_ptEnd.m_dX, S.m_ptEnd.m_dY);
            }
        }

        // Fill when the reference line passes below the middle of Z.
        const double mx = (Z.m_ptStart.m_dX + Z.m_ptEnd.m_dX) / 2;
        const double my = (Z.m_ptStart.m_dY + Z.m_ptEnd.m_dY) / 2;
        for (size_t j = index.FirstEndAtLeast(mx); j < G.size(); ++j) {
            if (G[j].m_ptStart.m_dX <= mx && mx <= G[j].m_ptEnd.m_dX) {
                area->m_bFill = CCalc::GetLLineY(gl[j], mx) < my ? 1 : 0;
                break;
            }
        }
        strips.AddTail(area);

        havePrev = true;
        prev = i;
        startX = close.m_dX;
    }
}

// Working copies of the line, kept per thread with their room.
struct LineBuffers {
    Line line, split;
};

// Not inlined: the compiler would otherwise look the per-thread address up
// again (a call, in a shared library) at every use.
[[gnu::noinline]] LineBuffers& ThreadBuffers() {
    thread_local LineBuffers buffers;
    return buffers;
}

// CCalc::GetLLineY, here where the walks call it for every piece.
inline double YAt(const CCLine& line, double x) {
    if (line.m_dK > -CC_VERTICAL_SLOPE && line.m_dK < CC_VERTICAL_SLOPE)
        return geom_round::Round3(line.m_dK * x + line.m_dB);
    return 0.0;
}

}  // namespace

// The reference as the walks use it: each segment left to right, first as
// given (for splitting the line at its crossings), then without its
// zero-length segments (for the areas).
struct CCAreaReference::Data {
    bool usable = false;   // not empty, segments only, joined end to end
    Line given;
    RefIndex givenIndex;
    bool same = true;      // no zero-length segment was dropped
    Line kept;
    RefIndex keptIndex;
    std::vector<CCLine> lines;   // of the kept segments

    const Line& Kept() const { return same ? given : kept; }
    const RefIndex& KeptIndex() const { return same ? givenIndex : keptIndex; }
};

CCAreaReference::CCAreaReference() : m_data(std::make_unique<Data>()) {}
CCAreaReference::CCAreaReference(const CObList& ref) : CCAreaReference() { Set(ref); }
CCAreaReference::~CCAreaReference() = default;

void CCAreaReference::Set(const CObList& ref) { Set(std::span<CObject* const>(ref.begin(), ref.end())); }

void CCAreaReference::Set(std::span<CObject* const> ref) {
    Data& d = *m_data;
    d.usable = false;
    d.given.clear();
    d.kept.clear();
    d.lines.clear();
    d.same = true;
    if (ref.empty()) return;
    d.given.reserve(ref.size());
    for (CObject* o : ref) {
        const CCLimitLine* s = DynamicDowncast<CCLimitLine>(o);
        if (!s) return;
        d.given.push_back(*s);
        if (d.given.back().m_ptStart.m_dX > d.given.back().m_ptEnd.m_dX)
            std::swap(d.given.back().m_ptStart, d.given.back().m_ptEnd);
    }
    if (!IsContinuous(d.given)) return;
    d.usable = true;
    d.givenIndex.Build(d.given);
    if (d.given.size() > 1 && std::any_of(d.given.begin(), d.given.end(), [](const CCLimitLine& s) {
            return Same(s.m_ptStart, s.m_ptEnd);
        })) {
        d.kept = d.given;
        RemoveZeroLength(d.kept);
        d.same = d.kept.size() == d.given.size();
        if (!d.same) d.keptIndex.Build(d.kept);
    }
    d.lines.reserve(d.Kept().size());
    for (const CCLimitLine& s : d.Kept()) d.lines.push_back(LineOf(s));
}

bool CCalc::Area(const CObList& line, const CObList& ref, double& total, double& below, double& above,
                 CObList* strips) {
    total = below = above = 0.0;
    if (line.IsEmpty() || ref.IsEmpty()) return false;
    thread_local CCAreaReference reference;
    reference.Set(ref);
    return Area(std::span<CObject* const>(line.begin(), line.end()), reference, total, below, above, strips);
}

bool CCalc::Area(std::span<CObject* const> line, const CCAreaReference& ref, double& total, double& below,
                 double& above, CObList* strips) {
    total = below = above = 0.0;
    const CCAreaReference::Data& R = *ref.m_data;
    if (line.empty() || !R.usable) return false;

    LineBuffers& buffers = ThreadBuffers();
    Line& L = buffers.line;
    Line& split = buffers.split;
    L.clear();
    L.reserve(line.size());
    for (CObject* o : line) {
        const CCLimitLine* s = DynamicDowncast<CCLimitLine>(o);
        if (!s) return false;
        L.push_back(*s);
    }
    RemoveZeroLength(L);
    if (!IsContinuous(L)) return false;

    // A line given from right to left is the same line: walk it left to
    // right, or every area would come out negative.
    if (L.front().m_ptStart.m_dX > L.back().m_ptEnd.m_dX) {
        std::reverse(L.begin(), L.end());
        for (CCLimitLine& s : L) std::swap(s.m_ptStart, s.m_ptEnd);
    }

    if (L.front().m_ptStart.m_dX < R.given.front().m_ptStart.m_dX ||
        L.back().m_ptEnd.m_dX > R.given.back().m_ptEnd.m_dX)
        return false;

    SplitAtCrossings(L, R.given, R.givenIndex, split);
    L.swap(split);
    RemoveZeroLength(L);

    const Line& G = R.Kept();
    const RefIndex& index = R.KeptIndex();
    const std::vector<CCLine>& gl = R.lines;

    const int stripBase = strips ? strips->GetCount() : 0;
    bool onlyRight = true;
    for (const CCLimitLine& Z : L) {
        const CCLine zl = LineOf(Z);
        double xa = Z.m_ptStart.m_dX;
        if (Z.m_ptStart.m_dX <= Z.m_ptEnd.m_dX) {
            // Each piece starts where the last ended: its height there is
            // the last one's end height.
            double yCa = YAt(zl, xa);
            for (size_t j = index.FirstEndAtLeast(xa); j < G.size(); ++j) {
                const CCLimitLine& Y = G[j];
                if (Y.m_ptEnd.m_dX < xa) continue;
                const double xb = Y.m_ptEnd.m_dX < Z.m_ptEnd.m_dX ? Y.m_ptEnd.m_dX : Z.m_ptEnd.m_dX;
                const double yCb = YAt(zl, xb);
                const double yGa = YAt(gl[j], xa), yGb = YAt(gl[j], xb);
                const double piece = std::fabs((xb - xa) * ((yCa - yGa) + (yCb - yGb)) * 0.5);
                const bool up = (yCb + yCa) - (yGb + yGa) > 0;
                (up ? above : below) += piece;
                total += piece;
                if (strips && onlyRight) {
                    auto* area = new CCArea;
                    area->m_dArea = piece;
                    area->m_bFill = up ? 1 : 0;
                    AddPoint(area, xa, yCa);
                    AddPoint(area, xb, yCb);
                    AddPoint(area, xb, yGb);
                    AddPoint(area, xa, yGa);
                    strips->AddTail(area);
                }
                xa = xb;
                yCa = yCb;
                if (Y.m_ptEnd.m_dX >= Z.m_ptEnd.m_dX) break;
            }
        } else {
            onlyRight = false;
            double yCa = YAt(zl, xa);
            for (size_t j = index.LastStartAtMost(xa); j-- > 0;) {
                const CCLimitLine& Y = G[j];
                if (Y.m_ptStart.m_dX > xa) continue;
                const double xb = Y.m_ptStart.m_dX > Z.m_ptEnd.m_dX ? Y.m_ptStart.m_dX : Z.m_ptEnd.m_dX;
                const double yCb = YAt(zl, xb);
                const double yGa = YAt(gl[j], xa), yGb = YAt(gl[j], xb);
                const double piece = std::fabs((xb - xa) * ((yCa - yGa) + (yCb - yGb)) * 0.5);
                const bool up = (yCb + yCa) - (yGb + yGa) > 0;
                (up ? above : below) -= piece;
                total -= piece;
                xa = xb;
                yCa = yCb;
                if (Y.m_ptStart.m_dX <= Z.m_ptEnd.m_dX) break;
            }
        }
    }

    if (strips && !onlyRight) {
        // Only the strips of this call are replaced; the caller's earlier
        // strips stay.
        while (strips->GetCount() > stripBase) strips->RemoveAt(strips->GetCount() - 1);
        BuildClosedStrips(L, G, gl, index, *strips);
    }
    return true;
}
