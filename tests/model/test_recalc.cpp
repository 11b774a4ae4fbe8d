// Recalculation of a sub-item: volumes by both rules, typed distances,
// slope areas, soil and rock classes, period quantities with cumulative
// values and shares, what each level recomputes, failing stations and the
// clearing. Expected values are worked by hand in the comments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "model/project.h"

namespace {

CAPile* Add(CAProject& item, const char* station, double cut, double fill) {
    CAPile* s = item.AddStation(station);
    EXPECT_NE(s, nullptr);
    s->m_dCutArea = cut;
    s->m_dFillArea = fill;
    return s;
}

void AddPeriods(CAProject& item, int n) {
    for (int k = 1; k <= n; ++k) {
        auto* info = new CAPayInfo;
        info->m_nNumber = k;
        item.m_lstPayInfo.AddTail(info);
    }
    for (CAPile* s : item.m_lstPile) s->SyncPayList(n);
}

void SetRecord(CAPile* s, int period, double cut, double fill) {
    CAPay* r = s->m_lstPay.GetAt(period - 1);
    r->m_dCutArea = cut;
    r->m_dFillArea = fill;
}

}  // namespace

// Stations at 100 and 120, cut areas 10 and 20, fill areas 4 and 0.
TEST(Volumes, BothRulesWithChainageAndTypedDistances) {
    struct Case {
        int method;
        BYTE manual;
        double typed;
        double cut, fill;
        BYTE flagAfter;
        double distance;
    };
    const Case cases[] = {
        // 20 x (10 + 20) / 2 = 300; 20 x 4 / 2 = 40
        {0, 0, 0, 300.0, 40.0, 0, 20},
        // (10 + 20 + sqrt(200)) x 20 / 3 = 294.281; (4 + 0 + 0) x 20 / 3
        {1, 0, 0, 294.281, 26.667, 0, 20},
        // a typed 25 m: 25 x 15 = 375, 25 x 2 = 50
        {0, 1, 25, 375.0, 50.0, 1, 25},
        // 44.1421356 x 25 / 3 = 367.851; 4 x 25 / 3 = 33.333
        {1, 1, 25, 367.851, 33.333, 1, 25},
        // typed equal to the chainage difference: the flag goes
        {0, 1, 20, 300.0, 40.0, 0, 20},
        // a method the rules do not know counts like the average end areas
        {7, 0, 0, 300.0, 40.0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " typed " << c.typed);
        CAProject item;
        item.m_rule.m_nVolumeMethod = c.method;
        CAPile* a = Add(item, "K0+100", 10, 4);
        CAPile* b = Add(item, "K0+120", 20, 0);
        b->m_bManualDistance = c.manual;
        b->m_dDistance = c.typed;
        // Stale values must not survive any method.
        b->m_dCutVolume = b->m_dFillVolume = 999;
        a->m_dDistance = 55;
        a->m_dCutVolume = 999;
        EXPECT_TRUE(item.Calculate(2));
        EXPECT_DOUBLE_EQ(b->m_dCutVolume, c.cut);
        EXPECT_DOUBLE_EQ(b->m_dFillVolume, c.fill);
        EXPECT_EQ(b->m_bManualDistance, c.flagAfter);
        EXPECT_EQ(b->m_dDistance, c.distance);
        EXPECT_EQ(a->m_dCutVolume, 0);
        EXPECT_EQ(a->m_dDistance, 0);
        EXPECT_DOUBLE_EQ(item.m_dCutTotal, c.cut);
        EXPECT_DOUBLE_EQ(item.m_dFillTotal, c.fill);
    }
}

TEST(Volumes, PrismoidWithOneZeroAreaHasNoRootTerm) {
    CAProject item;
    item.m_rule.m_nVolumeMethod = 1;
    Add(item, "K0+000", 0, 0);
    CAPile* b = Add(item, "K0+030", 12, 0);
    item.Calculate(2);
    EXPECT_DOUBLE_EQ(b->m_dCutVolume, 120.0);   // 12 x 30 / 3
    EXPECT_EQ(b->m_dFillVolume, 0);
}

// Slope lengths 3 and 5 (left, right) at the first station, 4 and 6 at the
// second, 20 m apart, a typed 10 m to the third with lengths 2 and 2.
TEST(Volumes, SlopeAreasAndTheFirstStationStartsFromNothing) {
    CAProject item;
    CAPile* a = Add(item, "K0+000", 0, 0);
    CAPile* b = Add(item, "K0+020", 0, 0);
    CAPile* c = Add(item, "K0+050", 0, 0);
    a->m_dSlopeLenL = 3, a->m_dSlopeLenR = 5;
    b->m_dSlopeLenL = 4, b->m_dSlopeLenR = 6;
    c->m_dSlopeLenL = 2, c->m_dSlopeLenR = 2;
    c->m_bManualDistance = 1;
    c->m_dDistance = 10;
    // Left over from an earlier state of the list.
    a->m_dSlopeAreaL = a->m_dSlopeAreaR = 55;
    a->m_dClearArea = 77;
    a->m_arrClearBounds = {-5, 5};
    b->m_arrClearBounds = {-6, 6};
    c->m_arrClearBounds = {-2, 2};
    item.m_rule.m_nClearMode = 1;
    for (int level : {2, 1}) {
        SCOPED_TRACE(level);
        item.Calculate(level);
        EXPECT_EQ(a->m_dSlopeAreaL, 0);
        EXPECT_EQ(a->m_dSlopeAreaR, 0);
        EXPECT_DOUBLE_EQ(b->m_dSlopeAreaL, 70.0);    // (3 + 4) x 20 / 2
        EXPECT_DOUBLE_EQ(b->m_dSlopeAreaR, 110.0);   // (5 + 6) x 20 / 2
        EXPECT_DOUBLE_EQ(c->m_dSlopeAreaL, 30.0);    // (4 + 2) x 10 / 2
        EXPECT_DOUBLE_EQ(c->m_dSlopeAreaR, 40.0);
        EXPECT_DOUBLE_EQ(item.m_dSlopeAreaTotalL, 100.0);
        EXPECT_DOUBLE_EQ(item.m_dSlopeAreaTotalR, 150.0);
        EXPECT_DOUBLE_EQ(item.m_dSlopeAreaTotal, 250.0);
        // Clearing: widths 10, 12, 4; areas over 20 m and the typed 10 m.
        EXPECT_EQ(a->m_dClearArea, 0);
        EXPECT_DOUBLE_EQ(b->m_dClearArea, 220.0);
        EXPECT_DOUBLE_EQ(c->m_dClearArea, 80.0);
        EXPECT_DOUBLE_EQ(item.m_dClearAreaTotal, 300.0);
        a->m_dSlopeAreaL = 55;
        a->m_dClearArea = 77;
    }
}

// Three stations at 0, 20 and 50 and two periods (method 0):
//            design (cut, fill)   period 1   period 2
//   K0+000   10, 0                4, 0       6, 0
//   K0+020   20, 2                8, 1       12, 1
//   K0+050   0, 6                 0, 3       0, 3
TEST(Periods, QuantitiesCumulativeValuesAndSharesOverTwoPeriods) {
    CAProjectParent section;
    auto* item = new CAProject;
    section.m_lstProject.AddTail(item);
    section.SetBackPointers();
    CAPile* s0 = Add(*item, "K0+000", 10, 0);
    CAPile* s1 = Add(*item, "K0+020", 20, 2);
    CAPile* s2 = Add(*item, "K0+050", 0, 6);
    AddPeriods(*item, 2);
    SetRecord(s0, 1, 4, 0), SetRecord(s0, 2, 6, 0);
    SetRecord(s1, 1, 8, 1), SetRecord(s1, 2, 12, 1);
    SetRecord(s2, 1, 0, 3), SetRecord(s2, 2, 0, 3);
    // Stale period totals must go.
    item->m_lstPayInfo.GetAt(0)->m_dCutVolume = 1e6;
    ASSERT_TRUE(item->Calculate(2));

    // Design: 20 x 30 / 2 = 300 and 20 x 2 / 2 = 20; 30 x 20 / 2 = 300 and
    // 30 x 8 / 2 = 120.
    EXPECT_DOUBLE_EQ(item->m_dCutTotal, 600.0);
    EXPECT_DOUBLE_EQ(item->m_dFillTotal, 140.0);
    EXPECT_DOUBLE_EQ(section.m_dCutTotal, 600.0);

    struct Rec {
        const CAPile* s;
        int period;
        double cut, fill, cutCumul, fillCumul, cutShare, fillShare;
    };
    const Rec recs[] = {
        {s0, 1, 0, 0, 0, 0, 0, 0},
        {s0, 2, 0, 0, 0, 0, 0, 0},
        {s1, 1, 120, 10, 120, 10, 0.4, 0.5},   // 20 x (4 + 8) / 2; 20 x 1 / 2
        {s1, 2, 180, 10, 300, 20, 1.0, 1.0},   // 20 x (6 + 12) / 2
        {s2, 1, 120, 60, 120, 60, 0.4, 0.5},   // 30 x 8 / 2; 30 x (1 + 3) / 2
        {s2, 2, 180, 60, 300, 120, 1.0, 1.0},
    };
    for (const Rec& r : recs) {
        SCOPED_TRACE(testing::Message() << r.s->m_strStation << " period " << r.period);
        const CAPay* p = r.s->m_lstPay.GetAt(r.period - 1);
        EXPECT_DOUBLE_EQ(p->m_dCutVolume, r.cut);
        EXPECT_DOUBLE_EQ(p->m_dFillVolume, r.fill);
        EXPECT_DOUBLE_EQ(p->m_dCutCumul, r.cutCumul);
        EXPECT_DOUBLE_EQ(p->m_dFillCumul, r.fillCumul);
        EXPECT_DOUBLE_EQ(p->m_dCutShare, r.cutShare);
        EXPECT_DOUBLE_EQ(p->m_dFillShare, r.fillShare);
        // Default classes: all cut is 普通土, all fill 土.
        EXPECT_DOUBLE_EQ(p->m_soil.m_arrCut.GetAt(1)->m_dQuantity, r.cut);
        EXPECT_DOUBLE_EQ(p->m_soil.m_arrFill.GetAt(0)->m_dQuantity, r.fill);
    }

    const CAPayInfo* p1 = item->m_lstPayInfo.GetAt(0);
    const CAPayInfo* p2 = item->m_lstPayInfo.GetAt(1);
    EXPECT_DOUBLE_EQ(p1->m_dCutVolume, 240.0);
    EXPECT_DOUBLE_EQ(p1->m_dFillVolume, 70.0);
    EXPECT_DOUBLE_EQ(p1->m_dCutCumul, 240.0);
    EXPECT_DOUBLE_EQ(p1->m_dFillCumul, 70.0);
    EXPECT_DOUBLE_EQ(p1->m_dCutShare, 0.4);
    EXPECT_DOUBLE_EQ(p1->m_dFillShare, 0.5);
    EXPECT_DOUBLE_EQ(p1->m_soil.m_arrCut.GetAt(1)->m_dQuantity, 240.0);
    EXPECT_DOUBLE_EQ(p2->m_dCutVolume, 360.0);
    EXPECT_DOUBLE_EQ(p2->m_dFillVolume, 70.0);
    EXPECT_DOUBLE_EQ(p2->m_dCutCumul, 600.0);
    EXPECT_DOUBLE_EQ(p2->m_dFillCumul, 140.0);
    EXPECT_DOUBLE_EQ(p2->m_dCutShare, 1.0);
    EXPECT_DOUBLE_EQ(p2->m_dFillShare, 1.0);
    EXPECT_DOUBLE_EQ(p2->m_soil.m_arrFill.GetAt(0)->m_dQuantity, 70.0);

    // With no design volume at all every share is 0, not a division by 0.
    for (CAPile* s : item->m_lstPile) s->m_dCutArea = s->m_dFillArea = 0;
    item->Calculate(2);
    EXPECT_EQ(s1->m_lstPay.GetAt(0)->m_dCutShare, 0);
    EXPECT_EQ(p1->m_dCutShare, 0);
    EXPECT_DOUBLE_EQ(p1->m_dCutCumul, 240.0);
}

// Stations 20 m apart with cut 10 and 20, fill 4 and 0: 300 and 40 at the
// second, split by its classes; its measurement record splits by its own.
TEST(Classes, SoilAndRockSplitOfVolumesAndPeriods) {
    CAProjectParent section;
    auto* item = new CAProject;
    section.m_lstProject.AddTail(item);
    section.SetBackPointers();
    Add(*item, "K0+100", 10, 4);
    CAPile* b = Add(*item, "K0+120", 20, 0);
    AddPeriods(*item, 1);
    const double cutRatios[] = {0.1, 0.4, 0.1, 0.2, 0.15, 0.05};
    for (int i = 0; i < 6; ++i) b->m_soil.m_arrCut.GetAt(i)->m_dRatio = cutRatios[i];
    b->m_soil.m_arrFill.GetAt(0)->m_dRatio = 0.7;
    b->m_soil.m_arrFill.GetAt(1)->m_dRatio = 0.3;
    CAPay* rec = b->m_lstPay.GetAt(0);
    rec->m_soil.m_arrCut.GetAt(1)->m_dRatio = 0.5;
    rec->m_soil.m_arrCut.GetAt(4)->m_dRatio = 0.5;
    SetRecord(item->m_lstPile.GetAt(0), 1, 2, 0);
    SetRecord(b, 1, 4, 0);   // 20 x (2 + 4) / 2 = 60
    item->Calculate(2);

    const double cut[] = {30, 120, 30, 60, 45, 15};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(b->m_soil.m_arrCut.GetAt(i)->m_dQuantity, cut[i], 1e-9);
        EXPECT_NEAR(item->m_soil.m_arrCut.GetAt(i)->m_dQuantity, cut[i], 1e-9);
        EXPECT_NEAR(section.m_soil.m_arrCut.GetAt(i)->m_dQuantity, cut[i], 1e-9);
    }
    EXPECT_NEAR(item->m_soil.m_arrFill.GetAt(0)->m_dQuantity, 28, 1e-9);
    EXPECT_NEAR(item->m_soil.m_arrFill.GetAt(1)->m_dQuantity, 12, 1e-9);
    // The period's classes use the record's ratios, not the station's.
    const CAESClass& period = item->m_lstPayInfo.GetAt(0)->m_soil;
    EXPECT_NEAR(period.m_arrCut.GetAt(1)->m_dQuantity, 30, 1e-9);
    EXPECT_NEAR(period.m_arrCut.GetAt(4)->m_dQuantity, 30, 1e-9);
    EXPECT_EQ(period.m_arrCut.GetAt(0)->m_dQuantity, 0);

    // A second calculation starts the sums afresh.
    item->Calculate(2);
    EXPECT_NEAR(item->m_soil.m_arrCut.GetAt(1)->m_dQuantity, 120, 1e-9);
    EXPECT_NEAR(period.m_arrCut.GetAt(1)->m_dQuantity, 30, 1e-9);
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ewfixture::Options opt;
        opt.stations = 6;
        item = ewfixture::BuildSection(section, opt);
        ASSERT_NE(item, nullptr);
        // The station with the most cut, and the one before it.
        for (int i = 1; i < item->m_lstPile.GetCount(); ++i) {
            if (!s || item->m_lstPile.GetAt(i)->m_dCutArea > s->m_dCutArea) {
                s = item->m_lstPile.GetAt(i);
                prev = item->m_lstPile.GetAt(i - 1);
            }
        }
    }
    double Volume() const { return (prev->m_dCutArea + s->m_dCutArea) * s->m_dDistance * 0.5; }

    CAProjectParent section;
    CAProject* item = nullptr;
    CAPile* s = nullptr;
    CAPile* prev = nullptr;
};

TEST_F(LevelTest, EachLevelRecomputesOnlyWhatItMust) {
    const double area = s->m_dCutArea;
    const double volume = s->m_dCutVolume;
    ASSERT_GT(area, 1);

    // Level 3: the clearing only.
    s->m_dCutArea = area + 10;
    s->m_arrClearBounds = {-4, 4};
    item->m_rule.m_nClearMode = 1;
    item->Calculate(3);
    EXPECT_EQ(s->m_dCutVolume, volume);
    EXPECT_EQ(s->m_dClearWidth, 8);

    // Level 2: volumes from the areas as they stand.
    item->Calculate(2);
    EXPECT_EQ(s->m_dCutArea, area + 10);
    EXPECT_NEAR(s->m_dCutVolume, Volume(), 0.0005);

    // Level 1: areas from the built lines, which do not see the ground
    // moved since they were built.
    s->m_dGroundElev += 1.0;
    item->Calculate(1);
    EXPECT_EQ(s->m_dCutArea, area);
    EXPECT_NEAR(s->m_dCutVolume, Volume(), 0.0005);

    // Level 0: the sections are rebuilt from the points.
    item->Calculate(0);
    EXPECT_GT(s->m_dCutArea, area + 5);
    EXPECT_NEAR(s->m_dCutVolume, Volume(), 0.0005);
}

TEST_F(LevelTest, AStationThatFailsIsListedAndKeepsItsLastAreas) {
    const double cut = s->m_dCutArea, fill = s->m_dFillArea;
    const double slopeL = s->m_dSlopeLenL;
    const int designPoints = s->m_arrDesignL.GetCount();
    const std::vector<double> layers = s->m_arrLayerCut0;

    // Its template was removed from the project.
    s->m_strTemplateId = "no-such-template";
    std::vector<CAPile*> failed;
    EXPECT_FALSE(item->Calculate(0, &failed));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], s);
    EXPECT_TRUE(s->m_lstDesignLine.IsEmpty());
    EXPECT_EQ(s->m_arrDesignL.GetCount(), designPoints);
    EXPECT_EQ(s->m_dCutArea, cut);
    EXPECT_EQ(s->m_dFillArea, fill);
    EXPECT_EQ(s->m_dSlopeLenL, slopeL);
    EXPECT_EQ(s->m_arrLayerCut0, layers);
    // It still counts in the volumes with those areas.
    EXPECT_NEAR(s->m_dCutVolume, Volume(), 0.0005);
    EXPECT_GT(s->m_dCutVolume, 0);
    // Its measurement lines do not depend on the template.
    EXPECT_FALSE(s->m_lstPay.GetTail()->m_lstLine.IsEmpty());
    // Without a list the result still tells.
    EXPECT_FALSE(item->Calculate(0));

    // A section that cannot be closed at level 1: a broken layer outline.
    s->m_strTemplateId = item->m_strTemplateId;
    ASSERT_TRUE(item->Calculate(0));
    const double cutNow = s->m_dCutArea;
    prev->m_lstLayer1.RemoveAt(0);
    prev->m_dCutArea += 3;   // stands in for what the last good calculation left
    const double kept = prev->m_dCutArea;
    failed.clear();
    EXPECT_FALSE(item->Calculate(1, &failed));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], prev);
    EXPECT_EQ(prev->m_dCutArea, kept);
    EXPECT_EQ(s->m_dCutArea, cutNow);
}

// Bounds (-5, 3) and (4, 6) give 8 + 2 = 10 across; along the ground from
// 0 to 8 over points (4, +3) and (8, +3) the width is 5 + 4 = 9.
TEST(ClearingWidth, AcrossAndAlongTheGround) {
    CAProject item;
    CAPile* a = Add(item, "K0+000", 0, 0);
    CAPile* b = Add(item, "K0+020", 0, 0);
    b->m_dGroundElev = 50;
    b->SetGroundPoint(1, 4, 3, TRUE);
    b->SetGroundPoint(2, 8, 3, TRUE);
    b->BuildSection();

    a->m_arrClearBounds = {-5, 3, 4, 6};
    b->m_arrClearBounds = {8, 0};
    item.m_rule.m_nClearMode = 1;
    item.Calculate(2);
    EXPECT_DOUBLE_EQ(a->m_dClearWidth, 10);
    EXPECT_DOUBLE_EQ(b->m_dClearWidth, 8);
    item.m_rule.m_nClearMode = 0;
    item.Calculate(3);
    EXPECT_DOUBLE_EQ(b->m_dClearWidth, 9);
    EXPECT_EQ(a->m_dClearWidth, 0);   // a has no ground line built
    EXPECT_DOUBLE_EQ(b->m_dClearArea, 90);   // (0 + 9) x 20 / 2

    b->m_arrClearBounds = {1, 2, 3};   // unpaired
    item.Calculate(3);
    EXPECT_EQ(b->m_dClearWidth, 0);
    EXPECT_EQ(item.m_dClearAreaTotal, 0);
}
