// Layout and pagination of the table grid, worked by hand (see
// grid_support.h for the figures: rows and one-line cells are 300 high).
#include "grid_support.h"

namespace {

using PageList = std::vector<std::pair<int, int>>;

class GridPagination : public GridTest {};

}  // namespace

TEST_F(GridPagination, TenRowsOfThreeHundredOnABody) {
    struct Case {
        int body;
        PageList pages;
    };
    // 2 head rows (0, 1), content rows 2 to 11, tail row 12. A row that
    // brings the used height exactly to the body still fits.
    const Case cases[] = {
        {1000, {{2, 3}, {5, 3}, {8, 3}, {11, 1}}},
        {900, {{2, 3}, {5, 3}, {8, 3}, {11, 1}}},
        {899, {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}}},
    };
    for (const Case& c : cases) {
        CFixedDC dc;
        CPaperGrid g;
        MakeTable(g, 2, 10, 1);
        LayOut(g, dc, c.body);
        EXPECT_EQ(g.m_nMinRowHeight, kRow);
        EXPECT_EQ(g.m_nHeadHeight, 600);
        EXPECT_EQ(g.m_nTailHeight, 300);
        EXPECT_EQ(g.m_nBodyHeight, c.body);
        EXPECT_EQ(Pages(g), c.pages) << "body " << c.body;
        EXPECT_EQ(g.m_nPages, int(c.pages.size()));
        EXPECT_EQ(g.m_nTableWidth, 3000);
        EXPECT_EQ(g.m_arrCol[2]->m_nRight, 3000);
    }
}

TEST_F(GridPagination, RowFlagsEndAndStretchPages) {
    struct Case {
        int content;   // content row that carries the flags
        DWORD flags;
        std::vector<int> counts, used;
        int stretched;   // its height afterwards
    };
    const Case cases[] = {
        {1, 1, {2, 3, 3, 2}, {600, 900, 900, 600}, 300},      // page ends after it
        {2, 2, {3, 3, 3, 1}, {1000, 900, 900, 300}, 400},     // last of its page takes the rest
        {1, 3, {2, 3, 3, 2}, {1000, 900, 900, 600}, 700},     // both
        {9, 1, {3, 3, 3, 1}, {900, 900, 900, 300}, 300},      // the last row: nothing follows
    };
    for (const Case& c : cases) {
        CFixedDC dc;
        CPaperGrid g;
        MakeTable(g, 2, 10, 1);
        const int row = 2 + c.content;
        g.SetRowSymbol(row, c.flags);
        LayOut(g, dc, 1000);
        EXPECT_EQ(Counts(g), c.counts) << "flags " << c.flags << " on content row " << c.content;
        EXPECT_EQ(Used(g), c.used) << "flags " << c.flags;
        EXPECT_EQ(int(g.m_arrRowHeight[size_t(row)]), c.stretched);
        if (c.flags & 2) {
            EXPECT_EQ(TableCell(g, row, 1)->m_nHeight, c.stretched);   // its cells grow with it
        }
    }
}

TEST_F(GridPagination, MergedBlockGivesItsExtraHeightToTheFirstRowAndStaysTogether) {
    // Content rows 1 and 2 (grid rows 3 and 4) are merged in column 1;
    // the merged text has three lines of 270 (line spacing 35 %):
    // 3 x 270 + 90 = 900 over rows that need 300 and 300.
    auto make = [](CPaperGrid& g) {
        MakeTable(g, 2, 4, 1);
        g.SetTextMatrix(3, 1, "a|b|c");
        TableCell(g, 3, 1)->m_nLineSpacing = 35;
        g.SpanCells(3, 2, 1, 1);
    };
    {
        CFixedDC dc;
        CPaperGrid g;
        make(g);
        LayOut(g, dc, 1000);
        EXPECT_EQ(int(g.m_arrRowHeight[3]), 600);   // 300 + 900 - 600
        EXPECT_EQ(int(g.m_arrRowHeight[4]), 300);
        EXPECT_EQ(int(g.m_arrRowOwnHeight[3]), 300);
        EXPECT_EQ(int(g.m_arrRowBlockHeight[3]), 900);
        EXPECT_EQ(TableCell(g, 3, 1)->m_nHeight, 900);
        EXPECT_EQ(TableCell(g, 3, 1)->m_arrLine.GetSize(), 3);
        // 300 used when the block comes: 1200 would not fit, so it moves on.
        EXPECT_EQ(Pages(g), (PageList{{2, 1}, {3, 2}, {5, 1}}));
    }
    {
        CFixedDC dc;
        CPaperGrid g;
        make(g);
        LayOut(g, dc, 1200);   // 300 + 900 fits exactly
        EXPECT_EQ(Pages(g), (PageList{{2, 3}, {5, 1}}));
    }
}

TEST_F(GridPagination, BlockCutByAForcedBreakShowsAnEmptyCellOnTheNextPage) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 2, 4, 1);
    g.SpanCells(3, 2, 1, 2);   // rows 3-4, columns 1-2
    g.SetRowSymbol(3, 1);
    LayOut(g, dc, 1000);
    EXPECT_EQ(Pages(g), (PageList{{2, 2}, {4, 2}}));
    // Row 4 tops page 2: its cell under the block's own column shows as an
    // empty cell of the row's height; the one to its right stays covered.
    EXPECT_EQ(TableCell(g, 4, 1)->m_nWidth, 0);
    EXPECT_EQ(TableCell(g, 4, 1)->m_nHeight, 300);
    EXPECT_EQ(TableCell(g, 4, 2)->m_nWidth, -1);
    EXPECT_EQ(TableCell(g, 3, 1)->m_nWidth, 2000);   // the anchor spans both visible columns
}

TEST_F(GridPagination, RowTallerThanTheBodyIsCutAndShowsNoText) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 2, 3, 1);
    g.SetTextMatrix(3, 1, "1|2|3|4|5");   // 5 x 210 + 90 = 1140
    g.SetTextMatrix(3, 2, "short");
    LayOut(g, dc, 1000);
    EXPECT_EQ(int(g.m_arrRowHeight[3]), 1000);
    EXPECT_EQ(TableCell(g, 3, 1)->m_nHeight, 1000);
    EXPECT_EQ(TableCell(g, 3, 1)->m_arrLine.GetSize(), 0);
    EXPECT_EQ(TableCell(g, 3, 2)->m_arrLine.GetSize(), 1);   // a cell that fits keeps its text
    // The block is still 1140: it never shares a page.
    EXPECT_EQ(Pages(g), (PageList{{2, 1}, {3, 1}, {4, 1}}));
}

TEST_F(GridPagination, TallFirstContentRowLeavesAnEmptyFirstPage) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 1, 2, 0);
    g.SetTextMatrix(1, 1, "1|2|3|4|5");
    LayOut(g, dc, 1000);
    EXPECT_EQ(Pages(g), (PageList{{1, 0}, {1, 1}, {2, 1}}));
}

TEST_F(GridPagination, GridWithoutContentRowsHasOneEmptyPage) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 2, 0, 1);
    LayOut(g, dc, 1000);
    EXPECT_EQ(Pages(g), (PageList{{2, 0}}));
    EXPECT_EQ(g.m_nPages, 1);
}

TEST_F(GridPagination, FreeCellsTakeTheirRoomFromTheBody) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 2, 10, 1);
    auto* twips = new CPaperCell2;   // 800 twips below the grid top
    twips->m_nVLineType = twips->m_nHLineType = 1;
    twips->m_nPosTop = 100;
    twips->m_nPosHeight = 700;
    twips->m_nPosLeft = 50;
    twips->m_nPosWidth = 2000;
    g.m_lstFixedHead.AddTail(twips);
    auto* percent = new CPaperCell2;   // percents of the grid: 10 % down, 20 % high
    percent->m_nPosTop = 10;
    percent->m_nPosHeight = 20;
    percent->m_nPosLeft = 10;
    percent->m_nPosWidth = 50;
    g.m_lstFixedHead.AddTail(percent);
    auto* below = new CPaperCell2;
    below->m_nVLineType = below->m_nHLineType = 1;
    below->m_nPosTop = 0;
    below->m_nPosHeight = 250;
    below->m_nPosWidth = 1000;
    g.m_lstFixedTail.AddTail(below);
    g.m_rcGrid = RECT{0, 3000, 3000, 0};
    g.InitPaperGrid(&dc);
    EXPECT_EQ(twips->m_rcCell.top, 2900);
    EXPECT_EQ(twips->m_rcCell.bottom, 2200);
    EXPECT_EQ(twips->m_rcCell.left, 50);
    EXPECT_EQ(twips->m_rcCell.right, 2050);
    EXPECT_EQ(percent->m_rcCell.top, 2700);
    EXPECT_EQ(percent->m_rcCell.bottom, 2100);   // reaches 900 below the top
    EXPECT_EQ(percent->m_rcCell.left, 300);
    EXPECT_EQ(percent->m_rcCell.right, 1800);
    EXPECT_EQ(below->m_rcCell.bottom, 0);
    EXPECT_EQ(below->m_rcCell.top, 250);
    EXPECT_EQ(g.m_nFixedHeadHeight, 900);
    EXPECT_EQ(g.m_nFixedTailHeight, 250);
    EXPECT_EQ(g.m_nBodyHeight, 3000 - 600 - 300 - 900 - 250);
    EXPECT_EQ(twips->m_pGrid, &g);   // free cells know their grid
}

TEST_F(GridPagination, FreeCellsTallerThanTheGridLeaveNoRoomWithoutDividingByZero) {
    struct Case {
        int head, tail;
    };
    for (Case c : {Case{0, 0}, Case{2, 0}, Case{0, 1}, Case{2, 1}}) {
        CFixedDC dc;
        CPaperGrid g;
        MakeTable(g, c.head, 4, c.tail);
        auto* cell = new CPaperCell2;
        cell->m_nVLineType = 1;
        cell->m_nPosHeight = 5000;
        g.m_lstFixedHead.AddTail(cell);
        g.m_rcGrid = RECT{0, 2000, 3000, 0};
        g.InitPaperGrid(&dc);
        EXPECT_EQ(g.m_nHeadHeight, 0) << c.head << " head rows, " << c.tail << " tail rows";
        EXPECT_EQ(g.m_nTailHeight, 0);
        EXPECT_EQ(g.m_nBodyHeight, 0);
        for (UINT h : g.m_arrRowHeight) EXPECT_EQ(h, 0u);
        EXPECT_GE(g.m_nPages, 1);
    }
}

TEST_F(GridPagination, ColumnsAreRaisedToTheMinimumAndCutToTheBar) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 0, 2, 0, {100, 2500, 900, 700});
    g.m_arrCol[2]->m_bVisible = 0;
    g.SetBars(2);   // bars 1500 wide
    LayOut(g, dc, 1000);
    EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 400);    // the minimum
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 1100);   // what the bar has left
    EXPECT_EQ(g.m_arrCol[2]->m_nWidth, 900);    // invisible: kept, takes no room
    EXPECT_EQ(g.m_arrCol[3]->m_nWidth, 0);
    EXPECT_EQ(g.m_nTableWidth, 1500);
    EXPECT_EQ(g.m_arrCol[1]->m_nRight, 1500);
    EXPECT_EQ(TableCell(g, 0, 2)->m_nWidth, 0);
}

TEST_F(GridPagination, AutoWidthStretchesTheVisibleColumnsToTheBar) {
    CPaperGrid g;
    MakeTable(g, 0, 1, 0, {1000, 1000, 2000, 500});
    g.m_arrCol[3]->m_bVisible = 0;
    g.m_rcGrid = RECT{0, 1000, 8000, 0};
    g.AutoAdjustWidth();   // off: nothing changes
    EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 1000);
    g.m_bAutoWidth = 1;
    g.AutoAdjustWidth();
    EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 2000);
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 2000);
    EXPECT_EQ(g.m_arrCol[2]->m_nWidth, 4000);
    EXPECT_EQ(g.m_arrCol[3]->m_nWidth, 500);

    CPaperGrid empty;   // widths of 0 become -1; the layout raises them
    MakeTable(empty, 0, 1, 0, {0, 0});
    empty.m_bAutoWidth = 1;
    empty.m_rcGrid = RECT{0, 1000, 8000, 0};
    empty.AutoAdjustWidth();
    EXPECT_EQ(empty.m_arrCol[0]->m_nWidth, -1);
}

TEST_F(GridPagination, AdjustColWidth) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 0, 1, 0, {1000, 1000, 1000});
    LayOut(g, dc, 1000, 4000);   // table 3000 in a bar of 4000
    EXPECT_FALSE(g.AdjustColWidth(0, 0));
    EXPECT_FALSE(g.AdjustColWidth(3, 100));
    EXPECT_FALSE(g.AdjustColWidth(-1, 100));
    EXPECT_TRUE(g.AdjustColWidth(0, 5000));   // grows by what the grid has left
    EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 2000);
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 1000);
    EXPECT_TRUE(g.AdjustColWidth(1, -900));   // stops at the minimum
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 400);

    LayOut(g, dc, 1000, 3000);   // the table now fills its bar: 2000, 400, 600
    EXPECT_EQ(g.m_nTableWidth, 3000);
    EXPECT_TRUE(g.AdjustColWidth(0, 300));   // the neighbour gives way
    EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 2300);
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 100);
    EXPECT_FALSE(g.AdjustColWidth(2, 100));   // no neighbour to give way
    EXPECT_TRUE(g.AdjustColWidth(0, -500));   // the neighbour takes the room
    EXPECT_EQ(g.m_arrCol[0]->m_nWidth, 1800);
    EXPECT_EQ(g.m_arrCol[1]->m_nWidth, 600);
}
