// Design-line build of a station from a template: fill and cut, ditches,
// superelevation, widening, closing, failure. Expected coordinates are
// worked by hand from the template's numbers (see each case).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;

namespace {

class DesignLineTest : public ::testing::Test {
protected:
    void SetUp() override { CTManage::m_rule.m_dCloseLength = 40.0; }
    void TearDown() override { CTManage::m_rule.m_dCloseLength = 40.0; }
    CTManage t;
    CObList ground;
    Build b;
};

}  // namespace

// Centre 100, edge (-4.25, 99.90); ground at 98 lies below: fill. The 1:2
// slope meets it where 99.9 + 0.5 (x + 4.25) = 98, at x = -8.05.
TEST_F(DesignLineTest, PavementOverLowGroundIsFillDownToTheToe) {
    TwoLane(t);
    FlatGround(ground, 98);
    ASSERT_EQ(b.Run(t, ground), 0);

    ASSERT_EQ(b.left.GetCount(), 3);
    ExpectSeg(b.left, 0, 0, 100, -3.5, 99.93, 1);
    ExpectSeg(b.left, 1, -3.5, 99.93, -4.25, 99.90, 1);
    ExpectSeg(b.left, 2, -4.25, 99.90, -8.05, 98, 2);
    ASSERT_EQ(b.right.GetCount(), 3);
    ExpectSeg(b.right, 2, 4.25, 99.90, 8.05, 98, 2);

    ExpectPoint(b.ends.m_ptPaveL, -4.25, 99.90);
    ExpectPoint(b.ends.m_ptPaveR, 4.25, 99.90);
    // The (excluded) ditch is built at the toe; in fill the slope end is
    // never written.
    ExpectPoint(b.ends.m_ptDitchL, -8.05, 98);
    ExpectPoint(b.ends.m_ptSlopeL, -77, -77);
    ExpectPoint(b.ends.m_ptSlopeR, -77, -77);
    EXPECT_EQ(t.m_bySideFill, 3);
}

// A new template has vertical slopes: straight down to the ground.
TEST_F(DesignLineTest, NewTemplateDropsVerticallyToTheGround) {
    t.m_cpt1L.m_dMainWidth = t.m_cpt1R.m_dMainWidth = 3.5;
    FlatGround(ground, 98);
    ASSERT_EQ(b.Run(t, ground), 0);
    ASSERT_EQ(b.left.GetCount(), 2);
    ExpectSeg(b.left, 1, -3.5, 100, -3.5, 98, 2);
}

// Ground exactly at the edge elevation counts as fill: the slope ends at
// once where it starts.
TEST_F(DesignLineTest, GroundLevelWithTheEdgeIsFill) {
    TwoLane(t);
    for (CTCpt1* h : {&t.m_cpt1L, &t.m_cpt1R}) h->m_dMainSlope = h->m_dWalkSlope = 0;
    FlatGround(ground, 100);
    t.m_bySideFill = 0;
    ASSERT_EQ(b.Run(t, ground), 0);
    EXPECT_EQ(t.m_bySideFill, 3);
    ASSERT_EQ(b.left.GetCount(), 3);
    ExpectSeg(b.left, 2, -4.25, 100, -4.25, 100, 2);
}

// Fill with a ditch: toe (-8.05, 98); berm 1 m at 2 % to (-9.05, 97.98);
// inner side 1:1, 0.6 deep to (-9.65, 97.38); bottom 0.6 to (-10.25,
// 97.38); outer side rising 1:1 to the ground, 97.38 + (-10.25 - x) = 98
// at x = -10.87.
TEST_F(DesignLineTest, FillWithDitchRunsBermDitchAndOuterSideToTheGround) {
    TwoLane(t);
    FillDitch(t.m_cpt3L);
    FillDitch(t.m_cpt3R);
    FlatGround(ground, 98);
    ASSERT_EQ(b.Run(t, ground), 0);

    ASSERT_EQ(b.left.GetCount(), 7);
    ExpectSeg(b.left, 3, -8.05, 98, -9.05, 97.98, 2);
    ExpectSeg(b.left, 4, -9.05, 97.98, -9.65, 97.38, 3);
    ExpectSeg(b.left, 5, -9.65, 97.38, -10.25, 97.38, 3);
    ExpectSeg(b.left, 6, -10.25, 97.38, -10.87, 98, 3);
    ExpectSeg(b.right, 6, 10.25, 97.38, 10.87, 98, 3);
    ExpectPoint(b.ends.m_ptDitchL, -10.87, 98);
    ExpectPoint(b.ends.m_ptDitchR, 10.87, 98);
    EXPECT_TRUE(IsContinuous(b.left));
    EXPECT_TRUE(IsContinuous(b.right));
}

// Cut with a ditch: edge (-4.25, 99.90) under ground at 102. Ditch 0.5
// deep with 1:1 inner side to (-4.75, 99.40), bottom 0.4 to (-5.15,
// 99.40); then the 1:0.5 cut slope rises 2 per metre: 99.4 + 2 (-5.15 -
// x) = 102 at x = -6.45.
TEST_F(DesignLineTest, CutWithDitchBuildsDitchFirstThenTheCutSlope) {
    TwoLane(t);
    for (CTCpt3* d : {&t.m_cpt3L, &t.m_cpt3R}) {
        d->m_nInclude = CTCpt3::includeAuto;   // in cut always built
        d->m_dInSlope = 1.0;
        d->m_dWidth = 0.4;
        d->m_dDepth = 0.5;
        d->m_dBermWidth = 2.0;                 // no berm in cut
    }
    FlatGround(ground, 102);
    t.m_bySideFill = 3;
    ASSERT_EQ(b.Run(t, ground), 0);

    ASSERT_EQ(b.left.GetCount(), 5);
    ExpectSeg(b.left, 2, -4.25, 99.90, -4.75, 99.40, 3);
    ExpectSeg(b.left, 3, -4.75, 99.40, -5.15, 99.40, 3);
    ExpectSeg(b.left, 4, -5.15, 99.40, -6.45, 102, 2);
    ExpectSeg(b.right, 4, 5.15, 99.40, 6.45, 102, 2);
    ExpectPoint(b.ends.m_ptDitchL, -5.15, 99.40);
    ExpectPoint(b.ends.m_ptSlopeL, -6.45, 102);
    ExpectPoint(b.ends.m_ptSlopeR, 6.45, 102);
    EXPECT_EQ(t.m_bySideFill, 0);
}

// The cut-side end set-out step starts on the ground: that touch does not
// count, so the step (1 m out, rising 0.5) is closed down to the ground.
TEST_F(DesignLineTest, CutSetOutStepIsClosedDownToTheGround) {
    TwoLane(t);
    // A negative set-out amount still goes outward.
    t.m_cpt3L.m_lstCut.AddTail(new CTCptLine(-1.0, -0.5, CTCptLine::modeWidth));
    FlatGround(ground, 102);
    ASSERT_EQ(b.Run(t, ground), 0);
    // Excluded ditch: the slope starts at the edge, 99.9 + 2 (-4.25 - x) =
    // 102 at x = -5.3.
    ExpectPoint(b.ends.m_ptDitchL, -4.25, 99.9);
    ASSERT_EQ(b.left.GetCount(), 5);
    ExpectSeg(b.left, 2, -4.25, 99.9, -5.3, 102, 2);
    ExpectSeg(b.left, 3, -5.3, 102, -6.3, 102.5, 2);
    ExpectSeg(b.left, 4, -6.3, 102.5, -6.3, 102, 2);
    ExpectPoint(b.ends.m_ptSlopeL, -6.3, 102);
}

// Ditch-bottom elevations, worked from the fill ditch above (toe at
// (-8.05, 98), template depth 0.6, berm drop 0.02) and from the cut ditch.
TEST_F(DesignLineTest, DitchBottomElevationMovesToeOrDepth) {
    struct Case {
        const char* what;
        double elev;
        int bottomMode;
        std::vector<std::array<double, 4>> tail;   // last segments of the left half
    };
    const std::vector<Case> cases = {
        // Mode 1, bottom 96.5 below the template bottom: D = 0.62, e = 98 -
        // 0.62 - 96.5 = 0.88: the slope goes on 0.88 down at 1:2.
        {"extend", 96.5, 1,
         {{-8.05, 98, -9.81, 97.12}, {-9.81, 97.12, -10.81, 97.10}, {-10.81, 97.10, -11.41, 96.5},
          {-11.41, 96.5, -12.01, 96.5}, {-12.01, 96.5, -13.51, 98}}},
        // Mode 0 with the toe above 97.0: slope kept, depth 97.98 - 97 = 0.98.
        {"deepen", 97.0, 0,
         {{-8.05, 98, -9.05, 97.98}, {-9.05, 97.98, -10.03, 97.0}, {-10.03, 97.0, -10.63, 97.0},
          {-10.63, 97.0, -11.63, 98}}},
        // Mode 1, bottom 97.8 above the template bottom: the toe must rise
        // to Y = 98.42, on the slope at x = -4.25 + (98.42 - 99.9) / 0.5.
        {"cut back", 97.8, 1,
         {{-4.25, 99.9, -7.21, 98.42}, {-7.21, 98.42, -8.21, 98.40}, {-8.21, 98.40, -8.81, 97.8},
          {-8.81, 97.8, -9.41, 97.8}, {-9.41, 97.8, -9.61, 98}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTManage tc;
        TwoLane(tc);
        FillDitch(tc.m_cpt3L);
        tc.m_cpt3L.m_nBottomMode = c.bottomMode;
        FlatGround(ground, 98);
        Build bc;
        ASSERT_EQ(bc.Run(tc, ground, 100, c.elev), 0);
        const int n = bc.left.GetCount();
        const int first = n - int(c.tail.size());
        ASSERT_GE(first, 0);
        for (size_t i = 0; i < c.tail.size(); ++i) {
            const auto& s = c.tail[i];
            const CCLimitLine& seg = SegAt(bc.left, first + int(i));
            ExpectPoint(seg.m_ptStart, s[0], s[1]);
            ExpectPoint(seg.m_ptEnd, s[2], s[3]);
        }
        EXPECT_TRUE(IsContinuous(bc.left));
    }

    // Cut: the depth becomes the edge elevation minus the bottom, 0.9; the
    // bottom ends at (-5.55, 99.0) and the 1:0.5 slope reaches 102 at -7.05.
    CTManage tc;
    TwoLane(tc);
    tc.m_cpt3L.m_nInclude = CTCpt3::includeYes;
    tc.m_cpt3L.m_dInSlope = 1.0;
    tc.m_cpt3L.m_dWidth = 0.4;
    tc.m_cpt3L.m_dDepth = 0.5;
    FlatGround(ground, 102);
    Build bc;
    ASSERT_EQ(bc.Run(tc, ground, 100, 99.0), 0);
    ExpectPoint(bc.ends.m_ptDitchL, -5.55, 99.0);
    ExpectPoint(bc.ends.m_ptSlopeL, -7.05, 102);
}

// Automatic ditches in fill follow the lie of the ground across the
// ditch's width; in cut they are always built.
TEST_F(DesignLineTest, AutomaticDitchFollowsTheGround) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<double, double>> ground;
        bool built;
    };
    const Case cases[] = {
        {"level", {{-999999, 98}, {0, 98}, {999999, 98}}, true},
        {"falls away from the road", {{-200, 78}, {0, 98}, {200, 78}}, false},
        {"falls toward the road", {{-200, 118}, {0, 98}, {200, 78}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTManage tc;
        TwoLane(tc);
        FillDitch(tc.m_cpt3L);
        tc.m_cpt3L.m_nInclude = CTCpt3::includeAuto;
        MakeLine(ground, c.ground);
        Build bc;
        ASSERT_EQ(bc.Run(tc, ground), 0);
        EXPECT_EQ(CountKind(bc.left, 3) > 0, c.built);
    }
}

// Superelevation: right half superelevated, applied cross slopes 4 % down
// on the left and 4 % up on the right.
TEST_F(DesignLineTest, SuperelevationAboutTheCentreKeepsTheCentre) {
    TwoLane(t);
    FlatGround(ground, 98);
    t.SetAdded(0, 0, 0.04, -0.04, 1, 1);
    ASSERT_EQ(b.Run(t, ground), 0);
    ExpectSeg(b.left, 0, 0, 100, -3.5, 99.86, 1);
    ExpectSeg(b.right, 0, 0, 100, 3.5, 100.14, 1);
    // Shoulders keep their 4 % template slope.
    ExpectPoint(b.ends.m_ptPaveL, -4.25, 99.83);
    ExpectPoint(b.ends.m_ptPaveR, 4.25, 100.11);
    // Toes: 99.83 + 0.5 (x + 4.25) = 98 and 100.11 - 0.5 (x - 4.25) = 98.
    ExpectPoint(SegAt(b.left, 2).m_ptEnd, -7.91, 98);
    ExpectPoint(SegAt(b.right, 2).m_ptEnd, 8.47, 98);
}

// Rotation about the inner edge: the inner (left) half's main road keeps
// its outer end at 99.93, so the centre rises by 3.5 x (0.04 - 0.02) =
// 0.07, for both halves.
TEST_F(DesignLineTest, SuperelevationAboutTheInnerEdgeRaisesTheCentre) {
    TwoLane(t);
    FlatGround(ground, 98);
    t.SetAdded(0, 0, 0.04, -0.04, 0, 1);
    ASSERT_EQ(b.Run(t, ground), 0);
    ExpectSeg(b.left, 0, 0, 100.07, -3.5, 99.93, 1);
    ExpectSeg(b.right, 0, 0, 100.07, 3.5, 100.21, 1);
    ExpectPoint(b.ends.m_ptPaveR, 4.25, 100.18);
    // 100.18 - 0.5 (x - 4.25) = 98.
    ExpectPoint(SegAt(b.right, 2).m_ptEnd, 8.61, 98);

    // The left half superelevated instead: the right half is the inner one.
    Build b2;
    t.SetAdded(0, 0, -0.04, 0.04, 0, -1);
    ASSERT_EQ(b2.Run(t, ground), 0);
    ExpectSeg(b2.right, 0, 0, 100.07, 3.5, 99.93, 1);
    ExpectSeg(b2.left, 0, 0, 100.07, -3.5, 100.21, 1);
}

// Widening adds to the main road of its side only.
TEST_F(DesignLineTest, WideningWidensTheMainRoad) {
    TwoLane(t);
    FlatGround(ground, 98);
    t.SetAdded(0.5, 0, 0, 0, 0, 0);
    ASSERT_EQ(b.Run(t, ground), 0);
    ExpectSeg(b.left, 0, 0, 100, -4.0, 99.92, 1);
    ExpectSeg(b.right, 0, 0, 100, 3.5, 99.93, 1);

    // A narrowing larger than the road leaves a zero-length main road.
    Build b2;
    t.SetAdded(-5, 0, 0, 0, 0, 0);
    ASSERT_EQ(b2.Run(t, ground), 0);
    ExpectSeg(b2.left, 0, 0, 100, 0, 100, 1);
}

// On undulating ground the fill slope ends where it first reaches the
// ground (x = -9.05 on the 97.5 level), not at the far crossing (x =
// -25.317) behind the hill, which would run the slope through it.
TEST_F(DesignLineTest, SlopeEndsAtTheNearestGroundCrossing) {
    TwoLane(t);
    MakeLine(ground, {{-999999, 80}, {-30, 80}, {-20, 100}, {-10, 97.5}, {0, 97.5}, {10, 97.5}, {20, 100},
                      {30, 80}, {999999, 80}});
    ASSERT_EQ(b.Run(t, ground), 0);
    ExpectSeg(b.left, 2, -4.25, 99.9, -9.05, 97.5, 2);
    ExpectSeg(b.right, 2, 4.25, 99.9, 9.05, 97.5, 2);
}

// A mirrored template over mirrored ground builds a mirrored line: the
// left side is no different from the right, also where a step crosses
// the ground twice.
TEST_F(DesignLineTest, MirroredGroundGivesAMirroredLine) {
    TwoLane(t);
    FillDitch(t.m_cpt3L);
    FillDitch(t.m_cpt3R);
    for (CTCpt2* s : {&t.m_cpt2L, &t.m_cpt2R}) s->m_lstFill.AddTail(new CTCptLine(8.0, 0.5, CTCptLine::modeWidth));
    // A ridge that the 8 m step crosses twice, at about 6.5 m and 8.2 m out.
    MakeLine(ground, {{-999999, 95}, {-9.5, 95}, {-7.5, 99.5}, {-5.5, 98}, {0, 98}, {5.5, 98}, {7.5, 99.5},
                      {9.5, 95}, {999999, 95}});
    ASSERT_EQ(b.Run(t, ground), 0);
    ASSERT_EQ(b.left.GetCount(), b.right.GetCount());
    for (int i = 0; i < b.left.GetCount(); ++i) {
        SCOPED_TRACE(i);
        const CCLimitLine& l = SegAt(b.left, i);
        const CCLimitLine& r = SegAt(b.right, i);
        ExpectPoint(l.m_ptStart, -r.m_ptStart.m_dX, r.m_ptStart.m_dY, 1e-3);
        ExpectPoint(l.m_ptEnd, -r.m_ptEnd.m_dX, r.m_ptEnd.m_dY, 1e-3);
        EXPECT_EQ(l.m_nKind, r.m_nKind);
    }
    // The step is cut where it first meets the ridge: 99.9 - 0.5 (x -
    // 4.25) against 98 + 0.75 (x - 5.5), at x = 6.52.
    ExpectPoint(SegAt(b.right, 2).m_ptEnd, 6.52, 98.765, 1e-3);
    ExpectPoint(SegAt(b.left, 2).m_ptEnd, -6.52, 98.765, 1e-3);
}

// Without ground in reach the slope runs out to the closing distance and
// closes vertically; a toe exactly there gets no ditch.
TEST_F(DesignLineTest, ForcedClosingAtTheClosingDistance) {
    TwoLane(t);
    FillDitch(t.m_cpt3L);
    t.m_cpt2L.m_dFillSlope = 0.0;   // level slope over level ground: parallel
    FlatGround(ground, 98);
    ASSERT_EQ(b.Run(t, ground), 0);
    ExpectSeg(b.left, 2, -4.25, 99.9, -40, 99.9, 2);
    ExpectSeg(b.left, 3, -40, 99.9, -40, 98, 2);
    EXPECT_EQ(b.left.GetCount(), 4);
    ExpectPoint(b.ends.m_ptDitchL, -77, -77);

    // A closing length of 0 closes where the slope is and never builds a
    // fill ditch.
    CTManage::m_rule.m_dCloseLength = 0.0;
    Build b2;
    ASSERT_EQ(b2.Run(t, ground), 0);
    ExpectSeg(b2.left, 2, -4.25, 99.9, -4.25, 99.9, 2);
    ExpectSeg(b2.left, 3, -4.25, 99.9, -4.25, 98, 2);

    // The toe at -8.05 exactly on a closing distance of 8.05: no ditch.
    CTManage::m_rule.m_dCloseLength = 8.05;
    t.m_cpt2L.m_dFillSlope = 0.5;
    Build b3;
    ASSERT_EQ(b3.Run(t, ground), 0);
    EXPECT_EQ(CountKind(b3.left, 3), 0);
    ExpectPoint(b3.ends.m_ptDitchL, -77, -77);
}

// A failed build (the forced closing at -40 finds no ground, which here
// ends at -5) reports 1 and leaves every output as it was.
TEST_F(DesignLineTest, FailedBuildLeavesTheOutputsAlone) {
    TwoLane(t);
    t.m_lstLayerMain.AddTail(new CTCpt1Layer);
    MakeLine(ground, {{-5, 98}, {5, 98}});
    b.left.AddTail(new CCLimitLine(CCPoint(1, 1), CCPoint(2, 2)));
    b.main.AddTail(new CCLimitLine(CCPoint(3, 3), CCPoint(4, 4)));
    t.m_bySideFill = 2;
    ASSERT_EQ(b.Run(t, ground), 1);
    ASSERT_EQ(b.left.GetCount(), 1);
    ExpectPoint(SegAt(b.left, 0).m_ptEnd, 2, 2);
    EXPECT_TRUE(b.right.IsEmpty());
    EXPECT_EQ(b.main.GetCount(), 1);
    ExpectPoint(b.ends.m_ptPaveL, -77, -77);
    EXPECT_EQ(t.m_bySideFill, 2);

    // An empty ground line fails at once too.
    CObList none;
    EXPECT_EQ(b.Run(t, none), 1);
    EXPECT_EQ(b.left.GetCount(), 1);
}

// A null half is skipped: the other half, its flag bit and its points are
// built as usual; the skipped half's points and bit stay.
TEST_F(DesignLineTest, NullHalfIsSkipped) {
    TwoLane(t);
    FlatGround(ground, 102);
    t.m_bySideFill = 1;
    CObList right;
    CTpEndPoints ends;
    ends.m_ptPaveL = CCPoint(-77, -77);
    ASSERT_EQ(t.GetLineList(nullptr, &right, nullptr, nullptr, nullptr, nullptr, ground, ends, CCPoint(0, 100), 0,
                            CTManage::kNoDitchElev, CTManage::kNoDitchElev),
              0);
    EXPECT_EQ(t.m_bySideFill, 1);   // right built as cut, left bit untouched
    ExpectPoint(ends.m_ptPaveL, -77, -77);
    ExpectPoint(ends.m_ptPaveR, 4.25, 99.9);
    EXPECT_FALSE(right.IsEmpty());
}
