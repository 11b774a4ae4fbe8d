// The section build of a station: ground, measurement and design
// polylines from the points, the template build with the station's
// superelevation and widening, typed design lines, and the helpers around
// it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/tmanage.h"
#include "model/project.h"
#include "station_fixture.h"

namespace {

struct Segment {
    double x1, y1, x2, y2;
};

// Keeps the list's order and each segment's start and end, so a comparison also checks that a
// polyline runs from left to right.
std::vector<Segment> Segments(const CCLimitLineList& list) {
    std::vector<Segment> v;
    for (const CCLimitLine* s : list) v.push_back({s->m_ptStart.m_dX, s->m_ptStart.m_dY, s->m_ptEnd.m_dX, s->m_ptEnd.m_dY});
    return v;
}

// A failed ASSERT_EQ leaves only this helper, not the calling test. That is enough to keep the
// loop from reading past the end of got when the counts differ.
void ExpectSegments(const CCLimitLineList& list, const std::vector<Segment>& want, double tol = 1e-9) {
    const std::vector<Segment> got = Segments(list);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << i);
        EXPECT_NEAR(got[i].x1, want[i].x1, tol);
        EXPECT_NEAR(got[i].y1, want[i].y1, tol);
        EXPECT_NEAR(got[i].x2, want[i].x2, tol);
        EXPECT_NEAR(got[i].y2, want[i].y2, tol);
    }
}

class StationTest : public OneStationTest {
protected:
    // BuildSection copies the item's rule into the static CTManage::m_rule, which outlives the
    // test. Without this reset the close length of 12.5 set below would carry over into later
    // tests of the same process.
    void TearDown() override {
        CRule defaults;
        CTManage::m_rule = defaults;
    }
};

}  // namespace

TEST(CollectValidPoints, OrderSortingAndReversal) {
    CAPileSubNodeArray src;
    const double offsets[] = {3, 7, 1, -3, 2};
    for (double o : offsets) {
        auto* p = new CAPileSubNode;
        p->m_dOffset = o;
        src.AddTail(p);
    }
    // This is the point at offset 7. It has no name below because no case may return it.
    src.GetAt(1)->m_bValid = 0;
    CAPileSubNode* a = src.GetAt(0);
    CAPileSubNode* c = src.GetAt(2);
    CAPileSubNode* d = src.GetAt(3);
    CAPileSubNode* e = src.GetAt(4);
    // forward picks the direction in which the source is walked, sorted then orders by absolute
    // offset, and keep FALSE reverses the result at the end. Walking backward gives e, d, c, a,
    // which sorts to c, e, d, a: d now comes before a because it arrived first. The last case
    // sorts to c, e, a, d and then turns round to d, a, e, c.
    struct Case {
        BOOL keep, forward, sorted;
        std::vector<CAPileSubNode*> want;
    };
    const Case cases[] = {
        {TRUE, TRUE, FALSE, {a, c, d, e}},
        {TRUE, FALSE, FALSE, {e, d, c, a}},
        // |-3| equals |3|: equal offsets keep their arrival order
        {TRUE, TRUE, TRUE, {c, e, a, d}},
        {TRUE, FALSE, TRUE, {c, e, d, a}},
        {FALSE, TRUE, TRUE, {d, a, e, c}},
    };
    for (const Case& k : cases) {
        std::vector<CAPileSubNode*> out;
        CollectValidPoints(src, out, k.keep, k.forward, k.sorted);
        EXPECT_EQ(out, k.want) << k.keep << k.forward << k.sorted;
        EXPECT_EQ(out.front()->m_dOffset, k.want.front()->m_dOffset);
    }
    // Reversal takes in what the destination held before.
    std::vector<CAPileSubNode*> out = {e};
    // The new points are appended first, giving e, a, c, d, e, and the whole vector is then
    // reversed.
    CollectValidPoints(src, out, FALSE, TRUE, FALSE);
    EXPECT_EQ(out, (std::vector<CAPileSubNode*>{e, d, c, a, e}));
}

TEST_F(StationTest, GroundLineSortsItsPointsAndReachesFarOut) {
    s->m_bDesignFromTemplate = 0;
    s->BuildSection();
    ExpectSegments(s->m_lstGroundLine, {{-999999, 99, 0, 99}, {0, 99, 999999, 99}});

    // Typed out of order, one point invalid.
    s->SetGroundPoint(-1, 5, 1.0, TRUE);
    // The sign of the index picks the side, the offset is typed without a sign, and the height is
    // relative to the centre ground elevation of 99. This point therefore lies at x = -2, y =
    // 99.5.
    s->SetGroundPoint(-2, 2, 0.5, TRUE);
    s->SetGroundPoint(1, 4, -1.0, TRUE);
    s->SetGroundPoint(2, 1, 0.2, FALSE);
    s->SetGroundPoint(3, 3, -0.5, TRUE);
    s->BuildSection();
    // The points end up ordered by offset, whatever their index. The invalid one at offset 1
    // leaves no trace, and each end runs on level from its outermost point.
    ExpectSegments(s->m_lstGroundLine, {{-999999, 100, -5, 100},
                                        {-5, 100, -2, 99.5},
                                        {-2, 99.5, 0, 99},
                                        {0, 99, 3, 98.5},
                                        {3, 98.5, 4, 98},
                                        {4, 98, 999999, 98}});
}

// Unlike the ground line, this one is neither sorted by offset nor extended beyond its last point.
// Its heights count from the record's own centre elevation, not from the station's.
TEST_F(StationTest, MeasurementLinesJoinTheirPointsInIndexOrder) {
    item->m_lstPayInfo.AddTail(new CAPayInfo);
    // Gives the station one record for the period, so that GetAt(0) below has something to return.
    s->SyncPayList(1);
    CAPay* r = s->m_lstPay.GetAt(0);
    s->m_bDesignFromTemplate = 0;

    s->BuildSection();
    EXPECT_TRUE(r->m_lstLine.IsEmpty());   // no centre elevation: no line

    r->m_dCenterElev = 50;
    r->SetPoint(-1, 2, 0.1, TRUE);
    s->BuildSection();
    // One point on one side is not joined to the centre. What remains is a single segment of no
    // length at the centre elevation.
    ExpectSegments(r->m_lstLine, {{0, 50, 0, 50}});

    // Left only: the line stops at its innermost point.
    r->SetPoint(-2, 6, 0.4, TRUE);
    s->BuildSection();
    ExpectSegments(r->m_lstLine, {{-6, 50.4, -2, 50.1}});

    // Both sides through the centre; right points taken out of offset
    // order run backward.
    r->SetPoint(1, 2, 0, TRUE);
    r->SetPoint(2, 5, 1, TRUE);
    r->SetPoint(3, 4, 2, TRUE);
    s->BuildSection();
    ExpectSegments(r->m_lstLine, {{-6, 50.4, -2, 50.1},
                                  {-2, 50.1, 0, 50},
                                  {0, 50, 2, 50},
                                  {2, 50, 5, 51},
                                  {5, 51, 4, 52}});
}

TEST_F(StationTest, DesignLineFromTheTemplate) {
    // Set on the item so that the check of CTManage::m_rule further down can show that the build
    // took over this item's rule.
    item->m_rule.m_dCloseLength = 12.5;
    EXPECT_TRUE(s->BuildSection());
    // The road falls 3.5 x 0.02 = 0.07 to 99.93 and the next 0.75 m fall 0.03 to 99.9. The outer
    // segment then drops 0.9 over 1.8 m until it meets the ground at 99.
    ExpectSegments(s->m_lstDesignLine, {{-6.05, 99, -4.25, 99.9},
                                        {-4.25, 99.9, -3.5, 99.93},
                                        {-3.5, 99.93, 0, 100},
                                        {0, 100, 3.5, 99.93},
                                        {3.5, 99.93, 4.25, 99.9},
                                        {4.25, 99.9, 6.05, 99}},
                   1e-6);
    // Kind 2 marks the two outer segments that run down to the ground, kind 1 the four between
    // them.
    const int kinds[] = {2, 1, 1, 1, 1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->m_lstDesignLine.GetAt(i)->m_nKind, kinds[i]);

    // Design points from the centre outward on each side.
    const double want[][2] = {{0, 0}, {3.5, -0.07}, {4.25, -0.1}, {6.05, -1}};
    // Offsets are stored without a sign and heights relative to the centre at 100, so one table
    // serves both sides of this symmetrical section.
    for (const CAPileSubNodeArray* side : {&s->m_arrDesignL, &s->m_arrDesignR}) {
        ASSERT_EQ(side->GetCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(side->GetAt(i)->m_dOffset, want[i][0], 1e-6);
            EXPECT_NEAR(side->GetAt(i)->m_dHeight, want[i][1], 1e-6);
        }
    }
    // Only the outer segment counts: from 4.25 to 6.05 across and from 99.9 to 99 down, about
    // 2.012 along the slope.
    EXPECT_NEAR(s->m_dSlopeLenL, std::hypot(1.8, 0.9), 1e-6);
    EXPECT_NEAR(s->m_dSlopeLenR, std::hypot(1.8, 0.9), 1e-6);
    EXPECT_EQ(s->m_dTplCrossSlopeL, 0.02);
    EXPECT_EQ(CTManage::m_rule.m_dCloseLength, 12.5);
    // The shared template carries no station's values afterwards.
    EXPECT_EQ(tpl->m_dAddWidenL, 0);
    EXPECT_EQ(tpl->m_dAddSlopeL, 0);
    EXPECT_EQ(tpl->m_nAddSuperSide, 0);

    // A slope length set by hand survives the rebuild; layers never double.
    AddLayer(*tpl, "面层", 0.2);
    // The flag protects the left side alone; the right one is still computed in the same builds.
    s->m_bManualSlopeLenL = 1;
    s->m_dSlopeLenL = 7.7;
    s->BuildSection();
    s->BuildSection();
    EXPECT_EQ(s->m_dSlopeLenL, 7.7);
    EXPECT_NEAR(s->m_dSlopeLenR, std::hypot(1.8, 0.9), 1e-6);
    // One layer makes eight segments in this section. Two builds in a row would leave more if the
    // list were not emptied first.
    EXPECT_EQ(s->m_lstLayer0.GetCount(), 8);
    s->m_bManualSlopeLenL = 0;
    s->BuildSection();
    EXPECT_NEAR(s->m_dSlopeLenL, std::hypot(1.8, 0.9), 1e-6);
}

// Fault: the design points used to be deleted before the template was
// looked for.
TEST_F(StationTest, AMissingTemplateKeepsTheDesignPoints) {
    for (const char* id : {"gone", ""}) {
        SCOPED_TRACE(id);
        s->m_strTemplateId = "t1";
        // Each round starts from a good build, so there are four points on each side that the
        // failing build could lose.
        ASSERT_TRUE(s->BuildSection());
        s->m_strTemplateId = id;
        EXPECT_FALSE(s->BuildSection());
        EXPECT_TRUE(s->m_lstDesignLine.IsEmpty());
        EXPECT_EQ(s->m_arrDesignL.GetCount(), 4);
        EXPECT_EQ(s->m_arrDesignR.GetCount(), 4);
        // The ground line needs no template, so it is there even though the build returns FALSE.
        EXPECT_EQ(s->m_lstGroundLine.GetCount(), 2);
    }
}

// Superelevation 0 at K0+050 (turning left) rising to 0.04 at K0+150: at
// K0+100 h = 0.02, so the right main road falls 0.02 - 0.02 = 0 and the
// left keeps 0.02; left widening 0 to 1.0 gives 0.5.
TEST_F(StationTest, SuperelevationAndWideningReachTheTemplate) {
    CAMPManage& mp = item->m_mpManage;
    // K0+100 lies halfway between the two control points, so each value that changes arrives at
    // half its difference.
    mp.InsertPoint("K0+050", CAMPManage::kSuperelev)->m_bTurnLeft = 1;
    mp.InsertPoint("K0+150", CAMPManage::kSuperelev)->m_dSuperelev = 0.04;
    mp.InsertPoint("K0+050", CAMPManage::kWidenL);
    mp.InsertPoint("K0+150", CAMPManage::kWidenL)->m_dWidenL = 1.0;
    ASSERT_TRUE(s->BuildSection());
    EXPECT_DOUBLE_EQ(s->m_dWidenL, 0.5);
    EXPECT_EQ(s->m_dWidenR, 0);
    EXPECT_EQ(s->m_nSuperelevSide, 1);
    EXPECT_DOUBLE_EQ(s->m_dCrossSlopeL, 0.02);
    EXPECT_NEAR(s->m_dCrossSlopeR, 0.0, 1e-12);
    // The template's own cross slope is kept apart from the slope in effect, which is 0 on this
    // side.
    EXPECT_EQ(s->m_dTplCrossSlopeR, 0.02);
    // 3.5 + 0.5 = 4.0 m wide, falling 4.0 x 0.02 = 0.08. The right side keeps its 3.5 m and stays
    // level.
    EXPECT_NEAR(s->m_arrDesignL.GetAt(1)->m_dOffset, 4.0, 1e-6);
    EXPECT_NEAR(s->m_arrDesignL.GetAt(1)->m_dHeight, -0.08, 1e-6);
    EXPECT_NEAR(s->m_arrDesignR.GetAt(1)->m_dOffset, 3.5, 1e-6);
    EXPECT_NEAR(s->m_arrDesignR.GetAt(1)->m_dHeight, 0.0, 1e-6);
    EXPECT_EQ(tpl->m_dAddWidenL, 0);

    // Switched off at the station.
    s->m_bApplySuperelev = 0;
    // The one flag turns off the widening as well, and the rebuild sets the earlier 0.5 and side 1
    // back to 0 instead of leaving them.
    s->BuildSection();
    EXPECT_EQ(s->m_dWidenL, 0);
    EXPECT_EQ(s->m_nSuperelevSide, 0);
    EXPECT_NEAR(s->m_arrDesignL.GetAt(1)->m_dOffset, 3.5, 1e-6);
}

TEST_F(StationTest, TypedDesignLineWithTheTemplatesLayers) {
    s->m_bDesignFromTemplate = 0;
    s->SetDesignPoint(-1, 3, -0.1, TRUE);
    s->SetDesignPoint(-2, 6, -1.0, TRUE);
    s->SetDesignPoint(1, 5, -0.5, TRUE);
    s->SetDesignPoint(2, 4, -0.2, TRUE);   // out of offset order: kept so
    // Typed heights are relative to the design centre at 100, so -1.0 becomes 99. The line joins
    // the points in index order and ends at the last one.
    EXPECT_TRUE(s->BuildSection());
    ExpectSegments(s->m_lstDesignLine,
                   {{-6, 99, -3, 99.9}, {-3, 99.9, 0, 100}, {0, 100, 5, 99.5}, {5, 99.5, 4, 99.8}});
    // The layers come from the template even when the line is typed, and this template has none
    // yet.
    EXPECT_TRUE(s->m_lstLayer0.IsEmpty());
    EXPECT_EQ(s->m_arrDesignL.GetCount(), 2);   // typed points are never rebuilt

    AddLayer(*tpl, "面层", 0.05);
    AddLayer(*tpl, "基层", 0.2);
    s->BuildSection();
    EXPECT_EQ(s->m_lstLayer0.GetCount(), 16);
    // Building the layers must not add to the typed line or replace it with the template's own.
    EXPECT_EQ(s->m_lstDesignLine.GetCount(), 4);
    EXPECT_EQ(tpl->m_dAddWidenL, 0);
}

TEST_F(StationTest, GroundSegmentsBetweenTwoOffsets) {
    s->SetGroundPoint(-1, 10, 2, TRUE);
    s->SetGroundPoint(1, 10, -2, TRUE);
    s->BuildSection();
    // Either order of the limits gives the same segments, from left to right. The ground falls 2 m
    // in 10 on the right and rises as much on the left, so the cuts at 5 m lie at 98 and 100.
    for (auto [from, to] : {std::pair{5.0, -5.0}, std::pair{-5.0, 5.0}}) {
        CCLimitLineList part;
        ASSERT_TRUE(s->GetGroundSegments(from, to, &part));
        ExpectSegments(part, {{-5, 100, 0, 99}, {0, 99, 5, 98}});
    }
    CCLimitLineList part;
    // The last ground point is at 10, so the stretch from 10 to 20 comes from the level extension
    // at 97.
    ASSERT_TRUE(s->GetGroundSegments(0, 20, &part));
    ExpectSegments(part, {{0, 99, 10, 97}, {10, 97, 20, 97}});
    CAPile bare;
    // A station that was never built has no ground line to cut, and the call reports that by
    // returning FALSE.
    EXPECT_FALSE(bare.GetGroundSegments(-1, 1, &part));
}
