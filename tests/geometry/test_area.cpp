// Cut and fill areas between a station's line and its reference line,
// checked against an independent integration of the gap between them.
#include <gtest/gtest.h>

#include "area_helpers.h"
#include "geometry/calc.h"

namespace {

struct AreaCase {
    const char* name;
    Pts line;
    Pts ref;
    // Ys between vertices off the millimetre grid are rounded to 3
    // decimals, which moves each piece by up to 1e-3 per metre of width.
    bool rounded = false;
};

const AreaCase kCases[] = {
    {"cross once", {{0, 0}, {10, 0}}, {{0, -1}, {10, 1}}},
    {"ground vertex inside", {{0, 2}, {10, 2}}, {{0, 0}, {4, 0}, {10, 0}}},
    {"cross four times", {{0, 1}, {8, 1}}, {{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}}},
    {"touch at a vertex", {{0, 2}, {10, 2}}, {{0, 0}, {5, 2}, {10, 0}}},
    {"touch at a line vertex", {{0, 3}, {5, 1}, {10, 3}}, {{-2, 1}, {12, 1}}},
    {"wholly above", {{0, 5}, {10, 6}}, {{-1, 0}, {3, 1}, {11, -1}}},
    {"wholly below", {{1, -5}, {3, -4}, {9, -6}}, {{0, 0}, {3, 1}, {10, -1}}, true},
    {"coincident stretch", {{0, 0}, {4, 0}, {6, 1}}, {{-1, 0}, {4, 0}, {8, 0}}},
    {"vertical in line", {{0, 0}, {2, 0}, {2, 3}, {5, 3}}, {{0, 1}, {5, 1}}},
    {"vertical in ground", {{0, 0}, {6, 0}}, {{0, 1}, {3, 1}, {3, -1}, {6, -1}}},
    {"vertical at crossing", {{0, 1}, {4, 1}}, {{0, 0}, {2, 0}, {2, 2}, {4, 2}}},
    {"cross at ground vertex", {{0, 1}, {4, 1}}, {{0, 0}, {2, 1}, {4, 2}}},
    {"design section", {{-12, 1.5}, {-6, 2.5}, {0, 2.62}, {6, 2.5}, {9, 0.5}},
     {{-20, 1}, {-8, 2}, {-2, 3}, {4, 2}, {8, 1}, {20, 0.5}}, true},
};

}  // namespace

TEST(CCalcAreaTest, MatchesIndependentIntegration) {
    for (const AreaCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CCLimitLineList line, ref;
        FillLine(line, c.line);
        FillLine(ref, c.ref);
        CObList strips;
        double total = -1, below = -1, above = -1;
        ASSERT_TRUE(CCalc::Area(line, ref, total, below, above, &strips));
        const GapAreas want = IntegrateGap(c.line, c.ref);
        const double tol = c.rounded ? 1e-3 * (c.line.back().first - c.line.front().first) : 1e-9;
        EXPECT_NEAR(above, want.above, tol);
        EXPECT_NEAR(below, want.below, tol);
        EXPECT_NEAR(total, want.above + want.below, tol);

        // Every strip is a quadrilateral whose own area is its shoelace
        // area; fill strips sum to the fill area and cut strips to the cut.
        double fill = 0, cut = 0;
        for (CObject* o : strips) {
            auto* s = DynamicDowncast<CCArea>(o);
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->m_lstPoint.GetCount(), 4);
            EXPECT_NEAR(s->m_dArea, Shoelace(*s), 1e-9);
            (s->m_bFill ? fill : cut) += s->m_dArea;
        }
        EXPECT_NEAR(fill, above, 1e-9);
        EXPECT_NEAR(cut, below, 1e-9);
        // The caller's segments are not touched.
        EXPECT_EQ(line.GetCount(), int(c.line.size()) - 1);
        EXPECT_EQ(line.GetAt(0)->m_ptStart.m_dX, c.line[0].first);
    }
}

TEST(CCalcAreaTest, StripsOfASingleCrossing) {
    CCLimitLineList line, ref;
    FillLine(line, {{0, 0}, {10, 0}});
    FillLine(ref, {{0, -1}, {10, 1}});
    CObList strips;
    double total, below, above;
    ASSERT_TRUE(CCalc::Area(line, ref, total, below, above, &strips));
    EXPECT_DOUBLE_EQ(above, 2.5);
    EXPECT_DOUBLE_EQ(below, 2.5);
    EXPECT_DOUBLE_EQ(total, 5.0);
    ASSERT_EQ(strips.GetCount(), 2);
    const Pts corners[2] = {{{0, 0}, {5, 0}, {5, 0}, {0, -1}}, {{5, 0}, {10, 0}, {10, 1}, {5, 0}}};
    for (int i = 0; i < 2; ++i) {
        auto* s = static_cast<CCArea*>(strips.GetAt(i));
        EXPECT_EQ(s->m_bFill, i == 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(s->m_dArea, 2.5);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(s->m_lstPoint.GetAt(k)->m_dX, corners[i][size_t(k)].first);
            EXPECT_EQ(s->m_lstPoint.GetAt(k)->m_dY, corners[i][size_t(k)].second);
        }
    }
}

TEST(CCalcAreaTest, PiecesAtGroundVertices) {
    // Pieces 8 and 12 above; a ground vertex at the segment's start gives
    // a strip of zero width.
    CCLimitLineList line, ref;
    FillLine(line, {{0, 2}, {4, 2}, {10, 2}});
    FillLine(ref, {{0, 0}, {4, 0}, {10, 0}});
    CObList strips;
    double total, below, above;
    ASSERT_TRUE(CCalc::Area(line, ref, total, below, above, &strips));
    EXPECT_DOUBLE_EQ(above, 20.0);
    EXPECT_EQ(below, 0.0);
    std::vector<double> pieces;
    for (CObject* o : strips) pieces.push_back(static_cast<CCArea*>(o)->m_dArea);
    EXPECT_EQ(pieces, (std::vector<double>{8, 0, 12}));
}

TEST(CCalcAreaTest, RefusedInputs) {
    struct Bad { const char* name; Pts line; Pts ref; };
    const Bad cases[] = {
        {"ground starts right of the line", {{0, 0}, {10, 0}}, {{0.5, -1}, {10, 1}}},
        {"ground ends left of the line", {{0, 0}, {10, 0}}, {{0, -1}, {9.99, 1}}},
        {"ground drawn right to left", {{1, 0}, {9, 0}}, {{10, 0}, {5, 1}, {0, 0}}},
        {"line drawn right to left past the ground", {{10, 0}, {4, 0}, {-1, 0}}, {{0, -1}, {10, 1}}},
        {"empty line", {{0, 0}}, {{0, -1}, {10, 1}}},
        {"empty ground", {{0, 0}, {10, 0}}, {{0, 0}}},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        CCLimitLineList line, ref;
        FillLine(line, c.line);
        FillLine(ref, c.ref);
        CObList strips;
        strips.AddTail(new CCArea);
        double total = 7, below = 7, above = 7;
        EXPECT_FALSE(CCalc::Area(line, ref, total, below, above, &strips));
        EXPECT_EQ(total, 0.0);
        EXPECT_EQ(below, 0.0);
        EXPECT_EQ(above, 0.0);
        EXPECT_EQ(strips.GetCount(), 1);
    }

    // Breaks of more than 1e-6 in either line.
    CCLimitLineList line, ref, broken;
    FillLine(ref, {{0, -1}, {10, 1}});
    line.AddTail(new CCLimitLine(CCPoint(0, 0), CCPoint(5, 0)));
    line.AddTail(new CCLimitLine(CCPoint(5, 0.00001), CCPoint(10, 0)));
    double t, b, a;
    EXPECT_FALSE(CCalc::Area(line, ref, t, b, a));
    broken.AddTail(new CCLimitLine(CCPoint(0, 0), CCPoint(5, 0)));
    broken.AddTail(new CCLimitLine(CCPoint(5.0000005, 0), CCPoint(10, 0)));
    EXPECT_TRUE(CCalc::Area(broken, ref, t, b, a));   // within tolerance

    // An object of another class in a line.
    CObList odd;
    odd.AddTail(new CCPoint(0, 0));
    EXPECT_FALSE(CCalc::Area(odd, ref, t, b, a));
}

TEST(CCalcAreaTest, ZeroLengthSegments) {
    CCLimitLineList line, ref;
    FillLine(ref, {{0, -1}, {10, 1}});
    line.AddTail(new CCLimitLine(CCPoint(0, 0), CCPoint(4, 0)));
    line.AddTail(new CCLimitLine(CCPoint(4, 0), CCPoint(4, 0)));
    line.AddTail(new CCLimitLine(CCPoint(4, 0), CCPoint(10, 0)));
    double total, below, above;
    ASSERT_TRUE(CCalc::Area(line, ref, total, below, above));
    EXPECT_DOUBLE_EQ(total, 5.0);
    EXPECT_EQ(line.GetCount(), 3);

    CCLimitLineList dot;
    dot.AddTail(new CCLimitLine(CCPoint(3, 0), CCPoint(3, 0)));
    CObList strips;
    ASSERT_TRUE(CCalc::Area(dot, ref, total, below, above, &strips));
    EXPECT_EQ(total, 0.0);
    ASSERT_EQ(strips.GetCount(), 1);
    EXPECT_EQ(static_cast<CCArea*>(strips.GetAt(0))->m_dArea, 0.0);
}

TEST(CCalcAreaTest, LineGivenRightToLeftGivesPositiveAreas) {
    CCLimitLineList line, ref;
    FillLine(line, {{10, 0}, {6, 0}, {0, 0}});
    FillLine(ref, {{0, -1}, {10, 1}});
    CObList strips;
    double total, below, above;
    ASSERT_TRUE(CCalc::Area(line, ref, total, below, above, &strips));
    EXPECT_DOUBLE_EQ(above, 2.5);
    EXPECT_DOUBLE_EQ(below, 2.5);
    EXPECT_DOUBLE_EQ(total, 5.0);
    double sum = 0;
    for (CObject* o : strips) sum += static_cast<CCArea*>(o)->m_dArea;
    EXPECT_DOUBLE_EQ(sum, 5.0);
}

TEST(CCalcAreaTest, LineRunningBackOverAStretch) {
    // Out to x = 6 at height 2, back to x = 4 rising to 3, then on at 3.
    // Forward pieces count, the stretch run back is subtracted:
    // 12 - 5 + 18 = 25, all fill.
    CCLimitLineList line, ref;
    FillLine(line, {{0, 2}, {6, 2}, {4, 3}, {10, 3}});
    FillLine(ref, {{0, 0}, {10, 0}});
    CObList strips;
    strips.AddTail(new CCArea);   // from an earlier call: must stay
    double total, below, above;
    ASSERT_TRUE(CCalc::Area(line, ref, total, below, above, &strips));
    EXPECT_DOUBLE_EQ(above, 25.0);
    EXPECT_EQ(below, 0.0);
    EXPECT_DOUBLE_EQ(total, 25.0);
    // The earlier strip, then one closed polygon (the line never meets
    // the ground before its end): the line's points, the ground below its
    // end, and back along the ground to the start.
    ASSERT_EQ(strips.GetCount(), 2);
    EXPECT_EQ(static_cast<CCArea*>(strips.GetAt(0))->m_lstPoint.GetCount(), 0);
    auto* s = static_cast<CCArea*>(strips.GetAt(1));
    EXPECT_EQ(s->m_dArea, 0.0);
    EXPECT_EQ(s->m_bFill, 1);
    const Pts want = {{0, 2}, {6, 2}, {4, 3}, {10, 3}, {10, 0}, {0, 0}};
    ASSERT_EQ(s->m_lstPoint.GetCount(), int(want.size()));
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(s->m_lstPoint.GetAt(int(k))->m_dX, want[k].first);
        EXPECT_EQ(s->m_lstPoint.GetAt(int(k))->m_dY, want[k].second);
    }
}

TEST(CCalcAreaTest, EarlierStripsOfTheCallerStay) {
    CCLimitLineList line, ref;
    FillLine(line, {{0, 0}, {10, 0}});
    FillLine(ref, {{0, -1}, {10, 1}});
    CObList strips;
    double t, b, a;
    ASSERT_TRUE(CCalc::Area(line, ref, t, b, a, &strips));
    ASSERT_TRUE(CCalc::Area(line, ref, t, b, a, &strips));
    EXPECT_EQ(strips.GetCount(), 4);
}
