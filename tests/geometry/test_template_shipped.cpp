// The template library shipped in the program folder: it loads, holds the
// usual highway sections with named structure layers, and every template
// builds a station in fill and in cut.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;

namespace {

class ShippedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTManage::m_lstTManage.RemoveAll();
        ASSERT_TRUE(CTManage::LoadData(EW_PROGRAM_DIR "template_vx.dat"))
            << "template_vx.dat is made by the build (target template_data)";
    }
    void TearDown() override { CTManage::m_lstTManage.RemoveAll(); }

    const CTManage* Named(const std::string& prefix) const {
        for (const CTManage* t : CTManage::m_lstTManage)
            if (std::string(t->m_strName).rfind(prefix, 0) == 0) return t;
        return nullptr;
    }
};

// Half width from the centre to the outer end of the pavement.
double HalfWidth(const CTManage& t) {
    const CTCpt1& h = t.m_cpt1R;
    return std::fabs(t.m_dMedianWidthR) + h.m_dMainWidth + h.m_dMedian1Width + h.m_dAuxWidth + h.m_dMedian2Width +
           h.m_dNonMotorWidth + h.m_dWalkWidth;
}

}  // namespace

TEST_F(ShippedLibraryTest, HoldsTheUsualHighwaySections) {
    ASSERT_GE(CTManage::m_lstTManage.GetCount(), 3);
    const CTManage* two = Named("二级公路（");
    const CTManage* one = Named("一级公路");
    const CTManage* cut = Named("二级公路路堑");
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(cut, nullptr);
    // Roadbed widths of the standard sections.
    EXPECT_DOUBLE_EQ(2 * HalfWidth(*two), 12.0);
    EXPECT_DOUBLE_EQ(2 * HalfWidth(*one), 25.5);
    EXPECT_GT(one->m_dMedianWidthL, 0);
    EXPECT_EQ(cut->m_cpt3L.m_nInclude, CTCpt3::includeYes);
    EXPECT_EQ(cut->m_cpt3R.m_nInclude, CTCpt3::includeYes);

    const std::set<std::string> materials = {"细粒式沥青混凝土", "中粒式沥青混凝土", "粗粒式沥青混凝土",
                                             "水泥稳定碎石", "级配碎石"};
    std::set<std::string> ids;
    for (const CTManage* t : CTManage::m_lstTManage) {
        SCOPED_TRACE(t->m_strName);
        EXPECT_TRUE(t->IsType(1));
        EXPECT_EQ(t->m_nVersionRead, 112);
        // UUID, date and time (9 to 14 digits), running number.
        EXPECT_GE(t->m_strId.size(), 36u + 9u + 1u) << t->m_strId;
        EXPECT_LE(t->m_strId.size(), 36u + 14u + 1u) << t->m_strId;
        ids.insert(t->m_strId);
        ASSERT_FALSE(t->m_lstLayerMain.IsEmpty());
        for (const CTCpt1Layer* l : t->m_lstLayerMain) {
            EXPECT_TRUE(materials.count(l->m_strName)) << l->m_strName;
            EXPECT_GT(l->m_dThick, 0);
        }
        // The surface course is an asphalt concrete.
        EXPECT_NE(std::string(t->m_lstLayerMain.GetHead()->m_strName).find("沥青混凝土"), std::string::npos);
    }
    EXPECT_EQ(ids.size(), size_t(CTManage::m_lstTManage.GetCount()));
}

// Every shipped template builds over ground 3 m below and 3 m above the
// centre; the pavement ends at the section's half width, the fill side
// reaches the ground and the layers give eight segments each.
TEST_F(ShippedLibraryTest, EveryTemplateBuildsInFillAndCut) {
    for (CTManage* t : CTManage::m_lstTManage) {
        SCOPED_TRACE(t->m_strName);
        for (double groundY : {97.0, 103.0}) {
            SCOPED_TRACE(groundY);
            CObList ground;
            FlatGround(ground, groundY);
            Build b;
            ASSERT_EQ(b.Run(*t, ground), 0);
            EXPECT_NEAR(b.ends.m_ptPaveR.m_dX, HalfWidth(*t), 1e-9);
            EXPECT_NEAR(b.ends.m_ptPaveL.m_dX, -HalfWidth(*t), 1e-9);
            EXPECT_TRUE(IsContinuous(b.left));
            EXPECT_TRUE(IsContinuous(b.right));
            EXPECT_NEAR(SegAt(b.right, b.right.GetCount() - 1).m_ptEnd.m_dY, groundY, 1e-3);
            EXPECT_EQ(b.main.GetCount(), 8 * t->m_lstLayerMain.GetCount());
            EXPECT_EQ(t->m_bySideFill, groundY < 100 ? 3 : 0);
        }
    }
}
