// Point editing of a station's lines, worked by hand on a ground line of
// five points: (-5, 100.5), (-2, 100.2), centre (0, 100), (3, 99.7), (6, 99.4).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/copiedline.h"
#include "model/pile.h"
#include "point_lists.h"

namespace {

using mt::Fill;
using mt::Pt;

using Pairs = std::vector<std::pair<double, double>>;

// (offset, height) of each slot; an invalid slot shows height -999.
Pairs Points(const CAPileSubNodeArray& arr) {
    Pairs v;
    for (const CAPileSubNode* p : arr) v.emplace_back(p->m_dOffset, p->m_bValid ? p->m_dHeight : -999);
    return v;
}

// Vertices of a built polyline, without the ground line's far extensions.
Pairs Vertices(const CCLimitLineList& line) {
    Pairs v;
    for (const CCLimitLine* s : line) {
        if (s->m_ptStart.m_dX <= -999999) continue;
        v.emplace_back(s->m_ptStart.m_dX, s->m_ptStart.m_dY);
    }
    return v;
}

#define EXPECT_PAIRS(actual, ...) ExpectPairs(actual, Pairs{__VA_ARGS__}, __LINE__)
void ExpectPairs(const Pairs& a, const Pairs& e, int line) {
    SCOPED_TRACE(testing::Message() << "from line " << line);
    ASSERT_EQ(a.size(), e.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].first, e[i].first, 1e-9) << "at " << i;
        EXPECT_NEAR(a[i].second, e[i].second, 1e-9) << "at " << i;
    }
}

CAPay* AddPay(CAPile& p, int period, double centre) {
    auto* r = new CAPay;
    r->m_nPeriod = period;
    r->m_dCenterElev = centre;
    p.m_lstPay.AddTail(r);
    return r;
}

class PointEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        pile.m_dGroundElev = 100;
        Fill(pile.m_arrGroundL, {{2, 0.2, 1}, {5, 0.5, 1}});
        Fill(pile.m_arrGroundR, {{3, -0.3, 1}, {6, -0.6, 1}});
        // A typed design line: pavement 4 m each side, then 1:1.5 down.
        pile.m_bDesignFromTemplate = 0;
        pile.m_dDesignElev = 102;
        Fill(pile.m_arrDesignL, {{4, 0, 1}, {7, -2, 1}});
        Fill(pile.m_arrDesignR, {{4, 0, 1}, {7, -2, 1}});
    }
    CAPile pile;
};

}  // namespace

TEST_F(PointEditTest, HitTestPicksTheNearestValidPointOfTheRequestedLine) {
    struct Case {
        double x, y;
        int line;
        bool found;
        int index;
    };
    const Case cases[] = {
        {-2.1, 100.25, 0, true, -1},
        {-4.8, 100.6, 0, true, -2},
        {6.2, 99.3, 0, true, 2},
        {3.5, 100.0 + -0.3, 0, true, 1},    // exactly 0.5 away counts
        {3.5001, 100.0 + -0.3, 0, false, 0},
        {4.0, 102.1, 0, false, 0},           // near a design point, ground asked
        {4.0, 102.1, 1, true, 1},
        {-7.2, 100.1, 1, true, -2},
        {-2.0, 100.2, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " line " << c.line);
        int index = 77, line = 77;
        EXPECT_EQ(bool(pile.HitTest(CCPoint(c.x, c.y), c.line, index, line)), c.found);
        if (c.found) {
            EXPECT_EQ(index, c.index);
            EXPECT_EQ(line, c.line);
        }
    }
}

TEST_F(PointEditTest, HitTestTiesGoToTheLeftThenToTheInnerPoint) {
    Fill(pile.m_arrGroundL, {{0.3, 0, 1}});
    Fill(pile.m_arrGroundR, {{0.3, 0, 1}, {1.0, 0, 1}, {2.0, 0, 1}});
    int index = 0, line = 0;
    ASSERT_TRUE(pile.HitTest(CCPoint(0, 100), 0, index, line));
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(pile.HitTest(CCPoint(0.05, 100), 0, index, line));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(pile.HitTest(CCPoint(1.5, 100), 0, index, line));
    EXPECT_EQ(index, 2);
    // An invalid point is not there to be picked.
    pile.GetGroundPoint(2)->m_bValid = 0;
    ASSERT_TRUE(pile.HitTest(CCPoint(1.6, 100), 0, index, line));
    EXPECT_EQ(index, 3);
}

TEST_F(PointEditTest, HitTestOnAMeasurementLineNeedsItsCentreElevation) {
    CAPay* pay = AddPay(pile, 1, EW_UNSET);
    Fill(pay->m_arrPointL, {{2, 0, 1}});
    int index = 0, line = 0;
    EXPECT_FALSE(pile.HitTest(CCPoint(-2, 100.3), 2, index, line));
    pay->m_dCenterElev = 100.3;
    ASSERT_TRUE(pile.HitTest(CCPoint(-2, 100.3), 2, index, line));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(line, 2);
    EXPECT_FALSE(pile.HitTest(CCPoint(-2, 100.3), 3, index, line));
}

TEST_F(PointEditTest, InsertPointPlacesByOffsetAndReturnsTheSignedIndex) {
    // x = 0 goes to the right side, innermost.
    EXPECT_EQ(pile.InsertPoint(CCPoint(0, 100.1), 0), 1);
    EXPECT_PAIRS(Points(pile.m_arrGroundR), {0, 0.1}, {3, -0.3}, {6, -0.6});
    // On the left at an existing offset: outside that point, offset signed.
    EXPECT_EQ(pile.InsertPoint(CCPoint(-2, 101), 0), -2);
    ASSERT_EQ(pile.m_arrGroundL.GetCount(), 3);
    EXPECT_DOUBLE_EQ(pile.GetGroundPoint(-2)->m_dOffset, -2);
    EXPECT_DOUBLE_EQ(pile.GetGroundPoint(-2)->m_dHeight, 1);
    EXPECT_DOUBLE_EQ(pile.GetGroundPoint(-3)->m_dOffset, 5);

    // Heights of a measurement line are relative to its centre elevation.
    CAPay* pay = AddPay(pile, 1, 100.3);
    EXPECT_EQ(pile.InsertPoint(CCPoint(2.5, 100.1), 2), 1);
    EXPECT_NEAR(pay->GetPoint(1)->m_dHeight, -0.2, 1e-12);
}

TEST_F(PointEditTest, InsertPointGoesInFrontOfInvalidSlots) {
    // Trailing invalid slots stay outside a new outermost point.
    Fill(pile.m_arrGroundR, {{3, -0.3, 1}, {6, -0.6, 1}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(pile.InsertPoint(CCPoint(8, 99), 0), 3);
    EXPECT_EQ(pile.m_arrGroundR.GetAt(2)->m_dOffset, 8);
    EXPECT_EQ(pile.m_arrGroundR.GetAt(3)->m_bValid, 0);
    // Before the run of invalid slots that leads up to the next point out.
    Fill(pile.m_arrGroundR, {{3, -0.3, 1}, {0, 0, 0}, {6, -0.6, 1}});
    EXPECT_EQ(pile.InsertPoint(CCPoint(5, 99), 0), 2);
    EXPECT_PAIRS(Points(pile.m_arrGroundR), {3, -0.3}, {5, -1}, {0, -999}, {6, -0.6});
    // Only invalid slots: the new point comes first.
    Fill(pile.m_arrGroundL, {{0, 0, 0}});
    EXPECT_EQ(pile.InsertPoint(CCPoint(-1, 100), 0), -1);
}

TEST_F(PointEditTest, EditsAreRefusedOnTemplateDesignAndUnsetMeasurementLines) {
    pile.m_bDesignFromTemplate = 1;
    CAPay* unset = AddPay(pile, 1, EW_UNSET);
    Fill(unset->m_arrPointR, {{1, 0, 1}});
    for (int line : {1, 2, 3, -1}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(pile.InsertPoint(CCPoint(1, 100), line), 0);
        EXPECT_FALSE(pile.DeletePoint(1, line, TRUE));
        EXPECT_FALSE(pile.InsertEmptyPoint(1, line));
    }
    EXPECT_EQ(pile.m_arrDesignR.GetCount(), 2);
    EXPECT_EQ(unset->m_arrPointR.GetCount(), 1);
    // Clearing works on the unset measurement line, not on the template's.
    EXPECT_FALSE(pile.ClearPoints(0, 1));
    EXPECT_FALSE(pile.ClearPoints(0, 3));
    EXPECT_FALSE(pile.ClearPoints(0, -1));
    EXPECT_TRUE(pile.ClearPoints(0, 2));
    EXPECT_TRUE(unset->m_arrPointR.IsEmpty());
    EXPECT_EQ(pile.m_arrDesignR.GetCount(), 2);
}

TEST_F(PointEditTest, DeleteRemovesOrOnlyInvalidatesAndEmptySlotsShiftOutward) {
    Fill(pile.m_arrGroundR, {{3, -0.3, 1}, {6, -0.6, 1}, {8, -0.8, 1}});
    EXPECT_FALSE(pile.DeletePoint(0, 0, TRUE));
    EXPECT_FALSE(pile.DeletePoint(4, 0, TRUE));
    // Without remove the point keeps index 2 and leaves the built line.
    ASSERT_TRUE(pile.DeletePoint(2, 0, FALSE));
    ASSERT_EQ(pile.m_arrGroundR.GetCount(), 3);
    EXPECT_EQ(pile.GetGroundPoint(2)->m_bValid, 0);
    pile.BuildSection();
    EXPECT_PAIRS(Vertices(pile.m_lstGroundLine), {-5, 100.5}, {-2, 100.2}, {0, 100}, {3, 99.7}, {8, 99.2});
    // With remove the former index 3 becomes 2.
    ASSERT_TRUE(pile.DeletePoint(2, 0, TRUE));
    EXPECT_PAIRS(Points(pile.m_arrGroundR), {3, -0.3}, {8, -0.8});

    // An empty slot only in front of an existing entry.
    EXPECT_FALSE(pile.InsertEmptyPoint(-3, 0));
    EXPECT_FALSE(pile.InsertEmptyPoint(0, 0));
    ASSERT_TRUE(pile.InsertEmptyPoint(-2, 0));
    EXPECT_PAIRS(Points(pile.m_arrGroundL), {2, 0.2}, {0, -999}, {5, 0.5});
}

TEST_F(PointEditTest, ClearPointsBySide) {
    struct Case {
        int side;
        int left, right;
    };
    for (const Case& c : {Case{-1, 0, 2}, Case{0, 0, 0}, Case{1, 2, 0}}) {
        SCOPED_TRACE(c.side);
        SetUp();
        ASSERT_TRUE(pile.ClearPoints(c.side, 0));
        EXPECT_EQ(pile.m_arrGroundL.GetCount(), c.left);
        EXPECT_EQ(pile.m_arrGroundR.GetCount(), c.right);
    }
    CAPile bare;
    EXPECT_FALSE(bare.ClearPoints(0, 2));   // no record of period 1
}

TEST_F(PointEditTest, PasteReplacesTheLineWithCopiesAndRebuilds) {
    EXPECT_FALSE(pile.PasteLine(nullptr, 0));
    EXPECT_EQ(pile.m_arrGroundL.GetCount(), 2);

    CCopiedLine copied;
    copied.m_dCenterElev = 98.5;
    Fill(copied.m_arrLeft, {{1, 0.1, 1}, {0, 0, 0}, {4, 0.4, 1}});
    Fill(copied.m_arrRight, {{2, -0.2, 1}});
    ASSERT_TRUE(pile.PasteLine(&copied, 0));
    EXPECT_DOUBLE_EQ(pile.m_dGroundElev, 98.5);
    EXPECT_PAIRS(Points(pile.m_arrGroundL), {1, 0.1}, {0, -999}, {4, 0.4});
    EXPECT_PAIRS(Points(pile.m_arrGroundR), {2, -0.2});
    EXPECT_PAIRS(Vertices(pile.m_lstGroundLine), {-4, 98.9}, {-1, 98.6}, {0, 98.5}, {2, 98.3});
    // The pasted points are the station's own; the clipboard keeps its own.
    pile.GetGroundPoint(-1)->m_dHeight = 7;
    EXPECT_DOUBLE_EQ(copied.m_arrLeft.GetAt(0)->m_dHeight, 0.1);

    // Onto a design line from the template: it becomes manual and editable.
    pile.m_bDesignFromTemplate = 1;
    EXPECT_EQ(pile.InsertPoint(CCPoint(1, 100), 1), 0);
    ASSERT_TRUE(pile.PasteLine(&copied, 1));
    EXPECT_EQ(pile.m_bDesignFromTemplate, 0);
    EXPECT_DOUBLE_EQ(pile.m_dDesignElev, 98.5);
    EXPECT_PAIRS(Vertices(pile.m_lstDesignLine), {-4, 98.9}, {-1, 98.6}, {0, 98.5});
    EXPECT_NE(pile.InsertPoint(CCPoint(1, 100), 1), 0);

    // Every record of the period, set or not; other periods untouched.
    CAPay* a = AddPay(pile, 1, EW_UNSET);
    CAPay* b = AddPay(pile, 2, 97);
    CAPay* c = AddPay(pile, 1, 96);
    ASSERT_TRUE(pile.PasteLine(&copied, 2));
    for (CAPay* r : {a, c}) {
        EXPECT_DOUBLE_EQ(r->m_dCenterElev, 98.5);
        EXPECT_EQ(r->m_arrPointL.GetCount(), 3);
        EXPECT_FALSE(r->m_lstLine.IsEmpty());
    }
    EXPECT_DOUBLE_EQ(b->m_dCenterElev, 97);
    EXPECT_TRUE(b->m_arrPointL.IsEmpty());
    // A negative line changes nothing and still reports success.
    EXPECT_TRUE(pile.PasteLine(&copied, -1));
}

TEST_F(PointEditTest, MirrorCopiesOneSideOntoTheOther) {
    // The right design side differs; mirroring left onto right makes the
    // manual design line symmetric.
    pile.m_bDesignFromTemplate = 1;
    Fill(pile.m_arrDesignR, {{3, 0, 1}, {5, -1, 1}, {9, -3, 1}});
    pile.MirrorLine(TRUE, 1);
    EXPECT_EQ(pile.m_bDesignFromTemplate, 0);
    EXPECT_PAIRS(Points(pile.m_arrDesignR), {4, 0}, {7, -2});
    EXPECT_PAIRS(Vertices(pile.m_lstDesignLine), {-7, 100}, {-4, 102}, {0, 102}, {4, 102});
    EXPECT_EQ(pile.m_lstDesignLine.GetTail()->m_ptEnd, CCPoint(7, 100));

    // Right onto left, invalid slots included.
    Fill(pile.m_arrGroundR, {{3, -0.3, 1}, {0, 0, 0}, {6, -0.6, 1}});
    pile.MirrorLine(FALSE, 0);
    EXPECT_PAIRS(Points(pile.m_arrGroundL), {3, -0.3}, {0, -999}, {6, -0.6});
}

// A period with two records (a document edited by hand, or a sync that
// has not run yet) is mirrored in every record, as paste does.
TEST_F(PointEditTest, MirrorChangesEveryRecordOfThePeriodAsPasteDoes) {
    CAPay* first = AddPay(pile, 1, 100.3);
    CAPay* other = AddPay(pile, 2, 100.5);
    CAPay* second = AddPay(pile, 1, 100.4);
    for (CAPay* r : {first, other, second}) {
        Fill(r->m_arrPointL, {{2, 0.1, 1}, {4, -0.1, 1}});
        Fill(r->m_arrPointR, {{9, 9, 1}});
    }
    pile.MirrorLine(TRUE, 2);
    for (CAPay* r : {first, second})
        EXPECT_PAIRS(Points(r->m_arrPointR), {2, 0.1}, {4, -0.1});
    EXPECT_PAIRS(Points(other->m_arrPointR), {9, 9});

    // No record of the period: nothing changes.
    pile.MirrorLine(TRUE, 5);
    pile.MirrorLine(TRUE, -1);
    EXPECT_PAIRS(Points(other->m_arrPointR), {9, 9});
    EXPECT_EQ(pile.m_arrGroundR.GetCount(), 2);
}
