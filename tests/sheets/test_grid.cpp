// The table grid's operations: rebuild, cells and spans, row flags and
// information, page sums and cell formats, copies.
#include "grid_support.h"

#include <memory>

#include "sheets/paperkinds.h"

namespace {

// Checks the table grid in memory: tests build a CPaperGrid, mostly through MakeTable, call its
// operations and read the result back from cells, row arrays or sums. Cells are made by SetRows,
// so head and tail texts and column alignments have to be in place before it runs, and whatever
// was set on the content is lost when it runs again. Page sums also need a LayOut first, because
// they depend on the rows each page holds. The last two tests copy a grid and a whole sheet and
// then destroy the source, so that a pointer still leading to the source would show.
class Grid : public GridTest {};

// The item is handed over to a grid's item list and no test deletes it. Rows count within the head
// or the tail, so a tail item with row 0 lands on row 5 of a table of 2 + 3 + 1 rows.
CPaperHeadItem* HeadItem(const char* text, int row, int rows, int col, int cols, int align) {
    auto* item = new CPaperHeadItem;
    item->m_strText = text;
    item->m_nRow = row;
    item->m_nRowSpan = rows;
    item->m_nCol = col;
    item->m_nColSpan = cols;
    item->m_nAlign = align;
    return item;
}

// The other fields stay as a fresh LOGFONT has them, so a test that depends on one, such as
// lfCharSet, sets it itself.
LOGFONT Font(int height, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = 700;
    SetFaceName(lf, face);
    return lf;
}

}  // namespace

TEST_F(Grid, RebuildMakesEveryCellOfItsRegion) {
    CPaperGrid g;
    MakeTable(g, 0, 0, 0, {1000, 1000, 1000, 1000});
    // Set before the cells exist, since SetRows copies a column's alignment into the cells it
    // builds; the other columns keep 4.
    g.m_arrCol[1]->m_nAlign = 7;
    g.m_nHeadLineWidth = 30;
    g.m_nTailLineWidth = 20;
    g.m_nContentLineWidth = 5;
    g.m_nBorderLineWidth = 40;
    g.m_fontHead = Font(-12, "黑体");
    g.m_fontTail = Font(-9, "宋体");
    g.m_fontContent = Font(-11, "Times New Roman");
    g.m_nFixedRows = 2;
    g.m_nFixedTailRows = 1;
    g.SetRows(1);   // raised to the head and tail rows
    EXPECT_EQ(g.GetRows(), 3);
    g.SetRows(5);
    ASSERT_EQ(g.m_arrCell.GetCount(), 20);
    EXPECT_EQ(g.m_arrRowInfo.GetCount(), 5);
    EXPECT_EQ(g.m_arrRowSymbol.size(), 5u);
    EXPECT_EQ(g.m_arrRowHeight.size(), 5u);
    struct Expect {
        int row, col, lineWidth;
        const char* face;
    };
    // Rows 0 and 1 are head, 2 and 3 content, 4 tail. The font follows the region alone, but the
    // outer columns 0 and 3 take the border width 40 in any region: (4, 3) has the tail font with
    // width 40. The first row is no border in this sense, as (0, 1) keeps the head width 30.
    for (Expect e : {Expect{0, 1, 30, "黑体"}, Expect{1, 2, 30, "黑体"}, Expect{2, 1, 5, "Times New Roman"},
                     Expect{3, 2, 5, "Times New Roman"}, Expect{4, 1, 20, "宋体"}, Expect{2, 0, 40, "Times New Roman"},
                     Expect{4, 3, 40, "宋体"}, Expect{0, 0, 40, "黑体"}}) {
        CPaperCell* cell = TableCell(g, e.row, e.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_nRow, e.row);
        EXPECT_EQ(cell->m_nCol, e.col);
        EXPECT_EQ(cell->m_nLineWidth, e.lineWidth) << e.row << "," << e.col;
        EXPECT_STREQ(cell->m_font.lfFaceName, e.face);
        EXPECT_EQ(cell->m_pGrid, &g);
        EXPECT_EQ(cell->m_nAlign, e.col == 1 ? 7 : 4);
    }
    // Rows and columns are bounded separately. Were cells found by row x 4 + column alone, (0, 4)
    // would fall on index 4, which is a real cell.
    EXPECT_EQ(g.GetCell(5, 0), nullptr);
    EXPECT_EQ(g.GetCell(0, 4), nullptr);
    EXPECT_EQ(g.GetCell(-1, 0), nullptr);
}

TEST_F(Grid, SetRowsClearsTheContentAndPutsTheHeadAndTailTextsBack) {
    CPaperGrid g;
    // The first item takes rows 0 and 1 of column 0, the second columns 1 and 2 of row 0, so one
    // span runs down and the other across.
    g.m_lstHeadItem.AddTail(HeadItem("桩号", 0, 2, 0, 1, 3));
    g.m_lstHeadItem.AddTail(HeadItem("面积", 0, 1, 1, 2, 4));
    g.m_lstTailItem.AddTail(HeadItem("合计 [PAGE_COL_SUM_1]", 0, 1, 0, 2, 5));
    MakeTable(g, 2, 3, 1);
    EXPECT_EQ(g.GetTextMatrix(0, 0), "桩号");
    EXPECT_EQ(TableCell(g, 0, 0)->m_nRowSpan, 2);
    EXPECT_EQ(TableCell(g, 1, 0)->m_bCovered, 1);
    // A covered cell names the cell that covers it: (0, 2) points to column 1, where the span
    // begins.
    EXPECT_EQ(TableCell(g, 0, 2)->m_nSpanCol, 1);
    EXPECT_EQ(TableCell(g, 5, 0)->m_strSource, "合计 [PAGE_COL_SUM_1]");
    EXPECT_EQ(TableCell(g, 5, 0)->m_nAlign, 5);
    EXPECT_EQ(TableCell(g, 5, 1)->m_bCovered, 1);

    // Leaves a text, a span, a flag, an information text and a format behind, so that the rebuild
    // has to clear each kind.
    g.SetTextMatrix(3, 1, "x");
    g.SpanCells(2, 2, 1, 2);
    g.SetRowSymbol(3, 5);
    g.SetRowInfo(3, "K1+000", 1);
    g.SetCellOutputFormat(5, 0, 2, 1);
    // Two more rows move the tail from row 5 to row 6. The cells are built anew instead of the
    // matrix being extended, so the old tail text does not stay behind in the content.
    g.SetRows(7);
    EXPECT_EQ(g.GetTextMatrix(3, 1), "");
    EXPECT_EQ(TableCell(g, 2, 1)->m_nRowSpan, 1);
    EXPECT_EQ(TableCell(g, 3, 2)->m_bCovered, 0);
    EXPECT_EQ(g.m_arrRowSymbol[3], 0u);
    EXPECT_EQ(g.GetRowInfo(3, 1), "");
    EXPECT_TRUE(g.m_lstCellFormat.IsEmpty());
    EXPECT_EQ(g.GetTextMatrix(6, 0), "合计 [PAGE_COL_SUM_1]");   // tail text on the new last row
    EXPECT_EQ(g.GetTextMatrix(1, 1), "");
    EXPECT_EQ(g.GetTextMatrix(0, 1), "面积");
}

TEST_F(Grid, SpansCoverTheirBlock) {
    CPaperGrid g;
    MakeTable(g, 0, 5, 0, {500, 500, 500, 500});
    // The arguments are row, row span, column, column span: rows 2 and 3, columns 0 to 2. The top
    // left cell carries the spans and stays uncovered; the other five of the 2 x 3 block are
    // covered and point back to it.
    g.SpanCells(2, 2, 0, 3);
    EXPECT_EQ(TableCell(g, 2, 0)->m_nRowSpan, 2);
    EXPECT_EQ(TableCell(g, 2, 0)->m_nColSpan, 3);
    EXPECT_EQ(TableCell(g, 2, 0)->m_bCovered, 0);
    for (auto [r, c] : {std::pair{2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}) {
        EXPECT_EQ(TableCell(g, r, c)->m_bCovered, 1) << r << "," << c;
        EXPECT_EQ(TableCell(g, r, c)->m_nSpanRow, 2);
        EXPECT_EQ(TableCell(g, r, c)->m_nSpanCol, 0);
    }
    EXPECT_EQ(TableCell(g, 2, 3)->m_bCovered, 0);
    EXPECT_EQ(TableCell(g, 4, 0)->m_bCovered, 0);

    // A row span of 0 makes an empty block. The column span is kept as given, 5, although the
    // table has only four columns.
    g.SpanCells(0, 0, 1, 5);   // spans recorded, nothing covered
    EXPECT_EQ(TableCell(g, 0, 1)->m_nColSpan, 5);
    EXPECT_EQ(TableCell(g, 0, 2)->m_bCovered, 0);

    // Rows 3 and 4 and columns 2 to 10 are asked for, of which only columns 2 and 3 exist. Cell
    // (3, 2) already belongs to the block at column 0 and keeps pointing there, while (4, 3) gets
    // column 2.
    g.SpanCells(3, 2, 2, 9);   // runs off the matrix: cut at its edges
    EXPECT_EQ(TableCell(g, 4, 3)->m_nSpanCol, 2);
    EXPECT_EQ(TableCell(g, 3, 2)->m_bCovered, 1);   // an earlier merge is not undone
    EXPECT_EQ(TableCell(g, 3, 2)->m_nSpanCol, 0);

    g.SpanCells(5, 1, 0, 1);   // outside: nothing
    g.SpanCells(0, 1, -1, 1);
    EXPECT_EQ(g.m_arrCell.GetCount(), 20);
}

TEST_F(Grid, SettersOutsideTheGridChangeNothing) {
    CPaperGrid g;
    // Four rows and three columns, so row 4 and column 3 are the first indices outside.
    MakeTable(g, 1, 2, 1);
    // The bar count does not drop below 1: after 0 and -3 it is still 1.
    g.SetBars(0);
    EXPECT_EQ(g.GetBars(), 1);
    g.SetBars(-3);
    EXPECT_EQ(g.GetBars(), 1);
    g.SetBars(3);
    EXPECT_EQ(g.GetBars(), 3);
    g.SetRowSymbol(-1, 1);
    g.SetRowSymbol(4, 1);
    for (DWORD f : g.m_arrRowSymbol) EXPECT_EQ(f, 0u);
    // Information texts are numbered 1 to 6, so 7 and 0 are dropped on writing and read back as
    // empty; row 4 is refused for its row.
    g.SetRowInfo(1, "x", 7);
    g.SetRowInfo(1, "y", 0);
    g.SetRowInfo(4, "z", 1);
    g.SetRowInfo(2, "六", 6);
    EXPECT_EQ(g.GetRowInfo(1, 0), "");
    EXPECT_EQ(g.GetRowInfo(1, 7), "");
    EXPECT_EQ(g.GetRowInfo(2, 6), "六");
    EXPECT_EQ(g.m_arrRowInfo[2]->m_strInfo6, "六");
    EXPECT_EQ(g.GetRowInfo(4, 1), "");
    g.SetTextMatrix(4, 0, "x");
    g.SetTextMatrix(0, 3, "x");
    EXPECT_EQ(g.GetTextMatrix(4, 0), "");
    g.SetColWidth(3, 999);   // no such column
    g.SetColAlignment(3, 1);
    g.SetColWidth(1, 1234);
    g.SetColAlignment(1, 8);
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 1234);
    EXPECT_EQ(TableCell(g, 1, 1)->m_nAlign, 4);   // built cells keep theirs
    // The row count stays 4, yet SetRows still rebuilds, and only then does the column's alignment
    // 8 reach the cell.
    g.SetRows(4);
    EXPECT_EQ(TableCell(g, 1, 1)->m_nAlign, 8);
    EXPECT_EQ(g.GetFixedCols(), 0);
    g.SetCellAlignment(1, 2, 6);
    EXPECT_EQ(TableCell(g, 1, 2)->m_nAlign, 6);
}

TEST_F(Grid, FontsGoToTheirRegionWhenAsked) {
    CPaperGrid g;
    MakeTable(g, 1, 2, 1);
    // With false the font does not reach the cells already built; with true it is also put into
    // those of its region, here the content rows, leaving the head row alone.
    g.SetContentFont(Font(-14, "黑体"), false);
    EXPECT_STREQ(TableCell(g, 1, 0)->m_font.lfFaceName, "宋体");
    g.SetContentFont(Font(-14, "黑体"), true);
    EXPECT_STREQ(TableCell(g, 1, 0)->m_font.lfFaceName, "黑体");
    EXPECT_STREQ(TableCell(g, 0, 0)->m_font.lfFaceName, "宋体");
    EXPECT_EQ(g.GetContentFont().lfHeight, -14);
    g.SetHeadFont(Font(-16, "Times New Roman"), true);
    EXPECT_EQ(TableCell(g, 0, 2)->m_font.lfHeight, -16);
    EXPECT_EQ(TableCell(g, 3, 2)->m_font.lfHeight, -10);
    g.SetTailFont(Font(-8, "黑体"), true);
    EXPECT_EQ(TableCell(g, 3, 2)->m_font.lfHeight, -8);
    // The new boundary makes row 1 a head row, and true gives it the head's -16 in place of the
    // content's -14.
    g.SetFixedRows(2, true);   // row 1 takes the head font
    EXPECT_EQ(TableCell(g, 1, 1)->m_font.lfHeight, -16);
    g.SetCellFont(2, 1, Font(-20, "宋体"));
    EXPECT_EQ(TableCell(g, 2, 1)->m_font.lfHeight, -20);
}

TEST_F(Grid, ColumnSumsCountThePagesContentRows) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 2, 10, 1);   // column 0 holds 1 to 10
    g.SetTextMatrix(0, 1, "100");
    // A text counts by its leading number, so the unit is ignored and page 1 gives 12.5 - 2 =
    // 10.5. The 100 in the head and the 1000 in the tail are there to make a wrongly counted row
    // obvious.
    g.SetTextMatrix(3, 1, "12.5t");
    g.SetTextMatrix(4, 1, "-2");
    g.SetTextMatrix(12, 1, "1000");
    // Before a layout no page has rows, so the sum is 0.
    EXPECT_EQ(g.GetColSum(1, 1), 0.0);   // never laid out
    LayOut(g, dc, 1000);   // pages of rows 2-4, 5-7, 8-10, 11
    EXPECT_DOUBLE_EQ(g.GetColSum(1, 0), 1 + 2 + 3);
    // Page 4 holds row 11 alone, and with two head rows before the content that row's number is
    // 10.
    EXPECT_DOUBLE_EQ(g.GetColSum(4, 0), 10);
    EXPECT_DOUBLE_EQ(g.GetColSum(1, 1), 10.5);   // head and tail rows are not counted
    // Empty texts add nothing. Pages count from 1, so pages 0 and 5, like column 3, are outside
    // and also give 0.
    EXPECT_EQ(g.GetColSum(2, 1), 0.0);
    EXPECT_EQ(g.GetColSum(5, 0), 0.0);
    EXPECT_EQ(g.GetColSum(0, 0), 0.0);
    EXPECT_EQ(g.GetColSum(1, 3), 0.0);
}

TEST_F(Grid, CellOutputFormats) {
    CPaperGrid g;
    // Row and column together are the key, so the third call overwrites 3 and 0 with 2 and 4 and
    // two entries remain. No cells are needed for a format to be stored.
    g.SetCellOutputFormat(5, 1, 3, 0);
    g.SetCellOutputFormat(5, 2, 1, 1);
    g.SetCellOutputFormat(5, 1, 2, 4);   // replaces
    EXPECT_EQ(g.m_lstCellFormat.GetCount(), 2);
    int format = 77, flag = 88;
    EXPECT_TRUE(g.GetCellOutputFormat(5, 1, format, flag));
    EXPECT_EQ(format, 2);
    EXPECT_EQ(flag, 4);
    format = 77;
    flag = 88;
    // The key is (5, 1) swapped round. A miss must leave both outputs alone, which the preset 77
    // and 88 reveal.
    EXPECT_FALSE(g.GetCellOutputFormat(1, 5, format, flag));
    EXPECT_EQ(format, 77);
    EXPECT_EQ(flag, 88);
}

TEST_F(Grid, CopiesAreDeepAndTheirCellsBelongToTheCopy) {
    CFixedDC dc;
    auto source = std::make_unique<CPaperGrid>();
    source->m_lstHeadItem.AddTail(HeadItem("头", 0, 1, 0, 3, 4));
    source->m_lstTailItem.AddTail(HeadItem("尾", 0, 1, 0, 1, 4));
    auto* free = new CPaperCell2;
    free->SetText("标题");
    source->m_lstFixedHead.AddTail(free);
    source->m_lstFixedTail.AddTail(new CPaperCell2);
    MakeTable(*source, 1, 4, 1);
    source->SetRowSymbol(2, 5);
    source->SetRowInfo(2, "K0+020", 1);
    source->SetCellOutputFormat(5, 1, 2, 0);
    source->m_fontHead = Font(-12, "黑体");
    // Differs from the 99 given to the copy below, so it shows whether assignment touches the
    // character set.
    source->m_fontHead.lfCharSet = 0;
    source->SetBars(2);
    LayOut(*source, dc, 900);
    CPaperBase* sheet = reinterpret_cast<CPaperBase*>(source.get());   // only compared
    source->m_pPaper = sheet;

    CPaperGrid copy;
    copy.m_fontHead.lfCharSet = 99;
    copy = *source;
    CPaperCellBase* sourceCell = source->GetCell(2, 0);
    source.reset();
    ASSERT_EQ(copy.m_arrCell.GetCount(), 18);
    EXPECT_NE(copy.GetCell(2, 0), sourceCell);
    // All three containers need their back pointers set to the copy; a cell still tied to the
    // source would point to a destroyed grid.
    for (CPaperCell* cell : copy.m_arrCell) EXPECT_EQ(cell->m_pGrid, &copy);
    for (CPaperCell2* cell : copy.m_lstFixedHead) EXPECT_EQ(cell->m_pGrid, &copy);
    for (CPaperCell2* cell : copy.m_lstFixedTail) EXPECT_EQ(cell->m_pGrid, &copy);
    EXPECT_EQ(copy.m_pPaper, sheet);
    EXPECT_EQ(copy.m_lstFixedHead[0]->m_strText, "标题");
    EXPECT_EQ(copy.m_lstHeadItem[0]->m_strText, "头");
    EXPECT_EQ(copy.m_lstTailItem[0]->m_strText, "尾");
    EXPECT_EQ(copy.GetTextMatrix(0, 0), "头");
    EXPECT_EQ(copy.GetTextMatrix(2, 0), "2");
    EXPECT_EQ(copy.m_arrRowSymbol[2], 5u);
    EXPECT_EQ(copy.GetRowInfo(2, 1), "K0+020");
    int format = 0, flag = 0;
    EXPECT_TRUE(copy.GetCellOutputFormat(5, 1, format, flag));
    EXPECT_EQ(format, 2);
    EXPECT_EQ(copy.GetBars(), 2);
    EXPECT_STREQ(copy.m_fontHead.lfFaceName, "黑体");
    EXPECT_EQ(copy.m_fontHead.lfHeight, -12);
    EXPECT_EQ(copy.m_fontHead.lfCharSet, 99);   // only height, weight, face and underline
    // The 12-point head row is 252 + 90 high, leaving 1500 - 342 - 300.
    EXPECT_EQ(copy.m_nBodyHeight, 858);
    // The page data is copied along, no layout runs on the copy. At 300 a row, two rows take 600
    // of the 858 and a third would need 900, so the four content rows split into 2 and 2.
    EXPECT_EQ(copy.m_nPages, 2);
    EXPECT_EQ(Counts(copy), (std::vector<int>{2, 2}));
    EXPECT_EQ(copy.m_arrCol.GetCount(), 3);
}

// The edit pattern copies a sheet, drops the source and substitutes in the
// copy: the column sums must come from the copy's own grid.
TEST_F(Grid, CopiedTableSheetSumsItsOwnColumnsAfterTheSourceIsGone) {
    CFixedDC dc;
    auto source = std::make_unique<CPaper>();
    source->SetPaperRect(CRect(0, 16000, 11000, 0));
    CPaperGrid& g = source->m_grid;
    g.m_lstTailItem.AddTail(HeadItem("[PAGE_COL_SUM_0]", 0, 1, 0, 1, 4));
    MakeTable(g, 1, 3, 1);   // 1 + 2 + 3 in column 0
    // The tail is row 4 of 1 + 3 + 1. Format 2 there is what turns the sum 6 into "6.00".
    g.SetCellOutputFormat(4, 0, 2, 0);

    // CreatePaper(1) has to give a CPaper, or the cast to it below would not hold.
    std::unique_ptr<CPaperBase> copy(CPaperBase::CreatePaper(1));
    *copy = static_cast<const CPaperBase*>(source.get());
    auto* table = static_cast<CPaper*>(copy.get());
    // Stops the test before the source is freed if a cell still points into it.
    for (CPaperCell* cell : table->m_grid.m_arrCell) ASSERT_EQ(cell->m_pGrid, &table->m_grid);
    source.reset();

    // The copy is laid out before the substitution, because the column sum reads the rows of the
    // page.
    copy->InitPaper(&dc);
    ASSERT_EQ(copy->GetPages(), 1);
    copy->ReplaceVar(copy->m_lstVars, true, 1);
    EXPECT_EQ(table->m_grid.GetTextMatrix(4, 0), "6.00");
}
