/*
 * Checks sub-items and the sections that hold them: construction defaults, deep copying,
 * reordering, summing of totals, and storing to and loading from an archive. The two helpers build
 * a sub-item in a fixed order, stations first and then periods, because adding a period is what
 * gives the stations already present their measurement records. The archive tests store a section
 * to bytes and load it into a fresh one, or start from bytes laid out for a given older version.
 * After loading they check values and also the links from sub-item to section and from station to
 * sub-item and template list.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/format.h"
#include "model/project.h"
#include "model_test_util.h"
#include "old_layouts.h"

namespace {

// Adds a station and returns it so that the caller can set more on it. The null check is an EXPECT
// because gtest's ASSERT macros return without a value and so cannot be used in a function that
// returns one.
CAPile* AddPile(CAProject& p, const char* st, double ground) {
    CAPile* s = p.AddStation(st);
    EXPECT_NE(s, nullptr);
    s->m_dGroundElev = ground;
    return s;
}

// Appends a period and brings the stations in line with it. The number is taken before the append,
// so the first period gets 0 + 1 = 1 and the next 2. The sync runs after the append, with the new
// count; a station added later gets no record from here.
void AddPeriod(CAProject& p, const char* name) {
    auto* info = new CAPayInfo;
    info->m_strName = name;
    info->m_nNumber = p.m_lstPayInfo.GetCount() + 1;
    p.m_lstPayInfo.AddTail(info);
    for (CAPile* s : p.m_lstPile) s->SyncPayList(p.m_lstPayInfo.GetCount());
}

}  // namespace

TEST(SubItem, ConstructionDefaultsAndReportVariables) {
    CAProject p;
    EXPECT_EQ(p.m_strName, "分项工程");
    EXPECT_EQ(p.m_dCutTotal, 0);
    EXPECT_EQ(p.m_pParent, nullptr);
    EXPECT_EQ(p.m_soil.m_arrCut.GetCount(), 6);
    EXPECT_EQ(p.m_rule.m_dCloseLength, 40.0);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(p.m_date.wYear, now.wYear);
    const char* tokens[] = {"[JSXMMC]", "[BDMC]", "[FXGCMC]", "[BZ]", "[SH]", "[FH]", "[GCDW]", "[RQ]", "[JLQ]"};
    const char* captions[] = {"建设项目名称", "标段名称", "分项工程名称", "编制人", "审核人", "复核人", "工程单位", "日期", "计量期"};
    // ASSERT, not EXPECT, since the loop indexes the list up to 8. Tokens, captions and variables
    // are matched by position, so their order is part of what is checked.
    ASSERT_EQ(p.m_lstVar.GetCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const CPaperVar* v = p.m_lstVar[i];
        EXPECT_EQ(v->m_strVar, tokens[i]);
        EXPECT_EQ(v->m_strName, captions[i]);
        EXPECT_EQ(v->m_bTag1, 1);
    }
    // Construction also fills values: the default name appears under index 2 and the date under
    // index 7, while the compiler's entry at index 3 starts empty.
    EXPECT_EQ(p.m_lstVar[2]->m_strValue, "分项工程");
    EXPECT_EQ(p.m_lstVar[7]->m_strValue,
              fmt_c::Format("%d年%d月%d日", p.m_date.wYear, p.m_date.wMonth, p.m_date.wDay));
    EXPECT_EQ(p.m_lstVar[3]->m_strValue, "");
}

// Source and target get different values wherever a part must stay the target's own, so that a
// part wrongly copied or wrongly cleared would show up in the last group of checks.
TEST(SubItem, CopyIsDeepAndKeepsTheTargetsOwnParts) {
    CTManageList templates;
    CAProjectParent section;
    CAProject src;
    src.m_pTemplateList = &templates;
    src.m_pParent = &section;
    AddPile(src, "K0+000", 10);
    AddPile(src, "K0+020", 11);
    // Comes after both stations, so each holds one measurement record; the copy's second station
    // is checked for it.
    AddPeriod(src, "第1次计量");
    src.AddGeologyNote("K0+005")->m_strTemplateId = "砂土";
    auto* jp = new CJPPoint;
    jp->m_strStation = "K0+000";
    src.m_jpManage.m_arrPoint.AddTail(jp);
    src.m_mpManage.InsertPoint("K0+010", CAMPManage::kSuperelev);
    src.m_lstProfileGround.AddTail(new CCLimitLine(CCPoint(0, 10), CCPoint(20, 11)));
    src.m_soil.m_arrCut[0]->m_dQuantity = 5;
    src.m_rule.m_nVolumeMethod = 1;
    src.m_dCutTotal = 300;
    src.m_dFillTotal = 200;
    src.m_dClearAreaTotal = 12;
    src.m_dSlopeAreaTotalL = 1;
    src.m_dSlopeAreaTotalR = 2;
    src.m_dSlopeAreaTotal = 3;
    src.m_strName = "路基土方";
    src.m_strCompiler = "张三";
    src.m_strSectionName = "A3";
    src.m_date.wYear = 2008;
    src.m_date.wMonth = 3;
    src.m_date.wDay = 5;
    src.m_lstVar[3]->m_strValue = "source";
    CPaperBase* form = CPaperBase::CreatePaper(1);
    ASSERT_NE(form, nullptr);
    form->m_nPaperID = 2001;
    src.m_lstPaper.AddTail(form);

    CAProjectParent liveParent;
    CAProject dst;
    dst.m_pParent = &liveParent;
    dst.m_lstVar[3]->m_strValue = "mine";
    // One segment in the target's design line and one in the source's ground line: after the copy
    // the first must still be there and the second must not have arrived.
    dst.m_lstProfileDesign.AddTail(new CCLimitLine);
    dst.CopyFrom(&src);

    ASSERT_EQ(dst.m_lstPile.GetCount(), 2);
    // Different addresses with equal contents show that the copy owns new objects. The copied
    // stations must also point back to the target, not to the source.
    EXPECT_NE(dst.m_lstPile[0], src.m_lstPile[0]);
    EXPECT_EQ(dst.m_lstPile[1]->m_dGroundElev, 11);
    EXPECT_EQ(dst.m_lstPile[1]->m_pProject, &dst);
    EXPECT_EQ(dst.m_lstPile[1]->m_lstPay.GetCount(), 1);
    ASSERT_EQ(dst.m_lstPayInfo.GetCount(), 1);
    EXPECT_NE(dst.m_lstPayInfo[0], src.m_lstPayInfo[0]);
    EXPECT_EQ(dst.m_lstPayInfo[0]->m_strName, "第1次计量");
    ASSERT_EQ(dst.m_lstGeology.GetCount(), 1);
    EXPECT_EQ(dst.m_lstGeology[0]->m_strTemplateId, "砂土");
    EXPECT_EQ(dst.m_jpManage.m_arrPoint.GetCount(), 1);
    EXPECT_EQ(dst.m_mpManage.m_lstSuperelev.GetCount(), 1);
    EXPECT_EQ(dst.m_rule.m_nVolumeMethod, 1);
    EXPECT_EQ(dst.m_dCutTotal, 300);
    EXPECT_EQ(dst.m_dClearAreaTotal, 12);
    EXPECT_EQ(dst.m_dSlopeAreaTotal, 3);
    EXPECT_EQ(dst.m_strName, "路基土方");
    EXPECT_EQ(dst.m_strCompiler, "张三");
    EXPECT_EQ(dst.m_strSectionName, "A3");
    EXPECT_EQ(dst.m_date.wYear, 2008);
    EXPECT_EQ(dst.m_pTemplateList, &templates);
    ASSERT_EQ(dst.m_lstPaper.GetCount(), 1);
    EXPECT_NE(dst.m_lstPaper[0], form);
    EXPECT_EQ(dst.m_lstPaper[0]->m_nPaperID, 2001);
    // Not copied: parent, report variables, classification, profile lines.
    EXPECT_EQ(dst.m_pParent, &liveParent);
    EXPECT_EQ(dst.m_lstVar[3]->m_strValue, "mine");
    EXPECT_EQ(dst.m_soil.m_arrCut[0]->m_dQuantity, 0);
    EXPECT_TRUE(dst.m_lstProfileGround.IsEmpty());
    EXPECT_EQ(dst.m_lstProfileDesign.GetCount(), 1);
}

TEST(Section, MoveSubItems) {
    CAProjectParent s;
    CAProject* items[4];
    for (auto*& p : items) {
        p = new CAProject;
        s.m_lstProject.AddTail(p);
    }
    // Turns the list into the creation indices of its items, so an order can be compared as plain
    // numbers.
    auto order = [&] {
        std::vector<int> v;
        for (CAProject* p : s.m_lstProject)
            for (int i = 0; i < 4; ++i)
                if (items[i] == p) v.push_back(i);
        return v;
    };
    // A step of zero is refused. A step beyond either end is cut to that end: from 0,1,2,3 moving
    // item 2 by -5 gives 2,0,1,3, and moving item 3, already last, by 1 returns true although
    // nothing changes.
    EXPECT_FALSE(s.MoveProject(items[1], 0));
    EXPECT_TRUE(s.MoveProject(items[2], -5));
    EXPECT_EQ(order(), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_TRUE(s.MoveProject(items[3], 1));
    EXPECT_EQ(order(), (std::vector<int>{2, 0, 1, 3}));
    // Item 2 goes from position 0 to position 2, so the two items it passes move up by one.
    EXPECT_TRUE(s.MoveProject(items[2], 2));
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(s.MoveProject(items[3], -1));
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 3, 2}));
    // An item that is not in this section's list cannot be moved.
    CAProject stranger;
    EXPECT_FALSE(s.MoveProject(&stranger, 1));
}

// With k = 1 and 2 the sums are 100 + 200 = 300 cut and 10 + 20 = 30 fill. Cut class i gets (1 +
// 2) x (i + 1), so 3 for the first and 18 for the sixth. The seventh class of 1000 in each
// sub-item must neither be added in nor lengthen the section's own list.
TEST(Section, TotalsTakeTheFirstSixCutAndTwoFillClasses) {
    CAProjectParent s;
    for (int k = 1; k <= 2; ++k) {
        auto* p = new CAProject;
        p->m_dCutTotal = 100 * k;
        p->m_dFillTotal = 10 * k;
        for (int i = 0; i < 6; ++i) p->m_soil.m_arrCut[i]->m_dQuantity = k * (i + 1);
        p->m_soil.m_arrFill[1]->m_dQuantity = k;
        auto* extra = new CASoil("extra", 1, 0);
        extra->m_dQuantity = 1000;
        p->m_soil.m_arrCut.AddTail(extra);
        s.m_lstProject.AddTail(p);
    }
    // Neither sub-item has a quantity in this class, so it must come out as 0: the sums replace
    // earlier values and do not add to them.
    s.m_soil.m_arrFill[0]->m_dQuantity = 555;   // stale
    s.SumTotals();
    EXPECT_EQ(s.m_dCutTotal, 300);
    EXPECT_EQ(s.m_dFillTotal, 30);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.m_soil.m_arrCut[i]->m_dQuantity, 3 * (i + 1));
    EXPECT_EQ(s.m_soil.m_arrCut.GetCount(), 6);
    EXPECT_EQ(s.m_soil.m_arrFill[0]->m_dQuantity, 0);
    EXPECT_EQ(s.m_soil.m_arrFill[1]->m_dQuantity, 3);
}

TEST(Section, ArchiveRoundTripSetsBackPointers) {
    CAProjectParent s;
    s.m_strName = "第三标段";
    s.m_dCutTotal = 10;
    s.m_dFillTotal = 20;
    s.m_soil.m_arrCut[2]->m_dQuantity = 4;
    auto* t = new CTManage;
    t->m_strId = "t-1";
    t->m_strName = "高速公路";
    s.m_lstTemplate.AddTail(t);
    auto* p = new CAProject;
    s.m_lstProject.AddTail(p);
    s.SetBackPointers();
    AddPile(*p, "K0+000", 10)->m_strTemplateId = "t-1";
    AddPile(*p, "K0+020", 11);
    // Both periods follow both stations, which gives each station two records; the next statement
    // relies on this when it sets the second record of the second station.
    AddPeriod(*p, "第1次计量");
    AddPeriod(*p, "第2次计量");
    p->m_lstPile[1]->m_lstPay[1]->m_dCenterElev = 10.75;
    p->AddGeologyNote("K0+010")->m_strTemplateId = "粘土";
    p->m_mpManage.InsertPoint("K0+005", CAMPManage::kWidenR)->m_dWidenR = 1.25;
    auto* jp = new CJPPoint;
    jp->m_strStation = "K0+000";
    jp->m_dElevation = 10.5;
    p->m_jpManage.m_arrPoint.AddTail(jp);
    p->m_soil.m_arrFill[1]->m_dRatio = 0.3;
    p->m_rule.m_dProfileScale = 20;
    p->m_strName = "路基";
    p->m_strUnit = "单位";
    p->m_strProjectName = "建设项目";
    p->m_date.wYear = 2008;
    p->m_date.wMonth = 3;
    p->m_date.wDay = 5;
    p->m_dClearAreaTotal = 7;
    p->m_dSlopeAreaTotalR = 8;

    CAProjectParent back;
    ASSERT_EQ(mt::Load(back, mt::Store(s)), 0u);
    EXPECT_EQ(back.m_strName, "第三标段");
    EXPECT_EQ(back.m_dFillTotal, 20);
    EXPECT_EQ(back.m_soil.m_arrCut[2]->m_dQuantity, 4);
    ASSERT_EQ(back.m_lstTemplate.GetCount(), 1);
    EXPECT_EQ(back.m_lstTemplate[0]->m_strName, "高速公路");
    ASSERT_EQ(back.m_lstProject.GetCount(), 1);
    CAProject* q = back.m_lstProject[0];
    EXPECT_EQ(q->m_pParent, &back);
    // The template list must be the loaded section's own, not that of the section that was stored.
    // Stations refer to a template by its id string, and the lookup below has to end at the loaded
    // object.
    EXPECT_EQ(q->m_pTemplateList, &back.m_lstTemplate);
    ASSERT_EQ(q->m_lstPile.GetCount(), 2);
    for (CAPile* st : q->m_lstPile) {
        EXPECT_EQ(st->m_pProject, q);
        EXPECT_EQ(st->m_pTemplateList, &back.m_lstTemplate);
        EXPECT_EQ(st->m_lstPay.GetCount(), 2);
    }
    EXPECT_EQ(q->FindTemplate(q->m_lstPile[0]->m_strTemplateId), back.m_lstTemplate[0]);
    EXPECT_EQ(q->m_lstPile[1]->m_lstPay[1]->m_dCenterElev, 10.75);
    EXPECT_EQ(q->m_lstPayInfo[1]->m_strName, "第2次计量");
    ASSERT_EQ(q->m_lstGeology.GetCount(), 1);
    EXPECT_EQ(q->m_lstGeology[0]->m_strTemplateId, "粘土");
    EXPECT_EQ(q->m_lstGeology[0]->m_pProject, nullptr);
    EXPECT_EQ(q->m_mpManage.m_lstWidenR[0]->m_dWidenR, 1.25);
    EXPECT_EQ(q->m_jpManage.m_arrPoint[0]->m_dElevation, 10.5);
    EXPECT_EQ(q->m_soil.m_arrFill[1]->m_dRatio, 0.3);
    EXPECT_EQ(q->m_rule.m_dProfileScale, 20);
    EXPECT_EQ(q->m_strName, "路基");
    EXPECT_EQ(q->m_strUnit, "单位");
    EXPECT_EQ(q->m_strProjectName, "建设项目");
    EXPECT_EQ(q->m_date.wYear, 2008);
    EXPECT_EQ(q->m_date.wMonth, 3);
    EXPECT_EQ(q->m_date.wDay, 5);
    EXPECT_EQ(q->m_dClearAreaTotal, 7);
    EXPECT_EQ(q->m_dSlopeAreaTotalR, 8);
    // Loading into a sub-item whose constructor has already made the nine report variables must
    // not leave a second set behind.
    EXPECT_EQ(q->m_lstVar.GetCount(), 9);
}

// Sections and sub-items of older documents, built field by field.
TEST(Section, OldLayoutsReadEveryGate) {
    // Several versions stand in pairs on both sides of a change in the layout: 371 and 372 for the
    // section and project names, 381 and 382 for the section totals and geology notes, 516 and 517
    // for the clearing area, 603 and 604 for the slope area. Below its gate a field keeps the
    // constructor's value.
    for (int v : {371, 372, 373, 381, 382, 516, 517, 601, 602, 603, 604, 606, 607, 620}) {
        SCOPED_TRACE(v);
        CAProjectParent s;
        ASSERT_EQ(mt::Load(s, mt::OldSection(v), v), 0u);
        EXPECT_EQ(s.m_strName, "Lot 3");
        EXPECT_EQ(s.m_dCutTotal, v >= 382 ? 1000 : 0);
        ASSERT_EQ(s.m_lstProject.GetCount(), 1);
        const CAProject* p = s.m_lstProject[0];
        EXPECT_EQ(p->m_pParent, &s);
        EXPECT_EQ(p->m_strName, "Road");
        EXPECT_EQ(p->m_strRemark, "note");
        EXPECT_EQ(p->m_strUnit, "Unit");
        EXPECT_EQ(p->m_date.wDay, 5);
        EXPECT_EQ(p->m_dFillTotal, 500);
        EXPECT_EQ(p->m_strSectionName, v >= 372 ? "Section A" : "");
        EXPECT_EQ(p->m_strProjectName, v >= 372 ? "Project X" : "");
        EXPECT_EQ(p->m_dClearAreaTotal, v >= 517 ? 77 : 0);
        EXPECT_EQ(p->m_dSlopeAreaTotal, v >= 604 ? 81 : 0);
        EXPECT_EQ(p->m_lstGeology.GetCount(), v >= 382 ? 1 : 0);
        // The constructor sets 40, so 30 can only have come from the bytes.
        EXPECT_EQ(p->m_rule.m_dCloseLength, 30);
        ASSERT_EQ(p->m_lstPayInfo.GetCount(), 2);
        EXPECT_EQ(p->m_lstPayInfo[1]->m_strName, "P2");
        ASSERT_EQ(p->m_lstPile.GetCount(), 1);
        const CAPile* st = p->m_lstPile[0];
        EXPECT_EQ(st->m_pProject, p);
        EXPECT_EQ(st->m_pTemplateList, &s.m_lstTemplate);
        EXPECT_EQ(st->m_strTemplateId, "TPL");
        // The file held one record for two periods: the second is added.
        ASSERT_EQ(st->m_lstPay.GetCount(), 2);
        EXPECT_EQ(st->m_lstPay[0]->m_dCenterElev, 10.5);
        EXPECT_EQ(st->m_lstPay[1]->m_nPeriod, 2);
        EXPECT_EQ(st->m_lstPay[1]->m_dCenterElev, EW_UNSET);
    }
}

// Loading the 620 layout and storing it again must give the same bytes, which catches a field
// written in another order or width than it is read.
TEST(Section, WritesTheNewestLayout) {
    CAProjectParent s;
    ASSERT_EQ(mt::Load(s, mt::OldSection(620), 620), 0u);
    // The record the reader added for the second period is not in the file.
    s.m_lstProject[0]->m_lstPile[0]->m_lstPay.RemoveAt(1);
    EXPECT_EQ(mt::Store(s), mt::OldSection(620));
}

TEST(Section, TruncatedFilesAreArchiveErrors) {
    std::vector<uint8_t> bytes = mt::OldSection(620);
    // The cuts fall right at the start, at a third, at half and one byte before the end, so even a
    // single missing byte has to be reported.
    for (size_t cut : {size_t(3), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        // A new section for each cut, so what one broken load left behind cannot affect the next.
        CAProjectParent s;
        EXPECT_THROW(mt::Load(s, part), CArchiveException) << cut;
    }
}
