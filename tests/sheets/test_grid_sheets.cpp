// The table sheet and the percent-cell sheet with their real cells:
// substitution, owner-drawn drawings by page, placement and drawing.
#include "cells_support.h"
#include "grid_support.h"

#include <memory>

#include "sheets/paperkinds.h"

namespace {

class GridSheets : public GridTest {};

// Builds a drawing marked as owner-drawn, the mark that gets it into the lists GetOwnerDrawList
// fills. Without SetOwnerDraw(true) a drawing is left out, as the one in row 7 shows below.
CPaperCellDraw* OwnerDrawn() {
    CPaperCellDraw* draw = CPaperCellDraw::CreateCellDraw(0);
    draw->SetOwnerDraw(true);
    return draw;
}

}  // namespace

// The same token goes into a free cell, the head row 0 and the content row 1, so one ReplaceVar
// call shows which places are substituted. Row 3 is the tail row, after content rows 1 and 2.
TEST_F(GridSheets, TableSheetSubstitutesHeadTailAndFreeCellsOnly) {
    CFixedDC dc;
    CPaper sheet;
    sheet.SetPaperRect(CRect(0, 16000, 11000, 0));
    CPaperGrid& g = sheet.m_grid;
    auto* title = new CPaperCell2;
    title->SetText("[工程]土方表");
    g.m_lstFixedHead.AddTail(title);
    MakeTable(g, 1, 2, 1);
    g.SetTextMatrix(0, 0, "[工程]");
    g.SetTextMatrix(1, 1, "[工程]");
    g.SetTextMatrix(3, 2, "第[PAGE_INFO_1]段");
    // Must be set before ReplaceVar, which fills the tail's token from it: of the two pieces split
    // at the bar, page 1 takes the first, K0.
    sheet.SetPageInfo(1, "K0|K1");
    CPaperVarList vars;
    vars.AddTail(new CPaperVar("[工程]", "一标", ""));
    sheet.ReplaceVar(vars, true, 1);
    EXPECT_EQ(title->m_strText, "一标土方表");
    EXPECT_EQ(title->m_pGrid, &g);
    EXPECT_EQ(g.GetTextMatrix(0, 0), "一标");
    EXPECT_EQ(g.GetTextMatrix(1, 1), "[工程]");   // content rows keep their tokens
    EXPECT_EQ(g.GetTextMatrix(3, 2), "第K0段");
}

// Row 0 is the head, rows 1 to 60 the content and row 61 the tail. Head and tail repeat on each
// page, so their drawings are expected in both lists, while a content drawing is listed only for
// the page that holds its row.
TEST_F(GridSheets, TableSheetHandsOutTheOwnerDrawnDrawingsOfAPage) {
    CFixedDC dc;
    CPaper sheet;
    sheet.SetPaperRect(CRect(0, 16000, 11000, 0));
    CPaperGrid& g = sheet.m_grid;
    MakeTable(g, 1, 60, 1);
    g.SetRowSymbol(10, 1);   // page 1 ends with row 10
    g.GetCell(0, 1)->SetCellDraw(OwnerDrawn());
    g.GetCell(5, 0)->SetCellDraw(OwnerDrawn());
    g.GetCell(11, 2)->SetCellDraw(OwnerDrawn());
    g.GetCell(61, 0)->SetCellDraw(OwnerDrawn());
    g.GetCell(7, 2)->SetCellDraw(CPaperCellDraw::CreateCellDraw(0));   // drawn with its cell
    sheet.InitPaper(&dc);
    // The array counts pages from 0, so index 1 is page 2. The lists below rely on this break: it
    // puts row 5 on page 1 and row 11 on page 2.
    ASSERT_EQ(g.m_arrPageFirstRow[1], 11u);
    CObList page1, page2;
    sheet.GetOwnerDrawList(page1, 1);
    sheet.GetOwnerDrawList(page2, 2);
    // Plain vectors of pointers let the comparison check identity and order as well as number:
    // head, content, tail.
    std::vector<CObject*> one = page1.DetachAll(), two = page2.DetachAll();
    EXPECT_EQ(one, (std::vector<CObject*>{g.GetCell(0, 1)->m_pCellDraw, g.GetCell(5, 0)->m_pCellDraw,
                                          g.GetCell(61, 0)->m_pCellDraw}));
    EXPECT_EQ(two, (std::vector<CObject*>{g.GetCell(0, 1)->m_pCellDraw, g.GetCell(11, 2)->m_pCellDraw,
                                          g.GetCell(61, 0)->m_pCellDraw}));
}

// Positions are percents of a paper 10000 wide and 8000 high, with y growing upward. Left 10 and
// width 20 give 1000 to 3000; top 5 is 400 below 8000, so 7600, and height 10 takes 800 more, down
// to 6800.
TEST_F(GridSheets, PercentCellsArePlacedOnThePaperAndDrawn) {
    CRecordingDC dc;
    CPaper3 sheet;
    sheet.m_rcPaper = RECT{0, 8000, 10000, 0};
    sheet.m_lfFont1.lfHeight = -10;   // 200 twips
    sheet.m_nCellMarginV = 35;
    auto* cell = new CPaperCell2;
    cell->SetText("[工程]");
    cell->m_nPosLeft = 10;
    cell->m_nPosWidth = 20;
    cell->m_nPosTop = 5;
    cell->m_nPosHeight = 10;   // 800 high: one line of 210 and its margins fit
    cell->SetCellLine(true, true, true, true);
    cell->m_nLineWidth = 10;
    sheet.m_lstCells.AddTail(cell);
    auto* low = new CPaperCell2;
    low->SetText("太低");
    low->m_nPosWidth = 20;
    low->m_nPosTop = 50;
    low->m_nPosHeight = 1;   // 80 high: its text needs 210 + 2 x 35
    sheet.m_lstCells.AddTail(low);
    CPaperVarList vars;
    vars.AddTail(new CPaperVar("[工程]", "一标", ""));
    // Runs before InitPaper so that the lines laid out there come from the replaced text.
    sheet.ReplaceVar(vars, true, 1);
    sheet.InitPaper(&dc);
    EXPECT_EQ(cell->m_rcCell.left, 1000);
    EXPECT_EQ(cell->m_rcCell.right, 3000);
    EXPECT_EQ(cell->m_rcCell.top, 7600);
    EXPECT_EQ(cell->m_rcCell.bottom, 6800);
    EXPECT_EQ(cell->m_arrLine.GetSize(), 1);
    EXPECT_EQ(low->m_arrLine.GetSize(), 0);

    OutputCapture out;
    sheet.DrawPaper(&dc, 1);
    const std::vector<std::string> rows = SplitRows(out.Rows());
    int texts = 0, lines = 0;
    for (const std::string& row : rows) {
        texts += row.find("TEXT:") != std::string::npos;
        lines += row.find("LINE:") != std::string::npos;
    }
    EXPECT_EQ(texts, 1);   // only the cell that fits shows its text
    EXPECT_EQ(lines, 4);   // and its four edges
    bool drawn = false;
    // Looks for the substituted value, so a token drawn unreplaced would fail here although the
    // row counts above still matched.
    for (const DrawnText& t : dc.m_texts) drawn = drawn || t.text == "一标";
    EXPECT_TRUE(drawn);
    EXPECT_EQ(CPaperHeadInfo::m_nCellInteralV, 35);   // the fixture's, restored after drawing
}
