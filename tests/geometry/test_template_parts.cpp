// The pavement half and the ditch built on their own: medians, working
// points, steps, superelevation; fixed-depth outer sides with platform or
// bank, and the ditch bottom cut by the ground. Coordinates worked by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;

namespace {

struct Half {
    CObList list;
    CCPoint end;
    double corr = -1;
    CTPointsInfo info;
    void Run(CTCpt1& c, CCPoint start = CCPoint(0, 100)) { ASSERT_TRUE(c.GetLineList(&list, start, end, corr, &info)); }
};

}  // namespace

TEST(PavementHalfTest, EmptyHalfIsOneZeroLengthMainRoad) {
    CTManage t;
    Half h;
    h.Run(t.m_cpt1L);
    ASSERT_EQ(h.list.GetCount(), 1);
    ExpectSeg(h.list, 0, 0, 100, 0, 100, 1);
    EXPECT_EQ(h.corr, 0);
    for (const CCPoint* p : {&h.info.m_ptMainStart, &h.info.m_ptMainEnd, &h.info.m_ptAuxStart, &h.info.m_ptAuxEnd,
                             &h.info.m_ptWalkStart, &h.info.m_ptWalkEnd, &h.info.m_ptNonMotorStart,
                             &h.info.m_ptNonMotorEnd})
        ExpectPoint(*p, 0, 100);
    CCPoint e;
    double c;
    EXPECT_FALSE(t.m_cpt1L.GetLineList(nullptr, CCPoint(), e, c, nullptr));
}

TEST(PavementHalfTest, CentralMedianRaisesTheHalf) {
    CTManage t;
    t.m_cpt1L.m_dMainWidth = 3;
    t.m_dMedianHeight = 0.15;
    t.m_dMedianWidthL = 1.5;
    Half h;
    h.Run(t.m_cpt1L);
    ASSERT_EQ(h.list.GetCount(), 3);
    ExpectSeg(h.list, 0, 0, 100.15, -1.5, 100.15, 1);
    ExpectSeg(h.list, 1, -1.5, 100.15, -1.5, 100, 1);
    ExpectSeg(h.list, 2, -1.5, 100, -4.5, 100, 1);

    // Without a half width only the rise remains.
    t.m_dMedianWidthL = 0;
    Half h2;
    h2.Run(t.m_cpt1L);
    ASSERT_EQ(h2.list.GetCount(), 1);
    ExpectSeg(h2.list, 0, 0, 100.15, -3, 100.15, 1);
}

// Right half: main 3.5 m at 2 %; side median 1 of 1 m with a vertical
// 0.2 m inner side, a 2 % top and a 1:0.5 outer side of 0.2 m; auxiliary
// road 2 m at 2 %. The median moves no working point.
TEST(PavementHalfTest, SideMedianAndAuxiliaryRoad) {
    CTManage t;
    CTCpt1& c = t.m_cpt1R;
    c.m_dMainWidth = 3.5;
    c.m_dMainSlope = 0.02;
    c.m_dMedian1Width = 1.0;
    c.m_dMedian1InnerHeight = 0.2;
    c.m_dMedian1Slope = 0.02;
    c.m_dMedian1OuterHeight = 0.2;
    c.m_dMedian1OuterSlope = 2.0;
    c.m_dAuxWidth = -2.0;   // entered negative: built with its absolute width
    c.m_dAuxSlope = 0.02;
    Half h;
    h.Run(c);
    ASSERT_EQ(h.list.GetCount(), 5);
    ExpectSeg(h.list, 0, 0, 100, 3.5, 99.93, 1);
    ExpectSeg(h.list, 1, 3.5, 99.93, 3.5, 100.13, 1);
    ExpectSeg(h.list, 2, 3.5, 100.13, 4.5, 100.11, 1);
    ExpectSeg(h.list, 3, 4.5, 100.11, 4.6, 99.91, 1);
    ExpectSeg(h.list, 4, 4.6, 99.91, 6.6, 99.87, 1);
    ExpectPoint(h.info.m_ptMainEnd, 3.5, 99.93);
    ExpectPoint(h.info.m_ptAuxStart, 4.6, 99.91);
    ExpectPoint(h.info.m_ptAuxEnd, 6.6, 99.87);
    ExpectPoint(h.info.m_ptNonMotorStart, 6.6, 99.87);
    ExpectPoint(h.info.m_ptWalkEnd, 6.6, 99.87);
    ExpectPoint(h.end, 6.6, 99.87);
}

TEST(PavementHalfTest, KerbWithoutSidewalkIsTheWalkPart) {
    CTManage t;
    t.m_cpt1L.m_dMainWidth = 3;
    t.m_cpt1L.m_dWalkHeight = 0.2;
    Half h;
    h.Run(t.m_cpt1L);
    ASSERT_EQ(h.list.GetCount(), 2);
    ExpectSeg(h.list, 1, -3, 100, -3, 100.2, 1);
    ExpectPoint(h.info.m_ptWalkStart, -3, 100);
    ExpectPoint(h.info.m_ptWalkEnd, -3, 100.2);
}

// Steps from the left main road's end (-3, 100): a positive amount goes
// outward, a negative one back; a positive slope descends.
TEST(PavementHalfTest, AdditionalStructureSteps) {
    struct Case {
        double amount, slope;
        int mode;
        double x, y;
    };
    const double V = CC_VERTICAL_SLOPE;
    const Case cases[] = {
        {-1, 0.5, 1, -2, 99.5},            // 1 m back, 0.5 m down
        {2, 0.5, 2, -7, 98},               // 2 m down at 1:2
        {std::sqrt(2.0), 1, 0, -4, 99},    // along a 1:1 slope
        {1, V, 0, -3, 99},                 // vertical down
        {1, -V, 2, -3, 101},               // vertical up
        {1, V, 1, -3, 100},                // a run at a vertical slope: nothing
        {1, 0, 2, -3, 100},                // a height at a level slope: nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.amount << " " << k.slope << " " << k.mode);
        CTManage t;
        t.m_cpt1L.m_dMainWidth = 3;
        t.m_cpt1L.m_lstCptLine.AddTail(new CTCptLine(k.amount, k.slope, k.mode));
        Half h;
        h.Run(t.m_cpt1L);
        ASSERT_EQ(h.list.GetCount(), 2);
        ExpectSeg(h.list, 1, -3, 100, k.x, k.y, 1);
    }
    // The mirror image on the right.
    CTManage t;
    t.m_cpt1R.m_dMainWidth = 3;
    t.m_cpt1R.m_lstCptLine.AddTail(new CTCptLine(-1, 0.5, 1));
    Half h;
    h.Run(t.m_cpt1R);
    ExpectSeg(h.list, 1, 3, 100, 2, 99.5, 1);
}

// Superelevation replaces the main and auxiliary roads' slopes only; the
// correction is written on the inner half under rotation about the inner
// edge, 3.5 x (0.04 - 0.02) = 0.07.
TEST(PavementHalfTest, SuperelevationSlopesAndCorrection) {
    CTManage t;
    for (CTCpt1* c : {&t.m_cpt1L, &t.m_cpt1R}) {
        c->m_dMainWidth = 3.5;
        c->m_dMainSlope = 0.02;
        c->m_dAuxWidth = 2;
        c->m_dAuxSlope = 0.02;
        c->m_dWalkWidth = 0.75;
        c->m_dWalkSlope = 0.04;
    }
    t.SetAdded(0, 0, 0.04, -0.04, 0, 1);
    Half r;
    r.Run(t.m_cpt1R);
    ExpectSeg(r.list, 0, 0, 100, 3.5, 100.14, 1);
    ExpectSeg(r.list, 1, 3.5, 100.14, 5.5, 100.22, 1);
    ExpectSeg(r.list, 2, 5.5, 100.22, 6.25, 100.19, 1);
    EXPECT_EQ(r.corr, 0);

    Half l;
    l.Run(t.m_cpt1L);
    EXPECT_NEAR(l.corr, 0.07, 1e-9);
    t.SetAdded(0, 0, 0.04, -0.04, 1, 1);
    Half l2;
    l2.Run(t.m_cpt1L);
    EXPECT_EQ(l2.corr, 0);
}

// Fixed-depth outer side, from the fill ditch of the build tests (bottom
// ends at x = -10.25, outer side 1:1 of 0.6 m). Ground higher than its
// top: the debris platform (1 m) and its 1:2 slope up to the ground;
// lower: the water-retaining bank (0.5 m) and its 1:1 slope down.
TEST(DitchTest, FixedDepthOuterSideWithPlatformOrBank) {
    struct Case {
        const char* what;
        double bermSlope;
        std::vector<std::array<double, 4>> tail;
    };
    const std::vector<Case> cases = {
        // Top at 97.98 under ground 98: 97.98 - 0.5 (x + 11.85) = 98.
        {"platform", 0.02,
         {{-10.25, 97.38, -10.85, 97.98}, {-10.85, 97.98, -11.85, 97.98}, {-11.85, 97.98, -11.89, 98}}},
        // Top at 98.02 over ground 98: 98.02 + (x + 11.35) = 98.
        {"bank", -0.02,
         {{-10.25, 97.42, -10.85, 98.02}, {-10.85, 98.02, -11.35, 98.02}, {-11.35, 98.02, -11.37, 98}}},
        // Top level with the ground: nothing after the outer side.
        {"level", 0.0, {{-9.65, 97.4, -10.25, 97.4}, {-10.25, 97.4, -10.85, 98}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTManage t;
        TwoLane(t);
        FillDitch(t.m_cpt3L);
        t.m_cpt3L.m_nOuterMode = 1;
        t.m_cpt3L.m_dBermSlope = c.bermSlope;
        t.m_cpt3L.m_dPlatformWidth = 1.0;
        t.m_cpt3L.m_dPlatformSlope = 0.5;
        t.m_cpt3L.m_dBankWidth = 0.5;
        t.m_cpt3L.m_dBankSlope = 1.0;
        CObList ground;
        FlatGround(ground, 98);
        Build b;
        ASSERT_EQ(b.Run(t, ground), 0);
        const int first = b.left.GetCount() - int(c.tail.size());
        for (size_t i = 0; i < c.tail.size(); ++i) {
            const auto& s = c.tail[i];
            ExpectSeg(b.left, first + int(i), s[0], s[1], s[2], s[3], 3);
        }
        ExpectPoint(b.ends.m_ptDitchL, c.tail.back()[2], c.tail.back()[3]);
    }
}

// A level outer slope with a fixed depth gives a zero-length outer side
// (no division by zero); the platform then starts at the bottom's end:
// 97.38 - 0.5 (x + 11.25) = 98 at x = -12.49.
TEST(DitchTest, LevelFixedDepthOuterSideIsZeroLength) {
    CTManage t;
    TwoLane(t);
    FillDitch(t.m_cpt3L);
    t.m_cpt3L.m_nOuterMode = 1;
    t.m_cpt3L.m_dOutSlope = 0;
    t.m_cpt3L.m_dPlatformWidth = 1.0;
    t.m_cpt3L.m_dPlatformSlope = 0.5;
    CObList ground;
    FlatGround(ground, 98);
    Build b;
    ASSERT_EQ(b.Run(t, ground), 0);
    const int n = b.left.GetCount();
    ExpectSeg(b.left, n - 3, -10.25, 97.38, -10.25, 97.38, 3);
    ExpectSeg(b.left, n - 1, -11.25, 97.38, -12.49, 98, 3);
}

// The ground y = 2x cuts the bottom of a right ditch exactly at the
// origin; the outer side (1:1 up from (1, 0)) never meets that ground
// outward, so the ditch ends at the crossing (0, 0).
TEST(DitchTest, BottomCrossingAtTheOriginEndsTheDitch) {
    CTManage t;
    CTCpt3& d = t.m_cpt3R;
    d.m_nInclude = CTCpt3::includeYes;
    d.m_dInSlope = CC_VERTICAL_SLOPE;
    d.m_dWidth = 2;
    d.m_dDepth = 0.5;
    d.m_dOutSlope = 1;
    CObList ground;
    MakeLine(ground, {{-10, -20}, {10, 20}});
    CObList list;
    CCPoint end;
    ASSERT_TRUE(d.GetLineList(&list, true, CCPoint(-1, 0.5), end, ground, CTManage::kNoDitchElev));
    ASSERT_EQ(list.GetCount(), 2);
    ExpectSeg(list, 0, -1, 0.5, -1, 0, 3);
    ExpectSeg(list, 1, -1, 0, 0, 0, 3);
    ExpectPoint(end, 0, 0);
}

TEST(DitchTest, ExcludedDitchAndZeroInnerSlope) {
    CTManage t;
    CTCpt3& d = t.m_cpt3L;
    CObList ground, list;
    FlatGround(ground, 98);
    CCPoint end(5, 5);
    ASSERT_TRUE(d.GetLineList(&list, true, CCPoint(-8, 98), end, ground, CTManage::kNoDitchElev));
    EXPECT_TRUE(list.IsEmpty());
    ExpectPoint(end, 5, 5);

    // In cut with a zero inner slope the inner side has no length and the
    // bottom stays at the start elevation.
    d.m_nInclude = CTCpt3::includeYes;
    d.m_dDepth = 0.5;
    d.m_dWidth = 0.4;
    ASSERT_TRUE(d.GetLineList(&list, false, CCPoint(-4, 99), end, ground, CTManage::kNoDitchElev));
    ASSERT_EQ(list.GetCount(), 2);
    ExpectSeg(list, 0, -4, 99, -4, 99, 3);
    ExpectSeg(list, 1, -4, 99, -4.4, 99, 3);
    EXPECT_FALSE(d.GetLineList(nullptr, false, CCPoint(), end, ground, CTManage::kNoDitchElev));
}

// Slope steps: a negative amount turns back toward the centre; ground
// far below, so both steps are drawn and the 1:2 main slope follows:
// (-4.25, 99.9) -> (-6.25, 98.9) -> (-5.25, 98.4), then 98.4 + 0.5 (x +
// 5.25) = 90 at x = -22.05.
TEST(SideSlopeTest, NegativeStepTurnsBack) {
    CTManage t;
    TwoLane(t);
    t.m_cpt2L.m_lstFill.AddTail(new CTCptLine(2, 0.5, CTCptLine::modeWidth));
    t.m_cpt2L.m_lstFill.AddTail(new CTCptLine(-1, 0.5, CTCptLine::modeWidth));
    CObList ground, list;
    FlatGround(ground, 90);
    CCPoint end;
    ASSERT_TRUE(t.m_cpt2L.GetLineList(&list, ground, CCPoint(-4.25, 99.9), end));
    ASSERT_EQ(list.GetCount(), 3);
    ExpectSeg(list, 0, -4.25, 99.9, -6.25, 98.9, 2);
    ExpectSeg(list, 1, -6.25, 98.9, -5.25, 98.4, 2);
    ExpectSeg(list, 2, -5.25, 98.4, -22.05, 90, 2);
    ExpectPoint(end, -22.05, 90);
    EXPECT_FALSE(t.m_cpt2L.GetLineList(nullptr, ground, CCPoint(), end));
}
