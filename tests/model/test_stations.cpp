/*
 * Checks how a CAProject keeps its stations: in chainage order, one per chainage, with a new
 * station's elevations taken from the line between the stations on either side. The fixture builds
 * a sub-item with two stations 100 m apart, and its tests add, remove, copy or interpolate from
 * that known start. The expected figures are worked from ground 10 to 12, design 20 to 22 and left
 * ditch 9 to 11. The last test feeds one random batch to the project and to a plain reference
 * list, then compares the two station by station.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "framework/format.h"
#include "geometry/calc.h"
#include "model/project.h"
#include "model_test_util.h"

namespace {

// Goes through AddStation, then overwrites the ground and design it worked out, so a test's
// figures do not depend on interpolation. Leaving out design sets it to 0. The ditch elevations
// stay as AddStation left them. A refused text is reported without stopping the test, and null is
// returned.
CAPile* Station(CAProject& p, const char* text, double ground, double design = 0) {
    CAPile* s = p.AddStation(text);
    EXPECT_NE(s, nullptr) << text;
    if (s) {
        s->m_dGroundElev = ground;
        s->m_dDesignElev = design;
    }
    return s;
}

// Keeps list order, so comparing the result checks both which stations are there and how they are
// sorted.
std::vector<double> Chainages(const CTypedObList<CAPile>& l) {
    std::vector<double> v;
    for (CAPile* p : l) v.push_back(p->m_dChainage);
    return v;
}

void AddPeriods(CAProject& p, int n) {
    for (int i = 1; i <= n; ++i) {
        auto* info = new CAPayInfo;
        info->m_nNumber = i;
        p.m_lstPayInfo.AddTail(info);
    }
}

class StationList : public ::testing::Test {
protected:
    void SetUp() override {
        item.m_pTemplateList = &templates;
        // Periods and the soil ratio go in before the first station, because a station takes over
        // the sub-item's settings when it is added.
        AddPeriods(item, 2);
        item.m_soil.m_arrCut[0]->m_dRatio = 0.4;
        a = Station(item, "K0+000", 10, 20);
        b = Station(item, "K0+100", 12, 22);
        a->m_dDitchElevL = 9;
        b->m_dDitchElevL = 11;
        b->m_dDitchElevR = 8;   // a's right ditch bottom stays unset
    }
    // Declared before item, so it is destroyed after it and item's pointer to it stays valid for
    // item's whole life.
    CTManageList templates;
    CAProject item;
    CAPile* a = nullptr;
    CAPile* b = nullptr;
};

}  // namespace

TEST_F(StationList, AddInterpolatesAndTakesTheSubItemsSettings) {
    CAPile* s = item.AddStation("K0+050");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Chainages(item.m_lstPile), (std::vector<double>{0, 50, 100}));
    EXPECT_EQ(s->m_strStation, "K0+050");
    // Halfway between a and b: 10 + 2 x 50/100 = 11 for the ground, and in the same way 21 for the
    // design and 10 for the left ditch.
    EXPECT_DOUBLE_EQ(s->m_dGroundElev, 11.0);
    EXPECT_DOUBLE_EQ(s->m_dDesignElev, 21.0);
    EXPECT_DOUBLE_EQ(s->m_dDitchElevL, 10.0);
    EXPECT_EQ(s->m_dDitchElevR, EW_UNSET);   // one neighbour has none
    // Interpolation goes through the 3-decimal line routine: 10 + 2/3.
    CAPile* t = item.AddStation("K0+033.333");
    // The upper neighbour is now s at 50 with ground 11, so the rise is 1 x 33.333/50 = 0.66666,
    // rounded to three decimals.
    EXPECT_DOUBLE_EQ(t->m_dGroundElev, 10.667);

    EXPECT_EQ(s->m_pProject, &item);
    EXPECT_EQ(s->m_pTemplateList, &templates);
    ASSERT_EQ(s->m_lstPay.GetCount(), 2);
    EXPECT_EQ(s->m_lstPay[1]->m_nPeriod, 2);
    EXPECT_EQ(s->m_soil.m_arrCut[0]->m_dRatio, 0.4);
    // This compares pointers: the ratio is equal but the object is separate, so changing a
    // station's soil leaves the sub-item's alone.
    EXPECT_NE(s->m_soil.m_arrCut[0], item.m_soil.m_arrCut[0]);
}

TEST_F(StationList, AddTakesTheDesignElevationFromTheAlignment) {
    for (auto [st, e] : {std::pair{"K0+000", 30.0}, {"K0+200", 34.0}}) {
        auto* p = new CJPPoint;
        p->m_strStation = st;
        p->m_dElevation = e;
        item.m_jpManage.m_arrPoint.AddTail(p);
    }
    // Must follow the points and precede AddStation, which takes its design elevation from the
    // calculated alignment.
    item.m_jpManage.Calculate();
    // 30 + 4 x 50/200 = 31. The line between a and b would give 21, so the alignment takes
    // precedence over the neighbours.
    EXPECT_DOUBLE_EQ(item.AddStation("K0+050")->m_dDesignElev, 31.0);
    // Past the last station: no neighbours, but the alignment covers it.
    CAPile* end = item.AddStation("K0+150");
    EXPECT_DOUBLE_EQ(end->m_dDesignElev, 33.0);
    EXPECT_EQ(end->m_dGroundElev, 0);
}

TEST_F(StationList, AddOutsideTheStationsKeepsDefaultsAndRefusesEqualChainage) {
    CAPile* before = item.AddStation("ZK0+000");   // parses to 0: exists
    EXPECT_EQ(before, nullptr);
    // Only the parsed chainage counts, not the prefix or the way the text is written: "100" and
    // "K0+100" both meet b.
    EXPECT_EQ(item.AddStation("100"), nullptr);
    EXPECT_EQ(item.AddStation("K0+100"), nullptr);
    CAPile* after = item.AddStation("K0+120");
    ASSERT_NE(after, nullptr);
    // With no station above 120 nothing is extrapolated; carrying on the line from a to b would
    // have given 12.4.
    EXPECT_EQ(after->m_dGroundElev, 0);
    EXPECT_EQ(after->m_dDesignElev, 0);
    EXPECT_EQ(after->m_dDitchElevL, EW_UNSET);
    EXPECT_EQ(after->m_dDitchElevR, EW_UNSET);
    EXPECT_EQ(item.m_lstPile.GetTail(), after);
}

TEST_F(StationList, RemoveReturnsTheStationTakingItsPlace) {
    CAPile* c = Station(item, "K0+200", 0);
    // The successor is returned, or the predecessor when the last station goes, or null once the
    // list is empty.
    EXPECT_EQ(item.RemoveStation(b), c);
    EXPECT_EQ(item.RemoveStation(c), a);
    EXPECT_EQ(item.RemoveStation(a), nullptr);
    EXPECT_TRUE(item.m_lstPile.IsEmpty());
    CAPile stranger;
    EXPECT_EQ(item.RemoveStation(&stranger), nullptr);
}

TEST_F(StationList, FindStationAndTemplate) {
    // The lookup compares chainages, so differently written texts find the same station, while
    // 0.001 m is already a miss.
    EXPECT_EQ(item.FindStation("K0+100"), b);
    EXPECT_EQ(item.FindStation("100.0"), b);
    EXPECT_EQ(item.FindStation("K0+100.001"), nullptr);
    auto* t = new CTManage;
    t->m_strId = "Abc-1";
    templates.AddTail(t);
    EXPECT_EQ(item.FindTemplate("Abc-1"), t);
    // Template ids are matched with case, and without a template list the lookup gives null.
    EXPECT_EQ(item.FindTemplate("abc-1"), nullptr);
    item.m_pTemplateList = nullptr;
    EXPECT_EQ(item.FindTemplate("Abc-1"), nullptr);
}

TEST_F(StationList, InsertOrReplaceKeepsOrderOwnerAndOnlyTheseTemplates) {
    // A station copied from another sub-item of another document: other
    // template list, three measurement records.
    CTManageList otherTemplates;
    CAPile src;
    src.m_strStation = "K0+100";
    src.m_dChainage = 12345;   // the text decides
    src.m_dGroundElev = 99;
    src.m_pTemplateList = &otherTemplates;
    for (int i = 1; i <= 3; ++i) {
        auto* r = new CAPay;
        r->m_nPeriod = i;
        src.m_lstPay.AddTail(r);
    }

    // FALSE forbids replacing: the call reports failure and b keeps its ground of 12.
    EXPECT_FALSE(item.InsertOrReplaceStation(&src, FALSE));
    EXPECT_EQ(b->m_dGroundElev, 12);
    EXPECT_EQ(item.m_lstPile.GetCount(), 2);

    EXPECT_TRUE(item.InsertOrReplaceStation(&src, TRUE));
    // Replacing writes into the existing object, so pointers to b stay good. The owner and the
    // template list come from the receiving sub-item, not from src.
    EXPECT_EQ(item.m_lstPile[1], b);
    EXPECT_EQ(b->m_dGroundElev, 99);
    EXPECT_EQ(b->m_dChainage, 100);
    EXPECT_EQ(b->m_pProject, &item);
    EXPECT_EQ(b->m_pTemplateList, &templates);
    // A lower bound, since src brings three records for two periods and the surplus one may stay.
    ASSERT_GE(b->m_lstPay.GetCount(), 2);
    EXPECT_EQ(b->m_lstPay[1]->m_nPeriod, 2);

    // Fewer records than periods are filled up.
    src.m_strStation = "K0+060";
    src.m_lstPay.RemoveAll();
    EXPECT_TRUE(item.InsertOrReplaceStation(&src, FALSE));
    EXPECT_EQ(Chainages(item.m_lstPile), (std::vector<double>{0, 60, 100}));
    CAPile* mid = item.m_lstPile[1];
    // The list holds a copy, which is why src can be changed and inserted again below.
    EXPECT_NE(mid, &src);
    EXPECT_EQ(mid->m_pProject, &item);
    EXPECT_EQ(mid->m_pTemplateList, &templates);
    EXPECT_EQ(mid->m_lstPay.GetCount(), 2);

    src.m_strStation = "K0+300";
    EXPECT_TRUE(item.InsertOrReplaceStation(&src, FALSE));
    EXPECT_EQ(item.m_lstPile.GetTail()->m_dChainage, 300);
}

TEST_F(StationList, GeologyNotesAreOrderedAndBare) {
    // Added with the higher chainage first to show the sorting. Notes have a list of their own, so
    // the two stations are not affected.
    CAPile* n2 = item.AddGeologyNote("K0+080");
    CAPile* n1 = item.AddGeologyNote("K0+010");
    ASSERT_TRUE(n1 && n2);
    EXPECT_EQ(item.AddGeologyNote("80"), nullptr);
    EXPECT_EQ(Chainages(item.m_lstGeology), (std::vector<double>{10, 80}));
    EXPECT_EQ(n1->m_pProject, nullptr);
    EXPECT_TRUE(n1->m_lstPay.IsEmpty());
    EXPECT_EQ(item.m_lstPile.GetCount(), 2);
}

TEST_F(StationList, InterpolateOneStationAndARange) {
    CAPile* c = Station(item, "K0+200", 16, 30);
    c->m_dDitchElevL = 15;
    c->m_dDitchElevR = 12;
    CAPile* m1 = Station(item, "K0+125", 0);
    CAPile* m2 = Station(item, "K0+150", 0);
    // One station from its neighbours (b at 100 and m2 at 150).
    m1->m_dDitchElevL = 1;
    // The last argument picks what is interpolated: 0 the ground, 1 the design, -1 both ditch
    // bottoms. An unknown code such as 7 still returns TRUE.
    EXPECT_TRUE(item.InterpolateStation(m1, item.m_lstPile, 0));
    EXPECT_DOUBLE_EQ(m1->m_dGroundElev, 6.0);   // between 12 and 0
    EXPECT_FALSE(item.InterpolateStation(a, item.m_lstPile, 0));   // first
    EXPECT_TRUE(item.InterpolateStation(m1, item.m_lstPile, 7));    // changes nothing
    EXPECT_DOUBLE_EQ(m1->m_dGroundElev, 6.0);

    // Range: every station strictly between b and c, on the line b-c.
    item.InterpolateRange(c, b, item.m_lstPile, 0);
    EXPECT_DOUBLE_EQ(m1->m_dGroundElev, 13.0);
    EXPECT_DOUBLE_EQ(m2->m_dGroundElev, 14.0);
    EXPECT_EQ(b->m_dGroundElev, 12);
    item.InterpolateRange(c, b, item.m_lstPile, 1);
    // 22 + 8 x 25/100 = 24.
    EXPECT_DOUBLE_EQ(m1->m_dDesignElev, 24.0);
    item.InterpolateRange(c, b, item.m_lstPile, -1);
    // 11 + 4 x 25/100 = 12 replaces the 1 set above; on the right, m2 gets 8 + 4 x 50/100 = 10.
    EXPECT_DOUBLE_EQ(m1->m_dDitchElevL, 12.0);
    EXPECT_DOUBLE_EQ(m2->m_dDitchElevR, 10.0);
    // The lower station first gives an empty range.
    m2->m_dGroundElev = 0;
    item.InterpolateRange(b, c, item.m_lstPile, 0);
    EXPECT_EQ(m2->m_dGroundElev, 0);
    // Ditch bottoms only where both ends have one.
    b->m_dDitchElevR = EW_UNSET;
    m2->m_dDitchElevR = 5;
    item.InterpolateRange(c, b, item.m_lstPile, -1);
    EXPECT_EQ(m2->m_dDitchElevR, 5);
}

// A list that is not the sub-item's own may be in any order: it is searched
// in full, and stations of equal chainage are nobody's neighbours.
TEST_F(StationList, InterpolateInAForeignList) {
    CTypedObList<CAPile> loose;
    auto add = [&](double ch, double g) {
        auto* p = new CAPile;
        p->m_dChainage = ch;
        p->m_dGroundElev = g;
        loose.AddTail(p);
        return p;
    };
    add(300, 30);
    add(100, 10);
    CAPile* same = add(200, 99);
    add(250, 0);   // nearer than 300
    CAPile s;
    s.m_dChainage = 200;
    // s itself is not in the list. Taking 250 as the upper neighbour would give 3.333 instead of
    // 20.
    EXPECT_TRUE(item.InterpolateStation(&s, loose, 0));
    // Last below 200 in list order is 100; first above is 300.
    EXPECT_DOUBLE_EQ(s.m_dGroundElev, 20.0);
    EXPECT_EQ(same->m_dGroundElev, 99);
}

namespace {

// The station list as the walk from the head gives it, written plainly.
struct Reference {
    struct Rec { double ch, ground, design, ditchL, ditchR; };
    std::vector<Rec> recs;
    // Uses the project's own line routine so that results can be compared exactly. The reference
    // is independent in order, refusal and choice of neighbours, not in the arithmetic.
    static double Line(double x1, double y1, double x2, double y2, double x) {
        return CCalc::GetLLineY(CCLine(CCPoint(x1, y1), CCPoint(x2, y2)), x);
    }
    bool Add(double x) {
        size_t at = recs.size();
        for (size_t i = 0; i < recs.size(); ++i) {
            // recs is sorted, so an equal chainage is met before the first larger one ends the
            // scan.
            if (recs[i].ch == x) return false;
            if (recs[i].ch > x) { at = i; break; }
        }
        Rec r{x, 0, 0, EW_UNSET, EW_UNSET};
        const Rec* p = nullptr;
        const Rec* n = nullptr;
        for (const Rec& q : recs) {
            if (q.ch < x) p = &q;
            if (q.ch > x && !n) n = &q;
        }
        if (p && n) {
            if (p->ditchL != EW_UNSET && n->ditchL != EW_UNSET) r.ditchL = Line(n->ch, n->ditchL, p->ch, p->ditchL, x);
            if (p->ditchR != EW_UNSET && n->ditchR != EW_UNSET) r.ditchR = Line(n->ch, n->ditchR, p->ch, p->ditchR, x);
            r.ground = Line(n->ch, n->ground, p->ch, p->ground, x);
            r.design = Line(n->ch, n->design, p->ch, p->design, x);
        }
        // Inserted last, because p and n point into recs and an insert may move its elements.
        recs.insert(recs.begin() + long(at), r);
        return true;
    }
};

}  // namespace

// A batch in random order, with repeats, gives the same list and the same
// interpolated values as the plain walk from the head.
TEST(StationListBatch, SameResultsAsTheWalkFromTheHead) {
    CAProject item;
    Reference ref;
    // The fixed seed repeats the engine's numbers, but how the distribution maps them is left to
    // the standard library, so the counts are checked only by loose bounds.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> metres(0, 4000);
    // Ends first, with values to interpolate from.
    for (int m : {0, 4000}) {
        CAPile* p = item.AddStation(fmt_c::Format("K%d+%d", m / 1000, m % 1000).c_str());
        ASSERT_TRUE(ref.Add(m));
        // One chain gives both sides the same value; back() is the end just added because 0 comes
        // before 4000. The right ditch is left unset, so it stays EW_UNSET on the stations added
        // later.
        p->m_dGroundElev = ref.recs.back().ground = m == 0 ? 100 : 140;
        p->m_dDesignElev = ref.recs.back().design = m == 0 ? 101 : 121;
        p->m_dDitchElevL = ref.recs.back().ditchL = m == 0 ? 98 : 118;
    }
    int added = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        int m = metres(rng);
        // Puts one text in three on a half metre: 2345 becomes "K2+345.5". A 4000.5 would lie past
        // the end and keep the defaults on both sides.
        double half = (i % 3 == 0) ? 0.5 : 0;
        CString text = fmt_c::Format("K%d+%.1f", m / 1000, m % 1000 + half);
        // The reference gets the chainage parsed from the same text, so both sides work with
        // identical doubles.
        double x = ParseStation(text);
        bool want = ref.Add(x);
        CAPile* got = item.AddStation(text);
        ASSERT_EQ(got != nullptr, want) << text.c_str();
        want ? ++added : ++refused;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(added, 1000);
    ASSERT_EQ(item.m_lstPile.GetCount(), int(ref.recs.size()));
    for (int i = 0; i < item.m_lstPile.GetCount(); ++i) {
        const CAPile* p = item.m_lstPile[i];
        const Reference::Rec& r = ref.recs[size_t(i)];
        // Fatal, because once the chainages differ the remaining records no longer pair up.
        ASSERT_EQ(p->m_dChainage, r.ch);
        EXPECT_EQ(p->m_dGroundElev, r.ground) << r.ch;
        EXPECT_EQ(p->m_dDesignElev, r.design) << r.ch;
        EXPECT_EQ(p->m_dDitchElevL, r.ditchL) << r.ch;
        EXPECT_EQ(p->m_dDitchElevR, r.ditchR) << r.ch;
        if (i > 0) {
            EXPECT_LT(item.m_lstPile[i - 1]->m_dChainage, p->m_dChainage);
        }
    }
}
