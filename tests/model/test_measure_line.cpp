// Extension of a period's measurement line and its centre elevation, worked
// by hand on a flat ground line at 100 (points at 10 and 20 m each side) and
// a typed design line at 102: pavement 4 m each side, then 1:1.5 down to the
// ground at 7 m; and on a design line built from a shipped template.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/tmanage.h"
#include "model/pile.h"
#include "model/project.h"
#include "point_lists.h"

namespace {

using mt::Fill;
using mt::Pt;

double Mm(double v) { return std::round(v * 1000.0) / 1000.0; }

// Where the lines through a1, a2 and b1, b2 meet (Cramer's rule), to the mm.
CCPoint Meet(CCPoint a1, CCPoint a2, CCPoint b1, CCPoint b2) {
    const double d = (a2.m_dX - a1.m_dX) * (b2.m_dY - b1.m_dY) - (a2.m_dY - a1.m_dY) * (b2.m_dX - b1.m_dX);
    const double u =
        ((b1.m_dX - a1.m_dX) * (b2.m_dY - b1.m_dY) - (b1.m_dY - a1.m_dY) * (b2.m_dX - b1.m_dX)) / d;
    return CCPoint(Mm(a1.m_dX + u * (a2.m_dX - a1.m_dX)), Mm(a1.m_dY + u * (a2.m_dY - a1.m_dY)));
}

#define EXPECT_POINTS(arr, ...) ExpectPoints(arr, std::vector<Pt>{__VA_ARGS__}, __LINE__)
void ExpectPoints(const CAPileSubNodeArray& arr, const std::vector<Pt>& e, int line) {
    SCOPED_TRACE(testing::Message() << "from line " << line);
    ASSERT_EQ(arr.GetCount(), int(e.size()));
    for (int i = 0; i < arr.GetCount(); ++i) {
        EXPECT_NEAR(std::fabs(arr.GetAt(i)->m_dOffset), e[size_t(i)].offset, 1e-9) << "at " << i;
        EXPECT_NEAR(arr.GetAt(i)->m_dHeight, e[size_t(i)].height, 1e-9) << "at " << i;
        EXPECT_EQ(arr.GetAt(i)->m_bValid, 1);
    }
}

class MeasureLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        pile.m_dGroundElev = 100;
        Fill(pile.m_arrGroundL, {{10, 0}, {20, 0}});
        Fill(pile.m_arrGroundR, {{10, 0}, {20, 0}});
        pile.m_bDesignFromTemplate = 0;
        pile.m_dDesignElev = 102;
        Fill(pile.m_arrDesignL, {{4, 0}, {7, -2}});
        Fill(pile.m_arrDesignR, {{4, 0}, {7, -2}});
        pay = new CAPay;
        pay->m_nPeriod = 1;
        pay->m_dCenterElev = 100.3;
        pile.m_lstPay.AddTail(pay);
    }
    CAPile pile;
    CAPay* pay = nullptr;
};

// The 2 % line from the centre meets the fill slope (-7, 100)-(-4, 102).
const CCPoint kMeetL = Meet(CCPoint(-1, 100.28), CCPoint(0, 100.3), CCPoint(-7, 100), CCPoint(-4, 102));

}  // namespace

TEST_F(MeasureLineTest, EmptyLineIsDrawnFromTheCentreDownToTheDesignLine) {
    ASSERT_NEAR(kMeetL.m_dX, -6.753, 1e-9);   // worked by hand: -4.3667 / 0.64667
    ASSERT_NEAR(kMeetL.m_dY, 100.165, 1e-9);
    pile.BuildSection();
    ASSERT_TRUE(pile.ExtendMeasureLine(1, 0, 0.02, 0.02));
    // Both sides extended: no centre point; the line then follows the
    // slope to the design line's end.
    const double h = Mm(kMeetL.m_dY - 100.3);
    EXPECT_POINTS(pay->m_arrPointL, {6.753, h}, {7, -0.3});
    EXPECT_POINTS(pay->m_arrPointR, {6.753, h}, {7, -0.3});
    EXPECT_LT(pay->m_arrPointL.GetAt(0)->m_dOffset, 0);   // stored signed

    // One side only: the line starts at the centre.
    pay->m_arrPointL.RemoveAll();
    pay->m_arrPointR.RemoveAll();
    pile.BuildSection();
    ASSERT_TRUE(pile.ExtendMeasureLine(1, -1, 0.02, 0.02));
    EXPECT_POINTS(pay->m_arrPointL, {0, 0}, {6.753, h}, {7, -0.3});
    EXPECT_TRUE(pay->m_arrPointR.IsEmpty());
}

// On the left the design line has a kerb drop (-0.5, 100)-(0, 102) that the
// centre line meets at x = -0.427, inside the first metre, so it does not
// count; the 2 % line then passes under the design line and meets the
// ground at x = -15, and follows the ground to its end at -20.
TEST_F(MeasureLineTest, ASideThatMissesTheDesignLineFollowsTheGround) {
    Fill(pile.m_arrDesignL, {{0.5, -2}, {4, -2}});
    pile.BuildSection();
    ASSERT_TRUE(pile.ExtendMeasureLine(1, 0, 0.02, 0.02));
    EXPECT_POINTS(pay->m_arrPointL, {15, -0.3}, {20, -0.3});
    EXPECT_POINTS(pay->m_arrPointR, {6.753, Mm(kMeetL.m_dY - 100.3)}, {7, -0.3});
}

// Measured points (-2, 99.7) and (-4, 100.1): the outer segment, carried
// on, meets the fill slope; the pairs centre-(-2) and (-2)-(-4) cross the
// ground at -1 and -3.5; the last pair ends on the ground and adds nothing.
TEST_F(MeasureLineTest, MeasuredSideIsCarriedOnAndGetsItsGroundCrossings) {
    Fill(pay->m_arrPointL, {{2, -0.6}, {4, -0.2}});
    Fill(pay->m_arrPointR, {{3, -0.6}});
    pile.BuildSection();
    const CCPoint meet = Meet(CCPoint(-4, 100.1), CCPoint(-2, 99.7), CCPoint(-7, 100), CCPoint(-4, 102));
    ASSERT_NEAR(meet.m_dX, -6.192, 1e-9);   // by hand: -5.3667 / 0.86667
    ASSERT_TRUE(pile.ExtendMeasureLine(1, -1, 0.02, 0.02));
    EXPECT_POINTS(pay->m_arrPointL, {1, -0.3}, {2, -0.6}, {3.5, -0.3}, {4, -0.2}, {6.192, Mm(meet.m_dY - 100.3)},
                  {7, -0.3});
    EXPECT_POINTS(pay->m_arrPointR, {3, -0.6});
}

// Left points (-2, 100), (-8, 100.2), (-12, 99.8): carried on, the outer
// segment rises away from the design line, so the left side keeps its
// points; the right side, without points, is drawn from the centre. On the
// left a crossing at a measured point adds nothing, and the crossing at the
// ground vertex x = -10 is added once.
TEST_F(MeasureLineTest, CrossingsAtPointsAddNothingAndAVertexCrossingOnce) {
    Fill(pay->m_arrPointL, {{2, -0.3}, {8, -0.1}, {12, -0.5}});
    pile.BuildSection();
    ASSERT_TRUE(pile.ExtendMeasureLine(1, 0, 0.02, 0.02));
    EXPECT_POINTS(pay->m_arrPointL, {2, -0.3}, {8, -0.1}, {10, -0.3}, {12, -0.5});
    EXPECT_POINTS(pay->m_arrPointR, {6.753, Mm(kMeetL.m_dY - 100.3)}, {7, -0.3});
}

// The outer segment (-6, 98.2996)-(-3, 100.3) is parallel to the fill slope
// and meets the pavement's line only on its inner side: nothing is met, the
// call says so, and the points are left exactly as they were (not even
// rounded).
TEST_F(MeasureLineTest, NothingMetIsAFailureAndChangesNothing) {
    Fill(pay->m_arrPointL, {{3, 0}, {6, -2.0004}});
    pile.BuildSection();
    EXPECT_FALSE(pile.ExtendMeasureLine(1, -1, 0.02, 0.02));
    ASSERT_EQ(pay->m_arrPointL.GetCount(), 2);
    EXPECT_EQ(pay->m_arrPointL.GetAt(1)->m_dHeight, -2.0004);
    EXPECT_TRUE(pay->m_arrPointR.IsEmpty());

    // Missing or unset records.
    EXPECT_FALSE(pile.ExtendMeasureLine(0, 0, 0.02, 0.02));
    EXPECT_FALSE(pile.ExtendMeasureLine(2, 0, 0.02, 0.02));
    pay->m_dCenterElev = EW_UNSET;
    EXPECT_FALSE(pile.ExtendMeasureLine(1, 0, 0.02, 0.02));
    EXPECT_EQ(pay->m_arrPointL.GetCount(), 2);
}

// With a shipped template in fill, the extended line ends on the design
// line's two ends, every point it gained lies on the design line, and the
// first of them on the 2 % line from the centre.
TEST(MeasureLineTemplate, ExtendsToTheEndsOfATemplateDesignLine) {
    CTManage::m_lstTManage.RemoveAll();
    ASSERT_TRUE(CTManage::LoadData(EW_PROGRAM_DIR "template_vx.dat"));
    CTManageList templates;
    for (CTManage* t : CTManage::m_lstTManage)
        if (std::string(t->m_strName).rfind("三级公路", 0) == 0) templates.AddTail(new CTManage(*t));
    CTManage::m_lstTManage.RemoveAll();
    ASSERT_EQ(templates.GetCount(), 1);

    CAPile pile;
    pile.m_pTemplateList = &templates;
    pile.m_strTemplateId = templates.GetHead()->m_strId;
    pile.m_dGroundElev = 100;
    Fill(pile.m_arrGroundL, {{10, 0}, {25, 0}});
    Fill(pile.m_arrGroundR, {{10, 0}, {25, 0}});
    pile.m_dDesignElev = 101.5;
    auto* pay = new CAPay;
    pay->m_nPeriod = 1;
    pay->m_dCenterElev = 100.5;
    pile.m_lstPay.AddTail(pay);
    ASSERT_TRUE(pile.BuildSection());
    ASSERT_FALSE(pile.m_lstDesignLine.IsEmpty());

    ASSERT_TRUE(pile.ExtendMeasureLine(1, 0, 0.02, 0.02));
    // y of the design polyline at x.
    auto designY = [&](double x) {
        for (const CCLimitLine* s : pile.m_lstDesignLine) {
            const double x0 = s->m_ptStart.m_dX, x1 = s->m_ptEnd.m_dX;
            if (std::min(x0, x1) - 1e-9 <= x && x <= std::max(x0, x1) + 1e-9 && x0 != x1)
                return s->m_ptStart.m_dY + (x - x0) * (s->m_ptEnd.m_dY - s->m_ptStart.m_dY) / (x1 - x0);
        }
        return -1.0;
    };
    const CCPoint ends[2] = {pile.m_lstDesignLine.GetHead()->m_ptStart, pile.m_lstDesignLine.GetTail()->m_ptEnd};
    int side = 0;
    for (const CAPileSubNodeArray* arr : {&pay->m_arrPointL, &pay->m_arrPointR}) {
        SCOPED_TRACE(side);
        const double sign = side == 0 ? -1 : 1;
        ASSERT_GE(arr->GetCount(), 2);
        for (const CAPileSubNode* p : *arr)
            EXPECT_NEAR(100.5 + p->m_dHeight, designY(sign * std::fabs(p->m_dOffset)), 2e-3) << p->m_dOffset;
        const CAPileSubNode* first = arr->GetAt(0);
        EXPECT_NEAR(first->m_dHeight, -0.02 * std::fabs(first->m_dOffset), 2e-3);
        EXPECT_GE(std::fabs(first->m_dOffset), 1.0);
        const CAPileSubNode* last = arr->GetTail();
        EXPECT_NEAR(sign * std::fabs(last->m_dOffset), ends[side].m_dX, 1e-9);
        EXPECT_NEAR(100.5 + last->m_dHeight, ends[side].m_dY, 1e-9);
        ++side;
    }
}

TEST(MeasureElevation, CentreFromThePeriodThickness) {
    struct Case {
        double ground, design, fill, cut;
        BOOL reset;
        BOOL ok;
        double centre;   // afterwards; 55 stands for "as it was"
    };
    const Case cases[] = {
        {100, 101, 0.3, EW_UNSET, FALSE, TRUE, 100.3},
        {100, 101, 1.5, EW_UNSET, FALSE, FALSE, 55},      // above the design centre
        {100, 101, 1.0, EW_UNSET, FALSE, TRUE, 101},      // up to it is allowed
        {100, 101, 0, EW_UNSET, FALSE, FALSE, 55},
        {100, 101, -0.2, EW_UNSET, FALSE, FALSE, 55},
        {100, 101, EW_UNSET, 0.3, FALSE, TRUE, 55},       // unset: nothing to do
        {100, 101, EW_UNSET, 0.3, TRUE, TRUE, EW_UNSET},  // unset with reset
        {100, 98, 0.3, 0.5, FALSE, TRUE, 99.5},
        {100, 98, 0.3, 3.0, FALSE, FALSE, 55},            // below the design centre
        {100, 98, 0.3, EW_UNSET, TRUE, TRUE, EW_UNSET},
        {100, 100, 0.3, 0.3, FALSE, FALSE, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ground << " " << c.design << " " << c.fill << " " << c.cut);
        CAProject project;
        auto* info = new CAPayInfo;
        info->m_nNumber = 1;
        info->m_dFillThick = c.fill;
        info->m_dCutThick = c.cut;
        project.m_lstPayInfo.AddTail(info);
        auto* pile = new CAPile;
        pile->m_pProject = &project;
        pile->m_dGroundElev = c.ground;
        pile->m_dDesignElev = c.design;
        pile->SyncPayList(1);
        pile->m_lstPay.GetHead()->m_dCenterElev = 55;
        project.m_lstPile.AddTail(pile);
        EXPECT_EQ(pile->CalcMeasureElevation(1, c.reset), c.ok);
        EXPECT_NEAR(pile->m_lstPay.GetHead()->m_dCenterElev, c.centre, 1e-9);
        // Periods the sub-item or the station do not have.
        EXPECT_FALSE(pile->CalcMeasureElevation(2, TRUE));
        EXPECT_FALSE(pile->CalcMeasureElevation(0, TRUE));
    }
    CAPile orphan;
    orphan.SyncPayList(1);
    EXPECT_FALSE(orphan.CalcMeasureElevation(1, TRUE));
    CAProject project;
    project.m_lstPayInfo.AddTail(new CAPayInfo);
    CAPile noRecord;
    noRecord.m_pProject = &project;
    noRecord.m_dDesignElev = 1;
    EXPECT_FALSE(noRecord.CalcMeasureElevation(1, TRUE));
}
