/*
 * Checks two chainage-based lookups: design elevations from grade-change points joined by vertical
 * curves, and widening and superelevation from main points kept in four separate lists.
 * Grade-change points are appended in whatever order the test likes, and Calculate then sorts them
 * and derives the values that the elevation lookup reads. Main points go in through InsertPoint,
 * which keeps the order itself, so those lookups need no such step. Expected numbers are worked by
 * hand. The archive tests pass a manager through copy, store and load, and also read hand-written
 * bytes of older document versions.
 */
#include <gtest/gtest.h>

#include "model/jpmanage.h"
#include "model/mainpoint.h"
#include "model_test_util.h"

namespace {

// Appends only: chainage, grades and curve values are not derived until Calculate runs. Since
// Calculate sorts the list and keeps one point per chainage, the tests read points back by index
// afterwards instead of keeping the returned pointer.
CJPPoint* AddJp(CJPManage& m, const char* station, double elev, double radius = 0) {
    auto* p = new CJPPoint;
    p->m_strStation = station;
    p->m_dElevation = elev;
    p->m_dRadius = radius;
    m.m_arrPoint.AddTail(p);
    return p;
}

// Grade-change points at 0 (100.0), 100 (102.0, R 5000), 200 (101.0),
// entered out of order. Worked by hand: grades 0.02 and -0.01, w = -0.03,
// T = 0.03 × 5000 / 2 = 75, curve 25..175, E = 75 × 0.25 × -0.03.
class VerticalAlignment : public ::testing::Test {
protected:
    // Calculate must come last, because the tests read its sorted order and derived values.
    void SetUp() override {
        AddJp(jp, "K0+200", 101.0);
        AddJp(jp, "K0+000", 100.0);
        AddJp(jp, "K0+100", 102.0, -5000);   // a negative radius counts as 5000
        jp.Calculate();
    }
    // The starting -1 matches no expected elevation, so a refused lookup also fails the caller's
    // comparison; the streamed x tells which chainage it was.
    double At(double x) {
        double e = -1;
        EXPECT_TRUE(jp.GetDesignElevation(x, &e)) << x;
        return e;
    }
    CJPManage jp;
};

}  // namespace

TEST_F(VerticalAlignment, SortsAndDerivesTheCurve) {
    // A fatal check, because the lines below index three points.
    ASSERT_EQ(jp.m_arrPoint.GetCount(), 3);
    const CJPPoint* p0 = jp.m_arrPoint[0];
    const CJPPoint* p1 = jp.m_arrPoint[1];
    const CJPPoint* p2 = jp.m_arrPoint[2];
    EXPECT_EQ(p0->m_dChainage, 0);
    EXPECT_EQ(p1->m_dChainage, 100);
    EXPECT_EQ(p2->m_dChainage, 200);
    // A point's grade belongs to the stretch that follows it: (102 - 100) / 100 = 0.02, then (101
    // - 102) / 100 = -0.01. The last point has no stretch after it and holds 0.
    EXPECT_NEAR(p0->m_dGrade, 0.02, 1e-12);
    EXPECT_NEAR(p1->m_dGrade, -0.01, 1e-12);
    EXPECT_EQ(p2->m_dGrade, 0);
    // Grade after the point minus grade before it: -0.01 - 0.02. It is negative on a crest, and
    // the external distance below takes the same sign.
    EXPECT_NEAR(p1->m_dGradeDiff, -0.03, 1e-12);
    EXPECT_EQ(p1->m_dRadius, 5000);
    EXPECT_NEAR(p1->m_dTangent, 75, 1e-9);
    EXPECT_NEAR(p1->m_dCurveStart, 25, 1e-9);
    EXPECT_NEAR(p1->m_dCurveEnd, 175, 1e-9);
    EXPECT_NEAR(p1->m_dExternal, -0.5625, 1e-12);
    // The end points have no second grade to join, so their curve shrinks to nothing at their own
    // chainage.
    for (const CJPPoint* p : {p0, p2}) {
        EXPECT_EQ(p->m_dGradeDiff, 0);
        EXPECT_EQ(p->m_dTangent, 0);
        EXPECT_EQ(p->m_dCurveStart, p->m_dChainage);
        EXPECT_EQ(p->m_dCurveEnd, p->m_dChainage);
    }
}

TEST_F(VerticalAlignment, ElevationsOnTangentsCurveAndEnds) {
    // Tangent 1: 100 + 0.02 x; tangent 2: 102 - 0.01 (x - 100);
    // inside the curve subtract (x - 25)² / 10000.
    EXPECT_DOUBLE_EQ(At(0), 100.0);          // the first point itself
    EXPECT_DOUBLE_EQ(At(10), 100.2);
    // The curve correction is zero here, so the tangent and curve formulas must agree.
    EXPECT_DOUBLE_EQ(At(25), 100.5);         // curve start
    // The result is rounded to three decimals, which is why 100.9375 is expected as 100.938.
    EXPECT_DOUBLE_EQ(At(50), 100.938);       // 101 - 0.0625 = 100.9375
    EXPECT_DOUBLE_EQ(At(100), 101.438);      // 102 - 0.5625, through "%.3f"
    // The correction is measured from tangent 1 along the whole curve, past the grade-change point
    // too: tangent 1 extended to 150 gives 103, and 125² / 10000 = 1.5625 comes off it.
    EXPECT_DOUBLE_EQ(At(150), 101.438);      // 103 - 1.5625
    // Both formulas meet again: 103.5 - 150² / 10000 = 101.25 and 102 - 0.75 = 101.25.
    EXPECT_DOUBLE_EQ(At(175), 101.25);       // curve end, on tangent 2
    EXPECT_DOUBLE_EQ(At(190), 101.1);
    // The last point gets its own elevation rather than a refusal.
    EXPECT_DOUBLE_EQ(At(200), 101.0);
}

TEST_F(VerticalAlignment, OffTheAlignmentIsRefused) {
    // A marker value: a refused lookup must leave the caller's variable as it was.
    double e = 55;
    EXPECT_FALSE(jp.GetDesignElevation(-0.001, &e));
    EXPECT_FALSE(jp.GetDesignElevation(200.001, &e));
    EXPECT_EQ(e, 55);
    // One point spans no stretch, so even its own chainage is refused.
    CJPManage one;
    AddJp(one, "K0+000", 10);
    one.Calculate();
    EXPECT_FALSE(one.GetDesignElevation(0, &e));
}

TEST(VerticalAlignmentPoints, LaterPointOfEqualChainageWins) {
    CJPManage jp;
    AddJp(jp, "K0+100", 1);
    AddJp(jp, "K0+000", 2);
    // "100" and "K0+100" give the same chainage, so equality is judged by the number and not by
    // the text. The survivor keeps its own station text as well as its elevation.
    AddJp(jp, "100", 3);
    jp.Calculate();
    ASSERT_EQ(jp.m_arrPoint.GetCount(), 2);
    EXPECT_EQ(jp.m_arrPoint[1]->m_dElevation, 3);
    EXPECT_EQ(jp.m_arrPoint[1]->m_strStation, "100");
}

TEST(VerticalAlignmentPoints, CopyAndArchive) {
    CJPManage a;
    AddJp(a, "K0+000", 100);
    AddJp(a, "K0+300", 106, 8000);
    AddJp(a, "K0+600", 103);
    a.Calculate();
    CJPManage b;
    // The data goes from a by copy to b and by archive to c, and c is compared with a, so a field
    // lost in either step shows. Calculate is not run on c, so the derived values must come from
    // the archive.
    b.CopyFrom(&a);
    CJPManage c;
    auto bytes = mt::Store(b);
    EXPECT_EQ(mt::Load(c, bytes), 0u);
    ASSERT_EQ(c.m_arrPoint.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CJPPoint* x = a.m_arrPoint[i];
        const CJPPoint* y = c.m_arrPoint[i];
        // The copy must own separate points, not share the pointers.
        EXPECT_NE(x, b.m_arrPoint[i]);
        EXPECT_EQ(x->m_strStation, y->m_strStation);
        EXPECT_EQ(x->m_dElevation, y->m_dElevation);
        EXPECT_EQ(x->m_dRadius, y->m_dRadius);
        EXPECT_EQ(x->m_dChainage, y->m_dChainage);
        EXPECT_EQ(x->m_dCurveStart, y->m_dCurveStart);
        EXPECT_EQ(x->m_dCurveEnd, y->m_dCurveEnd);
        EXPECT_EQ(x->m_dTangent, y->m_dTangent);
        EXPECT_EQ(x->m_dExternal, y->m_dExternal);
        EXPECT_EQ(x->m_dGradeDiff, y->m_dGradeDiff);
        EXPECT_EQ(x->m_dGrade, y->m_dGrade);
    }
    // The point layout: elevation, radius, chainage, curve start and end,
    // grade difference, grade, station, tangent, external.
    mt::Bytes in;
    // The values do not fit together as a curve (radius 2 with tangent 8), so reading them back
    // unchanged also shows that loading does not recalculate.
    in.count(1).object("CJPPoint").f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).f64(7).str("K0+003").f64(8).f64(9);
    CJPManage d;
    EXPECT_EQ(mt::Load(d, in.b, 372), 0u);
    const CJPPoint* p = d.m_arrPoint[0];
    EXPECT_EQ(p->m_dElevation, 1);
    EXPECT_EQ(p->m_dRadius, 2);
    EXPECT_EQ(p->m_dChainage, 3);
    EXPECT_EQ(p->m_dCurveStart, 4);
    EXPECT_EQ(p->m_dCurveEnd, 5);
    EXPECT_EQ(p->m_dGradeDiff, 6);
    EXPECT_EQ(p->m_dGrade, 7);
    EXPECT_EQ(p->m_strStation, "K0+003");
    EXPECT_EQ(p->m_dTangent, 8);
    EXPECT_EQ(p->m_dExternal, 9);
}

// ---- superelevation and widening ----

namespace {

// Callers use the result at once, so the station must be new to its list and the list number must
// lie in 0 to 3; otherwise InsertPoint returns null.
CAMainPoint* Add(CAMPManage& m, int list, const char* station) {
    CAMainPoint* p = m.InsertPoint(station, list);
    EXPECT_NE(p, nullptr) << station;
    return p;
}

}  // namespace

TEST(Widening, LinearAndParabolaBetweenAtAndBeyondPoints) {
    CAMPManage m;
    CAMainPoint* a = Add(m, CAMPManage::kWidenL, "K0+100");
    CAMainPoint* b = Add(m, CAMPManage::kWidenL, "K0+200");
    a->m_dWidenL = 0;
    b->m_dWidenL = 1.0;
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+150"), 0.5);
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+100"), 0);
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+200"), 1.0);   // exactly at the last point
    // Past the last point the widening drops to 0 instead of holding the last value.
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+200.01"), 0);  // beyond it
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+099"), 0);     // before the first
    // The lower point's method: 4k³ - 3k⁴ with k = 0.5 is 0.3125.
    a->m_nWidenMode = 1;
    // The curve still meets both points, since 4k³ - 3k⁴ is 0 at k = 0 and 1 at k = 1; only the
    // path between them differs from the straight line.
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+150"), 0.3125);
    // k = 0.25: 4/64 - 3/256 = 0.05078125
    EXPECT_DOUBLE_EQ(m.GetWideningL("K0+125"), 0.05078125);
    // The right list is its own.
    EXPECT_EQ(m.GetWideningR("K0+150"), 0);
    CAMainPoint* r1 = Add(m, CAMPManage::kWidenR, "K0+000");
    CAMainPoint* r2 = Add(m, CAMPManage::kWidenR, "K0+040");
    r1->m_dWidenR = 2;
    r2->m_dWidenR = 0;
    // A falling widening: k = 10 / 40 = 0.25, so 2 + 0.25 × (0 - 2) = 1.5.
    EXPECT_DOUBLE_EQ(m.GetWideningR("K0+010"), 1.5);
}

TEST(Superelevation, BetweenPointsBothDirections) {
    CAMPManage m;
    CAMainPoint* a = Add(m, CAMPManage::kSuperelev, "K0+100");
    CAMainPoint* b = Add(m, CAMPManage::kSuperelev, "K0+200");
    a->m_dSuperelev = 0;
    a->m_bTurnLeft = 1;
    b->m_dSuperelev = 0.04;
    // The outputs start at the normal slopes and side at 0, so a call that changes nothing can be
    // told from one that does.
    double l = -0.02, r = -0.02;
    int side = 0;
    // h = 0.02: right -0.04, left raised to 0.04 because -0.04 < 0.02.
    m.GetSuperelevation("K0+150", -0.02, -0.02, &l, &r, &side);
    EXPECT_DOUBLE_EQ(r, -0.04);
    EXPECT_DOUBLE_EQ(l, 0.04);
    EXPECT_EQ(side, 1);

    // Only the lower point is switched to a right turn; the upper one keeps the left turn that
    // InsertPoint gives it. The mirrored result and side -1 therefore come from the lower point.
    a->m_bTurnLeft = 0;
    l = r = -0.02;
    side = 0;
    // h = 0.01: left -0.03, right stays (-0.03 < 0.02 gives right 0.03).
    m.GetSuperelevation("K0+125", -0.02, -0.02, &l, &r, &side);
    EXPECT_DOUBLE_EQ(l, -0.03);
    EXPECT_DOUBLE_EQ(r, 0.03);
    EXPECT_EQ(side, -1);

    // No change of slope at the first point; h is rounded to 5 decimals and
    // nothing changes within 1e-6 of 0.
    l = r = -0.02;
    side = 0;
    m.GetSuperelevation("K0+100", -0.02, -0.02, &l, &r, &side);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(l, -0.02);
    // h = 0.04 × 0.0001 / 100 = 4e-8 rounds to 0.
    m.GetSuperelevation("K0+100.0001", -0.02, -0.02, &l, &r, &side);
    // side is not reset between these calls; it stays 0 only if each of them leaves it alone.
    EXPECT_EQ(side, 0);
    // Before the first point: nothing.
    m.GetSuperelevation("K0+050", -0.02, -0.02, &l, &r, &side);
    EXPECT_EQ(side, 0);
}

TEST(Superelevation, AtTheLastPointTakesItsValue) {
    CAMPManage m;
    // The last station still belongs to the interval before it. The full h = 0.04 comes from b,
    // giving -0.02 - 0.04 = -0.06 on the right, while direction and rotate mode come from a.
    CAMainPoint* a = Add(m, CAMPManage::kSuperelev, "K0+100");
    CAMainPoint* b = Add(m, CAMPManage::kSuperelev, "K0+200");
    a->m_bTurnLeft = 1;
    a->m_nRotateMode = 1;
    b->m_bTurnLeft = 0;   // the lower point of the interval decides
    b->m_nRotateMode = 0;
    b->m_dSuperelev = 0.04;
    double l = -0.02, r = -0.02;
    int side = 0;
    m.GetSuperelevation("K0+200", -0.02, -0.02, &l, &r, &side);
    EXPECT_EQ(side, 1);
    EXPECT_DOUBLE_EQ(r, -0.06);
    EXPECT_DOUBLE_EQ(l, 0.06);
    EXPECT_EQ(m.GetRotateMode("K0+200"), 1);
    EXPECT_EQ(m.GetRotateMode("K0+150"), 1);
    // Beyond the last point nothing applies.
    l = r = -0.02;
    side = 0;
    m.GetSuperelevation("K0+200.5", -0.02, -0.02, &l, &r, &side);
    EXPECT_EQ(side, 0);
    // The lower point holds mode 1, so 0 here is the answer for a station outside the points.
    EXPECT_EQ(m.GetRotateMode("K0+200.5"), 0);
    EXPECT_EQ(m.GetRotateMode("K0+099"), 0);
}

TEST(MainPoints, InsertKeepsOrderAndRefusesEqualChainage) {
    CAMPManage m;
    Add(m, CAMPManage::kCurve, "K0+300");
    Add(m, CAMPManage::kCurve, "K0+100");
    Add(m, CAMPManage::kCurve, "K0+200");
    // Refused by chainage, although the text differs from the stored "K0+200".
    EXPECT_EQ(m.InsertPoint("200", CAMPManage::kCurve), nullptr);
    // Valid list numbers are 0 to 3.
    EXPECT_EQ(m.InsertPoint("K0+200", 4), nullptr);
    ASSERT_EQ(m.m_lstCurve.GetCount(), 3);
    EXPECT_EQ(m.m_lstCurve[0]->m_dChainage, 100);
    EXPECT_EQ(m.m_lstCurve[1]->m_dChainage, 200);
    EXPECT_EQ(m.m_lstCurve[2]->m_dChainage, 300);
    const CAMainPoint* p = m.m_lstCurve[1];
    EXPECT_EQ(p->m_strStation, "K0+200");
    // A new point starts as a left turn with no superelevation, which other tests rely on when
    // they leave these fields unset.
    EXPECT_EQ(p->m_bTurnLeft, 1);
    EXPECT_EQ(p->m_dSuperelev, 0);
    EXPECT_TRUE(m.m_lstWidenL.IsEmpty());
}

TEST(MainPoints, ArchiveRoundTripAndCopy) {
    CAMPManage a;
    int n = 0;
    for (int list = 0; list < 4; ++list) {
        for (const char* st : {"K0+010", "K0+020"}) {
            CAMainPoint* p = Add(a, list, st);
            // The running counter gives each numeric field its own value, so swapped fields show.
            // It grows by seven per point, an odd step, so the turn flag alternates: n = 2 gives
            // 0, n = 9 gives 1.
            p->m_dRadiusBefore = ++n;
            p->m_dRadiusAfter = ++n;
            p->m_bTurnLeft = BYTE(n % 2);
            p->m_dWidenL = ++n;
            p->m_dWidenR = ++n;
            p->m_nWidenMode = ++n;
            p->m_dSuperelev = ++n;
            p->m_nRotateMode = ++n;
        }
    }
    CAMPManage b;
    b.CopyFrom(&a);
    CAMPManage c;
    EXPECT_EQ(mt::Load(c, mt::Store(b)), 0u);
    for (int list = 0; list < 4; ++list) {
        const auto& la = *a.GetList(list);
        const auto& lc = *c.GetList(list);
        ASSERT_EQ(lc.GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NE(la[i], b.GetList(list)->GetAt(i));
            EXPECT_EQ(la[i]->m_strStation, lc[i]->m_strStation);
            EXPECT_EQ(la[i]->m_dChainage, lc[i]->m_dChainage);
            EXPECT_EQ(la[i]->m_dRadiusBefore, lc[i]->m_dRadiusBefore);
            EXPECT_EQ(la[i]->m_dRadiusAfter, lc[i]->m_dRadiusAfter);
            EXPECT_EQ(la[i]->m_bTurnLeft, lc[i]->m_bTurnLeft);
            EXPECT_EQ(la[i]->m_dWidenL, lc[i]->m_dWidenL);
            EXPECT_EQ(la[i]->m_dWidenR, lc[i]->m_dWidenR);
            EXPECT_EQ(la[i]->m_nWidenMode, lc[i]->m_nWidenMode);
            EXPECT_EQ(la[i]->m_dSuperelev, lc[i]->m_dSuperelev);
            EXPECT_EQ(la[i]->m_nRotateMode, lc[i]->m_nRotateMode);
        }
    }
}

// Up to 606 one list of points served every page; up to 500 it had no right
// widening, up to 381 no radius before the point.
TEST(MainPoints, OldFilesHoldOneListCopiedToAllFour) {
    // Each version is the last one with its layout, so a gate that is off by one reads the wrong
    // fields.
    struct Gate { int version; bool widenR; bool radiusBefore; } gates[] = {
        {606, true, true}, {500, false, true}, {381, false, false}};
    for (const Gate& g : gates) {
        mt::Bytes in;
        in.count(2);
        for (int i = 0; i < 2; ++i) {
            // The first point writes the class name in full; the second writes only the reference
            // 0x8001.
            in.object("CAMainPoint");
            in.str(i ? "K0+200" : "K0+100").f64(100.0 * (i + 1)).f64(500).u8(0).f64(1.5);
            // This optional field sits in the middle of the record, so a wrong gate shifts what
            // follows, while the optional radius before the point comes at the end.
            if (g.widenR) in.f64(2.5);
            in.i32(1).f64(0.03).i32(1);
            if (g.radiusBefore) in.f64(300);
        }
        CAMPManage m;
        EXPECT_EQ(mt::Load(m, in.b, g.version), 0u) << g.version;
        for (int list = 0; list < 4; ++list) {
            const auto& l = *m.GetList(list);
            ASSERT_EQ(l.GetCount(), 2) << g.version << " list " << list;
            const CAMainPoint* p = l[1];
            EXPECT_EQ(p->m_strStation, "K0+200");
            EXPECT_EQ(p->m_dChainage, 200);
            EXPECT_EQ(p->m_dRadiusAfter, 500);
            EXPECT_EQ(p->m_bTurnLeft, 0);
            EXPECT_EQ(p->m_dWidenL, 1.5);
            // A field the old record lacks must load as 0.
            EXPECT_EQ(p->m_dWidenR, g.widenR ? 2.5 : 0);
            EXPECT_EQ(p->m_nWidenMode, 1);
            EXPECT_EQ(p->m_dSuperelev, 0.03);
            EXPECT_EQ(p->m_nRotateMode, 1);
            EXPECT_EQ(p->m_dRadiusBefore, g.radiusBefore ? 300 : 0);
        }
        // The lists must hold separate points, so that editing one page leaves another unchanged.
        EXPECT_NE(m.m_lstWidenL[0], m.m_lstSuperelev[0]);
    }
}
