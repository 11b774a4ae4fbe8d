// Plane routines: intersections, y at x and x at y, segments along slopes
// and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/calc.h"
#include "geometry/round3.h"

namespace {

// Checks the plane geometry routines of CCalc against points worked out by hand, then compares the
// fast rounding in geom_round with the slower decimal rounding of the base data. Seg and Line
// build the inputs, and larger tests run a table of named cases through one loop, with
// SCOPED_TRACE naming the case that failed. Results rounded to three decimals are compared
// exactly, while results from roots or angles get a small tolerance. The tests share no state and
// can run in any order.
CCLimitLine Seg(double x0, double y0, double x1, double y1) { return CCLimitLine(CCPoint(x0, y0), CCPoint(x1, y1)); }

// Sets slope and intercept directly, so a test can pass an exact slope, including either sign of
// the vertical marker.
CCLine Line(double k, double b) {
    CCLine l;
    l.m_dK = k;
    l.m_dB = b;
    return l;
}

}  // namespace

TEST(CCalcTest, ParallelBoundIsInclusive) {
    // A slope difference of 0.001 still counts as parallel, while 0.0011 does not.
    EXPECT_TRUE(CCalc::IsParallel(1.0, 1.001));
    EXPECT_FALSE(CCalc::IsParallel(1.0, 1.0011));
}

TEST(CCalcTest, IntersectionOfLines) {
    // The start value (9, 9) is no expected answer, so a call that returned true without writing
    // the point would be caught.
    CCPoint p(9, 9);
    ASSERT_TRUE(CCalc::Intersection(Line(1, 0), Line(-1, 1), p));
    EXPECT_EQ(p.m_dX, 0.5);
    EXPECT_EQ(p.m_dY, 0.5);
    p = CCPoint(9, 9);
    // The slopes differ by 0.0005, within the parallel tolerance, so there is no intersection
    // although the exact lines would meet far away.
    EXPECT_FALSE(CCalc::Intersection(Line(2, 1), Line(2.0005, -3), p));
    EXPECT_EQ(p.m_dX, 9.0);   // untouched
    // Rounded to 3 decimals: y = x and y = -2x + 1 meet at 1/3.
    ASSERT_TRUE(CCalc::Intersection(Line(1, 0), Line(-2, 1), p));
    EXPECT_EQ(p.m_dX, 0.333);
    EXPECT_EQ(p.m_dY, 0.333);
}

TEST(CCalcTest, IntersectionWithAVerticalLine) {
    // x = 3 made from two points, against y = 0.5x + 1 (either order).
    const CCLine v(CCPoint(3, 0), CCPoint(3, 5));
    // Slope 0.5 through (0, 1) gives 0.5 * 3 + 1 = 2.5 at x = 3.
    const CCLine l(0.5, CCPoint(0, 1));
    CCPoint p;
    ASSERT_TRUE(CCalc::Intersection(v, l, p));
    EXPECT_EQ(p.m_dX, 3.0);
    EXPECT_EQ(p.m_dY, 2.5);
    ASSERT_TRUE(CCalc::Intersection(l, v, p));
    EXPECT_EQ(p.m_dX, 3.0);
    EXPECT_EQ(p.m_dY, 2.5);
    // Far out on a ground line's horizontal extension.
    const CCLine far(CCPoint(-999999, 12.345), CCPoint(-999999, 0));
    // The exact comparison demands that the large x comes back without any error from the steep
    // slope.
    ASSERT_TRUE(CCalc::Intersection(far, Line(0, 7.5), p));
    EXPECT_EQ(p.m_dX, -999999.0);
    EXPECT_EQ(p.m_dY, 7.5);
    // Two vertical lines never meet.
    EXPECT_FALSE(CCalc::Intersection(v, CCLine(CCPoint(4, 0), CCPoint(4, 1)), p));
}

TEST(CCalcTest, YAtXAndXAtY) {
    const CCLine vertical(CCPoint(3, 0), CCPoint(3, 5));
    // A vertical line has no single y, so the answer is 0 both on the line and away from it;
    // callers cannot tell this from a real 0.
    EXPECT_EQ(CCalc::GetLLineY(vertical, 3), 0.0);
    EXPECT_EQ(CCalc::GetLLineY(vertical, 100), 0.0);
    EXPECT_EQ(CCalc::GetLLineY(Line(-CC_VERTICAL_SLOPE, 0), 1), 0.0);
    EXPECT_EQ(CCalc::GetLLineY(Line(1.0 / 3, 0), 1), 0.333);
    EXPECT_EQ(CCalc::GetLLineY(Line(0.001, 0), 0.5), 0.001);   // 0.0005 ties away from zero
    // A level line has no single x for a y, even when y = 4 lies on it, and again the answer is 0.
    EXPECT_EQ(CCalc::GetLLineX(Line(0, 4), 4), 0.0);
    EXPECT_EQ(CCalc::GetLLineX(Line(CC_VERTICAL_SLOPE, 0), 4), 0.0);
    EXPECT_EQ(CCalc::GetLLineX(Line(3, 1), 2), 0.333);
    EXPECT_DOUBLE_EQ(CCalc::Distance(CCPoint(0, 0), CCPoint(3, 4)), 5.0);
    // Distances are not rounded to three decimals: 1.414 would fail here.
    EXPECT_DOUBLE_EQ(CCalc::GetDistance(CCPoint(1, 1), CCPoint(2, 2)), std::sqrt(2.0));
}

TEST(CCalcTest, SegmentsAlongSlopes) {
    // The expected end point is (ex, ey). The third argument of the routines is a signed length
    // for GetCLimitLine, a height for GetCLimitLine2 and a signed run in x for GetCLimitLine3.
    struct Case { const char* name; CCLimitLine got; double ex, ey; };
    const CCPoint o(0, 0);
    // Length 5 along slope 0.75 runs 5 / sqrt(1 + 0.5625) = 4 across and 3 up. Height 1 on slope
    // -0.5 needs a run of 2 and ends at (2, -1). A level slope can gain no height and a vertical
    // one has no run, so those two segments end where they start.
    const Case cases[] = {
        {"length back along 1", CCalc::GetCLimitLine(o, 1, -std::sqrt(2.0)), -1, -1},
        {"length up the marker", CCalc::GetCLimitLine(o, CC_VERTICAL_SLOPE, 2), 0, 2},
        {"length down the marker", CCalc::GetCLimitLine(o, CC_VERTICAL_SLOPE, -2), 0, -2},
        {"length negative marker", CCalc::GetCLimitLine(CCPoint(1, 1), -CC_VERTICAL_SLOPE, 2), 1, -1},
        {"length 3-4-5", CCalc::GetCLimitLine(o, 0.75, 5), 4, 3},
        {"height falling", CCalc::GetCLimitLine2(o, -0.5, 1), 2, -1},
        {"height rising", CCalc::GetCLimitLine2(o, 0.5, 1), 2, 1},
        {"height flat", CCalc::GetCLimitLine2(CCPoint(3, 4), 0, 1), 3, 4},
        {"height marker", CCalc::GetCLimitLine2(o, CC_VERTICAL_SLOPE, 2), 0, 2},
        {"height negative marker", CCalc::GetCLimitLine2(o, -CC_VERTICAL_SLOPE, 2), 0, -2},
        {"run", CCalc::GetCLimitLine3(CCPoint(1, 1), -0.02, -3), -2, 1.06},
        {"run on a vertical", CCalc::GetCLimitLine3(CCPoint(1, 1), CC_VERTICAL_SLOPE, 3), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.m_nKind, 0);
        EXPECT_NEAR(c.got.m_ptEnd.m_dX, c.ex, 1e-12);
        EXPECT_NEAR(c.got.m_ptEnd.m_dY, c.ey, 1e-12);
    }
}

TEST(CCalcTest, SegmentIntersections) {
    struct Case { const char* name; CCLimitLine a, b; bool meet; double x, y; };
    // The segment ends are judged at three decimals: lines meeting at 1.0004 give 1 and count as a
    // hit, while 1.002 lies beyond the first segment's end at 1. For two verticals on the same x,
    // an end of the first must lie inside the second, so 0 to 10 against 3 to 8 is no hit.
    const Case cases[] = {
        {"crossing", Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), true, 1, 1},
        {"on the millimetre grid", Seg(0, 0, 1, 1), Seg(1.0004, 1.0004, 2, 0), true, 1, 1},
        {"off the grid", Seg(0, 0, 1, 1), Seg(1.002, 1.002, 2, 0), false, 1.002, 1.002},
        {"vertical first", Seg(1, -1, 1, 1), Seg(0, 0, 2, 0), true, 1, 0},
        {"vertical second", Seg(0, 0, 2, 0), Seg(1, -1, 1, 1), true, 1, 0},
        {"vertical misses", Seg(1, 1, 1, 2), Seg(0, 0, 2, 0), false, 0, 0},
        {"vertical beside", Seg(3, -1, 3, 1), Seg(0, 0, 2, 0), false, 0, 0},
        {"verticals apart", Seg(1, 0, 1, 5), Seg(2, 0, 2, 5), false, 0, 0},
        {"vertical inside vertical", Seg(1, 0, 1, 10), Seg(1, 3, 1, 8), false, 0, 0},
        {"verticals start inside", Seg(1, 4, 1, 9), Seg(1, 3, 1, 8), true, 1, 4},
        {"verticals end inside", Seg(1, 0, 1, 4), Seg(1, 3, 1, 8), true, 1, 4},
        {"parallel", Seg(0, 0, 2, 2), Seg(0, 1, 2, 3), false, 0, 0},
        {"touching ends", Seg(0, 0, 1, 1), Seg(1, 1, 2, 0), true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCPoint p;
        const bool meet = CCalc::Intersection2(c.a, c.b, p);
        EXPECT_EQ(meet, c.meet);
        // The names take part in the check: a leading 'o' also compares the point of "off the
        // grid", which is written although the call returns false. Keep that letter in mind when
        // renaming or adding cases.
        if (c.meet || c.name[0] == 'o') {
            EXPECT_EQ(p.m_dX, c.x);
            EXPECT_EQ(p.m_dY, c.y);
        }
    }
}

TEST(CCalcTest, RotationTurnsClockwise) {
    struct Case { const char* name; CCLimitLine seg; double angle, ex, ey; };
    const double r = std::sqrt(0.5);
    // A positive angle turns the end clockwise about the start. For "leftward by 90" the offset
    // (-2, 0) becomes (0, 2), which from (2, 1) ends at (2, 3).
    const Case cases[] = {
        {"by 45", Seg(0, 0, 1, 0), 45, r, -r},
        {"by -45", Seg(0, 0, 1, 0), -45, r, r},
        {"to straight up", Seg(0, 0, 1, 0), -90, 0, 1},
        {"to straight down", Seg(0, 0, 1, 0), 90, 0, -1},
        {"to straight down by 270 back", Seg(0, 0, 1, 0), -270, 0, -1},
        {"leftward by 90", Seg(2, 1, 0, 1), 90, 2, 3},
        {"down segment by 0", Seg(0, 0, 0, -2), 0, 0, -2},
        {"down segment by 90", Seg(0, 0, 0, -2), 90, -2, 0},
        {"up segment by 90", Seg(1, 1, 1, 3), 90, 3, 1},
        {"by 180", Seg(0, 0, 3, 4), 180, -3, -4},
        {"by 30", Seg(0, 0, 2, 0), 30, std::sqrt(3.0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCLimitLine seg = c.seg;
        // A nonzero kind on the input shows that the result gets kind 0 and does not inherit it.
        seg.m_nKind = 2;
        const CCLimitLine got = CCalc::RoundLine(seg, c.angle);
        EXPECT_EQ(got.m_nKind, 0);
        EXPECT_EQ(got.m_ptStart.m_dX, c.seg.m_ptStart.m_dX);
        EXPECT_EQ(got.m_ptStart.m_dY, c.seg.m_ptStart.m_dY);
        EXPECT_NEAR(got.m_ptEnd.m_dX, c.ex, 1e-9);
        EXPECT_NEAR(got.m_ptEnd.m_dY, c.ey, 1e-9);
    }
}

TEST(CCalcTest, RotationByHugeAnglesEnds) {
    // Whole turns leave the segment as it was, however many there are;
    // a non-finite angle must not hang the turn either.
    const CCLimitLine seg = Seg(1, 2, 4, 6);
    // Scaling 360 by a power of two is exact, so each value is a true multiple of a whole turn.
    // Near 360 * 2^60 neighbouring doubles are 65536 apart, so subtracting 360 again and again
    // would never change the angle.
    for (double turns : {360.0 * 1024, 360.0 * 0x1p60, -360.0 * 0x1p70}) {
        SCOPED_TRACE(turns);
        const CCLimitLine got = CCalc::RoundLine(seg, turns);
        EXPECT_NEAR(got.m_ptEnd.m_dX, 4, 1e-9);
        EXPECT_NEAR(got.m_ptEnd.m_dY, 6, 1e-9);
    }
    // Many turns and a quarter: (3, 4) turned clockwise is (4, -3).
    const CCLimitLine quarter = CCalc::RoundLine(seg, 360.0 * 1024 + 90);
    EXPECT_NEAR(quarter.m_ptEnd.m_dX, 5, 1e-9);
    EXPECT_NEAR(quarter.m_ptEnd.m_dY, -1, 1e-9);
    // Only the start point is checked, as no end is meaningful here; the main point is that the
    // call returns.
    for (double bad : {INFINITY, -INFINITY, NAN}) {
        const CCLimitLine got = CCalc::RoundLine(seg, bad);
        EXPECT_EQ(got.m_ptStart.m_dX, 1.0);
        EXPECT_EQ(got.m_ptStart.m_dY, 2.0);
    }
}

// The geometry's fast rounding must give the base-data rounding's double,
// bit for bit, ties and signs included.
TEST(CCalcTest, FastRoundingMatchesBaseData) {
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> values = {0.0, -0.0, 0.0005, -0.0005, 0.0004999, 2.0005, 1.0005, -2.0005,
                                  1e-9, -1e-9, 0.1 + 0.2, 999999.0005, -999999.9995, 1e12, 5e11 + 0.0005,
                                  std::nan(""), INFINITY, -INFINITY, 1e300};
    for (int i = 0; i < 200000; ++i) {
        // The scale cycles from 0.01 to 1000000, covering small and large magnitudes.
        const double scale = std::pow(10.0, double(i % 9) - 2);
        double v = u(rng) * scale;
        if (i % 3 == 0) v = std::round(v * 10000) / 10000;   // many exact ties at the fourth decimal
        if (i % 5 == 0) v = std::round(v * 1000) / 1000 + 0.0005;
        values.push_back(v);
    }
    for (double v : values) {
        double want = v;
        CDataFormat::FormatData(want, 3);
        const double got = geom_round::Round3(v);
        // Comparing bytes tells -0.0 from 0.0 and lets a NaN match itself, neither of which ==
        // would do.
        ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << fmt_c::ShortestText(v);
        const double t = fmt_c::RoundDecimal(v * 1000.0, 0);
        // Converting a double outside the int64_t range is undefined, so such values are expected
        // to give 0. NaN fails both comparisons and gives 0 as well.
        const int64_t mm = (t > -9.2e18 && t < 9.2e18) ? int64_t(t) : 0;
        ASSERT_EQ(geom_round::Millimetres(v), mm) << fmt_c::ShortestText(v);
    }
}
