// The fixture sub-item is what the other tests, the benchmarks and the
// example project stand on: it must be realistic and the same every time.
#include <gtest/gtest.h>

#include <set>

#include "fixture.h"
#include "model/project.h"
#include "model_test_util.h"

// Stations stand 20 m apart, so 2000 m gives 100 gaps and 101 stations. GetAt counts from 0, so
// position 1 is the second station, K0+20.
TEST(Fixture, ARealisticSubItemOfTwoKilometres) {
    CAProjectParent section;
    CAProject* item = ewfixture::BuildSection(section);
    ASSERT_NE(item, nullptr) << "template_vx.dat is made by the build (target template_data)";
    ASSERT_EQ(item->m_lstPile.GetCount(), 101);
    EXPECT_EQ(item->m_lstPile.GetTail()->m_dChainage, 2000.0);
    EXPECT_EQ(item->m_lstPile.GetAt(1)->m_strStation, "K0+20");
    EXPECT_EQ(item->m_lstPayInfo.GetCount(), 3);
    EXPECT_GE(section.m_lstTemplate.GetCount(), 3);

    int cut = 0, fill = 0, superelevated = 0, widened = 0, rock = 0, unmeasured = 0;
    std::set<int> pointCounts;
    for (const CAPile* s : item->m_lstPile) {
        const int points = s->m_arrGroundL.GetCount() + s->m_arrGroundR.GetCount();
        EXPECT_GE(points, 30);
        EXPECT_LE(points, 60);
        // The set keeps each point total once. Totals from 30 to 60 allow 31 values, and more than
        // 10 of them must occur, so stations with one repeated ground shape would fail.
        pointCounts.insert(points);
        EXPECT_FALSE(s->m_lstDesignLine.IsEmpty()) << s->m_strStation;
        EXPECT_EQ(s->m_lstLayer0.GetCount(), 8 * 4);
        EXPECT_EQ(s->m_lstLayer1.GetCount(), 8 * 4);
        if (s->m_dCutArea > 1) ++cut;
        if (s->m_dFillArea > 1) ++fill;
        if (s->m_nSuperelevSide != 0) ++superelevated;
        if (s->m_dWidenL > 0 || s->m_dWidenR > 0) ++widened;
        if (s->m_soil.m_arrCut.GetAt(3)->m_dRatio > 0) ++rock;
        ASSERT_EQ(s->m_lstPay.GetCount(), 3);
        for (const CAPay* r : s->m_lstPay) {
            // EW_UNSET as centre elevation marks a period without a measurement at this station,
            // and its line may then be empty. A record with a centre must also have its line
            // built.
            if (r->m_dCenterElev == EW_UNSET) ++unmeasured;
            else EXPECT_FALSE(r->m_lstLine.IsEmpty());
        }
    }
    // Both cut and fill sections, a curve with superelevation and
    // widening, a rock stretch, and work not yet measured in the early
    // periods.
    EXPECT_GT(cut, 10);
    EXPECT_GT(fill, 10);
    EXPECT_GT(superelevated, 10);
    EXPECT_GT(widened, 10);
    EXPECT_GT(rock, 10);
    EXPECT_GT(unmeasured, 10);
    EXPECT_GT(pointCounts.size(), 10u);
    EXPECT_GT(item->m_dCutTotal, 0);
    EXPECT_GT(item->m_dFillTotal, 0);
    EXPECT_GT(item->m_lstPayInfo.GetTail()->m_dCutCumul, 0);
    EXPECT_FALSE(item->m_lstProfileDesign.IsEmpty());
    EXPECT_EQ(item->m_lstProfileGround.GetCount(), 100);
}

// The two sections are compared by their stored bytes, so a difference in any stored field counts.
TEST(Fixture, TheSameOptionsGiveTheSameDocument) {
    CAProjectParent a, b;
    ewfixture::Options opt;
    opt.stations = 30;
    ASSERT_NE(ewfixture::BuildSection(a, opt), nullptr);
    ASSERT_NE(ewfixture::BuildSection(b, opt), nullptr);
    EXPECT_EQ(mt::Store(a), mt::Store(b));
    // One step of the seed must change the bytes, otherwise the equality above could hold for a
    // builder that ignores its options.
    opt.seed += 1;
    CAProjectParent c;
    ASSERT_NE(ewfixture::BuildSection(c, opt), nullptr);
    EXPECT_NE(mt::Store(a), mt::Store(c));
}

TEST(Fixture, AnUnknownTemplateOrLibraryGivesNothing) {
    ewfixture::Options opt;
    opt.templateName = "没有这个模板";
    CAProjectParent section;
    EXPECT_EQ(ewfixture::BuildSection(section, opt), nullptr);
    EXPECT_TRUE(section.m_lstProject.IsEmpty());
    EXPECT_TRUE(section.m_lstTemplate.IsEmpty());
    // Default options again, so that the library path is the only thing wrong.
    opt = ewfixture::Options();
    opt.libraryPath = "/nonexistent/template_vx.dat";
    EXPECT_EQ(ewfixture::BuildSection(section, opt), nullptr);
}
