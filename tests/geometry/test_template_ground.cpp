// Design lines over ground that is not level: a fill section with ditches
// on a cross fall, a cut section with benches, and ground with a vertical
// step (a wall or terrace edge). Every point is worked by hand from the
// template's numbers and the ground's equation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;

namespace {

double R3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Where y = y0 + k0 (x - x0) meets y = y1 + k1 (x - x1).
CCPoint Meet(double x0, double y0, double k0, double x1, double y1, double k1) {
    const double x = (y1 - y0 + k0 * x0 - k1 * x1) / (k0 - k1);
    return CCPoint(R3(x), R3(y0 + k0 * (x - x0)));
}

void ExpectChain(const CObList& list, int first, const std::vector<CCPoint>& pts, double tol = 1e-3) {
    ASSERT_LE(first + int(pts.size()) - 1, list.GetCount());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << first + int(i));
        const CCLimitLine& s = SegAt(list, first + int(i));
        ExpectPoint(s.m_ptStart, pts[i].m_dX, pts[i].m_dY, tol);
        ExpectPoint(s.m_ptEnd, pts[i + 1].m_dX, pts[i + 1].m_dY, tol);
    }
}

class UnevenGroundTest : public ::testing::Test {
protected:
    void SetUp() override { CTManage::m_rule.m_dCloseLength = 40.0; }
    CTManage t;
    CObList ground;
    Build b;
};

}  // namespace

// Two-lane road in fill on ground rising 15 % to the right, y = 98 +
// 0.15 x, with the 1 m berm and 0.6 x 0.6 ditch on both sides. The edges
// lie at (-+4.25, 99.9); the 1:2 fill slope y = 99.9 - 0.5 (|x| - 4.25)
// meets the ground at x = -11.5 on the low side and x = 6.192 on the high
// side; the ditch then follows berm, inner side and bottom, and its 1:1
// outer side climbs to the ground.
TEST_F(UnevenGroundTest, FillWithDitchesOnACrossFall) {
    TwoLane(t);
    FillDitch(t.m_cpt3L);
    FillDitch(t.m_cpt3R);
    MakeLine(ground, {{-999999, 98 - 0.15 * 999999}, {0, 98}, {999999, 98 + 0.15 * 999999}});
    ASSERT_EQ(b.Run(t, ground), 0);

    const CCPoint toeL = Meet(-4.25, 99.9, 0.5, 0, 98, 0.15);
    ExpectPoint(toeL, -11.5, 96.275);
    const CCPoint bermL(toeL.m_dX - 1, toeL.m_dY - 0.02);
    const CCPoint innerL(bermL.m_dX - 0.6, bermL.m_dY - 0.6);
    const CCPoint bottomL(innerL.m_dX - 0.6, innerL.m_dY);
    const CCPoint outerL = Meet(bottomL.m_dX, bottomL.m_dY, -1, 0, 98, 0.15);
    ASSERT_EQ(b.left.GetCount(), 7);
    ExpectChain(b.left, 2, {CCPoint(-4.25, 99.9), toeL, bermL, innerL, bottomL, outerL});

    const CCPoint toeR = Meet(4.25, 99.9, -0.5, 0, 98, 0.15);
    const CCPoint bermR(toeR.m_dX + 1, toeR.m_dY - 0.02);
    const CCPoint innerR(bermR.m_dX + 0.6, bermR.m_dY - 0.6);
    const CCPoint bottomR(innerR.m_dX + 0.6, innerR.m_dY);
    const CCPoint outerR = Meet(bottomR.m_dX, bottomR.m_dY, 1, 0, 98, 0.15);
    ASSERT_EQ(b.right.GetCount(), 7);
    ExpectChain(b.right, 2, {CCPoint(4.25, 99.9), toeR, bermR, innerR, bottomR, outerR});

    // Both ditches end on the ground.
    EXPECT_NEAR(b.ends.m_ptDitchL.m_dY, 98 + 0.15 * b.ends.m_ptDitchL.m_dX, 1e-3);
    EXPECT_NEAR(b.ends.m_ptDitchR.m_dY, 98 + 0.15 * b.ends.m_ptDitchR.m_dX, 1e-3);
    EXPECT_EQ(t.m_bySideFill, 3);
}

// Cut with a ditch and a benched cut slope: ditch 0.5 deep, 1:1 inner
// side, 0.4 bottom, to (-5.15, 99.4); a first step rising 1 m at 1:0.5 to
// (-5.65, 100.4); a 1 m bench rising 2 % outward to (-6.65, 100.42); the
// 1:1 main slope to the ground. On ground at 100 the first step already
// reaches it, at x = -5.15 - 0.6 / 2, and nothing else is drawn.
TEST_F(UnevenGroundTest, CutWithABenchedSlope) {
    TwoLane(t);
    for (CTCpt3* d : {&t.m_cpt3L, &t.m_cpt3R}) {
        d->m_nInclude = CTCpt3::includeYes;
        d->m_dInSlope = 1.0;
        d->m_dWidth = 0.4;
        d->m_dDepth = 0.5;
    }
    for (CTCpt2* s : {&t.m_cpt2L, &t.m_cpt2R}) {
        s->m_lstCut.AddTail(new CTCptLine(1.0, -2.0, CTCptLine::modeHeight));
        s->m_lstCut.AddTail(new CTCptLine(1.0, -0.02, CTCptLine::modeWidth));
        s->m_dCutSlope = 1.0;
    }
    struct Case {
        double groundY;
        std::vector<CCPoint> slope;   // left, from the ditch's outer corner
    };
    const Case cases[] = {
        {104, {CCPoint(-5.15, 99.4), CCPoint(-5.65, 100.4), CCPoint(-6.65, 100.42), CCPoint(-6.65 - 3.58, 104)}},
        {100, {CCPoint(-5.15, 99.4), CCPoint(-5.45, 100)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groundY);
        FlatGround(ground, c.groundY);
        Build bc;
        ASSERT_EQ(bc.Run(t, ground), 0);
        ASSERT_EQ(bc.left.GetCount(), 4 + int(c.slope.size()) - 1);
        ExpectChain(bc.left, 2, {CCPoint(-4.25, 99.9), CCPoint(-4.75, 99.4), CCPoint(-5.15, 99.4)});
        ExpectChain(bc.left, 4, c.slope);
        ExpectPoint(bc.ends.m_ptDitchL, -5.15, 99.4);
        ExpectPoint(bc.ends.m_ptSlopeL, c.slope.back().m_dX, c.slope.back().m_dY);
        // The right side is the mirror image.
        ASSERT_EQ(bc.right.GetCount(), bc.left.GetCount());
        ExpectPoint(bc.ends.m_ptSlopeR, -c.slope.back().m_dX, c.slope.back().m_dY);
        for (int i = 2; i < bc.left.GetCount(); ++i) EXPECT_EQ(SegAt(bc.left, i).m_nKind, i < 4 ? 3 : 2);
        EXPECT_EQ(t.m_bySideFill, 0);
    }
}

// Ground with a vertical step on the left at x = -20. The 1:2 fill slope
// y = 102.025 + 0.5 x passes x = -20 at 92.025: above a terrace edge
// that drops from 85 to 80 it goes on to the lower level (80 at x =
// -44.05); against a wall that rises from 90 to 97 it ends on the wall.
TEST_F(UnevenGroundTest, FillSlopeAndAVerticalGroundStep) {
    TwoLane(t);
    struct Case {
        const char* what;
        std::initializer_list<std::pair<double, double>> ground;
        CCPoint toe;
    };
    const Case cases[] = {
        {"passes over the edge", {{-999999, 80}, {-20, 80}, {-20, 85}, {0, 90}, {999999, 90}}, CCPoint(-44.05, 80)},
        {"meets the wall", {{-999999, 97}, {-20, 97}, {-20, 90}, {0, 90}, {999999, 90}}, CCPoint(-20, 92.025)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeLine(ground, c.ground);
        Build bc;
        ASSERT_EQ(bc.Run(t, ground), 0);
        ASSERT_EQ(bc.left.GetCount(), 3);
        ExpectSeg(bc.left, 2, -4.25, 99.9, c.toe.m_dX, c.toe.m_dY, 2);
    }
}
