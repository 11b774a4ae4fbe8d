// Structure-layer outlines under the built pavement: eight segments per
// layer, left group then right group, each the bottom and then the three
// upper sides between the same two corners. Areas are checked with a
// shoelace sum against the trapezoid worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;

namespace {

CTCpt1Layer* Layer(double thick, double width, double outSlope = 0, double inSlope = 0) {
    auto* l = new CTCpt1Layer;
    l->m_dThick = thick;
    l->m_dTopWidthL = l->m_dTopWidthR = width;
    l->m_dOutSlopeL = l->m_dOutSlopeR = outSlope;
    l->m_dInSlopeL = l->m_dInSlopeR = inSlope;
    return l;
}

// Area enclosed by the group's upper chain closed along its bottom.
double GroupArea(const CObList& list, int first) {
    std::vector<CCPoint> pts;
    pts.push_back(SegAt(list, first + 1).m_ptStart);
    for (int i = 1; i <= 3; ++i) pts.push_back(SegAt(list, first + i).m_ptEnd);
    double s = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const CCPoint& a = pts[i];
        const CCPoint& b = pts[(i + 1) % pts.size()];
        s += a.m_dX * b.m_dY - b.m_dX * a.m_dY;
    }
    return std::fabs(s) / 2;
}

// The bottom and the upper chain share both corners.
void ExpectClosedGroup(const CObList& list, int first) {
    SCOPED_TRACE(testing::Message() << "group at " << first);
    EXPECT_EQ(SegAt(list, first).m_ptStart, SegAt(list, first + 1).m_ptStart);
    EXPECT_EQ(SegAt(list, first + 1).m_ptEnd, SegAt(list, first + 2).m_ptStart);
    EXPECT_EQ(SegAt(list, first + 2).m_ptEnd, SegAt(list, first + 3).m_ptStart);
    EXPECT_EQ(SegAt(list, first + 3).m_ptEnd, SegAt(list, first).m_ptEnd);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SegAt(list, first + i).m_nKind, 0);
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TwoLane(t);
        FlatGround(ground, 98);
    }
    CTManage t;
    CObList ground;
    Build b;
};

}  // namespace

// Main road 3.5 m at 2 % from (0, 100); a 0.2 m layer with 1:1 outer
// sides. Left: the top runs to (-3.5, 99.93); the outer side meets the
// bottom line y = 99.8 + 0.02 x at x = -3.5 - 0.2 / 0.98. Area: the 0.2 m
// strip over 3.5 m plus the triangle 0.2 x (0.2 / 0.98) / 2.
TEST_F(LayerTest, SlopedOuterSidesWidenTheBottom) {
    t.m_lstLayerMain.AddTail(Layer(0.2, 3.5, 1.0));
    ASSERT_EQ(b.Run(t, ground), 0);
    ASSERT_EQ(b.main.GetCount(), 8);
    ExpectClosedGroup(b.main, 0);
    ExpectClosedGroup(b.main, 4);

    const double xo = -3.5 - 0.2 / 0.98;
    ExpectSeg(b.main, 0, xo, 99.8 + 0.02 * xo, 0, 99.8, 0, 1e-3);   // bottom
    ExpectSeg(b.main, 1, xo, 99.8 + 0.02 * xo, -3.5, 99.93, 0, 1e-3);
    ExpectSeg(b.main, 2, -3.5, 99.93, 0, 100, 0);
    ExpectSeg(b.main, 3, 0, 100, 0, 99.8, 0);
    const double triangle = 0.2 * (0.2 / 0.98) / 2;
    EXPECT_NEAR(GroupArea(b.main, 0), 0.2 * 3.5 + triangle, 1e-3);

    // Right: the top width is measured along the top, dx = 3.5 / sqrt(1 +
    // 0.02^2).
    const double dx = 3.5 / std::sqrt(1.0004);
    ExpectSeg(b.main, 6, 0, 100, dx, 100 - 0.02 * dx, 0);
    EXPECT_NEAR(GroupArea(b.main, 4), 0.2 * dx + triangle, 1e-3);
    EXPECT_TRUE(b.aux.IsEmpty());
}

// Left spans its top width horizontally, right along its slope.
TEST_F(LayerTest, TopWidthIsARunOnTheLeftAndALengthOnTheRight) {
    t.m_lstLayerMain.AddTail(Layer(0.1, 3.0));
    ASSERT_EQ(b.Run(t, ground), 0);
    const CCLimitLine& topL = SegAt(b.main, 2);
    const CCLimitLine& topR = SegAt(b.main, 6);
    EXPECT_NEAR(topL.m_ptEnd.m_dX - topL.m_ptStart.m_dX, 3.0, 1e-9);
    EXPECT_NEAR(topR.m_ptEnd.m_dX - topR.m_ptStart.m_dX, 3.0 / std::sqrt(1.0004), 1e-9);
    // Vertical sides without slopes.
    ExpectSeg(b.main, 1, -3.0, 99.94 - 0.1, -3.0, 99.94, 0);
}

// Layers stack: each starts under the previous one; a zero left width
// gives four zero-length segments at the working point, still lowered.
TEST_F(LayerTest, LayersStackAndZeroWidthKeepsTheCount) {
    CTCpt1Layer* first = Layer(0.05, 3.5);
    first->m_dTopWidthL = 0;
    t.m_lstLayerMain.AddTail(first);
    t.m_lstLayerMain.AddTail(Layer(0.2, 3.5));
    ASSERT_EQ(b.Run(t, ground), 0);
    ASSERT_EQ(b.main.GetCount(), 16);
    for (int i = 0; i < 4; ++i) ExpectSeg(b.main, i, 0, 100, 0, 100, 0);
    // Second layer: top from (0, 99.95), bottom from (0, 99.75).
    ExpectSeg(b.main, 8 + 3, 0, 99.95, 0, 99.75, 0);
    ExpectSeg(b.main, 12 + 1, 0, 99.75, 0, 99.95, 0);
}

// Widening widens the main-road layers of its side only; an inner slope
// pulls the bottom toward the centre; an offset moves the start inward
// along the top.
TEST_F(LayerTest, WideningInnerSlopeAndOffset) {
    t.m_lstLayerMain.AddTail(Layer(0.2, 3.5, 0, 1.0));
    t.m_cpt1L.m_dAuxWidth = t.m_cpt1R.m_dAuxWidth = 1.0;
    t.m_cpt1L.m_dAuxSlope = t.m_cpt1R.m_dAuxSlope = 0.02;
    CTCpt1Layer* aux = Layer(0.2, 1.0);
    aux->m_dOffsetL = 0.3;
    t.m_lstLayerAux.AddTail(aux);
    t.SetAdded(0.5, 0, 0, 0, 0, 0);
    ASSERT_EQ(b.Run(t, ground), 0);

    // Left main top 4.0 wide from (0, 100) to (-4, 99.92).
    ExpectSeg(b.main, 2, -4.0, 99.92, 0, 100, 0);
    // Inner side 1:1 down toward the centre meets y = 99.8 + 0.02 x at
    // x = 0.2 / 1.02.
    const double xi = 0.2 / 1.02;
    ExpectSeg(b.main, 3, 0, 100, xi, 99.8 + 0.02 * xi, 0, 1e-3);
    ExpectSeg(b.main, 0, -4.0, 99.72, xi, 99.8 + 0.02 * xi, 0, 1e-3);
    // Right main top unchanged (not widened).
    EXPECT_NEAR(SegAt(b.main, 6).m_ptEnd.m_dX, 3.5 / std::sqrt(1.0004), 1e-9);

    // Aux road from (-4, 99.92) to (-5, 99.90); the offset 0.3 starts the
    // layer at (-3.7, 99.926), and the widening does not apply.
    ExpectSeg(b.aux, 2, -4.7, 99.906, -3.7, 99.926, 0);
}

// Without an auxiliary road its layers start at the main road's end with
// the template's auxiliary-road slope.
TEST_F(LayerTest, MissingPartFallsBackToTheTemplateSlope) {
    t.m_cpt1L.m_dAuxSlope = 0.03;
    t.m_lstLayerAux.AddTail(Layer(0.1, 1.0));
    ASSERT_EQ(b.Run(t, ground), 0);
    ExpectSeg(b.aux, 2, -4.5, 99.90, -3.5, 99.93, 0);
}

// Building twice replaces the outlines (areas must not count twice); an
// empty layer list leaves an empty outline list; a null list is skipped.
TEST_F(LayerTest, RebuildReplacesTheOutlines) {
    t.m_lstLayerMain.AddTail(Layer(0.2, 3.5));
    ASSERT_EQ(b.Run(t, ground), 0);
    ASSERT_EQ(b.Run(t, ground), 0);
    EXPECT_EQ(b.main.GetCount(), 8);
    EXPECT_TRUE(b.walk.IsEmpty());

    CObList left, right;
    CTpEndPoints ends;
    ASSERT_EQ(t.GetLineList(&left, &right, nullptr, nullptr, nullptr, nullptr, ground, ends, CCPoint(0, 100), 0,
                            CTManage::kNoDitchElev, CTManage::kNoDitchElev),
              0);
}

// A half that is not built leaves its working points at (0, 0).
TEST_F(LayerTest, UnbuiltHalfStartsItsOutlinesAtTheOrigin) {
    t.m_lstLayerMain.AddTail(Layer(0.2, 3.5));
    CObList right, main;
    CTpEndPoints ends;
    ASSERT_EQ(t.GetLineList(nullptr, &right, &main, nullptr, nullptr, nullptr, ground, ends, CCPoint(0, 100), 0,
                            CTManage::kNoDitchElev, CTManage::kNoDitchElev),
              0);
    ASSERT_EQ(main.GetCount(), 8);
    ExpectPoint(SegAt(main, 2).m_ptEnd, 0, 0);   // left top ends at its inner corner
    ExpectPoint(SegAt(main, 6).m_ptStart, 0, 100);
}
