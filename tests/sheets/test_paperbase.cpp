// The sheet base: built-in variables, page information, token
// substitution, band layout, assignment and the archive's version gates.
#include "sheets_support.h"

#include "sheets/papercelldraw.h"
#include "sheets/paperkinds.h"

namespace {

// The application is set up once for the suite, before the first test builds a sheet.
class SheetBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

// Appends a new item to the band and returns it, so that a test can set more fields. The band
// keeps the pointer, and no test here deletes it. The height is stored as given; the tests pass
// point sizes as negative heights, so -16 means 16 points.
CPaperAddedItem* Item(CTypedObList<CPaperAddedItem>& band, int row, int left, int width, LONG pt) {
    auto* item = new CPaperAddedItem;
    item->m_nRow = row;
    item->m_nLeftPercent = left;
    item->m_nWidthPercent = width;
    item->m_lfFont.lfHeight = pt;
    band.AddTail(item);
    return item;
}

// The order is left, top, right, bottom. Sheet coordinates grow upwards, so the top of a band with
// height is larger than its bottom.
void ExpectRect(const RECT& r, LONG l, LONG t, LONG rt, LONG b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

}  // namespace

TEST_F(SheetBase, NewSheetHasTheTwentyBuiltInVariablesInOrder) {
    CPaperBase sheet;
    const char* tokens[20] = {"[PAGES]", "[PAGES_NN]", "[PAGES_NNN]", "[PAGE]", "[PAGE_NN]", "[PAGE_NNN]",
                              "[PAGE_1STINFO]", "[PAGE_LASTINFO]", "[SCALE_X]", "[SCALE_Y]",
                              "[PAGE_1STINFO_2]", "[PAGE_LASTINFO_2]", "[PAGE_1STINFO_3]", "[PAGE_LASTINFO_3]",
                              "[PAGE_1STINFO_4]", "[PAGE_LASTINFO_4]", "[PAGE_1STINFO_5]", "[PAGE_LASTINFO_5]",
                              "[PAGE_1STINFO_6]", "[PAGE_LASTINFO_6]"};
    // This has to stop the test on failure, because the loop below indexes the list up to 19.
    ASSERT_EQ(sheet.m_lstVars.GetCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(sheet.m_lstVars[i]->m_strVar, tokens[i]);
        EXPECT_TRUE(sheet.m_lstVars[i]->m_strValue.IsEmpty());
    }
    EXPECT_EQ(sheet.m_lstVars[0]->m_strName, "总页数");
    EXPECT_EQ(sheet.m_lstVars[6]->m_strName, "当前页_首信息");
    EXPECT_EQ(sheet.m_lstVars[9]->m_strName, "竖直方向比例");
    EXPECT_EQ(sheet.m_lstVars[19]->m_strName, "当前页_末信息");
    // A new sheet is shown with its own copy list until m_pVarList is pointed at another one.
    EXPECT_EQ(sheet.m_pVarList, &sheet.m_lstVarCopy);
    EXPECT_STREQ(sheet.m_lfFont1.lfFaceName, "黑体");
    EXPECT_EQ(sheet.m_lfFont2.lfHeight, -8);
}

TEST_F(SheetBase, PageInformation) {
    CPaperBase sheet;
    // Page numbers start at 1, so page 2 goes to index 1 and page 1 is filled in as an empty
    // string. Part 0 is the whole text and parts from 1 are the fields between the bars; part 5 of
    // four fields gives an empty string.
    sheet.SetPageInfo(2, "a|b|c|d");
    EXPECT_EQ(sheet.GetPageInfo(2, 0), "a|b|c|d");
    EXPECT_EQ(sheet.GetPageInfo(2, 1), "a");
    EXPECT_EQ(sheet.GetPageInfo(2, 3), "c");
    EXPECT_EQ(sheet.GetPageInfo(2, 4), "d");
    EXPECT_EQ(sheet.GetPageInfo(2, 5), "");
    EXPECT_EQ(sheet.GetPageInfo(1, 0), "");   // padded
    EXPECT_EQ(sheet.GetPageInfo(3, 0), "");
    EXPECT_EQ(sheet.GetPageInfo(0, 0), "");
    // There is no page 0: the call changes nothing and the array keeps its two entries.
    sheet.SetPageInfo(0, "ignored");
    EXPECT_EQ(sheet.m_arrPageInfo.GetSize(), 2);

    CPaperBase other;
    // Inserting at page 3 of an empty array leaves four entries: two blanks, "x" at index 2 and a
    // blank behind it.
    other.InsertPageInfo(3, "x");
    ASSERT_EQ(other.m_arrPageInfo.GetSize(), 4);
    EXPECT_EQ(other.m_arrPageInfo[2], "x");
    EXPECT_EQ(other.m_arrPageInfo[3], "");
    // The insertion moves the later pages up by one, so "x" goes from index 2 to index 3.
    other.InsertPageInfo(1, "first");
    EXPECT_EQ(other.m_arrPageInfo[0], "first");
    EXPECT_EQ(other.m_arrPageInfo[3], "x");
    // Removing page 1 takes out "first" and moves "x" back to index 2. Pages 9 and 0 are out of
    // range and remove nothing, which leaves four of the five entries.
    other.RemovePageInfo(1);
    other.RemovePageInfo(9);
    other.RemovePageInfo(0);
    EXPECT_EQ(other.m_arrPageInfo.GetSize(), 4);
    EXPECT_EQ(other.m_arrPageInfo[2], "x");
}

TEST_F(SheetBase, TokenSubstitution) {
    CPaperBase sheet;
    sheet.SetPageInfo(2, "K0+000|K0+400|第2段");
    CPaperVarList vars;
    vars.AddTail(new CPaperVar("[PAGES]", "12", "总页数"));
    vars.AddTail(new CPaperVar("[JLQ]", "第3期", ""));
    CPaperVarList none;
    struct Case { const char* text; CObList* vars; const char* expected; };
    // A token that no variable or page form knows stays in the text, while PAGE_INFO with a part
    // past the last becomes empty. The number in PAGE_SPACE is the count of blanks, and 0 removes
    // the token. With the empty list even the page forms stay, because they are answered during
    // the walk over the variables.
    const Case cases[] = {
        {"共[PAGES]页", &vars, "共12页"},
        {"共[[PAGES]页", &vars, "共[12页"},           // an earlier unmatched "[" is text
        {"共[PAGES页", &vars, "共[PAGES页"},           // unclosed token
        {"[JLQ]计量,共[PAGES]页", &vars, "第3期计量,共12页"},
        {"[未知]", &vars, "[未知]"},
        {"a]b[", &vars, "a]b["},
        {"x[PAGE_SPACE_3]y", &vars, "x   y"},
        {"x[PAGE_SPACE_0]y", &vars, "xy"},
        {"自[PAGE_INFO_1]至[PAGE_INFO_2]", &vars, "自K0+000至K0+400"},
        {"[PAGE_INFO_9]", &vars, ""},
        {"共[PAGES]页[PAGE_SPACE_3][PAGE_INFO_1]", &none, "共[PAGES]页[PAGE_SPACE_3][PAGE_INFO_1]"},
    };
    // Page 2 is passed in, so the PAGE_INFO forms take their parts from the text set for that page
    // above.
    for (const Case& c : cases)
        EXPECT_EQ(CPaperBase::SubstituteTokens(c.text, *c.vars, 2, &sheet), c.expected) << c.text;

    // The walk stops at the first variable: a page form is answered before a
    // later variable of the same token is reached, but not before an earlier.
    CPaperVarList later;
    // "[X]" does not match the token, but the walk has reached a variable, and that is enough for
    // the page form to answer with part 3 of page 2.
    later.AddTail(new CPaperVar("[X]", "", ""));
    later.AddTail(new CPaperVar("[PAGE_INFO_3]", "own", ""));
    EXPECT_EQ(CPaperBase::SubstituteTokens("[PAGE_INFO_3]", later, 2, &sheet), "第2段");
    // At the front of the list the variable is compared by its token before the page form gets its
    // turn, so its own value is used.
    later.InsertAt(0, new CPaperVar("[PAGE_INFO_3]", "own", ""));
    EXPECT_EQ(CPaperBase::SubstituteTokens("[PAGE_INFO_3]", later, 2, &sheet), "own");
}

TEST_F(SheetBase, ReplaceVarRunsOverAllThreeBands) {
    CPaperBase sheet;
    // The source of this item is left as the constructor set it, which shows the default text of a
    // new item in the first pass.
    CPaperAddedItem* fresh = Item(sheet.m_lstTitleItems, 1, 0, 100, -16);
    CPaperAddedItem* head = Item(sheet.m_lstHeadItems, 1, 0, 100, -16);
    head->m_strSource = "第[PAGE]页";
    CPaperAddedItem* foot = Item(sheet.m_lstFootItems, 1, 0, 100, -16);
    foot->m_strSource = "[JLQ]";
    EXPECT_TRUE(fresh->m_strText.IsEmpty());
    CPaperVarList vars;
    // The value of one variable is the token of the next, to show whether inserted values are
    // scanned again.
    vars.AddTail(new CPaperVar("[PAGE]", "[JLQ]", ""));
    vars.AddTail(new CPaperVar("[JLQ]", "3", ""));
    // With true the display text is built from m_strSource. Inserted values are not scanned again
    // in the same pass: "[PAGE]" gives "[JLQ]", and that stays as text.
    sheet.ReplaceVar(vars, true, 1);
    EXPECT_EQ(fresh->m_strText, "新内容");
    EXPECT_EQ(head->m_strText, "第[JLQ]页");
    EXPECT_EQ(foot->m_strText, "3");
    // With false the pass starts from m_strText, so the "[JLQ]" left by the first pass now becomes
    // 3. Starting from the source would give "第[JLQ]页" once more.
    sheet.ReplaceVar(vars, false, 1);   // a second pass over the display texts
    EXPECT_EQ(head->m_strText, "第3页");
}

// Three bands laid out with the fixed metrics (character height = 20 x the
// point size): title fonts 20 and 16 points, two rows: line 400 x 1.5 = 600;
// head 12 points, one row: 360; foot 10 and 14 points, two rows: 420.
TEST_F(SheetBase, BandLayoutOfThreeBands) {
    CFixedDC dc;
    CPaper5 sheet;
    // The top is 16000 and the bottom 0. With the default margins of 500 the body becomes 500 to
    // 10500 across and 15500 down to 500.
    sheet.SetPaperRect(CRect(0, 16000, 11000, 0));
    CPaperAddedItem* a = Item(sheet.m_lstTitleItems, 1, 0, 100, -20);
    CPaperAddedItem* b = Item(sheet.m_lstTitleItems, 2, 50, 50, -16);
    CPaperAddedItem* c = Item(sheet.m_lstHeadItems, 1, 10, 30, -12);
    CPaperAddedItem* d = Item(sheet.m_lstFootItems, 1, 0, 100, -10);
    CPaperAddedItem* e = Item(sheet.m_lstFootItems, 2, 60, 40, -14);
    // Both values must be set before InitPaper, which hands them on to the cell drawing class.
    sheet.m_dScaleX = 250.0;
    sheet.m_bColor = 0;
    sheet.InitPaper(&dc);

    ExpectRect(sheet.m_rcBody, 500, 15500, 10500, 500);
    // The largest font of a band sets the height for all its rows: 20 points give 400, and 400 x
    // 1.5 is 600, although row 2 has 16 points.
    EXPECT_EQ(sheet.m_nTitleLineHeight, 600);
    EXPECT_EQ(sheet.m_nHeadLineHeight, 360);
    EXPECT_EQ(sheet.m_nFootLineHeight, 420);
    // Title and head hang from the top of the body: 15500 - 2 x 600 = 14300, then 14300 - 360 =
    // 13940. The foot stands on the bottom: 500 + 2 x 420 = 1340.
    ExpectRect(sheet.m_rcTitle, 500, 15500, 10500, 14300);
    ExpectRect(sheet.m_rcHead, 500, 14300, 10500, 13940);
    ExpectRect(sheet.m_rcFoot, 500, 1340, 10500, 500);
    ExpectRect(a->m_rcItem, 500, 15500, 10500, 14900);
    // The percentages refer to the body width of 10000: 50 percent from the left is 500 + 5000 =
    // 5500, and a width of 50 percent ends at 10500. Row 2 starts one line height below the band's
    // top.
    ExpectRect(b->m_rcItem, 5500, 14900, 10500, 14300);
    // 10 percent gives 500 + 1000 = 1500, and a width of 30 percent adds 3000.
    ExpectRect(c->m_rcItem, 1500, 14300, 4500, 13940);
    ExpectRect(d->m_rcItem, 500, 1340, 10500, 920);
    ExpectRect(e->m_rcItem, 6500, 920, 10500, 500);
    EXPECT_EQ(CPaperCellDraw::m_dCofficientX, 250.0);
    EXPECT_FALSE(CPaperCellDraw::m_bColor);
    // These are static members and outlive the sheet. Without putting them back, later tests in
    // the same process would draw with this scale and without colour.
    CPaperCellDraw::m_dCofficientX = 500.0;
    CPaperCellDraw::m_bColor = true;
}

TEST_F(SheetBase, EmptyBandsHaveNoHeightAndAHeightOneFont) {
    CFixedDC dc;
    CPaper5 sheet;
    sheet.SetPaperRect(CRect(0, 10000, 8000, 0));
    // The upper edge of the body is 10000 - 700 = 9300, and both empty upper bands collapse onto
    // it.
    sheet.m_nMarginTop = 700;
    sheet.InitPaper(&dc);
    ExpectRect(sheet.m_rcTitle, 500, 9300, 7500, 9300);
    ExpectRect(sheet.m_rcHead, 500, 9300, 7500, 9300);
    ExpectRect(sheet.m_rcFoot, 500, 500, 7500, 500);
    EXPECT_EQ(sheet.m_nTitleLineHeight, 30);   // a 1-point font: 20 twips x 1.5
    EXPECT_EQ(sheet.m_nFootLineHeight, 30);

    // An item of one point or less does not beat the carried height-1 font.
    Item(sheet.m_lstHeadItems, 3, 0, 100, -1);
    // The layout can be run again after the items have changed; it works out the band heights
    // afresh.
    sheet.InitPaper(&dc);
    EXPECT_EQ(sheet.m_nHeadLineHeight, 30);
    // The number of rows comes from the highest row number, not from the number of items: one item
    // in row 3 makes three rows of 30, so 9300 - 90 = 9210.
    ExpectRect(sheet.m_rcHead, 500, 9300, 7500, 9210);
}

TEST_F(SheetBase, AssignmentCopiesWhatTheSheetOwnsAndPartOfEachFont) {
    CPaper5 source;
    source.m_strPaperName = "土方数量表";
    // A lambda without captures converts to the plain function pointer that the sheet holds.
    source.m_pfnFill = [](CPaperBase*, void**) { return 0; };
    Item(source.m_lstTitleItems, 2, 5, 90, -18)->m_strSource = "标题";
    source.m_lstVars.AddTail(new CPaperVar("[JLQ]", "1", "计量期"));
    source.m_lstVarCopy.AddTail(new CPaperVar("[COPY]", "", ""));
    auto* pen = new CPaperDefineLine;
    pen->m_strName = "路面";
    pen->m_logPen.lopnColor = RGB(255, 0, 0);
    source.m_lstDefines.AddTail(pen);
    source.m_lstDefines.AddTail(new CPaperDefineBrush);
    // The value differs from the 134 of a new sheet, so that the check on the copy can tell a
    // copied character set from a kept one.
    source.m_lfFont1.lfCharSet = 0;
    source.m_lfFont1.lfHeight = -30;
    SetFaceName(source.m_lfFont1, "宋体");
    source.SetPageInfo(1, "p1");

    CPaper5 copy;
    CPaperBase* asBase = &copy;
    *asBase = static_cast<const CPaperBase*>(&source);   // the pointer form reaches the kind
    EXPECT_EQ(copy.m_strPaperName, "土方数量表");
    EXPECT_EQ(copy.m_pfnFill, source.m_pfnFill);
    ASSERT_EQ(copy.m_lstTitleItems.GetCount(), 1);
    // Items are duplicated, not shared, so each sheet has its own objects.
    EXPECT_NE(copy.m_lstTitleItems[0], source.m_lstTitleItems[0]);
    EXPECT_EQ(copy.m_lstTitleItems[0]->m_strSource, "标题");
    // 20 built-in variables and one added. The target's own built-ins are replaced; appending
    // would give 41.
    EXPECT_EQ(copy.m_lstVars.GetCount(), 21);
    EXPECT_TRUE(copy.m_lstVarCopy.IsEmpty());
    ASSERT_EQ(copy.m_lstDefines.GetCount(), 2);
    // The list holds pens and brushes through a common base, and the copies must keep their actual
    // class.
    auto* copiedPen = DynamicDowncast<CPaperDefineLine>(copy.m_lstDefines[0]);
    ASSERT_NE(copiedPen, nullptr);
    EXPECT_EQ(copiedPen->m_logPen.lopnColor, RGB(255, 0, 0));
    EXPECT_NE(DynamicDowncast<CPaperDefineBrush>(copy.m_lstDefines[1]), nullptr);
    EXPECT_EQ(copy.m_lfFont1.lfHeight, -30);
    EXPECT_STREQ(copy.m_lfFont1.lfFaceName, "宋体");
    EXPECT_EQ(copy.m_lfFont1.lfCharSet, 134);   // not copied
    EXPECT_EQ(copy.GetPageInfo(1, 0), "p1");

    // A sheet of another kind is not assigned from.
    CPaper4 other;
    *static_cast<CPaperBase*>(&other) = static_cast<const CPaperBase*>(&source);
    // The target is left as it was, without an error.
    EXPECT_TRUE(other.m_strPaperName.IsEmpty());
}

TEST_F(SheetBase, ArchiveVersionGates) {
    // The versions lie on both sides of the gates checked below, at 104, 108, 110, 118 and 119.
    for (int version : {103, 104, 105, 107, 108, 110, 111, 117, 118, 119, 123}) {
        SCOPED_TRACE(version);
        CPaper5 sheet;
        // The lists are filled beforehand, so that finding them empty afterwards proves that
        // reading clears them.
        sheet.m_lstVarCopy.AddTail(new CPaperVar("[OLD]", "", ""));
        sheet.m_lstDefines.AddTail(new CPaperDefineLine);
        {
            // The base layout is read by the shared read version, which has to be set before
            // Serialize runs.
            ReadVersion v(version);
            const std::vector<uint8_t> bytes = OldBaseLayout(version);
            CArchive ar(bytes);
            static_cast<CPaperBase&>(sheet).Serialize(ar);
            // A gate set one version too early or too late would read too much or leave bytes
            // over.
            EXPECT_EQ(ar.Remaining(), 0u);
        }
        EXPECT_EQ(sheet.m_nPaperType, 5);
        EXPECT_EQ(sheet.m_nPaperID, 2013);
        EXPECT_EQ(sheet.m_strPaperName, "封面");
        EXPECT_EQ(sheet.m_strPath2, version >= 108 ? "b.doc" : "");
        EXPECT_EQ(sheet.m_nMarginRight, 14);
        EXPECT_EQ(sheet.m_lfFont2.lfHeight, -21);
        EXPECT_EQ(sheet.m_lfFont1.lfUnderline, version >= 119 ? 1 : 0);
        EXPECT_EQ(sheet.m_rcExtra2.bottom, 7);
        EXPECT_EQ(sheet.m_nIndentRight, 104);
        EXPECT_EQ(sheet.m_nPaperVarIndex[6], 6);
        EXPECT_EQ(sheet.m_arrPageInfo.GetSize(), version >= 104 ? 2 : 0);
        // Fields that an older layout lacks keep the values of the constructor: here 500.0, and
        // further down 30 and 80 for the cell margins.
        EXPECT_EQ(sheet.m_dScaleX, version >= 104 ? 1000.0 : 500.0);
        EXPECT_EQ(sheet.m_bColor, version >= 104 ? 0 : 1);
        EXPECT_EQ(sheet.m_nUseType, version >= 110 ? 4 : 0);
        EXPECT_EQ(sheet.m_nCellMarginH, version >= 118 ? 40 : 30);
        EXPECT_EQ(sheet.m_nCellMarginV, version >= 118 ? 90 : 80);
        EXPECT_TRUE(sheet.m_lstVars.IsEmpty());      // the stored list replaces the built-ins
        EXPECT_TRUE(sheet.m_lstVarCopy.IsEmpty());   // emptied whatever the version
        EXPECT_TRUE(sheet.m_lstDefines.IsEmpty());
    }
}

TEST_F(SheetBase, NewestLayoutIsWrittenWholeAndReadsBack) {
    CPaper5 sheet;
    sheet.m_nPaperID = 2013;
    sheet.m_strPaperName = "封面";
    sheet.m_strPath = "a.doc";
    sheet.m_strPath2 = "b.doc";
    sheet.m_bNeedInit = 0;
    sheet.m_nOrientation = 2;
    sheet.m_nMarginTop = 11;
    sheet.m_nMarginBottom = 12;
    sheet.m_nMarginLeft = 13;
    sheet.m_nMarginRight = 14;
    for (LOGFONT* lf : {&sheet.m_lfFont1, &sheet.m_lfFont2}) {
        lf->lfWeight = 400;
        lf->lfUnderline = 1;
        SetFaceName(*lf, "宋体");
    }
    sheet.m_lfFont1.lfHeight = -20;
    sheet.m_lfFont2.lfHeight = -21;
    RECT* rects[5] = {&sheet.m_rcTitle, &sheet.m_rcHead, &sheet.m_rcFoot, &sheet.m_rcExtra1, &sheet.m_rcExtra2};
    // Each rectangle gets other numbers, so that two exchanged rectangles show up in the bytes.
    // The fifth, for example, is 4, 5, 6, 7.
    for (int i = 0; i < 5; ++i) *rects[i] = RECT{i, i + 1, i + 2, i + 3};
    sheet.m_nTitleLineHeight = 100;
    sheet.m_nHeadLineHeight = 101;
    sheet.m_nFootLineHeight = 102;
    sheet.m_nIndentLeft = 103;
    sheet.m_nIndentRight = 104;
    sheet.m_rcPaper = RECT{0, 16000, 11000, 0};
    sheet.m_rcBody = RECT{500, 15500, 10500, 500};
    for (int i = 0; i < 7; ++i) sheet.m_nPaperVarIndex[i] = i;
    sheet.SetPageInfo(1, "K0|K1");
    sheet.SetPageInfo(2, "K1|K2");
    sheet.m_dScaleX = 1000.0;
    sheet.m_dScaleY = 200.0;
    sheet.m_bColor = 0;
    sheet.m_nExportType = 3;
    sheet.m_nUseType = 4;
    sheet.m_nCellMarginH = 40;
    sheet.m_nCellMarginV = 90;
    // The reference layout ends in empty lists, so the built-in variables have to go before the
    // bytes are compared.
    sheet.m_lstVars.RemoveAll();
    EXPECT_EQ(Store(sheet), OldBaseLayout(123));

    // With items, variables and definitions it reads back the same.
    Item(sheet.m_lstFootItems, 2, 10, 20, -14)->m_strSource = "复核:[FHR]";
    sheet.m_lstVars.AddTail(new CPaperVar("[FHR]", "张三", "复核"));
    auto* brush = new CPaperDefineBrush;
    brush->m_logBrush = LOGBRUSH{BS_HATCHED, RGB(1, 2, 3), HS_CROSS};
    sheet.m_lstDefines.AddTail(brush);
    // The function pointer is set to show that it is not stored: the sheet read back has none.
    sheet.m_pfnFill = [](CPaperBase*, void**) { return 0; };
    CPaperVarList shown;
    shown.AddTail(new CPaperVar("[JLQ]", "2", "计量期"));
    // The sheet is now shown with an outside list. Storing copies that list into m_lstVarCopy,
    // which is what goes into the archive.
    sheet.m_pVarList = &shown;
    std::vector<uint8_t> bytes = Store(sheet);
    ASSERT_EQ(sheet.m_lstVarCopy.GetCount(), 1);   // takes the list it is shown with
    CPaper5 back;
    Load(back, bytes);
    // The sheet read back is shown with its own copy list. Storing it must keep the entry although
    // source and target are then the same list.
    EXPECT_EQ(Store(back), bytes);
    EXPECT_EQ(back.m_pfnFill, nullptr);
    ASSERT_EQ(back.m_lstFootItems.GetCount(), 1);
    EXPECT_EQ(back.m_lstFootItems[0]->m_strSource, "复核:[FHR]");
    EXPECT_EQ(back.m_lstVarCopy[0]->m_strValue, "2");
    auto* backBrush = DynamicDowncast<CPaperDefineBrush>(back.m_lstDefines[0]);
    ASSERT_NE(backBrush, nullptr);
    EXPECT_EQ(backBrush->m_logBrush.lbHatch, DWORD(HS_CROSS));
}

TEST_F(SheetBase, StoredKindIsReadButTheClassDecides) {
    CPaper4 sheet;
    std::vector<uint8_t> bytes = Store(sheet);
    // The kind is the first field of the archive, and this is its low byte.
    bytes[0] = 1;   // the kind field claims a table sheet
    CPaper4 back;
    Load(back, bytes);
    // The stored kind is overridden by that of the class, so a wrong number in the data cannot
    // change what the sheet says it is.
    EXPECT_EQ(back.m_nPaperType, 4);
}

TEST_F(SheetBase, SheetFontFaceIsCutOnACharacterBoundary) {
    CPaper5 sheet;
    sheet.m_lstVars.RemoveAll();
    std::vector<uint8_t> bytes = Store(sheet);
    // Replace font 1's face by 17 Chinese characters (34 bytes in code page 936).
    CArchive ar;
    CString face;
    // 34 bytes are more than a LOGFONT face name holds, which is 31 bytes and the closing zero.
    for (int i = 0; i < 17; ++i) face += "宋";
    CArchive probe(bytes);
    int32_t skip;
    CString s;
    // Walks over the fields before the face: two integers, three strings and eight more integers.
    // The position then reached is where the old face starts, so a change of the layout in front
    // of it must be followed here.
    probe >> skip >> skip >> s >> s >> s;
    for (int i = 0; i < 8; ++i) probe >> skip;
    size_t at = probe.Position();
    CArchive tail;
    // Written through an archive, the new face gets its own length prefix.
    tail << face;
    std::vector<uint8_t> patched(bytes.begin(), bytes.begin() + long(at));
    patched.insert(patched.end(), tail.Buffer().begin(), tail.Buffer().end());
    patched.insert(patched.end(), bytes.begin() + long(at) + 5, bytes.end());   // old face: 4 bytes + length
    CPaper5 back;
    Load(back, patched);
    CString expected;
    for (int i = 0; i < 15; ++i) expected += "宋";   // 30 bytes: the 31st would split a character
    EXPECT_STREQ(back.m_lfFont1.lfFaceName, expected.c_str());
}

TEST_F(SheetBase, NullEntriesOfStoredListsAreDropped) {
    std::vector<uint8_t> bytes = OldBaseLayout(123);
    // The six list counts end the layout; the title list gets one null entry.
    bytes.insert(bytes.end() - 12, {0x01, 0x00, 0x00, 0x00});
    // Each count takes two bytes, so the title count stands 12 bytes before the end. The inserted
    // bytes are a count of 1 and a null object tag; this removes the old count of 0 behind them
    // and leaves the other five.
    bytes.erase(bytes.end() - 12, bytes.end() - 10);
    CPaper5 sheet;
    Load(sheet, bytes);
    EXPECT_TRUE(sheet.m_lstTitleItems.IsEmpty());
    CPaper5 copy;
    // Copying and layout both walk the lists and use the items, so a null entry kept by the reader
    // would show up here.
    copy = sheet;
    CFixedDC dc;
    copy.InitPaper(&dc);
    EXPECT_EQ(copy.m_rcTitle.top, copy.m_rcTitle.bottom);
}
