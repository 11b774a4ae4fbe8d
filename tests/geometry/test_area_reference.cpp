// The area routine's walks over the reference line skip ahead instead of
// starting at its head for every segment. This keeps the plain quadratic
// walk, step by step, and demands bit-identical results on random lines
// (crossings, vertical and zero-length pieces, joins wobbling within the
// tolerance, lines running back).
#include <gtest/gtest.h>

#include <random>

#include "area_helpers.h"
#include "geometry/calc.h"

namespace {

using Segs = std::vector<CCLimitLine>;

// Erasing moves the next segment into slot i, so i advances only when nothing is erased. The last
// remaining segment stays even if its length is zero, which keeps a non-empty line non-empty for
// the front() and back() calls in PlainArea.
void DropZeroLength(Segs& v) {
    for (size_t i = 0; i < v.size();) {
        if (v.size() > 1 && v[i].m_ptStart == v[i].m_ptEnd)
            v.erase(v.begin() + long(i));
        else
            ++i;
    }
}

bool Joined(const Segs& v) {
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i].m_ptStart != v[i - 1].m_ptEnd) return false;
    return true;
}

CCArea* Strip(std::initializer_list<CCPoint> pts) {
    auto* a = new CCArea;
    for (const CCPoint& p : pts) a->m_lstPoint.AddTail(new CCPoint(p));
    return a;
}

// Cuts the line where it meets the reference, then sums trapezoids between the two. Pieces running
// right add to the sums and pieces running left subtract, so a stretch run back over cancels. For
// a level line at 0 from x = 0 to 10 and a reference rising from -1 to 1, the cut is at 5 and each
// side gets 5 * (1 + 0) * 0.5 = 2.5. Every object in both lists must be a CCLimitLine, as the
// casts are unchecked.
bool PlainArea(const CObList& line, const CObList& ref, double& total, double& below, double& above,
               CObList* strips) {
    total = below = above = 0;
    Segs L, G;
    for (CObject* o : line) L.push_back(*static_cast<CCLimitLine*>(o));
    for (CObject* o : ref) {
        CCLimitLine s = *static_cast<CCLimitLine*>(o);
        // The walks below need each reference segment to run left to right. Flipping them singly
        // does not rescue a reference drawn backwards: 10 to 5 to 0 becomes 5..10 followed by
        // 0..5, which Joined rejects.
        if (s.m_ptStart.m_dX > s.m_ptEnd.m_dX) std::swap(s.m_ptStart, s.m_ptEnd);
        G.push_back(s);
    }
    if (L.empty() || G.empty()) return false;
    DropZeroLength(L);
    if (!Joined(G) || !Joined(L)) return false;
    if (L.front().m_ptStart.m_dX < G.front().m_ptStart.m_dX || L.back().m_ptEnd.m_dX > G.back().m_ptEnd.m_dX)
        return false;

    for (size_t i = 0; i < L.size(); ++i) {
        const bool right = L[i].m_ptStart.m_dX <= L[i].m_ptEnd.m_dX;
        for (size_t n = 0; n < G.size(); ++n) {
            // The reference is walked in the line's own direction, so cuts are found in the order
            // they are travelled and each one only shortens what is left.
            const CCLimitLine& Y = G[right ? n : G.size() - 1 - n];
            if (right) {
                if (Y.m_ptStart.m_dX >= L[i].m_ptEnd.m_dX) break;
                if (Y.m_ptEnd.m_dX <= L[i].m_ptStart.m_dX) continue;
            } else {
                if (Y.m_ptStart.m_dX >= L[i].m_ptStart.m_dX) continue;
                if (Y.m_ptEnd.m_dX <= L[i].m_ptEnd.m_dX) break;
            }
            CCPoint p;
            if (CCalc::Intersection2(L[i], Y, p)) {
                // The part before the crossing goes in at i, and i moves on to the remainder,
                // which the rest of this walk goes on cutting. Y refers into G, so growing L does
                // not invalidate it.
                L.insert(L.begin() + long(i), CCLimitLine(L[i].m_ptStart, p));
                ++i;
                L[i].m_ptStart = p;
            }
        }
    }
    DropZeroLength(G);
    DropZeroLength(L);

    bool onlyRight = true;
    for (const CCLimitLine& Z : L) {
        double xa = Z.m_ptStart.m_dX;
        const bool right = Z.m_ptStart.m_dX <= Z.m_ptEnd.m_dX;
        if (!right) onlyRight = false;
        for (size_t n = 0; n < G.size(); ++n) {
            const CCLimitLine& Y = G[right ? n : G.size() - 1 - n];
            double xb;
            if (right) {
                // Strict on purpose: a reference segment ending exactly at xa still yields a strip
                // of zero width. A line piece from 4 to 10 over a reference vertex at 4 gives two
                // strips, the first with area 0, and the strip counts are compared.
                if (Y.m_ptEnd.m_dX < xa) continue;
                xb = Y.m_ptEnd.m_dX < Z.m_ptEnd.m_dX ? Y.m_ptEnd.m_dX : Z.m_ptEnd.m_dX;
            } else {
                if (Y.m_ptStart.m_dX > xa) continue;
                xb = Y.m_ptStart.m_dX > Z.m_ptEnd.m_dX ? Y.m_ptStart.m_dX : Z.m_ptEnd.m_dX;
            }
            const double yCa = CCalc::GetLLineY(CCLine(Z), xa), yCb = CCalc::GetLLineY(CCLine(Z), xb);
            const double yGa = CCalc::GetLLineY(CCLine(Y), xa), yGb = CCalc::GetLLineY(CCLine(Y), xb);
            // After the cuts the gap keeps one sign between xa and xb, so a single trapezoid is
            // enough. Results are compared with exact equality, so regrouping these sums, or those
            // of the sign test below, could break the match in the last bit.
            const double piece = std::fabs((xb - xa) * ((yCa - yGa) + (yCb - yGb)) * 0.5);
            const bool up = (yCb + yCa) - (yGb + yGa) > 0;
            if (right) {
                (up ? above : below) += piece;
                total += piece;
                if (strips && onlyRight) {
                    CCArea* a = Strip({CCPoint(xa, yCa), CCPoint(xb, yCb), CCPoint(xb, yGb), CCPoint(xa, yGa)});
                    a->m_dArea = piece;
                    a->m_bFill = up ? 1 : 0;
                    strips->AddTail(a);
                }
            } else {
                (up ? above : below) -= piece;
                total -= piece;
            }
            xa = xb;
            if (right ? Y.m_ptEnd.m_dX >= Z.m_ptEnd.m_dX : Y.m_ptStart.m_dX <= Z.m_ptEnd.m_dX) break;
        }
    }
    if (!strips || onlyRight) return true;

    // Once a piece runs left, the strips gathered so far no longer describe the area and closed
    // polygons replace them. This empties the whole list, so the caller must not pass one holding
    // strips it wants to keep.
    strips->RemoveAll();
    long prev = -1;
    double startX = L.front().m_ptStart.m_dX;
    for (size_t i = 0; i < L.size(); ++i) {
        const CCLimitLine& Z = L[i];
        const bool last = i + 1 == L.size();
        long at = -1;
        CCPoint close;
        // Looks for the reference segment on which the current polygon closes. Since L is already
        // cut at crossings, the line meets the ground only at the end of a piece; the last piece
        // closes on the ground at its end's x without having to touch it.
        for (size_t j = 0; j < G.size() && at < 0; ++j) {
            const CCLimitLine& Y = G[j];
            if (Z.m_ptEnd.m_dX <= Y.m_ptStart.m_dX && Z.m_ptStart.m_dX <= Y.m_ptStart.m_dX) break;
            if (Z.m_ptStart.m_dX >= Y.m_ptEnd.m_dX && Z.m_ptEnd.m_dX >= Y.m_ptEnd.m_dX) continue;
            CCPoint p;
            if (last) {
                close = CCPoint(Z.m_ptEnd.m_dX, CCalc::GetLLineY(CCLine(Y), Z.m_ptEnd.m_dX));
                at = long(j);
            } else if (CCalc::Intersection2(Z, Y, p) && p == Z.m_ptEnd) {
                close = p;
                at = long(j);
            }
        }
        // No polygon closes here; prev stays put, so this piece's end is picked up by the next one
        // that does.
        if (at < 0) continue;
        auto* a = new CCArea;
        if (prev < 0) a->m_lstPoint.AddTail(new CCPoint(L.front().m_ptStart));
        // A later polygon starts with the end of piece prev, which is the point where the previous
        // one closed.
        for (size_t k = prev < 0 ? 0 : size_t(prev); k <= i; ++k) a->m_lstPoint.AddTail(new CCPoint(L[k].m_ptEnd));
        if (last) a->m_lstPoint.AddTail(new CCPoint(close));
        // Returns along the ground from the closing point to startX, going left or right as
        // needed, and ends with the ground point at startX. k is signed so that the leftward walk
        // can run below 0 and stop.
        const bool back = close.m_dX >= startX;
        for (long k = at; k >= 0 && k < long(G.size()); k += back ? -1 : 1) {
            const CCLimitLine& S = G[size_t(k)];
            if (S.m_ptStart.m_dX <= startX && S.m_ptEnd.m_dX >= startX) {
                a->m_lstPoint.AddTail(new CCPoint(startX, CCalc::GetLLineY(CCLine(S), startX)));
                break;
            }
            a->m_lstPoint.AddTail(new CCPoint(back ? S.m_ptStart : S.m_ptEnd));
        }
        // The closing piece lies on one side of the ground, so its midpoint decides between fill
        // and cut for the whole polygon. No area is set on these polygons.
        const CCPoint m((Z.m_ptStart.m_dX + Z.m_ptEnd.m_dX) / 2, (Z.m_ptStart.m_dY + Z.m_ptEnd.m_dY) / 2);
        for (const CCLimitLine& S : G) {
            if (S.m_ptStart.m_dX <= m.m_dX && m.m_dX <= S.m_ptEnd.m_dX) {
                a->m_bFill = CCalc::GetLLineY(CCLine(S), m.m_dX) < m.m_dY ? 1 : 0;
                break;
            }
        }
        strips->AddTail(a);
        prev = long(i);
        startX = close.m_dX;
    }
    return true;
}

double Mm(double v) { return std::round(v * 1000) / 1000; }

struct RandomLines {
    Pts line, ref;
    bool runsBack = false;
};

RandomLines MakeLines(std::mt19937& rng, int segments) {
    std::uniform_real_distribution<double> u(0, 1);
    RandomLines r;
    // Reference: rising x with a few vertical steps.
    double x = 0, y = 0;
    r.ref.push_back({x, y});
    for (int i = 0; i < segments + 4; ++i) {
        // About one step in ten keeps x, which makes a vertical reference piece.
        if (u(rng) > 0.1) x = Mm(x + 0.2 + 2.5 * u(rng));
        y = Mm(y + 2 * u(rng) - 1);
        r.ref.push_back({x, y});
    }
    // The line: inside the reference's span, near its heights.
    const double x0 = Mm(0.5 + u(rng)), x1 = Mm(x - 0.5 - u(rng));
    double lx = x0, ly = Mm(2 * u(rng) - 1);
    r.line.push_back({lx, ly});
    const double step = (x1 - x0) / segments;
    for (int i = 0; i < segments; ++i) {
        // One roll picks the kind of piece: below 0.03 zero length, below 0.06 vertical, below 0.1
        // a run back, provided that cannot pass left of x0, and otherwise a step to the right.
        const double roll = u(rng);
        double nx = Mm(lx + step * (0.5 + u(rng)));
        if (roll < 0.06) nx = lx;                                       // vertical or zero length
        else if (roll < 0.1 && lx - step > x0) { nx = Mm(lx - step * u(rng)); r.runsBack = true; }
        nx = std::min(nx, x1);
        const double ny = roll < 0.03 ? ly : Mm(ly + 2 * u(rng) - 1);
        r.line.push_back({nx, ny});
        lx = nx;
        ly = ny;
    }
    // Closes any shortfall with a level piece, so that the line ends at x1, inside the reference's
    // span.
    if (r.line.back().first < x1) r.line.push_back({x1, ly});
    return r;
}

// Joins off by less than the tolerance, as real data has them.
void FillWobbly(CObList& list, const Pts& pts, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-9e-7, 9e-7);
    for (size_t i = 1; i < pts.size(); ++i) {
        // Every third segment starts up to 9e-7 off the previous end, in x only.
        const double jx = i > 1 && (i % 3 == 0) ? u(rng) : 0.0;
        list.AddTail(new CCLimitLine(CCPoint(pts[i - 1].first + jx, pts[i - 1].second),
                                     CCPoint(pts[i].first, pts[i].second)));
    }
}

// A failed count check leaves only this helper; the calling test carries on with its round.
void ExpectSameStrips(const CObList& a, const CObList& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        auto* sa = static_cast<CCArea*>(a.GetAt(i));
        auto* sb = static_cast<CCArea*>(b.GetAt(i));
        EXPECT_EQ(sa->m_bFill, sb->m_bFill);
        EXPECT_EQ(sa->m_dArea, sb->m_dArea);
        ASSERT_EQ(sa->m_lstPoint.GetCount(), sb->m_lstPoint.GetCount());
        for (int k = 0; k < sa->m_lstPoint.GetCount(); ++k) {
            EXPECT_EQ(sa->m_lstPoint.GetAt(k)->m_dX, sb->m_lstPoint.GetAt(k)->m_dX);
            EXPECT_EQ(sa->m_lstPoint.GetAt(k)->m_dY, sb->m_lstPoint.GetAt(k)->m_dY);
        }
    }
}

}  // namespace

TEST(CCalcAreaWalkTest, SameResultsAsThePlainWalk) {
    std::mt19937 rng(20240611);
    int runningBack = 0, compared = 0;
    for (int round = 0; round < 400; ++round) {
        const int segments = 3 + round % 40;
        RandomLines r = MakeLines(rng, segments);
        // A short reference can put x1 left of x0. Such rounds are skipped, because PlainArea
        // checks the span only at the line's first start and last end.
        if (r.line.front().first >= r.line.back().first) continue;
        CCLimitLineList line, ref;
        FillLine(line, r.line);
        FillWobbly(ref, r.ref, rng);
        CObList fast, plain;
        double t1, b1, a1, t2, b2, a2;
        const bool ok1 = CCalc::Area(line, ref, t1, b1, a1, &fast);
        const bool ok2 = PlainArea(line, ref, t2, b2, a2, &plain);
        SCOPED_TRACE(round);
        // Refusals are compared too: a wobble can tip a vertical reference step to the left, and
        // flipping it then breaks the join.
        ASSERT_EQ(ok1, ok2);
        EXPECT_EQ(t1, t2);
        EXPECT_EQ(b1, b2);
        EXPECT_EQ(a1, a2);
        ExpectSameStrips(fast, plain);
        ++compared;
        runningBack += r.runsBack;

        // IntegrateGap needs an x-monotone line, so rounds that run back are left out here.
        if (ok1 && !r.runsBack) {
            // And near the exact integral, within the 3-decimal rounding.
            const GapAreas want = IntegrateGap(r.line, r.ref);
            const double tol = 2e-3 * (r.line.back().first - r.line.front().first);
            EXPECT_NEAR(a1, want.above, tol);
            EXPECT_NEAR(b1, want.below, tol);
        }
    }
    // Guards against a generator that skips most rounds or hardly ever runs back, which would let
    // the comparison pass while testing little.
    EXPECT_GT(compared, 350);
    EXPECT_GT(runningBack, 50);
}
