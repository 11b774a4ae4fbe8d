// The template record: deep copies with the components bound to their own
// template, mirroring, types, identifiers, preview ground lines.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <set>
#include <utility>
#include <vector>

#include "framework/format.h"
#include "geometry/tmanage.h"
#include "template_helpers.h"

using namespace tpl_test;

namespace {

// The template comes in by reference on purpose. A by-value parameter would be a new copy with
// components of its own, and comparing m_pManage with its address would say nothing about the
// caller's object.
void ExpectBound(const CTManage& t) {
    // The casts give the braced list one element type; pointers to three different component
    // classes would not deduce.
    for (const CTBaseCpt* c : {static_cast<const CTBaseCpt*>(&t.m_cpt1L), static_cast<const CTBaseCpt*>(&t.m_cpt1R),
                               static_cast<const CTBaseCpt*>(&t.m_cpt2L), static_cast<const CTBaseCpt*>(&t.m_cpt2R),
                               static_cast<const CTBaseCpt*>(&t.m_cpt3L), static_cast<const CTBaseCpt*>(&t.m_cpt3R)})
        EXPECT_EQ(c->m_pManage, &t);
}

// Values are set away from those of a new template, so a copy that drops one shows. Steps and a
// layer are put in the lists because a copied list could wrongly share its elements with the
// source.
CTManage Sample() {
    CTManage t;
    TwoLane(t);
    FillDitch(t.m_cpt3L);
    t.m_strName = "二级公路";
    t.m_strId = "id";
    t.m_cpt1L.m_lstCptLine.AddTail(new CTCptLine(1, 0.5, 1));
    t.m_cpt2R.m_lstFill.AddTail(new CTCptLine(8, 0.6667, 2));
    auto* layer = new CTCpt1Layer;
    layer->m_strName = "水泥稳定碎石";
    layer->m_dThick = 0.2;
    t.m_lstLayerMain.AddTail(layer);
    t.m_byPreviewType = 3;
    t.m_bySideFill = 2;
    // 105 differs from the 112 a new template starts with, so losing it in a copy is visible.
    t.m_nVersionRead = 105;
    return t;
}

}  // namespace

TEST(TemplateRecordTest, DefaultsAndSides) {
    CTManage t;
    ExpectBound(t);
    EXPECT_EQ(t.m_cpt1L.m_bLeft, 1);
    EXPECT_EQ(t.m_cpt3R.m_bLeft, 0);
    EXPECT_EQ(t.m_cpt2L.m_dFillSlope, CC_VERTICAL_SLOPE);
    EXPECT_EQ(t.m_cpt2R.m_dCutSlope, CC_VERTICAL_SLOPE);
    EXPECT_EQ(t.m_cpt3L.m_nInclude, 0);
    EXPECT_EQ(t.m_pRule, &CTManage::m_rule);
    EXPECT_EQ(t.m_nVersion, 112);
    EXPECT_EQ(t.m_nVersionRead, 112);
}

// Copies are deep and their components point at the copy, whether made by
// copy, assignment, move or a vector growing.
TEST(TemplateRecordTest, CopiesAreDeepAndRebound) {
    CTManage src = Sample();
    // Gives the source a left widening of 0.5, so that the zero expected in the copy proves it was
    // left behind.
    src.SetAdded(0.5, 0, 0, 0, 0, 0);
    ExpectBound(src);

    CTManage copy(src);
    ExpectBound(copy);
    EXPECT_EQ(copy.m_strName, "二级公路");
    EXPECT_EQ(copy.m_nVersionRead, 105);
    EXPECT_EQ(copy.m_byPreviewType, 3);
    EXPECT_EQ(copy.m_bySideFill, 2);
    EXPECT_EQ(copy.m_dAddWidenL, 0);   // per-station values are not copied
    ASSERT_EQ(copy.m_lstLayerMain.GetCount(), 1);
    EXPECT_NE(copy.m_lstLayerMain.GetAt(0), src.m_lstLayerMain.GetAt(0));
    EXPECT_EQ(copy.m_lstLayerMain.GetAt(0)->m_strName, "水泥稳定碎石");
    ASSERT_EQ(copy.m_cpt2R.m_lstFill.GetCount(), 1);
    EXPECT_NE(copy.m_cpt2R.m_lstFill.GetAt(0), src.m_cpt2R.m_lstFill.GetAt(0));
    EXPECT_EQ(copy.m_cpt2R.m_lstFill.GetAt(0)->m_dAmount, 8);

    CTManage assigned;
    // The target starts with an auxiliary layer that the source lacks; assignment has to empty the
    // list, not add to it.
    assigned.m_lstLayerAux.AddTail(new CTCpt1Layer);
    assigned = src;
    ExpectBound(assigned);
    EXPECT_TRUE(assigned.m_lstLayerAux.IsEmpty());
    // Self-assignment through a reference: an operator that cleared its lists before reading the
    // source would lose the layer.
    const CTManage& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.m_lstLayerMain.GetCount(), 1);

    CTManage moved(std::move(copy));
    ExpectBound(moved);
    EXPECT_EQ(moved.m_cpt1L.m_lstCptLine.GetCount(), 1);

    std::vector<CTManage> many;
    // With no reserve, the vector relocates its elements as it grows. The owner pointers are
    // checked after the loop, when early elements have moved and an address kept from the old
    // storage would be stale.
    for (int i = 0; i < 20; ++i) many.push_back(src);
    for (const CTManage& t : many) ExpectBound(t);

    // A copy builds on its own after the original is gone.
    auto* original = new CTManage(Sample());
    CTManage survivor(*original);
    // Deleted before the build: a component still bound to the original would now read freed
    // memory.
    delete original;
    CObList ground;
    FlatGround(ground, 98);
    Build b;
    EXPECT_EQ(b.Run(survivor, ground), 0);
    // The ditch bottom ends at (-10.25, 97.38) and the 1:1 outer side rises 0.62 to the ground at
    // 98, so x = -10.25 - 0.62 = -10.87.
    ExpectPoint(b.ends.m_ptDitchL, -10.87, 98);
}

// Assigning a component copies values and steps, never side, tag or owner.
TEST(TemplateRecordTest, ComponentAssignmentKeepsSideAndOwner) {
    CTManage a, b;
    b.m_cpt1R.m_dMainWidth = 3.75;
    b.m_cpt1R.m_nTag = 9;
    b.m_cpt1R.m_lstCptLine.AddTail(new CTCptLine(1, 2, 0));
    b.m_cpt1R.m_lstCptLine.AddTail(new CTCptLine(3, 4, 1));
    // This step must be replaced. Appending would give three steps, not two, and index 1 would
    // hold amount 1 instead of 3.
    a.m_cpt1L.m_lstCptLine.AddTail(new CTCptLine(9, 9, 9));
    // Assigned across sides and across templates, so a side flag, tag or owner copied by mistake
    // would differ from the expected one.
    a.m_cpt1L = b.m_cpt1R;
    EXPECT_EQ(a.m_cpt1L.m_bLeft, 1);
    EXPECT_EQ(a.m_cpt1L.m_nTag, 0);
    EXPECT_EQ(a.m_cpt1L.m_pManage, &a);
    EXPECT_EQ(a.m_cpt1L.m_dMainWidth, 3.75);
    ASSERT_EQ(a.m_cpt1L.m_lstCptLine.GetCount(), 2);
    EXPECT_EQ(a.m_cpt1L.m_lstCptLine.GetAt(1)->m_dAmount, 3);

    b.m_cpt3R.m_dPlatformWidth = 1.5;
    b.m_cpt3R.m_lstFill.AddTail(new CTCptLine(1, 0, 0));
    a.m_cpt3L = b.m_cpt3R;
    EXPECT_EQ(a.m_cpt3L.m_bLeft, 1);
    EXPECT_EQ(a.m_cpt3L.m_dPlatformWidth, 1.5);
    EXPECT_EQ(a.m_cpt3L.m_lstFill.GetCount(), 1);

    CTCpt1Layer la;
    la.m_strName = "级配碎石";
    la.m_dInSlopeR = 0.5;
    CTCpt1Layer lb;
    lb = la;
    EXPECT_EQ(lb.m_strName, "级配碎石");
    EXPECT_EQ(lb.m_dInSlopeR, 0.5);

    // The other-component's list holds steps it does not own.
    CTCptLine kept(1, 1, 1);
    {
        CTCptOther other;
        other.m_lstCptLine.AddTail(&kept);
        // The reported runtime class is the base's, so it cannot be used to tell this type from
        // CTBaseCpt.
        EXPECT_EQ(other.GetRuntimeClass(), RUNTIME_CLASS(CTBaseCpt));
    }
    // The step is a local variable and is read after the component's destructor ran; a destructor
    // that deleted its elements would have freed an object not made with new.
    EXPECT_EQ(kept.m_dAmount, 1);
}

TEST(TemplateRecordTest, MirrorCopiesTheLeftSide) {
    CTManage t = Sample();
    // A right width of 9 has to be overwritten by the left half's 3.5.
    t.m_cpt1R.m_dMainWidth = 9;
    // The pointer is used again after mirroring, so the layers must be changed in place, not
    // replaced by new objects.
    auto* layer = t.m_lstLayerMain.GetAt(0);
    layer->m_dTopWidthL = 3.5;
    layer->m_dOutSlopeL = 1.0;
    layer->m_dInSlopeL = 0.5;
    layer->m_dOffsetL = 0.1;
    layer->m_dTopWidthR = 7;
    t.MirrorCpt1();
    EXPECT_EQ(t.m_cpt1R.m_dMainWidth, 3.5);
    EXPECT_EQ(t.m_cpt1R.m_bLeft, 0);
    EXPECT_EQ(t.m_cpt1R.m_lstCptLine.GetCount(), 1);
    EXPECT_EQ(layer->m_dTopWidthR, 3.5);
    EXPECT_EQ(layer->m_dOutSlopeR, 1.0);
    EXPECT_EQ(layer->m_dInSlopeR, 0.5);
    EXPECT_EQ(layer->m_dOffsetR, 0.1);
}

TEST(TemplateRecordTest, HighwayTypeHasNoNonMotorLaneOrSecondMedian) {
    struct Case {
        // A pointer to member lets each case set one field of the right half on a fresh template,
        // so the result depends on that field alone.
        double CTCpt1::*member;
        double value;
        bool highway;
    };
    // The width limit is inclusive: 0.000001 still counts as no lane, 0.000002 does not. A height
    // of -0.2 counts as present, so a test for values above zero would be wrong. An auxiliary road
    // does not matter.
    const Case cases[] = {
        {&CTCpt1::m_dNonMotorWidth, 0.000001, true},  {&CTCpt1::m_dNonMotorWidth, 0.000002, false},
        {&CTCpt1::m_dNonMotorSlope, 0.02, false},     {&CTCpt1::m_dMedian2Width, 1.0, false},
        {&CTCpt1::m_dMedian2InnerHeight, -0.2, false}, {&CTCpt1::m_dMedian2OuterHeight, 0.2, false},
        {&CTCpt1::m_dMedian2Slope, 0.01, false},      {&CTCpt1::m_dAuxWidth, 3.0, true},
    };
    for (const Case& c : cases) {
        CTManage t;
        t.m_cpt1R.*c.member = c.value;
        EXPECT_EQ(t.IsType(1), c.highway) << c.value;
        EXPECT_TRUE(t.IsType(0));
    }
}

// Identifier: a version-4 UUID in lower case, then the local date and time
// as six numbers without leading zeros, then n when positive.
TEST(TemplateRecordTest, CreateUuidFormat) {
    // Nothing is padded: month 3, day 5 at 07:08:09 adds "35789" after the year. The part is thus
    // 9 to 14 digits long and cannot be split back into its numbers reliably.
    auto stamp = [] {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return fmt_c::Format("%d%d%d%d%d%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                             t.tm_sec);
    };
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int n : {0, 5, 12}) {
        SCOPED_TRACE(n);
        // The clock may pass to the next second during the call, so the identifier may match the
        // stamp taken before or after it.
        const std::string before = stamp();
        const CString id = CTManage::CreateUuid(n);
        const std::string after = stamp();
        // Must stop the test here: substr(36) throws on a string shorter than 36 characters.
        ASSERT_GT(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id.substr(0, 36), uuid)) << id;
        const std::string tail = n > 0 ? fmt_c::Format("%d", n) : "";
        const std::string rest = id.substr(36);
        EXPECT_TRUE(rest == before + tail || rest == after + tail) << id;
    }
    std::set<std::string> seen;
    // Many of these calls fall within the same second and n adds nothing, so uniqueness has to
    // come from the UUID.
    for (int i = 0; i < 200; ++i) seen.insert(CTManage::CreateUuid(0));
    EXPECT_EQ(seen.size(), 200u);
}

TEST(TemplateRecordTest, PreviewGroundLines) {
    struct Case {
        int type;
        double y1, y2;
    };
    const Case cases[] = {{0, -10, -10}, {1, 10, 10}, {2, -1000, 1000}, {3, 1000, -1000}};
    CObList list;
    for (const Case& c : cases) {
        // A leftover line is added before each call; the count of one shows that GetRoadList
        // empties the list first.
        list.AddTail(new CCLimitLine);
        CTManage::GetRoadList(list, c.type);
        ASSERT_EQ(list.GetCount(), 1);
        ExpectSeg(list, 0, -2000, c.y1, 2000, c.y2, 0);
    }
    // The list still holds the line of type 3. An unknown type clears it and adds nothing.
    CTManage::GetRoadList(list, 7);
    EXPECT_TRUE(list.IsEmpty());
}
