// Station areas: the design section with its structure layers and each
// period's measurement line against the line before it, checked by hand
// and, over a whole sub-item, against an independent shoelace computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "fixture.h"
#include "geometry/tmanage.h"
#include "model/project.h"
#include "shoelace.h"
#include "station_fixture.h"

using shoelace::Poly;
using shoelace::Split;
using shoelace::Vertices;

namespace {

void Line(CCLimitLineList& list, std::initializer_list<std::pair<double, double>> pts) {
    list.RemoveAll();
    const std::vector<std::pair<double, double>> v(pts);
    for (size_t i = 1; i < v.size(); ++i)
        list.AddTail(new CCLimitLine(CCPoint(v[i - 1].first, v[i - 1].second), CCPoint(v[i].first, v[i].second)));
}

Poly Extended(const CCLimitLineList& line) {
    Poly p = Vertices(line);
    p.insert(p.begin(), {p.front().x - 20000, p.front().y});
    p.push_back({p.back().x + 20000, p.back().y});
    return p;
}

class AreaTest : public OneStationTest {
protected:
    void AddPeriods(int n) {
        for (int k = 1; k <= n; ++k) {
            auto* info = new CAPayInfo;
            info->m_nNumber = k;
            item->m_lstPayInfo.AddTail(info);
        }
        s->SyncPayList(n);
    }
    // A level measurement line at elevation e from -5 to 5.
    void Level(int period, double e) {
        CAPay* r = s->m_lstPay.GetAt(period - 1);
        r->m_dCenterElev = e;
        r->SetPoint(-1, 5, 0, TRUE);
        r->SetPoint(1, 5, 0, TRUE);
    }
};

}  // namespace

// Over ground 1 m below the centre the half section is 3.5 x (1 + 0.93) / 2
// + 0.75 x (0.93 + 0.9) / 2 + 1.8 x 0.9 / 2 = 4.87375, both 9.7475. A main
// layer 0.2 thick lies wholly above the ground: 3.5 x 0.2 on the left, where
// the width is a run, and 3.5 / sqrt(1.0004) x 0.2 on the right, where it
// lies along the 2 % top.
TEST_F(AreaTest, FillSectionWithAStructureLayerByHand) {
    AddLayer(*tpl, "面层", 0.2);
    s->BuildSection();
    ASSERT_TRUE(s->CalcAreas(nullptr, 0));
    const double layer = 0.7 + 0.7 / std::sqrt(1.0004);
    EXPECT_NEAR(s->m_dFillAreaGross, 9.7475, 6e-4);
    EXPECT_EQ(s->m_dCutAreaGross, 0);
    ASSERT_EQ(s->m_arrLayerFill0.size(), 1u);
    EXPECT_NEAR(s->m_arrLayerFill0[0], layer, 1e-3);
    EXPECT_NEAR(s->m_arrLayerCut0[0], 0, 1e-9);
    EXPECT_NEAR(s->m_dFillAreaDeduct, layer, 1e-3);
    EXPECT_NEAR(s->m_dFillArea, 9.7475 - layer, 1e-3);
    EXPECT_EQ(s->m_dCutArea, 0);

    // Off: the layers are still measured, the areas are the raw ones.
    item->m_rule.m_bDeductLayer = 0;
    ASSERT_TRUE(s->CalcAreas(nullptr, 0));
    EXPECT_EQ(s->m_dFillArea, s->m_dFillAreaGross);
    EXPECT_NEAR(s->m_dFillAreaDeduct, layer, 1e-3);
    EXPECT_EQ(s->m_arrLayerFill0.size(), 1u);
}

// Half the layer below the ground: it is added to the cut (dug out for the
// pavement) and taken from the fill only by its part above.
TEST_F(AreaTest, LayersAcrossTheGroundAndAFillThatGoesNegative) {
    Line(s->m_lstGroundLine, {{-999999, 0}, {999999, 0}});
    Line(s->m_lstDesignLine, {{-5, 0.1}, {5, 0.1}});   // 1.0 of fill
    // One layer: left group a 5 x 0.2 box from -5 to 0 straddling the
    // ground, right group a 5 x 0.3 box above it.
    Line(s->m_lstLayer0, {{-5, -0.1}, {0, -0.1}});
    for (auto [x1, y1, x2, y2] : {std::array{-5.0, -0.1, -5.0, 0.1}, std::array{-5.0, 0.1, 0.0, 0.1},
                                  std::array{0.0, 0.1, 0.0, -0.1}, std::array{0.0, 0.0, 5.0, 0.0},
                                  std::array{0.0, 0.0, 0.0, 0.3}, std::array{0.0, 0.3, 5.0, 0.3},
                                  std::array{5.0, 0.3, 5.0, 0.0}})
        s->m_lstLayer0.AddTail(new CCLimitLine(CCPoint(x1, y1), CCPoint(x2, y2)));
    ASSERT_EQ(s->m_lstLayer0.GetCount(), 8);
    ASSERT_TRUE(s->CalcAreas(nullptr, 0));
    EXPECT_NEAR(s->m_arrLayerCut0[0], 0.5, 1e-9);
    EXPECT_NEAR(s->m_arrLayerFill0[0], 0.5 + 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(s->m_dFillAreaGross, 1.0);
    EXPECT_EQ(s->m_dFillArea, 0);   // 1.0 - 2.0 stops at nothing
    EXPECT_DOUBLE_EQ(s->m_dCutArea, 0.5);

    // A layer outline that is not whole layers cannot be closed.
    s->m_lstLayer0.RemoveAt(7);
    EXPECT_FALSE(s->CalcAreas(nullptr, 0));
    // Nor a design line beyond the ground.
    Line(s->m_lstLayer0, {});
    Line(s->m_lstGroundLine, {{-4, 0}, {4, 0}});
    EXPECT_FALSE(s->CalcAreas(nullptr, 0));
    EXPECT_EQ(s->m_dFillArea, 0);
}

// A whole sub-item: every station's areas against the shoelace polygons
// between its lines, the layers by their bottoms and tops, each period
// against the line before it.
TEST(SubItemAreas, EveryStationAgreesWithTheShoelacePolygons) {
    CAProjectParent section;
    ewfixture::Options opt;
    opt.stations = 21;
    CAProject* item = ewfixture::BuildSection(section, opt);
    ASSERT_NE(item, nullptr);
    int periodsChecked = 0;
    for (const CAPile* s : item->m_lstPile) {
        SCOPED_TRACE(s->m_strStation);
        const Poly ground = Vertices(s->m_lstGroundLine);
        const shoelace::CutFill gross = Split(Vertices(s->m_lstDesignLine), ground);
        EXPECT_NEAR(s->m_dCutAreaGross, gross.cut, 0.01);
        EXPECT_NEAR(s->m_dFillAreaGross, gross.fill, 0.01);

        double below = 0, above = 0;
        for (const CCLimitLineList* outline : {&s->m_lstLayer0, &s->m_lstLayer1}) {
            ASSERT_EQ(outline->GetCount() % 4, 0);
            for (int g = 0; g < outline->GetCount(); g += 4) {
                CCLimitLineList bottom, top;
                bottom.AddTail(new CCLimitLine(*outline->GetAt(g)));
                for (int k = 1; k < 4; ++k) top.AddTail(new CCLimitLine(*outline->GetAt(g + k)));
                const shoelace::CutFill b = Split(Vertices(bottom), ground);
                const shoelace::CutFill t = Split(Vertices(top), ground);
                below += b.cut - t.cut;
                above += t.fill - b.fill;
                // The two parts make up the whole layer.
                Poly closed = Vertices(top);
                closed.push_back({bottom.GetHead()->m_ptStart.m_dX, bottom.GetHead()->m_ptStart.m_dY});
                EXPECT_NEAR((b.cut - t.cut) + (t.fill - b.fill), std::fabs(shoelace::Area(closed)), 1e-6);
            }
        }
        EXPECT_NEAR(s->m_dCutAreaAdd, below, 0.01);
        EXPECT_NEAR(s->m_dFillAreaDeduct, above, 0.01);
        EXPECT_NEAR(s->m_dCutArea, gross.cut + below, 0.01);
        EXPECT_NEAR(s->m_dFillArea, std::max(0.0, gross.fill - above), 0.01);

        const CAPay* previous = nullptr;
        for (const CAPay* r : s->m_lstPay) {
            if (r->m_dCenterElev == EW_UNSET) {
                EXPECT_EQ(r->m_dCutArea, 0);
                EXPECT_EQ(r->m_dCenterDiff, EW_UNSET);
                continue;
            }
            const Poly ref = previous ? Extended(previous->m_lstLine) : ground;
            const shoelace::CutFill want = Split(Vertices(r->m_lstLine), ref);
            EXPECT_NEAR(r->m_dCutArea, want.cut, 0.01) << "period " << r->m_nPeriod;
            EXPECT_NEAR(r->m_dFillArea, want.fill, 0.01) << "period " << r->m_nPeriod;
            EXPECT_DOUBLE_EQ(r->m_dCenterDiff,
                             r->m_dCenterElev - (previous ? previous->m_dCenterElev : s->m_dGroundElev));
            previous = r;
            ++periodsChecked;
        }
    }
    EXPECT_GT(periodsChecked, 40);
}

// Period 1 unset; period 2 level at 1 over ground at 0; period 3 the same
// line; period 4 level at 0.5.
TEST_F(AreaTest, PeriodsCompareWithTheLastLineBeforeThem) {
    s->m_dGroundElev = 0;
    s->m_dDesignElev = 0.5;
    AddPeriods(4);
    Level(2, 1.0);
    Level(3, 1.0);
    Level(4, 0.5);
    s->BuildSection();
    ASSERT_TRUE(s->CalcAreas(nullptr, 0));
    const CAPay* r1 = s->m_lstPay.GetAt(0);
    const CAPay* r2 = s->m_lstPay.GetAt(1);
    const CAPay* r3 = s->m_lstPay.GetAt(2);
    const CAPay* r4 = s->m_lstPay.GetAt(3);
    EXPECT_EQ(r1->m_dCutArea + r1->m_dFillArea, 0);
    EXPECT_EQ(r1->m_dCenterDiff, EW_UNSET);
    // The first line there is, against the ground: 10 x 1.
    EXPECT_NEAR(r2->m_dFillArea, 10, 1e-9);
    EXPECT_EQ(r2->m_dCutArea, 0);
    EXPECT_EQ(r2->m_dCenterDiff, 1.0);
    EXPECT_EQ(r3->m_dCutArea + r3->m_dFillArea, 0);
    EXPECT_EQ(r3->m_dCenterDiff, 0);
    // 10 x 0.5 dug below the last line.
    EXPECT_NEAR(r4->m_dCutArea, 5, 1e-9);
    EXPECT_EQ(r4->m_dFillArea, 0);
    EXPECT_EQ(r4->m_dCenterDiff, -0.5);

    // Strips of the chosen line only: 0 and 1 the design line, n the line
    // of period n - 1.
    auto stripArea = [this](int line, int& count) {
        CObList strips;
        s->CalcAreas(&strips, line);
        double a = 0;
        count = strips.GetCount();
        for (const CObject* o : strips) a += static_cast<const CCArea*>(o)->m_dArea;
        return a;
    };
    int n = 0;
    EXPECT_NEAR(stripArea(5, n), 5, 1e-9);
    EXPECT_GT(n, 0);
    EXPECT_NEAR(stripArea(3, n), 10, 1e-9);
    EXPECT_EQ(stripArea(2, n), 0);
    EXPECT_EQ(n, 0);
    for (int line : {0, 1}) EXPECT_NEAR(stripArea(line, n), s->m_dCutAreaGross + s->m_dFillAreaGross, 6e-4);
    EXPECT_EQ(stripArea(-1, n), 0);
    EXPECT_EQ(n, 0);
}

// The previous line folds back on both sides: on the left its outermost
// segment runs from -4 back out to -6, on the right its last one from 6
// back in to 4. Beyond the folds it is no reference: what is left lies
// level at 0 from -6 to 6, under the new line level at 1 from -5 to 5.
TEST_F(AreaTest, APreviousLineThatFoldsBackIsCutAtTheFolds) {
    s->m_dGroundElev = -3;
    AddPeriods(2);
    CAPay* r1 = s->m_lstPay.GetAt(0);
    r1->m_dCenterElev = 0;
    r1->SetPoint(-1, 2, 0, TRUE);
    r1->SetPoint(-2, 6, 0, TRUE);
    r1->SetPoint(-3, 4, -1, TRUE);
    r1->SetPoint(1, 2, 0, TRUE);
    r1->SetPoint(2, 6, 0, TRUE);
    r1->SetPoint(3, 4, -1, TRUE);
    Level(2, 1.0);
    s->BuildSection();
    ASSERT_TRUE(s->CalcAreas(nullptr, 0));
    const CAPay* r2 = s->m_lstPay.GetAt(1);
    EXPECT_NEAR(r2->m_dFillArea, 10, 1e-9);
    EXPECT_EQ(r2->m_dCutArea, 0);
}

TEST_F(AreaTest, LayerWidthsAndNames) {
    AddLayer(*tpl, "面层", 0.05);
    CTCpt1Layer* base = AddLayer(*tpl, "基层", 0.2);
    base->m_dTopWidthL = base->m_dTopWidthR = 3.0;
    s->BuildSection();
    ASSERT_EQ(s->m_lstLayer0.GetCount(), 16);
    double tl, bl, ml, tr, br, mr;
    CString name;
    ASSERT_TRUE(s->GetLayerWidths(1, 0, tl, bl, ml, tr, br, mr, &name));
    EXPECT_EQ(name, "基层");
    // Left: a run of 3.0 at 2 %; right: 3.0 along the top.
    EXPECT_NEAR(tl, 3.0 * std::sqrt(1.0004), 1e-3);
    EXPECT_NEAR(bl, tl, 1e-3);
    EXPECT_NEAR(ml, tl, 1e-3);
    EXPECT_NEAR(tr, 3.0, 1e-3);
    EXPECT_NEAR(mr, 3.0, 1e-3);
    ASSERT_TRUE(s->GetLayerWidths(0, 0, tl, bl, ml, tr, br, mr, &name));
    EXPECT_EQ(name, "面层");
    EXPECT_NEAR(tr, 3.5, 1e-3);

    // A third layer is not there: the outputs stay as they were.
    tl = bl = ml = tr = br = mr = -1;
    name = "unchanged";
    EXPECT_TRUE(s->GetLayerWidths(2, 0, tl, bl, ml, tr, br, mr, &name));
    EXPECT_EQ(tl, -1);
    EXPECT_EQ(mr, -1);
    EXPECT_EQ(name, "unchanged");
    s->m_lstLayer0.RemoveAt(0);
    EXPECT_FALSE(s->GetLayerWidths(0, 0, tl, bl, ml, tr, br, mr, nullptr));
}

// Short lines are measured against only the part of the ground line under
// them; the results must be those of the whole line, bit for bit. A join
// that is not exact makes the whole line go in.
TEST(SubItemAreas, MeasuringAgainstPartOfTheGroundChangesNothing) {
    CAProjectParent section;
    ewfixture::Options opt;
    opt.stations = 40;
    opt.periods = 5;
    CAProject* item = ewfixture::BuildSection(section, opt);
    ASSERT_NE(item, nullptr);
    auto values = [](const CAPile* s) {
        std::vector<double> v = {s->m_dCutArea, s->m_dFillArea, s->m_dCutAreaAdd, s->m_dFillAreaDeduct};
        for (const auto* a : {&s->m_arrLayerCut0, &s->m_arrLayerFill0, &s->m_arrLayerCut1, &s->m_arrLayerFill1})
            v.insert(v.end(), a->begin(), a->end());
        for (const CAPay* r : s->m_lstPay) v.insert(v.end(), {r->m_dCutArea, r->m_dFillArea});
        return v;
    };
    for (CAPile* s : item->m_lstPile) {
        SCOPED_TRACE(s->m_strStation);
        ASSERT_TRUE(s->CalcAreas(nullptr, 0));
        const std::vector<double> windowed = values(s);
        s->m_lstGroundLine.GetAt(0)->m_ptEnd.m_dY += 1e-9;
        ASSERT_TRUE(s->CalcAreas(nullptr, 0));
        EXPECT_EQ(values(s), windowed);
    }
}
