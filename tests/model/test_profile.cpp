// Longitudinal profile lines: the ground line through the stations, the
// design line along the vertical alignment with its curves sampled, and
// the grade line.
#include <gtest/gtest.h>

#include "model/project.h"

namespace {

void AddPoint(CAProject& item, const char* station, double elevation, double radius = 0) {
    auto* p = new CJPPoint;
    p->m_strStation = station;
    p->m_dElevation = elevation;
    p->m_dRadius = radius;
    item.m_jpManage.m_arrPoint.AddTail(p);
}

CAPile* AddStation(CAProject& item, const char* station, double ground, double design) {
    CAPile* s = item.AddStation(station);
    s->m_dGroundElev = ground;
    s->m_dDesignElev = design;
    return s;
}

void ExpectSeg(const CCLimitLineList& list, int i, double x1, double y1, double x2, double y2) {
    ASSERT_LT(i, list.GetCount());
    const CCLimitLine* s = list.GetAt(i);
    SCOPED_TRACE(testing::Message() << "segment " << i);
    EXPECT_NEAR(s->m_ptStart.m_dX, x1, 1e-9);
    EXPECT_NEAR(s->m_ptStart.m_dY, y1, 1e-9);
    EXPECT_NEAR(s->m_ptEnd.m_dX, x2, 1e-9);
    EXPECT_NEAR(s->m_ptEnd.m_dY, y2, 1e-9);
}

}  // namespace

// Grades 0.02 and -0.01 about K0+100 with radius 5000: T = 75, the curve
// runs from 25 to 175 and is sampled every 1.5 m.
TEST(Profile, TangentsAndASampledVerticalCurve) {
    CAProject item;
    AddPoint(item, "K0+000", 100.0);
    AddPoint(item, "K0+100", 102.0, 5000);
    AddPoint(item, "K0+200", 101.0);
    item.m_jpManage.Calculate();
    AddStation(item, "K0+000", 99.0, 100.0);
    AddStation(item, "K0+120", 101.5, 101.7);
    item.BuildProfileLines();

    ExpectSeg(item.m_lstProfileGround, 0, 0, 99.0, 120, 101.5);
    EXPECT_EQ(item.m_lstProfileGround.GetCount(), 1);

    const CCLimitLineList& d = item.m_lstProfileDesign;
    ASSERT_EQ(d.GetCount(), 1 + 100 + 1);
    ExpectSeg(d, 0, 0, 100.0, 25, 100.5);
    // 100.5 + 1.5 x 0.02 - 1.5^2 / 10000 = 100.529775, kept to 3 decimals
    ExpectSeg(d, 1, 25, 100.5, 26.5, 100.53);
    // At the grade-change point: 102 - E = 102 - 0.5625, kept to 101.438.
    EXPECT_NEAR(d.GetAt(51)->m_ptStart.m_dX, 100, 1e-9);
    EXPECT_NEAR(d.GetAt(51)->m_ptStart.m_dY, 101.438, 1e-9);
    // 103.47 - 148.5^2 / 10000 = 101.264775
    ExpectSeg(d, 100, 173.5, 101.265, 175, 101.25);
    ExpectSeg(d, 101, 175, 101.25, 200, 101.0);
    for (int i = 1; i < d.GetCount(); ++i) EXPECT_EQ(d.GetAt(i)->m_ptStart.m_dX, d.GetAt(i - 1)->m_ptEnd.m_dX);

    ASSERT_EQ(item.m_lstProfileGrade.GetCount(), 2);
    ExpectSeg(item.m_lstProfileGrade, 0, 0, 100, 100, 102);
    ExpectSeg(item.m_lstProfileGrade, 1, 100, 102, 200, 101);

    // Rebuilding replaces the lines.
    item.BuildProfileLines();
    EXPECT_EQ(d.GetCount(), 102);
}

// A curve only 10 m long is sampled at the least step, 0.2 m: 50 segments,
// the last ending on the curve end.
TEST(Profile, AShortCurveTakesTheLeastStep) {
    CAProject item;
    AddPoint(item, "K0+000", 100.0);
    AddPoint(item, "K0+030", 100.6, 1000.0 / 3);   // T = 0.03 x R / 2 = 5
    AddPoint(item, "K0+060", 100.3);
    item.m_jpManage.Calculate();
    item.BuildProfileLines();
    const CCLimitLineList& d = item.m_lstProfileDesign;
    ASSERT_EQ(d.GetCount(), 1 + 50 + 1);
    const CJPPoint* g = item.m_jpManage.m_arrPoint.GetAt(1);
    EXPECT_EQ(d.GetAt(50)->m_ptEnd.m_dX, g->m_dCurveEnd);
    EXPECT_NEAR(d.GetAt(1)->m_ptEnd.m_dX - d.GetAt(1)->m_ptStart.m_dX, 0.2, 1e-9);
}

TEST(Profile, FewGradePointsAndFewStations) {
    // Two grade-change points: one tangent and one grade segment.
    CAProject two;
    AddPoint(two, "K0+000", 100.0);
    AddPoint(two, "K0+100", 102.0, 5000);
    two.m_jpManage.Calculate();
    AddStation(two, "K0+050", 100, 105);
    two.BuildProfileLines();
    ASSERT_EQ(two.m_lstProfileDesign.GetCount(), 1);
    ExpectSeg(two.m_lstProfileDesign, 0, 0, 100, 100, 102);
    EXPECT_EQ(two.m_lstProfileGrade.GetCount(), 1);
    EXPECT_TRUE(two.m_lstProfileGround.IsEmpty());   // one station

    // None, or one: the design line joins the stations' design elevations.
    for (int points : {0, 1}) {
        SCOPED_TRACE(points);
        CAProject item;
        if (points) AddPoint(item, "K0+000", 100.0);
        item.m_jpManage.Calculate();
        AddStation(item, "K0+000", 10, 11);
        AddStation(item, "K0+020", 12, 13);
        AddStation(item, "K0+050", 14, 12);
        item.BuildProfileLines();
        ASSERT_EQ(item.m_lstProfileDesign.GetCount(), 2);
        ExpectSeg(item.m_lstProfileDesign, 0, 0, 11, 20, 13);
        ExpectSeg(item.m_lstProfileDesign, 1, 20, 13, 50, 12);
        EXPECT_TRUE(item.m_lstProfileGrade.IsEmpty());
        EXPECT_EQ(item.m_lstProfileGround.GetCount(), 2);
    }
}

TEST(Profile, DesignElevationsFromTheAlignment) {
    CAProject item;
    AddPoint(item, "K0+000", 100.0);
    AddPoint(item, "K0+100", 102.0, 5000);
    AddPoint(item, "K0+200", 101.0);
    item.m_jpManage.Calculate();
    CAPile* on = AddStation(item, "K0+010", 0, 0);
    CAPile* off = AddStation(item, "K0+300", 0, 0);
    on->m_dDesignElev = off->m_dDesignElev = 55.5;
    item.UpdateDesignElevations();
    EXPECT_DOUBLE_EQ(on->m_dDesignElev, 100.2);
    EXPECT_EQ(off->m_dDesignElev, 55.5);
}
