/*
 * Exercises the station record and the period records, from single edits to whole archives. Points
 * are reached by signed numbers, and the period list is put in order by SyncPayList. One richly
 * filled station is then sent through CopyFrom and through the archive, and the same comparison
 * helpers judge both results. Hand-built byte layouts check which fields each archive version
 * carries and what a field holds when its version lacks it. The last tests do the same for the
 * sub-item's own period record.
 */
#include <gtest/gtest.h>

#include <memory>

#include "geometry/tmanage.h"
#include "model/pile.h"
#include "model_test_util.h"
#include "old_layouts.h"

namespace {

// Keeps the list order and any doubled numbers, so comparing the result with {1, 2, 3} checks
// position as well as presence.
std::vector<int> Periods(const CAPile& p) {
    std::vector<int> v;
    for (CAPay* r : p.m_lstPay) v.push_back(r->m_nPeriod);
    return v;
}

// The list holds the new record itself, not a copy, so the returned pointer can later show whether
// SyncPayList moved a record or replaced it. Without a centre argument the record counts as not
// measured.
CAPay* AddPay(CAPile& p, int period, double centre = EW_UNSET) {
    auto* r = new CAPay;
    r->m_nPeriod = period;
    r->m_dCenterElev = centre;
    p.m_lstPay.AddTail(r);
    return r;
}

}  // namespace

// The sign of a point number picks the side, negative for left and positive for right, and its
// size is the position counted from 1. Number 0 names no point: the getter gives null and the
// setter does nothing.
TEST(StationPoints, SetterPadsWithInvalidPointsGetterChecksRange) {
    CAPile p;
    p.SetGroundPoint(-1, 1.0, 0.1, TRUE);
    // Only numbers -1 and -3 are set, so the setter itself must create -2 to keep position and
    // number in step. The filler is zero and marked invalid, which tells it from a real point at
    // offset 0.
    p.SetGroundPoint(-3, 7.5, -0.4, TRUE);
    ASSERT_EQ(p.m_arrGroundL.GetCount(), 3);
    const CAPileSubNode* two = p.GetGroundPoint(-2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->m_bValid, 0);
    EXPECT_EQ(two->m_dOffset, 0);
    EXPECT_EQ(two->m_dHeight, 0);
    EXPECT_EQ(p.GetGroundPoint(-3)->m_dOffset, 7.5);
    EXPECT_EQ(p.GetGroundPoint(-3)->m_dHeight, -0.4);
    EXPECT_EQ(p.GetGroundPoint(-3)->m_bValid, 1);
    EXPECT_EQ(p.GetGroundPoint(0), nullptr);
    EXPECT_EQ(p.GetGroundPoint(-4), nullptr);
    EXPECT_EQ(p.GetGroundPoint(1), nullptr);
    p.SetGroundPoint(0, 1, 1, TRUE);
    EXPECT_TRUE(p.m_arrGroundR.IsEmpty());
    // Number 2 on an empty side gives two points, the first a filler. The second is invalid too,
    // but because the caller passed FALSE: the flag is stored as given.
    p.SetDesignPoint(2, 3, 4, FALSE);
    EXPECT_EQ(p.m_arrDesignR.GetCount(), 2);
    EXPECT_EQ(p.GetDesignPoint(2)->m_bValid, 0);
    EXPECT_TRUE(p.m_arrGroundR.IsEmpty());

    // A period's measured points use the same numbering. Setting 2 fills only the right side, so
    // -1 still finds nothing.
    CAPay r;
    r.SetPoint(2, 5, 6, TRUE);
    ASSERT_EQ(r.m_arrPointR.GetCount(), 2);
    EXPECT_EQ(r.GetPoint(2)->m_dOffset, 5);
    EXPECT_EQ(r.GetPoint(-1), nullptr);
}

// SyncPayList(n) makes sure periods 1 to n have records and adds empty ones where they are
// missing. It does not trim the list, so lowering the number of periods loses no measurements.
TEST(StationPeriods, SyncFillsGapsAndKeepsRecordsBeyondTheCount) {
    CAPile a;
    AddPay(a, 1);
    CAPay* three = AddPay(a, 3, 12.0);
    a.SyncPayList(3);
    EXPECT_EQ(Periods(a), (std::vector<int>{1, 2, 3}));
    // Pointer equality shows that the record of period 3 moved from position 1 to position 2 as
    // the same object, with period 2 inserted before it.
    EXPECT_EQ(a.m_lstPay[2], three);
    EXPECT_EQ(a.m_lstPay[1]->m_dCenterElev, EW_UNSET);

    CAPile b;
    for (int i = 1; i <= 4; ++i) AddPay(b, i);
    b.SyncPayList(3);
    EXPECT_EQ(Periods(b), (std::vector<int>{1, 2, 3, 4}));

    CAPile c;
    c.SyncPayList(2);
    EXPECT_EQ(Periods(c), (std::vector<int>{1, 2}));
    // A count of 0 asks for no records and must not be taken as an order to clear the list.
    c.SyncPayList(0);
    EXPECT_EQ(Periods(c), (std::vector<int>{1, 2}));
}

// Records out of order or doubled must still leave record i at position
// i - 1 for every period, since the calculation pairs them by position.
TEST(StationPeriods, SyncRepairsRecordsOutOfOrderOrDoubled) {
    CAPile dup;
    AddPay(dup, 1);
    AddPay(dup, 1, 5.0);
    dup.SyncPayList(2);
    // Only a lower bound, because the test leaves open what becomes of the second record for
    // period 1. What counts is that position 1 holds period 2 and not the double.
    ASSERT_GE(dup.m_lstPay.GetCount(), 2);
    EXPECT_EQ(dup.m_lstPay[0]->m_nPeriod, 1);
    EXPECT_EQ(dup.m_lstPay[1]->m_nPeriod, 2);

    CAPile swapped;
    CAPay* two = AddPay(swapped, 2, 22.0);
    CAPay* one = AddPay(swapped, 1, 11.0);
    swapped.SyncPayList(2);
    EXPECT_EQ(Periods(swapped), (std::vector<int>{1, 2}));
    // The measured lines are moved into place, not replaced by empty ones.
    EXPECT_EQ(swapped.m_lstPay[0], one);
    EXPECT_EQ(swapped.m_lstPay[1], two);

    // Wrong order and a gap together: 3, 1 must become 1, 2, 3. The centres 11 and 33 show that
    // the measured data travelled with their records, and only period 2 is new.
    CAPile back;
    AddPay(back, 3, 33.0);
    AddPay(back, 1, 11.0);
    back.SyncPayList(3);
    ASSERT_EQ(back.m_lstPay.GetCount(), 3);
    EXPECT_EQ(Periods(back), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(back.m_lstPay[0]->m_dCenterElev, 11.0);
    EXPECT_EQ(back.m_lstPay[2]->m_dCenterElev, 33.0);
}

namespace {

// A station with something in every copied member.
std::unique_ptr<CAPile> RichStation() {
    // Neighbouring numbers mostly differ, so a value that lands in the next field, or a left value
    // in the right one, shows up in the comparison. A member added to the station needs a value
    // here and a check in ExpectSameStation, or these tests will not notice it being dropped.
    auto p = std::make_unique<CAPile>();
    p->m_strStation = "K1+020";
    p->m_dChainage = 1020;
    p->m_dGroundElev = 11;
    p->m_dDesignElev = 12;
    p->m_strTemplateId = "tpl-1";
    p->m_dCutArea = 1;
    p->m_dFillArea = 2;
    p->m_dCutAreaAdd = 3;
    p->m_dFillAreaDeduct = 4;
    p->m_dCutVolume = 5;
    p->m_dFillVolume = 6;
    p->m_dDistance = 20;
    p->m_bManualDistance = 1;
    p->m_bDesignFromTemplate = 0;
    p->m_bApplySuperelev = 0;
    p->m_dWidenL = 0.5;
    p->m_dWidenR = 0.6;
    p->m_dCrossSlopeL = -0.021;
    p->m_dCrossSlopeR = -0.022;
    p->m_dTplCrossSlopeL = -0.023;
    p->m_dTplCrossSlopeR = -0.024;
    p->m_nRotateMode = 1;
    p->m_nSuperelevSide = -1;
    p->m_soil.m_arrCut[4]->m_dRatio = 0.3;
    p->m_lstDesignLine.AddTail(new CCLimitLine(CCPoint(-1, 2), CCPoint(0, 2)));
    p->m_lstGroundLine.AddTail(new CCLimitLine(CCPoint(-9, 1), CCPoint(9, 1)));
    p->m_lstLayer0.AddTail(new CCLimitLine(CCPoint(0, 0), CCPoint(1, 0)));
    p->m_lstLayer1.AddTail(new CCLimitLine(CCPoint(0, 1), CCPoint(1, 1)));
    p->m_lstLayer2.AddTail(new CCLimitLine(CCPoint(0, 2), CCPoint(1, 2)));
    p->m_lstLayer3.AddTail(new CCLimitLine(CCPoint(0, 3), CCPoint(1, 3)));
    p->m_lstDesignLine.GetAt(0)->m_nKind = 1;
    // Setting -2 on an empty side also creates an invalid filler at -1, so the left ground line
    // holds both kinds of point.
    p->SetGroundPoint(-2, 4, 0.5, TRUE);
    p->SetGroundPoint(1, 3, 0.25, TRUE);
    p->SetDesignPoint(-1, 2, 0.1, TRUE);
    p->SetDesignPoint(1, 2, 0.2, FALSE);
    p->m_arrGroundPreClearL.AddTail(new CAPileSubNode);
    p->m_arrGroundPreClearR.AddTail(new CAPileSubNode);
    p->m_arrGroundPreClearR.GetAt(0)->m_dOffset = 6;
    CAPay* r = AddPay(*p, 1, 10.5);
    r->SetPoint(-1, 3, 0.4, TRUE);
    r->m_lstLine.AddTail(new CCLimitLine(CCPoint(-3, 10.9), CCPoint(0, 10.5)));
    r->m_dCenterDiff = 0.5;
    r->m_dCutArea = 7;
    r->m_dFillArea = 8;
    r->m_dCutVolume = 9;
    r->m_dFillVolume = 10;
    r->m_dCutCumul = 11;
    r->m_dFillCumul = 12;
    r->m_dCutShare = 0.1;
    r->m_dFillShare = 0.2;
    r->m_soil.m_arrFill[1]->m_dRatio = 0.4;
    // A second period left at its defaults, so that an unmeasured record has to survive copying
    // and storing as well.
    AddPay(*p, 2);
    // The arrays have different lengths, one of them none at all, so each count must be carried
    // along with its values.
    p->m_arrLayerCut0 = {1.5};
    p->m_arrLayerFill0 = {1.6, 1.7};
    p->m_arrLayerCut1 = {1.8};
    p->m_arrLayerFill1 = {};
    p->m_arrLayerCut2 = {2.1};
    p->m_arrLayerFill2 = {2.2};
    p->m_arrLayerCut3 = {3.1};
    p->m_arrLayerFill3 = {3.2};
    p->m_dDitchElevL = 9.5;
    p->m_dDitchElevR = 9.6;
    p->m_dClearThickness = 0.3;
    p->m_bClearCutPart = 1;
    p->m_dGroundElevPreClear = 11.3;
    p->m_dClearWidth = 15;
    p->m_dClearArea = 33;
    p->m_arrClearBounds = {-5, 3, 4, 6};
    // The station owns this template, unlike m_pTemplateList, which only points to a list held
    // elsewhere.
    p->m_pTemplate = new CTManage;
    p->m_pTemplate->m_strName = "own";
    p->m_pTemplate->m_strId = "own-id";
    p->m_bManualSlopeLenL = 1;
    p->m_bManualSlopeLenR = 0;
    p->m_dSlopeLenL = 7.1;
    p->m_dSlopeLenR = 7.2;
    p->m_dSlopeAreaL = 70;
    p->m_dSlopeAreaR = 71;
    return p;
}

// Equal values are not enough: each pair must be two separate objects, or the two stations would
// share segments and deleting one would leave the other with dangling pointers. A failed ASSERT
// leaves only this helper, which keeps the loop within both lists while the caller goes on.
void ExpectSameSegments(const CCLimitLineList& a, const CCLimitLineList& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        EXPECT_NE(a[i], b[i]);
        EXPECT_EQ(a[i]->m_ptStart.m_dX, b[i]->m_ptStart.m_dX);
        EXPECT_EQ(a[i]->m_ptStart.m_dY, b[i]->m_ptStart.m_dY);
        EXPECT_EQ(a[i]->m_ptEnd.m_dX, b[i]->m_ptEnd.m_dX);
        EXPECT_EQ(a[i]->m_ptEnd.m_dY, b[i]->m_ptEnd.m_dY);
        EXPECT_EQ(a[i]->m_nKind, b[i]->m_nKind);
    }
}

// m_nClearClass is not compared here; the copy test checks it on its own.
void ExpectSamePoints(const CAPileSubNodeArray& a, const CAPileSubNodeArray& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        EXPECT_NE(a[i], b[i]);
        EXPECT_EQ(a[i]->m_dOffset, b[i]->m_dOffset);
        EXPECT_EQ(a[i]->m_dHeight, b[i]->m_dHeight);
        EXPECT_EQ(a[i]->m_bValid, b[i]->m_bValid);
    }
}

// Every stored member of two stations, and owned objects distinct.
void ExpectSameStation(const CAPile& a, const CAPile& b) {
    // Exact comparison is right even for doubles, since neither a copy nor the archive does
    // arithmetic on them.
    EXPECT_EQ(a.m_strStation, b.m_strStation);
    EXPECT_EQ(a.m_dChainage, b.m_dChainage);
    EXPECT_EQ(a.m_dGroundElev, b.m_dGroundElev);
    EXPECT_EQ(a.m_dDesignElev, b.m_dDesignElev);
    EXPECT_EQ(a.m_strTemplateId, b.m_strTemplateId);
    EXPECT_EQ(a.m_dCutArea, b.m_dCutArea);
    EXPECT_EQ(a.m_dFillArea, b.m_dFillArea);
    EXPECT_EQ(a.m_dCutAreaAdd, b.m_dCutAreaAdd);
    EXPECT_EQ(a.m_dFillAreaDeduct, b.m_dFillAreaDeduct);
    EXPECT_EQ(a.m_dCutVolume, b.m_dCutVolume);
    EXPECT_EQ(a.m_dFillVolume, b.m_dFillVolume);
    EXPECT_EQ(a.m_dDistance, b.m_dDistance);
    EXPECT_EQ(a.m_bManualDistance, b.m_bManualDistance);
    EXPECT_EQ(a.m_bDesignFromTemplate, b.m_bDesignFromTemplate);
    EXPECT_EQ(a.m_bApplySuperelev, b.m_bApplySuperelev);
    EXPECT_EQ(a.m_dWidenL, b.m_dWidenL);
    EXPECT_EQ(a.m_dWidenR, b.m_dWidenR);
    EXPECT_EQ(a.m_dCrossSlopeL, b.m_dCrossSlopeL);
    EXPECT_EQ(a.m_dCrossSlopeR, b.m_dCrossSlopeR);
    EXPECT_EQ(a.m_dTplCrossSlopeL, b.m_dTplCrossSlopeL);
    EXPECT_EQ(a.m_dTplCrossSlopeR, b.m_dTplCrossSlopeR);
    EXPECT_EQ(a.m_nRotateMode, b.m_nRotateMode);
    EXPECT_EQ(a.m_nSuperelevSide, b.m_nSuperelevSide);
    // The soil table is sampled at the one entry RichStation fills in, not compared as a whole.
    EXPECT_EQ(a.m_soil.m_arrCut[4]->m_dRatio, b.m_soil.m_arrCut[4]->m_dRatio);
    ExpectSameSegments(a.m_lstDesignLine, b.m_lstDesignLine);
    ExpectSameSegments(a.m_lstGroundLine, b.m_lstGroundLine);
    ExpectSameSegments(a.m_lstLayer0, b.m_lstLayer0);
    ExpectSameSegments(a.m_lstLayer1, b.m_lstLayer1);
    ExpectSameSegments(a.m_lstLayer2, b.m_lstLayer2);
    ExpectSameSegments(a.m_lstLayer3, b.m_lstLayer3);
    ExpectSamePoints(a.m_arrGroundL, b.m_arrGroundL);
    ExpectSamePoints(a.m_arrGroundR, b.m_arrGroundR);
    ExpectSamePoints(a.m_arrDesignL, b.m_arrDesignL);
    ExpectSamePoints(a.m_arrDesignR, b.m_arrDesignR);
    ExpectSamePoints(a.m_arrGroundPreClearL, b.m_arrGroundPreClearL);
    ExpectSamePoints(a.m_arrGroundPreClearR, b.m_arrGroundPreClearR);
    // Lists of different length end the helper here, so a failure at this line means that the
    // members further down were not compared.
    ASSERT_EQ(a.m_lstPay.GetCount(), b.m_lstPay.GetCount());
    for (int i = 0; i < a.m_lstPay.GetCount(); ++i) {
        const CAPay* x = a.m_lstPay[i];
        const CAPay* y = b.m_lstPay[i];
        EXPECT_NE(x, y);
        EXPECT_EQ(x->m_nPeriod, y->m_nPeriod);
        EXPECT_EQ(x->m_dCenterElev, y->m_dCenterElev);
        EXPECT_EQ(x->m_dCenterDiff, y->m_dCenterDiff);
        EXPECT_EQ(x->m_dCutArea, y->m_dCutArea);
        EXPECT_EQ(x->m_dFillArea, y->m_dFillArea);
        EXPECT_EQ(x->m_dCutVolume, y->m_dCutVolume);
        EXPECT_EQ(x->m_dFillVolume, y->m_dFillVolume);
        EXPECT_EQ(x->m_dCutCumul, y->m_dCutCumul);
        EXPECT_EQ(x->m_dFillCumul, y->m_dFillCumul);
        EXPECT_EQ(x->m_dCutShare, y->m_dCutShare);
        EXPECT_EQ(x->m_dFillShare, y->m_dFillShare);
        EXPECT_EQ(x->m_soil.m_arrFill[1]->m_dRatio, y->m_soil.m_arrFill[1]->m_dRatio);
        ExpectSamePoints(x->m_arrPointL, y->m_arrPointL);
        ExpectSamePoints(x->m_arrPointR, y->m_arrPointR);
        ExpectSameSegments(x->m_lstLine, y->m_lstLine);
    }
    EXPECT_EQ(a.m_arrLayerCut0, b.m_arrLayerCut0);
    EXPECT_EQ(a.m_arrLayerFill0, b.m_arrLayerFill0);
    EXPECT_EQ(a.m_arrLayerCut1, b.m_arrLayerCut1);
    EXPECT_EQ(a.m_arrLayerFill1, b.m_arrLayerFill1);
    EXPECT_EQ(a.m_arrLayerCut2, b.m_arrLayerCut2);
    EXPECT_EQ(a.m_arrLayerFill2, b.m_arrLayerFill2);
    EXPECT_EQ(a.m_arrLayerCut3, b.m_arrLayerCut3);
    EXPECT_EQ(a.m_arrLayerFill3, b.m_arrLayerFill3);
    EXPECT_EQ(a.m_dDitchElevL, b.m_dDitchElevL);
    EXPECT_EQ(a.m_dDitchElevR, b.m_dDitchElevR);
    EXPECT_EQ(a.m_dClearThickness, b.m_dClearThickness);
    EXPECT_EQ(a.m_bClearCutPart, b.m_bClearCutPart);
    EXPECT_EQ(a.m_dGroundElevPreClear, b.m_dGroundElevPreClear);
    EXPECT_EQ(a.m_dClearWidth, b.m_dClearWidth);
    EXPECT_EQ(a.m_dClearArea, b.m_dClearArea);
    EXPECT_EQ(a.m_arrClearBounds, b.m_arrClearBounds);
    // Whether a template exists is compared first. Two stations without one are equal, and the
    // block below may then read through both pointers.
    ASSERT_EQ(a.m_pTemplate != nullptr, b.m_pTemplate != nullptr);
    if (a.m_pTemplate) {
        EXPECT_NE(a.m_pTemplate, b.m_pTemplate);
        EXPECT_EQ(a.m_pTemplate->m_strName, b.m_pTemplate->m_strName);
        EXPECT_EQ(a.m_pTemplate->m_strId, b.m_pTemplate->m_strId);
    }
    EXPECT_EQ(a.m_bManualSlopeLenL, b.m_bManualSlopeLenL);
    EXPECT_EQ(a.m_bManualSlopeLenR, b.m_bManualSlopeLenR);
    EXPECT_EQ(a.m_dSlopeLenL, b.m_dSlopeLenL);
    EXPECT_EQ(a.m_dSlopeLenR, b.m_dSlopeLenR);
    EXPECT_EQ(a.m_dSlopeAreaL, b.m_dSlopeAreaL);
    EXPECT_EQ(a.m_dSlopeAreaR, b.m_dSlopeAreaR);
}

}  // namespace

TEST(StationRecord, CopyIsDeepAndLeavesTheOwner) {
    auto src = RichStation();
    CTManageList templates;
    src->m_pTemplateList = &templates;
    // A made-up address that only serves as a non-null mark. It must never be followed, neither by
    // CopyFrom nor when src is destroyed below.
    src->m_pProject = reinterpret_cast<CAProject*>(0x10);
    src->m_ptClearCentre.m_dOffset = 2.5;
    // Copying is not uniform for working values: the clearing centre and the clear class of a
    // point come along, while the gross cut area stays 0 in the copy.
    src->m_dCutAreaGross = 99;
    src->m_arrGroundL.GetAt(0)->m_nClearClass = 3;

    CAPile copy;
    copy.SetGroundPoint(-5, 1, 1, TRUE);   // replaced, not appended to
    AddPay(copy, 7);
    // The target already has five left ground points and a record for period 7. CopyFrom must drop
    // both, or the counts compared next would be too high.
    copy.CopyFrom(src.get());
    ExpectSameStation(*src, copy);
    EXPECT_EQ(copy.m_pProject, nullptr);
    EXPECT_EQ(copy.m_pTemplateList, &templates);
    EXPECT_EQ(copy.m_ptClearCentre.m_dOffset, 2.5);
    EXPECT_EQ(copy.m_dCutAreaGross, 0);
    EXPECT_EQ(copy.m_arrGroundL.GetAt(0)->m_nClearClass, 3);

    src.reset();   // the copy owns everything it holds
    EXPECT_EQ(copy.m_pTemplate->m_strName, "own");
    EXPECT_EQ(copy.m_lstPay[0]->m_lstLine.GetCount(), 1);
}

TEST(StationRecord, ArchiveRoundTrip) {
    auto src = RichStation();
    CAPile back;
    EXPECT_EQ(mt::Load(back, mt::Store(*src)), 0u);
    ExpectSameStation(*src, back);
    // Working values are not stored.
    src->m_ptClearCentre.m_dHeight = 1;
    src->m_dFillAreaGross = 1;
    // A fresh station, so a value found in it can only come from the archive or from the
    // constructor. The 1 set in each working value must therefore read back as 0.
    CAPile again;
    mt::Load(again, mt::Store(*src));
    EXPECT_EQ(again.m_ptClearCentre.m_dHeight, 0);
    EXPECT_EQ(again.m_dFillAreaGross, 0);
}


TEST(StationRecord, OldLayoutsReadEveryGate) {
    // The versions lie on both sides of the gates tested below. For example, 603 and 604 enclose
    // the slope fields, 609 and 620 the centre difference, and 516 comes just before the clearing
    // fields of 517.
    for (int v : {372, 381, 385, 500, 511, 512, 516, 529, 530, 603, 604, 609, 620}) {
        SCOPED_TRACE(v);
        // Not a simple threshold: 511 has the data of layer 2, 512 does not, and from 516 on it is
        // there again. A plain v >= 511 would misread 512 and every field after it.
        const bool layer2 = v == 511 || v >= 516;
        CAPile p;
        ASSERT_EQ(mt::Load(p, mt::OldStation(v), v), 0u);
        EXPECT_EQ(p.m_strStation, "K0+100");
        EXPECT_EQ(p.m_strTemplateId, "TPL");
        EXPECT_EQ(p.m_dDistance, 20);
        EXPECT_EQ(p.m_bManualDistance, 1);
        EXPECT_EQ(p.m_bDesignFromTemplate, 0);
        EXPECT_EQ(p.m_dWidenL, 0.5);
        // The left widening is in every layout tested, the right one only from 501. At 500 the
        // bytes hold 0.5 alone and the right side stays 0; at 511 it reads 0.6.
        EXPECT_EQ(p.m_dWidenR, v >= 501 ? 0.6 : 0);
        EXPECT_EQ(p.m_dCrossSlopeL, -0.021);
        EXPECT_EQ(p.m_dCrossSlopeR, v >= 529 ? -0.022 : 0);
        EXPECT_EQ(p.m_dTplCrossSlopeR, v >= 529 ? -0.024 : 0);
        EXPECT_EQ(p.m_nSuperelevSide, -1);
        EXPECT_EQ(p.m_arrLayerCut1, (std::vector<double>{1.3, 1.4}));
        EXPECT_TRUE(p.m_arrLayerFill1.empty());
        // A ditch elevation missing from the layout stays unset rather than 0, because 0 would be
        // a valid elevation. Version 372 gives EW_UNSET and 381 gives 9.6.
        EXPECT_EQ(p.m_dDitchElevR, v >= 379 ? 9.6 : EW_UNSET);
        using D = std::vector<double>;
        EXPECT_EQ(p.m_arrLayerFill3, v >= 386 ? D{3.2} : D());
        EXPECT_EQ(p.m_arrLayerCut2, layer2 ? D{2.1} : D());
        EXPECT_EQ(p.m_dClearThickness, v >= 514 ? 0.3 : 0);
        EXPECT_EQ(p.m_dClearArea, v >= 517 ? 33 : 0);
        EXPECT_EQ(p.m_arrClearBounds, v >= 517 ? (D{-5, 3}) : D());
        EXPECT_EQ(p.m_pTemplate, nullptr);
        EXPECT_EQ(p.m_dSlopeAreaR, v >= 604 ? 71 : 0);
        EXPECT_EQ(p.m_bManualSlopeLenL, v >= 604 ? 1 : 0);
        ASSERT_EQ(p.m_arrGroundL.GetCount(), 1);
        EXPECT_EQ(p.m_arrGroundL[0]->m_dHeight, -0.5);
        EXPECT_EQ(p.m_arrGroundL[0]->m_dOffset, 3);
        ASSERT_EQ(p.m_lstDesignLine.GetCount(), 1);
        EXPECT_EQ(p.m_lstDesignLine[0]->m_nKind, 1);
        ASSERT_EQ(p.m_lstPay.GetCount(), 1);
        const CAPay* r = p.m_lstPay[0];
        EXPECT_EQ(r->m_dCenterElev, 10.5);
        EXPECT_EQ(r->m_dFillVolume, 10);
        EXPECT_EQ(r->m_dFillCumul, v >= 382 ? 12 : 0);
        // Here too a missing value is unset, not 0: 609 leaves EW_UNSET and 620 reads 0.5. The
        // cumulative fill above falls back to 0 instead, so the default depends on the field.
        EXPECT_EQ(r->m_dCenterDiff, v >= 610 ? 0.5 : EW_UNSET);
        EXPECT_EQ(r->m_soil.m_arrCut[5]->m_strName, "坚石");
        EXPECT_EQ(p.m_lstLayer1.GetCount(), v >= 384 ? 1 : 0);
        EXPECT_EQ(p.m_lstLayer2.GetCount(), layer2 ? 1 : 0);
        EXPECT_EQ(p.m_arrGroundPreClearL.GetCount(), v >= 517 ? 1 : 0);
    }
}

// The layout written today is the newest one, field for field.
TEST(StationRecord, WritesTheNewestLayout) {
    // Comparing bytes finds what a round trip cannot: a field written and read in the same wrong
    // order would still come back intact. Loading the bytes first also avoids setting each member
    // by hand.
    CAPile p;
    ASSERT_EQ(mt::Load(p, mt::OldStation(620), 620), 0u);
    EXPECT_EQ(mt::Store(p), mt::OldStation(620));
}

TEST(StationRecord, OwnTemplateByteAndBadArrayCount) {
    auto src = RichStation();
    CAPile back;
    mt::Load(back, mt::Store(*src));
    ASSERT_NE(back.m_pTemplate, nullptr);
    EXPECT_EQ(back.m_pTemplate->m_strId, "own-id");

    // A double-array count the file cannot hold.
    mt::Bytes b;
    // A station written by hand up to its first double array, with nothing but the name and two
    // flags set. If the layout before that array changes, these fields must change with it, or the
    // count below lands in another field.
    b.str("K0").f64(0).f64(0).f64(0).str("");
    for (int i = 0; i < 7; ++i) b.f64(0);
    b.u8(1).u8(1).u8(0).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).i32(0).i32(0);
    // 100000 doubles would need 800000 bytes, and none follow. The load must end in an archive
    // exception.
    b.i32(100000);
    CAPile bad;
    EXPECT_THROW(mt::Load(bad, b.b), CArchiveException);
    mt::Bytes neg = b;
    // Cuts off the four bytes of the count just written, so that -1 takes its place and all fields
    // before it stay the same.
    neg.b.resize(neg.b.size() - 4);
    neg.i32(-1);
    // The same station is loaded again after a failed load, so an exception part way through must
    // leave it fit for another try.
    EXPECT_THROW(mt::Load(bad, neg.b), CArchiveException);
}

// ---- measurement periods ----

TEST(MeasurementPeriods, PeriodLayoutGates) {
    // Three layouts: 381 has neither group, 500 adds the totals and 501 the thicknesses as well.
    // The thicknesses stand between the totals and the two closing counts, so a wrong gate would
    // shift what is read after them.
    struct Gate { int version; bool totals; bool thick; } gates[] = {{381, false, false}, {500, true, false}, {501, true, true}};
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.version);
        mt::Bytes b;
        b.str("第1次计量").i32(1).i32(42);
        if (g.totals) b.f64(1).f64(2).f64(3).f64(4).f64(0.5).f64(0.6);
        if (g.thick) b.f64(0.2).f64(0.3);
        if (g.totals) b.count(0).count(0);
        CAPayInfo p;
        ASSERT_EQ(mt::Load(p, b.b, g.version), 0u);
        EXPECT_EQ(p.m_strName, "第1次计量");
        EXPECT_EQ(p.m_nNumber, 1);
        EXPECT_EQ(p.m_nPayCount, 42);
        EXPECT_EQ(p.m_dCutVolume, g.totals ? 1 : 0);
        EXPECT_EQ(p.m_dFillVolume, g.totals ? 2 : 0);
        EXPECT_EQ(p.m_dCutCumul, g.totals ? 3 : 0);
        EXPECT_EQ(p.m_dFillCumul, g.totals ? 4 : 0);
        EXPECT_EQ(p.m_dCutShare, g.totals ? 0.5 : 0);
        EXPECT_EQ(p.m_dFillShare, g.totals ? 0.6 : 0);
        // An absent thickness must be unset, not 0. CalcMeasureElevation takes an unset thickness
        // as nothing to do and succeeds, but fails on a thickness of 0.
        EXPECT_EQ(p.m_dFillThick, g.thick ? 0.2 : EW_UNSET);
        EXPECT_EQ(p.m_dCutThick, g.thick ? 0.3 : EW_UNSET);
        // Six cut soil entries are there in all three cases, whether the bytes end in two zero
        // counts or, as at 381, have no counts at all.
        EXPECT_EQ(p.m_soil.m_arrCut.GetCount(), 6);
    }
}

// The record goes from a to b by CopyFrom and from b to c through the archive, and both are
// compared with a. A wrong value in c alone points to the archive, one in both to the copy.
TEST(MeasurementPeriods, CopyAndRoundTrip) {
    CAPayInfo a;
    a.m_strName = "第2次计量";
    a.m_nNumber = 2;
    a.m_nPayCount = 9;
    a.m_dFillThick = 0.15;
    a.m_dCutThick = 0.25;
    a.m_dCutVolume = 100;
    a.m_dFillVolume = 50;
    a.m_dCutCumul = 300;
    a.m_dFillCumul = 150;
    a.m_dCutShare = 0.3;
    a.m_dFillShare = 0.15;
    a.m_soil.m_arrCut[0]->m_dQuantity = 5;
    CAPayInfo b;
    b.CopyFrom(&a);
    CAPayInfo c;
    ASSERT_EQ(mt::Load(c, mt::Store(b)), 0u);
    for (const CAPayInfo* x : {&b, &c}) {
        EXPECT_EQ(x->m_strName, a.m_strName);
        EXPECT_EQ(x->m_nNumber, 2);
        EXPECT_EQ(x->m_nPayCount, 9);
        EXPECT_EQ(x->m_dFillThick, 0.15);
        EXPECT_EQ(x->m_dCutThick, 0.25);
        EXPECT_EQ(x->m_dCutVolume, 100);
        EXPECT_EQ(x->m_dFillVolume, 50);
        EXPECT_EQ(x->m_dCutCumul, 300);
        EXPECT_EQ(x->m_dFillCumul, 150);
        EXPECT_EQ(x->m_dCutShare, 0.3);
        EXPECT_EQ(x->m_dFillShare, 0.15);
        EXPECT_EQ(x->m_soil.m_arrCut[0]->m_dQuantity, 5);
    }
}
