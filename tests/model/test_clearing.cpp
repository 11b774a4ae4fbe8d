// Topsoil clearing of the ground line, worked by hand on ground lines of
// five points under typed design lines (pavement 4 m each side at the design
// centre elevation, then a fill or cut slope), and on a design line built
// from a shipped template.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/tmanage.h"
#include "model/pile.h"
#include "point_lists.h"

namespace {

using mt::Fill;
using mt::Pt;

struct V {
    double x, y;
    int kind;   // of the segment that ends at this vertex
};

// A typed design line through the vertices (left to right, one of them the
// centre), its segments of the given kinds as a template build leaves
// them; the typed points give the same line when the section is rebuilt.
void SetDesign(CAPile& pile, double centre, std::initializer_list<V> vs) {
    pile.m_bDesignFromTemplate = 0;
    pile.m_dDesignElev = centre;
    pile.m_lstDesignLine.RemoveAll();
    pile.m_arrDesignL.RemoveAll();
    pile.m_arrDesignR.RemoveAll();
    const std::vector<V> v(vs);
    for (size_t i = 1; i < v.size(); ++i) {
        auto* s = new CCLimitLine(CCPoint(v[i - 1].x, v[i - 1].y), CCPoint(v[i].x, v[i].y));
        s->m_nKind = v[i].kind;
        pile.m_lstDesignLine.AddTail(s);
    }
    for (const V& p : v) {
        auto* n = new CAPileSubNode;
        n->m_dOffset = std::fabs(p.x);
        n->m_dHeight = p.y - centre;
        if (p.x < 0) pile.m_arrDesignL.InsertAt(0, n);
        else if (p.x > 0) pile.m_arrDesignR.AddTail(n);
        else delete n;
    }
}

// Fill slope 1:1.5 on the left; on the right fill as well, or cut 1:1.
void FillLeft(CAPile& pile, bool cutRight) {
    if (cutRight)
        SetDesign(pile, 102, {{-7, 100, 0}, {-4, 102, 2}, {0, 102, 1}, {4, 102, 1}, {6, 104, 2}});
    else
        SetDesign(pile, 102, {{-7, 100, 0}, {-4, 102, 2}, {0, 102, 1}, {4, 102, 1}, {7, 100, 2}});
}

// The same section seen from behind: left and right swapped.
void FillRight(CAPile& pile) {
    SetDesign(pile, 102, {{-6, 104, 0}, {-4, 102, 2}, {0, 102, 1}, {4, 102, 1}, {7, 100, 2}});
}

#define EXPECT_POINTS(arr, ...) ExpectPoints(arr, std::vector<Pt>{__VA_ARGS__}, __LINE__)
void ExpectPoints(const CAPileSubNodeArray& arr, const std::vector<Pt>& e, int line) {
    SCOPED_TRACE(testing::Message() << "from line " << line);
    ASSERT_EQ(arr.GetCount(), int(e.size()));
    for (int i = 0; i < arr.GetCount(); ++i) {
        EXPECT_NEAR(std::fabs(arr.GetAt(i)->m_dOffset), e[size_t(i)].offset, 1e-9) << "at " << i;
        EXPECT_EQ(arr.GetAt(i)->m_bValid, e[size_t(i)].valid) << "at " << i;
        if (e[size_t(i)].valid) {
            EXPECT_NEAR(arr.GetAt(i)->m_dHeight, e[size_t(i)].height, 1e-9) << "at " << i;
        }
    }
}

void ExpectBounds(const CAPile& p, std::vector<double> e) {
    ASSERT_EQ(p.m_arrClearBounds.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_NEAR(p.m_arrClearBounds[i], e[i], 1e-9) << i;
}

}  // namespace

// Flat ground at 100 under a fill section at 102: every point is lowered
// by 0.3; the boundaries are the toes of the fill slopes.
TEST(Clearing, FillSectionLowersEveryPointAndRecordsTheToes) {
    CAPile pile;
    pile.m_dGroundElev = 100;
    Fill(pile.m_arrGroundL, {{3, 0}, {10, 0}});
    Fill(pile.m_arrGroundR, {{3, 0}, {10, 0}});
    FillLeft(pile, false);
    ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 0));
    EXPECT_NEAR(pile.m_dGroundElev, 99.7, 1e-9);
    EXPECT_POINTS(pile.m_arrGroundL, {3, 0}, {10, 0});
    EXPECT_POINTS(pile.m_arrGroundR, {3, 0}, {10, 0});
    ExpectBounds(pile, {-7, 7});
    EXPECT_EQ(pile.m_dClearThickness, 0.3);
    EXPECT_EQ(pile.m_bClearCutPart, 0);
    EXPECT_EQ(pile.m_dGroundElevPreClear, 100);
    EXPECT_POINTS(pile.m_arrGroundPreClearL, {3, 0}, {10, 0});
    // The section was rebuilt on the lowered ground.
    EXPECT_NEAR(pile.m_lstGroundLine.GetHead()->m_ptStart.m_dY, 99.7, 1e-9);
}

// Ground 0.1 above the pavement at the centre, 0.5 above it at -2, 1 m
// below it at 2; outside the road the pavement edge is the reference: 2 m
// below at -10, level with it at 10.
TEST(Clearing, CutModeLowersToTheReferenceAtMost) {
    CAPile pile;
    pile.m_dGroundElev = 102.1;
    Fill(pile.m_arrGroundL, {{2, 0.4}, {10, -2.1}});
    Fill(pile.m_arrGroundR, {{2, -1.1}, {10, -0.1}});
    FillLeft(pile, false);
    ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 1));
    EXPECT_NEAR(pile.m_dGroundElev, 102.0, 1e-9);   // lowered by 0.1 only
    EXPECT_POINTS(pile.m_arrGroundL, {2, 102.2 - 102.0}, {10, 99.7 - 102.0});
    EXPECT_POINTS(pile.m_arrGroundR, {2, 100.7 - 102.0}, {10, 0});
    ExpectBounds(pile, {-7, 7});
    EXPECT_EQ(pile.m_bClearCutPart, 1);
}

// Fill on one side of the centre, cut on the other; the ground rises 0.3
// per metre from 101.8 at the centre, so it stands t = 0.3 above the
// pavement at 102 where 101.8 + 0.3 x = 102.3, x = 5/3. The ground steps
// down by t there; the centre and the fill side are lowered.
TEST(Clearing, OneCrossingFindsTheLimitAndStepsTheGroundDown) {
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        CAPile pile;
        pile.m_dGroundElev = 101.8;
        CAPileSubNodeArray& fillSide = mirrored ? pile.m_arrGroundR : pile.m_arrGroundL;
        CAPileSubNodeArray& cutSide = mirrored ? pile.m_arrGroundL : pile.m_arrGroundR;
        Fill(fillSide, {{3, -0.9}, {10, -1.8}});
        Fill(cutSide, {{3, 0.9}, {10, 3.2}});
        if (mirrored) FillRight(pile);
        else FillLeft(pile, true);
        ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 0));

        const double limit = std::round(5.0 / 3.0 * 1000) / 1000;
        EXPECT_NEAR(pile.m_dGroundElev, 101.5, 1e-9);
        EXPECT_POINTS(fillSide, {3, 100.6 - 101.5}, {10, 99.7 - 101.5});
        // B (cleared, nearer the centre) then A, 0.3 apart, at the limit.
        EXPECT_POINTS(cutSide, {limit, 102.0 - 101.5}, {limit, 102.3 - 101.5}, {3, 102.7 - 101.5},
                      {10, 105.0 - 101.5});
        if (mirrored) ExpectBounds(pile, {-limit, 7});
        else ExpectBounds(pile, {-7, limit});
    }
}

// Fill at the centre only, cut on both sides (two crossings, no limit
// search): the cleared ground must still be counted. The depth goes from
// -1 at the centre to +0.5 at 3 m, so the fill ends at 2 m on each side.
TEST(Clearing, GroundLoweredBetweenCutSlopesKeepsItsBoundaries) {
    CAPile pile;
    pile.m_dGroundElev = 100;
    Fill(pile.m_arrGroundL, {{3, 1.5}, {8, 3}});
    Fill(pile.m_arrGroundR, {{3, 1.5}, {8, 3}});
    SetDesign(pile, 101, {{-6, 103, 0}, {-4, 101, 2}, {0, 101, 1}, {4, 101, 1}, {6, 103, 2}});
    ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 0));
    EXPECT_NEAR(pile.m_dGroundElev, 99.7, 1e-9);
    EXPECT_POINTS(pile.m_arrGroundL, {3, 1.8}, {8, 3.3});
    ExpectBounds(pile, {-2, 2});

    // Entirely in cut: nothing is lowered and nothing is cleared.
    CAPile cut;
    cut.m_dGroundElev = 101.5;
    Fill(cut.m_arrGroundL, {{3, 0.5}, {8, 1.5}});
    Fill(cut.m_arrGroundR, {{3, 0.5}, {8, 1.5}});
    SetDesign(cut, 101, {{-6, 103, 0}, {-4, 101, 2}, {0, 101, 1}, {4, 101, 1}, {6, 103, 2}});
    ASSERT_TRUE(cut.ApplyClearing(0.3, FALSE, 0));
    EXPECT_EQ(cut.m_dGroundElev, 101.5);
    EXPECT_POINTS(cut.m_arrGroundL, {3, 0.5}, {8, 1.5});
    EXPECT_TRUE(cut.m_arrClearBounds.empty());
}

// Every refusal leaves the station as it was, the clearing boundaries the
// user may have edited included.
TEST(Clearing, RefusalsKeepTheBoundariesAndThePoints) {
    enum Fault { kCleared, kNoDesign, kGroundUnset, kDesignUnset, kNoPavement, kNoGroundPoint };
    for (Fault f : {kCleared, kNoDesign, kGroundUnset, kDesignUnset, kNoPavement, kNoGroundPoint}) {
        SCOPED_TRACE(int(f));
        CAPile pile;
        pile.m_dGroundElev = 100;
        Fill(pile.m_arrGroundL, {{3, 0}, {10, 0}});
        Fill(pile.m_arrGroundR, {{3, 0}, {10, 0}});
        FillLeft(pile, false);
        pile.m_arrClearBounds = {-5, 5};
        switch (f) {
        case kCleared: pile.m_dClearThickness = 0.2; break;
        case kNoDesign: pile.m_lstDesignLine.RemoveAll(); break;
        case kGroundUnset: pile.m_dGroundElev = EW_UNSET; break;
        case kDesignUnset: pile.m_dDesignElev = EW_UNSET; break;
        case kNoPavement:
            for (CCLimitLine* s : pile.m_lstDesignLine) s->m_nKind = 2;
            break;
        case kNoGroundPoint:
            for (CAPileSubNode* p : pile.m_arrGroundL) p->m_bValid = 0;
            for (CAPileSubNode* p : pile.m_arrGroundR) p->m_bValid = 0;
            break;
        }
        const double ground = pile.m_dGroundElev;
        EXPECT_FALSE(pile.ApplyClearing(0.3, FALSE, 0));
        ExpectBounds(pile, {-5, 5});
        EXPECT_EQ(pile.m_dGroundElev, ground);
        EXPECT_EQ(pile.m_arrGroundL.GetAt(0)->m_dOffset, 3);   // not made negative
        EXPECT_TRUE(pile.m_arrGroundPreClearL.IsEmpty());
    }
}

// The line before the first clearing comes back whole, invalid slots
// included, however often the station was cleared since.
TEST(Clearing, RestoreGivesBackTheLineFromBeforeTheFirstClearing) {
    CAPile pile;
    EXPECT_FALSE(pile.RestoreClearing());

    pile.m_dGroundElev = 100;
    Fill(pile.m_arrGroundL, {{3, 0}, {7.5, 0.25, 0}, {10, 0}});
    Fill(pile.m_arrGroundR, {{3, 0}, {6, -0.5, 0}, {10, 0}});
    FillLeft(pile, false);
    ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 0));
    EXPECT_FALSE(pile.ApplyClearing(0.2, FALSE, 0));
    FillLeft(pile, false);   // the rebuilt typed line has lost its kinds
    ASSERT_TRUE(pile.ApplyClearing(0.2, TRUE, 0));
    EXPECT_NEAR(pile.m_dGroundElev, 99.5, 1e-9);
    EXPECT_EQ(pile.m_dClearThickness, 0.2);   // the last thickness, not a sum

    ASSERT_TRUE(pile.RestoreClearing());
    EXPECT_EQ(pile.m_dGroundElev, 100);
    EXPECT_POINTS(pile.m_arrGroundL, {3, 0}, {7.5, 0.25, 0}, {10, 0});
    EXPECT_POINTS(pile.m_arrGroundR, {3, 0}, {6, -0.5, 0}, {10, 0});
    EXPECT_EQ(pile.m_arrGroundL.GetAt(0)->m_dOffset, 3);   // as typed, sign included
    EXPECT_EQ(pile.m_arrGroundL.GetAt(1)->m_dHeight, 0.25);
    EXPECT_EQ(pile.m_dClearThickness, 0);
    EXPECT_EQ(pile.m_dGroundElevPreClear, 0);
    EXPECT_EQ(pile.m_bClearCutPart, 0);
    EXPECT_TRUE(pile.m_arrClearBounds.empty());
    EXPECT_TRUE(pile.m_arrGroundPreClearL.IsEmpty());
    EXPECT_TRUE(pile.m_arrGroundPreClearR.IsEmpty());
    EXPECT_FALSE(pile.RestoreClearing());
}

TEST(ClearingLimit, FindsWhereTheGroundStandsTAboveTheReference) {
    auto node = [](double x, double z, double depth) {
        auto* n = new CAPileSubNode;
        n->m_dOffset = x;
        n->m_dHeight = z;
        n->m_dClearDepth = depth;
        return n;
    };
    CAPileSubNodeArray pts;   // owns the points of the runs
    CAPileSubNode* a = node(-3, 101, -1);
    CAPileSubNode* b = node(0, 102, 0);       // on the pavement
    CAPileSubNode* c = node(3, 102.9, 0.9);
    CAPileSubNode* flat = node(3, 102, 0);
    CAPileSubNode* match = node(2, 102.3, 0.3);
    for (CAPileSubNode* p : {a, b, c, flat, match}) pts.AddTail(p);
    CCLimitLineList pave;
    pave.AddTail(new CCLimitLine(CCPoint(-4, 102), CCPoint(4, 102)));
    CCLimitLineList wall;
    wall.AddTail(new CCLimitLine(CCPoint(1, 101), CCPoint(1, 103)));
    const CCLimitLineList none;

    struct Case {
        const CObList* refs;
        std::vector<CAPileSubNode*> run;
        BOOL forward;
        double x, y;
        int pos;   // -1: not asked
    };
    // The pair starting on the pavement has its ratio from its other end:
    // 0.3 / 0.9 of the way from the crossing at 0 to 3, that is x = 1.
    const Case cases[] = {
        {&pave, {a, b, c}, TRUE, 1, 102.3, 1},
        {&pave, {a, b, c}, FALSE, 1, 102.3, 1},
        {&pave, {b, flat}, TRUE, -10000, -10000, -1},   // along the reference
        {&pave, {b, match, c}, TRUE, 2, 102.3, 0},      // a point at depth t
        {&wall, {a, b, c}, TRUE, -10000, -10000, -1},   // vertical: ignored
        {&none, {a, b, c}, TRUE, -10000, -10000, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << &k - cases);
        int pos = -5;
        const CCPoint p = CAPile::FindClearingLimit(*k.refs, k.run, k.forward, 0.3, pos);
        EXPECT_NEAR(p.m_dX, k.x, 1e-9);
        EXPECT_NEAR(p.m_dY, k.y, 1e-9);
        if (k.pos >= 0) {
            EXPECT_EQ(pos, k.pos);
        }
    }
}

namespace {

class ClearingTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTManage::m_lstTManage.RemoveAll();
        ASSERT_TRUE(CTManage::LoadData(EW_PROGRAM_DIR "template_vx.dat"));
        for (CTManage* t : CTManage::m_lstTManage)
            if (std::string(t->m_strName).rfind("三级公路", 0) == 0) templates.AddTail(new CTManage(*t));
        CTManage::m_lstTManage.RemoveAll();
        ASSERT_EQ(templates.GetCount(), 1);
        pile.m_pTemplateList = &templates;
        pile.m_strTemplateId = templates.GetHead()->m_strId;
        pile.m_dGroundElev = 100;
        Fill(pile.m_arrGroundL, {{5, 0}, {10, 0}, {25, 0}});
        Fill(pile.m_arrGroundR, {{5, 0}, {10, 0}, {25, 0}});
    }
    // First and last design segments that are not side ditches.
    std::pair<CCPoint, CCPoint> EndsWithoutDitches() const {
        int first = 0, last = pile.m_lstDesignLine.GetCount() - 1;
        while (first < last && pile.m_lstDesignLine.GetAt(first)->m_nKind == 3) ++first;
        while (last > first && pile.m_lstDesignLine.GetAt(last)->m_nKind == 3) --last;
        return {pile.m_lstDesignLine.GetAt(first)->m_ptStart, pile.m_lstDesignLine.GetAt(last)->m_ptEnd};
    }
    CTManageList templates;
    CAPile pile;
};

}  // namespace

// Flat ground 1.5 m below the design centre: the whole line drops by t and
// the boundaries are the slope toes on the lowered ground, inside the side
// ditches.
TEST_F(ClearingTemplateTest, FillStationOfAShippedTemplate) {
    pile.m_dDesignElev = 101.5;
    ASSERT_TRUE(pile.BuildSection());
    ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 0));
    EXPECT_NEAR(pile.m_dGroundElev, 99.7, 1e-9);
    EXPECT_POINTS(pile.m_arrGroundR, {5, 0}, {10, 0}, {25, 0});
    const auto [l, r] = EndsWithoutDitches();
    EXPECT_NEAR(l.m_dY, 99.7, 1e-3);
    EXPECT_NEAR(r.m_dY, 99.7, 1e-3);
    ExpectBounds(pile, {l.m_dX, r.m_dX});
    EXPECT_LT(pile.m_arrClearBounds[0], -3.75);   // beyond the pavement
    EXPECT_NE(pile.m_lstDesignLine.GetHead()->m_nKind, 2);   // the ditch lies outside
}

// Ground 1.5 m above the design centre: without clearing the cut nothing
// moves and nothing is cleared; with it, every point drops by t and the
// boundaries are the design line's ends before the clearing.
TEST_F(ClearingTemplateTest, CutStationOfAShippedTemplate) {
    pile.m_dDesignElev = 98.5;
    ASSERT_TRUE(pile.BuildSection());
    const CCPoint dl = pile.m_lstDesignLine.GetHead()->m_ptStart;
    const CCPoint dr = pile.m_lstDesignLine.GetTail()->m_ptEnd;
    CAPile keep;
    keep.CopyFrom(&pile);

    ASSERT_TRUE(pile.ApplyClearing(0.3, FALSE, 0));
    EXPECT_EQ(pile.m_dGroundElev, 100);
    EXPECT_POINTS(pile.m_arrGroundL, {5, 0}, {10, 0}, {25, 0});
    EXPECT_TRUE(pile.m_arrClearBounds.empty());

    keep.m_pTemplateList = &templates;
    ASSERT_TRUE(keep.ApplyClearing(0.3, FALSE, 1));
    EXPECT_NEAR(keep.m_dGroundElev, 99.7, 1e-9);
    EXPECT_POINTS(keep.m_arrGroundL, {5, 0}, {10, 0}, {25, 0});
    ExpectBounds(keep, {dl.m_dX, dr.m_dX});
}
