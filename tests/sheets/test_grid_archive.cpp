// The grid records and the table grid in the archive: layouts written by
// hand, older versions, round trips and refused data.
#include "grid_support.h"

#include <cstring>
#include <memory>
#include <tuple>

namespace {

// Pins down the stored form of the table grid and its records. GridLayout writes a small grid by
// hand as a given version has it, and FillLikeLayout builds the same grid in memory; one test
// compares the written bytes with the first, another reads the older layouts back. The two
// functions have to stay in step, field for field. The remaining tests store and reload filled
// objects, feed in inconsistent or shortened data that must be refused without changing the grid,
// and read the old form in which items held the free cells.
class GridArchive : public GridTest {};

// A new class tag of the archive, written by hand.
void ClassTag(CArchive& ar, const char* name) {
    // The MFC form for a class met for the first time: the new-class mark, a schema number, the
    // length of the name and then the name without a closing zero.
    ar << WORD(0xFFFF) << WORD(2) << WORD(std::strlen(name));
    ar.Write(name, std::strlen(name));
}

void Ints(CArchive& ar, std::initializer_list<int> values) {
    // The cast fixes each value at four bytes.
    for (int v : values) ar << int32_t(v);
}

void Uints(CArchive& ar, std::initializer_list<UINT> values) {
    // The count goes first, so Uints(ar, {0}) writes eight bytes, a 1 and then the 0.
    ar << int32_t(values.size());
    for (UINT v : values) ar << uint32_t(v);
}

// A grid without cells (no column in use) but with everything else, as
// its fields stand in data of a given version.
std::vector<uint8_t> GridLayout(int version) {
    CArchive ar;
    ar.WriteCount(1);
    ClassTag(ar, "CPaperHeadItem");
    ar << CString("头");
    // The fourth value is the column span 2, the sixth the ID 7 and the last the link ID -1; the
    // rest are what a new item holds.
    Ints(ar, {0, 1, 0, 2, 4, 7, -1});
    ar.WriteCount(0);   // tail texts
    ar.WriteCount(0);   // free cells above
    ar.WriteCount(0);   // and below
    // After the count, each column has alignment, width, visible, horizontal line, vertical line
    // and ID. The columns carry no class tag, unlike the head item above.
    Ints(ar, {2, 3, 1200, 1, 0, 1, 11, 5, 800, 0, 1, 0, 12});   // two columns
    ar << int32_t(2);
    for (const char* info : {"K0+000", "K0+020"}) {
        ar << CString(info);
        // A row has one text before version 113, three from 113 on and six from 123 on.
        if (version >= 113) ar << CString("二") << CString("三");
        if (version >= 123) ar << CString("四") << CString("五") << CString("六");
    }
    ar << int32_t(0);   // cells
    // Four arrays by row come first: flags, height, own height, block height. Three by page
    // follow: first row, row count, used height. Their values differ from one array to the next,
    // so two exchanged arrays are noticed.
    Uints(ar, {1, 5});
    Uints(ar, {300, 300});
    Uints(ar, {300, 290});
    Uints(ar, {300, 600});
    Uints(ar, {0});
    Uints(ar, {2});
    Uints(ar, {600});
    ar << BYTE(1) << BYTE(0) << BYTE(1);
    // Older data has one more byte between the third and the fourth flag. A reader that did not
    // skip it would take 0x55 for the next flag and read everything after it one byte off.
    if (version < 106) ar << BYTE(0x55);
    ar << BYTE(0) << BYTE(1) << BYTE(0) << BYTE(1) << BYTE(0) << BYTE(1);
    ar << int32_t(3);
    struct F {
        int height, weight;
        const char* face;
        BYTE underline;
    };
    // The order is head, tail, content, and the underline byte exists only from version 119 on.
    for (F f : {F{-12, 700, "黑体", 1}, F{-9, 400, "宋体", 0}, F{-11, 0, "Times New Roman", 1}}) {
        ar << int32_t(f.height) << int32_t(f.weight) << CString(f.face);
        if (version >= 119) ar << f.underline;
    }
    // Holds the tail line width 20 in second place, later 2 rows and 0 columns, which agree with
    // the 0 cells above, and at the end the fixed head and tail heights 11 and 12.
    Ints(ar, {30, 20, 40, 10, 2, 0, 1, 1, 400, 11, 12});
    // The grid rectangle as left, top, right, bottom. The next line starts with its width, 3005 -
    // 5 = 3000, and its height, 2000 - 5 = 1995.
    Ints(ar, {5, 2000, 3005, 5});
    Ints(ar, {3000, 1995, 300, 300, 300, 1400, 1});
    if (version >= 113) {
        ar.WriteCount(1);
        ClassTag(ar, "CPaperCellFormat");
        // The order is format 2, flag 1, row 1, column 0.
        Ints(ar, {2, 1, 1, 0});
    }
    return ar.Buffer();
}

// The same grid built in memory.
void FillLikeLayout(CPaperGrid& g) {
    // Fields not set in this function keep the values of a new object, and GridLayout writes those
    // values out. Changing such a default therefore breaks the byte comparison.
    auto* item = new CPaperHeadItem;
    item->m_strText = "头";
    item->m_nColSpan = 2;
    item->m_nID = 7;
    g.m_lstHeadItem.AddTail(item);
    for (auto [align, width, vis, h, v, id] : {std::tuple{3, 1200, 1, 0, 1, 11}, {5, 800, 0, 1, 0, 12}}) {
        auto* col = new CPaperCol;
        col->m_nAlign = align;
        col->m_nWidth = width;
        col->m_bVisible = vis;
        col->m_bHLine = h;
        col->m_bVLine = v;
        col->m_nID = id;
        g.m_arrCol.AddTail(col);
    }
    g.m_nFixedRows = 1;
    g.m_nFixedTailRows = 1;
    // No column count has been set, so this makes two row records and no cells. It has to come
    // before the information and flags below, which a rebuild would clear.
    g.SetRows(2);
    g.SetRowInfo(0, "K0+000", 1);
    g.SetRowInfo(1, "K0+020", 1);
    for (int r = 0; r < 2; ++r) {
        g.SetRowInfo(r, "二", 2);
        g.SetRowInfo(r, "三", 3);
        g.SetRowInfo(r, "四", 4);
        g.SetRowInfo(r, "五", 5);
        g.SetRowInfo(r, "六", 6);
    }
    g.SetRowSymbol(0, 1);
    g.SetRowSymbol(1, 5);
    // Heights, pages and the rectangle further down are put in directly, because no layout runs on
    // this grid.
    g.m_arrRowHeight = {300, 300};
    g.m_arrRowOwnHeight = {300, 290};
    g.m_arrRowBlockHeight = {300, 600};
    g.m_arrPageFirstRow = {0};
    g.m_arrPageRowCount = {2};
    g.m_arrPageUsedHeight = {600};
    g.m_bOption2 = 0;
    g.m_bAutoWidth = 1;
    g.m_bBarLine = 0;
    g.m_bFillBlank = 0;
    g.m_bHLine = 0;
    g.m_nBars = 3;
    g.m_fontHead.lfHeight = -12;
    g.m_fontHead.lfWeight = 700;
    SetFaceName(g.m_fontHead, "黑体");
    g.m_fontHead.lfUnderline = 1;
    // The face is left alone, so the one in the layout is the default.
    g.m_fontTail.lfHeight = -9;
    g.m_fontTail.lfWeight = 400;
    g.m_fontContent.lfHeight = -11;
    SetFaceName(g.m_fontContent, "Times New Roman");
    g.m_fontContent.lfUnderline = 1;
    g.m_nTailLineWidth = 20;
    g.m_nFixedHeadHeight = 11;
    g.m_nFixedTailHeight = 12;
    g.m_rcGrid = RECT{5, 2000, 3005, 5};
    g.m_nTableWidth = 3000;
    g.m_nDrawnHeight = 1995;
    g.m_nMinRowHeight = 300;
    g.m_nHeadHeight = 300;
    g.m_nTailHeight = 300;
    g.m_nBodyHeight = 1400;
    g.m_nPages = 1;
    g.SetCellOutputFormat(1, 0, 2, 1);
}

}  // namespace

TEST_F(GridArchive, GridIsWrittenFieldByField) {
    CPaperGrid g;
    FillLikeLayout(g);
    // Comparing with handwritten bytes catches a moved or resized field, which a round trip would
    // miss if writing and reading were changed alike.
    EXPECT_EQ(Store(g), GridLayout(123));
}

TEST_F(GridArchive, OlderVersionsReadTheirOwnFields) {
    // The versions stand on both sides of the changes: 123 and 119 for six texts, 119 and 118 for
    // the underline, 113 and 112 for three texts and the formats, and 105 for the extra byte.
    for (int version : {123, 119, 118, 113, 112, 105}) {
        SCOPED_TRACE(version);
        CPaperGrid g;
        g.m_fontHead.lfCharSet = 77;   // not stored: kept
        Load(g, GridLayout(version), version);
        ASSERT_EQ(g.m_arrCol.GetCount(), 2);
        EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 1200);
        EXPECT_EQ(g.m_arrCol[1]->m_bVLine, 0);
        EXPECT_EQ(g.m_arrCol[1]->m_nID, 12);
        EXPECT_EQ(g.m_lstHeadItem[0]->m_nLinkID, -1);
        EXPECT_EQ(g.GetRowInfo(1, 1), "K0+020");
        // A text the version does not have reads as empty: 112 stops after the first, 113 to 119
        // after the third.
        EXPECT_EQ(g.GetRowInfo(1, 3), version >= 113 ? "三" : "");
        EXPECT_EQ(g.GetRowInfo(1, 6), version >= 123 ? "六" : "");
        EXPECT_EQ(g.m_arrRowSymbol, (std::vector<DWORD>{1, 5}));
        EXPECT_EQ(g.m_arrRowOwnHeight, (std::vector<UINT>{300, 290}));
        EXPECT_EQ(g.m_arrPageUsedHeight, (std::vector<UINT>{600}));
        EXPECT_EQ(g.m_bAutoWidth, 1);
        EXPECT_EQ(g.m_bBarLine, 0);   // the extra byte before 106 is skipped
        EXPECT_EQ(g.m_bTopDown, 1);
        EXPECT_EQ(g.GetBars(), 3);
        EXPECT_STREQ(g.m_fontHead.lfFaceName, "黑体");
        EXPECT_STREQ(g.m_fontTail.lfFaceName, "宋体");
        EXPECT_STREQ(g.m_fontContent.lfFaceName, "Times New Roman");
        EXPECT_EQ(g.m_fontHead.lfUnderline, version >= 119 ? 1 : 0);
        EXPECT_EQ(g.m_fontHead.lfCharSet, 77);
        EXPECT_EQ(g.m_nTailLineWidth, 20);
        EXPECT_EQ(g.m_nFixedTailHeight, 12);
        EXPECT_EQ(g.m_rcGrid.right, 3005);
        EXPECT_EQ(g.m_nBodyHeight, 1400);
        EXPECT_EQ(g.m_nPages, 1);
        EXPECT_EQ(g.m_lstCellFormat.GetCount(), version >= 113 ? 1 : 0);
    }
}

TEST_F(GridArchive, FilledGridRoundTrip) {
    CFixedDC dc;
    CPaperGrid g;
    auto* head = new CPaperHeadItem;
    head->m_strText = "桩号|(m)";
    head->m_nColSpan = 2;
    g.m_lstHeadItem.AddTail(head);
    auto* tail = new CPaperHeadItem;
    tail->m_strText = "合计";
    g.m_lstTailItem.AddTail(tail);
    auto* above = new CPaperCell2;
    above->SetText("[标题]");
    above->m_nPosHeight = 10;
    g.m_lstFixedHead.AddTail(above);
    auto* below = new CPaperCell2;
    below->SetText("复核:");
    below->m_nVLineType = 1;
    g.m_lstFixedTail.AddTail(below);
    g.m_fontTail = LOGFONT{};
    g.m_fontTail.lfHeight = -9;
    SetFaceName(g.m_fontTail, "黑体");
    // Comes after the items and fonts, since building the cells puts them to use. One head, six
    // content and one tail row of three columns give the 24 cells checked below.
    MakeTable(g, 1, 6, 1);
    g.SpanCells(2, 2, 1, 2);
    g.SetTextMatrix(2, 1, "挖方|填方");
    g.SetRowSymbol(4, 5);
    g.SetRowInfo(3, "K0+040", 1);
    g.SetCellOutputFormat(7, 0, 3, 1);
    // Fills the row heights and page arrays, so that they are stored with real values and Pages
    // can be compared at the end.
    LayOut(g, dc, 1000);

    const std::vector<uint8_t> bytes = Store(g);
    CPaperGrid back;
    Load(back, bytes);
    // Storing the reloaded grid again compares all stored fields at once. The back pointers are
    // checked separately below, because reading has to tie each cell to its new grid.
    EXPECT_EQ(Store(back), bytes);
    ASSERT_EQ(back.m_arrCell.GetCount(), 24);
    for (CPaperCell* cell : back.m_arrCell) EXPECT_EQ(cell->m_pGrid, &back);
    for (CPaperCell2* cell : back.m_lstFixedHead) EXPECT_EQ(cell->m_pGrid, &back);
    EXPECT_EQ(back.GetTextMatrix(0, 0), "桩号|(m)");
    EXPECT_EQ(back.GetTextMatrix(2, 1), "挖方|填方");
    EXPECT_EQ(TableCell(back, 3, 2)->m_bCovered, 1);
    EXPECT_EQ(back.m_lstFixedTail[0]->m_strSource, "复核:");
    EXPECT_STREQ(back.m_fontTail.lfFaceName, "黑体");
    EXPECT_STREQ(back.m_fontHead.lfFaceName, "宋体");
    EXPECT_EQ(back.GetRowInfo(3, 1), "K0+040");
    EXPECT_EQ(Pages(back), Pages(g));
}

TEST_F(GridArchive, InconsistentGridsAreRefusedAndLeaveTheGridAsItWas) {
    // Starts from a sound grid of 4 x 3 = 12 cells, spoils it and stores it. Writing does not
    // check the grid, so the error reaches the bytes.
    auto corrupt = [](auto change) {
        CPaperGrid g;
        MakeTable(g, 1, 2, 1);
        change(g);
        return Store(g);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one relation between counts: three columns with two records, 11 cells
    // instead of 12, 5 x 3 = 15 cells expected of 12, a negative count. In the last, 100000000
    // rows x 0 columns does equal 0 cells, so only the missing row flags can give it away.
    const Case cases[] = {
        {"more columns than records", corrupt([](CPaperGrid& g) { g.m_arrCol.RemoveAt(2); })},
        {"cells short of rows x columns", corrupt([](CPaperGrid& g) { g.m_arrCell.RemoveAt(0); })},
        {"rows beyond the cells", corrupt([](CPaperGrid& g) { g.m_nRows = 5; })},
        {"negative rows", corrupt([](CPaperGrid& g) { g.m_nFixedRows = -1; })},
        {"rows without flags",
         corrupt([](CPaperGrid& g) {
             g.m_nCols = 0;
             g.m_arrCell.RemoveAll();
             g.m_nRows = 100000000;
         })},
    };
    for (const Case& c : cases) {
        CPaperGrid g;
        // The target already holds a one-cell grid. A reader that replaced its fields while still
        // reading would lose the text, the column or the row count when the exception comes.
        MakeTable(g, 0, 1, 0, {700});
        g.SetTextMatrix(0, 0, "kept");
        CArchive ar(c.bytes);
        EXPECT_THROW(g.Serialize(ar), CArchiveException) << c.what;
        EXPECT_EQ(g.GetTextMatrix(0, 0), "kept") << c.what;
        EXPECT_EQ(g.m_arrCol.GetCount(), 1);
        EXPECT_EQ(g.GetRows(), 1);
    }
    // And every shortened form of a good grid.
    const std::vector<uint8_t> good = corrupt([](CPaperGrid&) {});
    // The cuts begin at no data at all and stay below the full size. A step of 7 is odd, so they
    // fall at changing offsets within the four-byte values, not just between them.
    for (size_t n = 0; n < good.size(); n += 7) {
        CPaperGrid g;
        CArchive ar(good.data(), n);
        EXPECT_THROW(g.Serialize(ar), CArchiveException) << n;
        EXPECT_EQ(g.m_arrCell.GetCount(), 0);
    }
}

TEST_F(GridArchive, RecordsRoundTripAndReadOldLayouts) {
    CPaperCellFormat format;
    format.m_nRow = 3;
    format.m_nCol = 4;
    format.m_nFormat = 2;
    format.m_nFlag = 1;
    CArchive expected;
    // Four different values, so that an exchange of the two pairs or within one of them is
    // noticed.
    Ints(expected, {2, 1, 3, 4});   // format, flag, row, column
    EXPECT_EQ(Store(format), expected.Buffer());
    CPaperCellFormat formatBack;
    Load(formatBack, Store(format));
    EXPECT_EQ(formatBack.m_nRow, 3);
    EXPECT_EQ(formatBack.m_nCol, 4);

    CPaperRowInfo info;
    info.m_strInfo1 = "一";
    info.m_strInfo3 = "三";
    // The last text is read correctly only if the five before it, empty ones included, take up
    // their proper room.
    info.m_strInfo6 = "六";
    CPaperRowInfo infoBack;
    Load(infoBack, Store(info));
    EXPECT_EQ(infoBack.m_strInfo6, "六");

    // An old free-cell item of version 102: four integers, no kinds.
    CArchive old;
    Ints(old, {10, 20, 30, 40});
    // The closing byte tells whether a cell follows; with 0 the item's m_pCell stays null.
    old << CString("旧") << BYTE(0);
    CPaperFixedItem item;
    // Set beforehand, so that the 0 expected below proves that reading resets a kind the data does
    // not have.
    item.m_nHKind = 9;
    Load(item, old.Buffer(), 102);
    EXPECT_EQ(item.m_dLeft, 10.0);
    EXPECT_EQ(item.m_dWidth, 20.0);
    EXPECT_EQ(item.m_dTop, 30.0);
    EXPECT_EQ(item.m_dHeight, 40.0);
    EXPECT_EQ(item.m_nHKind, 0);
    EXPECT_EQ(item.m_strText, "旧");
    EXPECT_EQ(item.m_pCell, nullptr);

    // A current item with its cell, copied and written back.
    item.m_pCell = new CPaperCell2;
    item.m_pCell->SetText("内容");
    // A fraction that the four integers of version 102 could not hold; the byte comparison below
    // shows that it is kept.
    item.m_dLeft = 12.75;
    item.m_nVKind = 1;
    CPaperFixedItem copy;
    // The copy needs a cell of its own, not the pointer of the original.
    copy = item;
    ASSERT_NE(copy.m_pCell, nullptr);
    EXPECT_NE(copy.m_pCell, item.m_pCell);
    CPaperFixedItem itemBack;
    Load(itemBack, Store(copy));
    EXPECT_EQ(Store(itemBack), Store(item));
    EXPECT_EQ(itemBack.m_pCell->m_strSource, "内容");

    CPaperCol col;
    col.m_rcHandle = RECT{1, 2, 3, 4};
    col.m_nRight = 9;
    CPaperCol colCopy(col);
    EXPECT_EQ(colCopy.m_rcHandle.bottom, 4);   // copies carry the layout fields
    EXPECT_EQ(colCopy.m_nRight, 9);
    // Six values of four bytes, the same six that GridLayout writes for a column.
    EXPECT_EQ(Store(col).size(), 24u);         // which are not stored
}

// Before version 119 the free cells came as items that held them.
TEST_F(GridArchive, OldFreeCellItemsBecomeFreeCells) {
    auto oldCell = [](CArchive& ar, const char* text) {
        // A free cell's own layout of version 118.
        ar << CString(text);
        Ints(ar, {0, 0, 0, 0, 0, 0, 4, 1, -10});   // rectangle, size, alignment, option, font height
        ar << CString("宋体");
        Ints(ar, {700});
        ar << BYTE(0);
        Ints(ar, {0, 0, 0, 0, 0, 0});
        ar << CString(text) << BYTE(0);
        ar.WriteCount(0);
        Ints(ar, {1, 2, 3, 4});
        ar << BYTE(1) << BYTE(1) << BYTE(0) << BYTE(0) << CString(text);
        ar << BYTE(0) << BYTE(0) << BYTE(0) << BYTE(0);
        // The ID, which is taken over from the cell, while the placement comes from the item
        // around it.
        Ints(ar, {42});
    };
    CArchive ar;
    // The two empty lists are the head texts and the tail texts.
    ar.WriteCount(0);
    ar.WriteCount(0);
    ar.WriteCount(2);   // above: one item with a cell, one without
    ClassTag(ar, "CPaperFixedItem");
    // Left, width and a kind, then top, height and a kind, the text, and 1 for a cell that
    // follows. Fractions are cut off: 10.9 gives 10, 45.5 gives 45 and 250.99 gives 250.
    ar << 10.9 << 45.5 << int32_t(1) << 250.99 << 600.0 << int32_t(0) << CString("[单位]") << BYTE(1);
    oldCell(ar, "单位");
    // MFC writes 0x8000 plus the number of the class in the archive; this class was the first
    // thing stored, so its number is 1.
    ar << WORD(0x8001);   // the same class again
    ar << 0.0 << 0.0 << int32_t(0) << 0.0 << 0.0 << int32_t(0) << CString("空") << BYTE(0);
    ar.WriteCount(1);   // below
    ar << WORD(0x8001);
    // The cut goes toward zero, so -5.5 gives -5, where rounding down would give -6.
    ar << -5.5 << 30.0 << int32_t(0) << 0.0 << 20.0 << int32_t(1) << CString("") << BYTE(1);
    oldCell(ar, "日期");
    // The rest of an empty grid of version 118.
    ar << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(0);
    // The four zeros above stand for columns, row information, cells and row flags; these six are
    // the height and page arrays.
    for (int i = 0; i < 6; ++i) ar << int32_t(0);
    // Nine flags, without the extra byte that only data before version 106 has.
    for (int i = 0; i < 9; ++i) ar << BYTE(1);
    ar << int32_t(1);
    // Height, weight and face alone, since version 118 has no underline byte.
    for (int f = 0; f < 3; ++f) ar << int32_t(-10) << int32_t(0) << CString("宋体");
    for (int i = 0; i < 11; ++i) ar << int32_t(0);
    Ints(ar, {0, 0, 0, 0});
    for (int i = 0; i < 7; ++i) ar << int32_t(0);
    ar.WriteCount(0);

    CPaperGrid g;
    Load(g, ar.Buffer(), 118);
    ASSERT_EQ(g.m_lstFixedHead.GetCount(), 1);   // the item without a cell is gone
    ASSERT_EQ(g.m_lstFixedTail.GetCount(), 1);
    const CPaperCell2* a = g.m_lstFixedHead[0];
    // The text is the cell's own, not the bracketed one of the item.
    EXPECT_EQ(a->m_strSource, "单位");
    EXPECT_EQ(a->m_nPosLeft, 10);
    EXPECT_EQ(a->m_nPosWidth, 45);
    EXPECT_EQ(a->m_nPosTop, 250);
    EXPECT_EQ(a->m_nPosHeight, 600);
    EXPECT_EQ(a->m_nHLineType, 1);
    EXPECT_EQ(a->m_nVLineType, 0);
    EXPECT_EQ(a->m_nID, 42);
    EXPECT_EQ(a->m_pGrid, &g);
    const CPaperCell2* b = g.m_lstFixedTail[0];
    EXPECT_EQ(b->m_strSource, "日期");
    EXPECT_EQ(b->m_nPosLeft, -5);
    EXPECT_EQ(b->m_nVLineType, 1);
    EXPECT_EQ(b->m_bTopLine, 1);
}
