// Table cells: line breaking, measuring, drawing, substitution and copies.
// Metrics come from the fixed context: a 200-twip font makes "A" 100 wide
// and "工" 200 wide, every line 200 + 10 = 210 high.
#include "cells_support.h"

#include <memory>
#include <numeric>

#include "sheets/papercell.h"
#include "sheets/paperkinds.h"
#include "sheets/papervar.h"

namespace {

class Cells : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    CRecordingDC dc{10, 10};
    FixedFont font{dc, 200};
    CCellMarginScope margins{30, 80};
};

std::vector<std::string> Lines(const CPaperCellBase& cell) {
    return std::vector<std::string>(cell.m_arrLine.begin(), cell.m_arrLine.end());
}

void Measure(CPaperCell& cell, CDC& dc, const char* text, int width = 600) {
    cell.m_strText = text;
    cell.m_nWidth = width;
    cell.m_nLineWidth = 10;
    cell.InitPaperCell(&dc);
}

}  // namespace

// Width 600, line width 10, margin 30: 520 twips for text. The first line
// starts at x = 0, every later one at 2 x 10; a character that brings x to
// 520 or more starts the next line.
TEST_F(Cells, BreaksLinesByWidthBarsAndLineFeeds) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"ABCDEFGH", {"ABCDE", "FGH"}},
        {"AB|CD", {"AB", "CD"}},
        {"AB\r\nCD", {"AB", "CD"}},
        {"AB\nCD", {"AB", "CD"}},
        {"||", {"", ""}},
        {"ABCDE|ABCDEF", {"ABCDE", "ABCD", "EF"}},   // after a bar x starts at 20
        {"工程量计算表", {"工程", "量计", "算表"}},
        {"AAAA工", {"AAAA", "工"}},                  // a wide character moves whole
        {"A工B", {"A工B"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CPaperCell cell;
        cell.m_strText = c.text;
        cell.m_nWidth = 600;
        cell.m_nLineWidth = 10;
        cell.InitPaperCell(&dc);
        EXPECT_EQ(Lines(cell), c.lines) << c.text;
        EXPECT_EQ(cell.m_nHeight, int(c.lines.size()) * 210 + 2 * (10 + 80)) << c.text;
    }
}

TEST_F(Cells, ANarrowCellHasNoLines) {
    CPaperCell cell;
    cell.m_strText = "ABC";
    cell.m_nCharWidth = 100;
    cell.m_nLineWidth = 10;
    cell.m_nWidth = 179;   // 179 - 80 = 99 < one "A"
    EXPECT_FALSE(cell.AnalyseText(&dc));
    EXPECT_TRUE(cell.m_arrLine.IsEmpty());
    cell.InitPaperCell(&dc);
    EXPECT_EQ(cell.m_nHeight, 2 * (10 + 80));
    cell.m_nWidth = 180;
    EXPECT_TRUE(cell.AnalyseText(&dc));
}

TEST_F(Cells, OnlyTheFirst1024BytesAreLaidOut) {
    auto count = [](const CPaperCellBase& cell) {
        size_t n = 0;
        for (const CString& line : cell.m_arrLine) n += line.size();
        return n;
    };
    CPaperCell a, b;
    Measure(a, dc, std::string(3000, 'A').c_str(), 2000);
    EXPECT_EQ(count(a), 1024u);
    // A two-byte character whose lead byte would be byte 1024 is left out.
    Measure(b, dc, (std::string(1023, 'A') + "工BBB").c_str(), 2000);
    EXPECT_EQ(count(b), 1023u);
    for (const CString& line : b.m_arrLine) EXPECT_EQ(line.find("工"), CString::npos);
}

TEST_F(Cells, MeasuresLineGapFromTheSpacing) {
    FixedFont big(dc, 250);   // "A" 125 x 250
    CPaperCell cell;
    cell.m_strText = "A|B";
    cell.m_nWidth = 1000;
    cell.InitPaperCell(&dc);
    EXPECT_EQ(cell.m_nCharWidth, 125);
    EXPECT_EQ(cell.m_nWideCharWidth, 250);
    EXPECT_EQ(cell.m_nLineGap, 12);          // trunc(250 x 0.05)
    EXPECT_EQ(cell.m_nLineHeight, 262);
    cell.m_nLineSpacing = 13;
    cell.InitPaperCell(&dc);
    EXPECT_EQ(cell.m_nLineGap, 33);          // 32.5 to the nearest
    EXPECT_EQ(cell.m_nHeight, 2 * 283 + 160);
}

TEST_F(Cells, CoveredAndStrokeCellsMeasureNothing) {
    CPaperCell covered;
    covered.m_strText = "ABC";
    covered.m_nWidth = 600;
    covered.m_bCovered = 1;
    covered.InitPaperCell(&dc);
    EXPECT_EQ(covered.m_nWidth, -1);
    EXPECT_EQ(covered.m_nHeight, 0);

    CPaperCell stroke;
    Measure(stroke, dc, "[//]");
    EXPECT_EQ(stroke.m_nHeight, 0);
    EXPECT_TRUE(stroke.m_arrLine.IsEmpty());
    EXPECT_EQ(stroke.m_nWidth, 600);
}

// The grid raises a cell to its row's height before drawing it.
TEST_F(Cells, DrawsLinesByAlignment) {
    struct Case {
        int align;
        int firstTop;   // relative to the cell's top
        UINT format;
    } cases[] = {
        {0, -90, DT_SINGLELINE | DT_LEFT | DT_TOP},
        {4, -90 - (1000 - 580) / 2, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {9, -90 - (1000 - 580) / 2, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {5, -90 - (1000 - 580), DT_SINGLELINE | DT_CENTER | DT_BOTTOM},
        {7, -90 - (1000 - 580) / 2, DT_SINGLELINE | DT_RIGHT | DT_VCENTER},
    };
    for (const Case& c : cases) {
        CPaperCell cell;
        Measure(cell, dc, "AB|CD");
        cell.m_nAlign = c.align;
        cell.m_nHeight = 1000;   // text block 2 x 210 + 2 x 80 = 580
        dc.m_texts.clear();
        cell.DrawCell(&dc, 1000, 5000);
        ASSERT_EQ(dc.m_texts.size(), 2u) << c.align;
        const RECT& first = dc.m_texts[0].box;
        EXPECT_EQ(first.left, 1000 + 30 + 10);
        EXPECT_EQ(first.right, 1000 + 600 - 10 - 30);
        EXPECT_EQ(first.top, 5000 + c.firstTop) << c.align;
        EXPECT_EQ(first.bottom, first.top - 210);
        EXPECT_EQ(dc.m_texts[1].box.top, first.top - 210);
        EXPECT_EQ(dc.m_texts[0].format, c.format) << c.align;
        EXPECT_EQ(cell.m_rcCell.bottom, 4000);
        // Bottom codes: the block (lines and two margins) ends on the cell's bottom.
        if (c.align % 3 == 2) {
            EXPECT_EQ(dc.m_texts[1].box.bottom - 80 + 10, 4000);
        }
    }
}

TEST_F(Cells, StrokeCellDrawsItsDiagonalOnly) {
    OutputCapture out;
    CPaperCell cell;
    Measure(cell, dc, "[//]");
    cell.m_nHeight = 400;
    dc.m_texts.clear();
    cell.DrawCell(&dc, 100, 900);
    EXPECT_TRUE(dc.m_texts.empty());
    EXPECT_EQ(out.Rows(), "<V_BEGIN:>LINE:|--|100,500,700,900|--|0,0,1|--|10|--|0<:V_END>");

    CPaperCell flat;   // never raised: nothing at all
    Measure(flat, dc, "[//]");
    OutputCapture none;
    flat.DrawCell(&dc, 100, 900);
    EXPECT_EQ(none.Rows(), "");
    EXPECT_EQ(CRect(flat.m_rcCell), CRect(0, 0, 0, 0));
}

TEST_F(Cells, SubstitutesVariablesAndPageForms) {
    CPaper3 sheet;   // not a table sheet
    sheet.SetPageInfo(1, "K0+000|K0+500");
    CPaperVarList vars;
    vars.AddTail(new CPaperVar("[PAGE]", "3", "页码"));
    vars.AddTail(new CPaperVar("[JLQ]", "5", "计量期"));
    CPaperVarList none;
    struct Case {
        const char* source;
        CObList* vars;
        const char* text;
    } cases[] = {
        {"第[PAGE]页", &vars, "第3页"},
        {"[A[JLQ]", &vars, "[A5"},                       // a stray bracket stays
        {"x[PAGE_SPACE_4]y", &vars, "x    y"},
        {"[PAGE_INFO_2]", &vars, "K0+500"},
        {"[PAGE_COL_SUM_2]", &vars, "[PAGE_COL_SUM_2]"},  // only on a table sheet
        {"[NOPE]-[PAGE]", &vars, "[NOPE]-3"},
        {"[PAGE][unclosed", &vars, "3[unclosed"},
        {"[PAGE_SPACE_4]", &none, "[PAGE_SPACE_4]"},      // page forms need a variable
        {"plain text", &vars, "plain text"},
    };
    for (const Case& c : cases) {
        CPaperCell cell;
        cell.m_strSource = c.source;
        cell.ReplaceVar(*c.vars, true, 1, &sheet);
        EXPECT_EQ(cell.m_strText, c.text) << c.source;
    }
    CPaperCell cell;
    cell.m_strSource = "[PAGE]";
    cell.m_strText = "[JLQ]期";
    cell.ReplaceVar(vars, false, 1, &sheet);
    EXPECT_EQ(cell.m_strText, "5期");
}

// A page-sum row: column 2 over the content rows of grid page 1.
TEST_F(Cells, ColumnSumOfATablePageSurvivesTheSourceSheet) {
    auto source = std::make_unique<CPaper>();
    CPaperGrid& grid = source->m_grid;
    for (int c = 0; c < 3; ++c) grid.m_arrCol.AddTail(new CPaperCol);
    grid.m_nCols = 3;
    grid.m_nFixedRows = 1;
    grid.m_nFixedTailRows = 1;
    grid.SetRows(5);
    grid.SetTextMatrix(1, 2, "1.5");
    grid.SetTextMatrix(2, 2, "2.25方");
    grid.SetTextMatrix(3, 2, "");
    grid.SetTextMatrix(0, 2, "100");   // a head row does not count
    grid.SetTextMatrix(4, 2, "小计[PAGE_COL_SUM_2]");
    grid.SetCellOutputFormat(4, 2, 3, 0);
    grid.m_arrPageFirstRow = {1};
    grid.m_arrPageRowCount = {3};
    grid.m_nPages = 1;

    // The copy-and-edit pattern: the copy lives on, the source goes.
    CPaper copy;
    copy = *source;
    source.reset();
    CPaperVarList vars;
    vars.AddTail(new CPaperVar("[PAGE]", "1", ""));
    CPaperCellBase* cell = copy.m_grid.GetCell(4, 2);
    ASSERT_NE(cell, nullptr);
    cell->ReplaceVar(vars, true, 1, &copy);
    EXPECT_EQ(cell->m_strText, "小计3.750");
    cell->ReplaceVar(vars, true, 2, &copy);   // no such page
    EXPECT_EQ(cell->m_strText, "小计0.000");
}

TEST_F(Cells, CopiesOwnTheirDrawingAndNotTheGrid) {
    auto original = std::make_unique<CPaperCell>();
    original->m_strSource = "[X]";
    original->m_strText = "x";
    original->m_arrLine.Add("x");
    original->m_nRow = 3;
    original->m_nColSpan = 2;
    original->m_bCovered = 1;
    original->m_font.lfUnderline = 1;
    original->m_nLineSpacing = 20;
    CPaper owner;
    original->m_pGrid = &owner.m_grid;
    auto* draw = new CPaperCellDrawShape;
    auto* line = new CPaperLine;
    line->m_ptEnd.m_dX = 7.0;
    draw->m_lstShapes.AddTail(line);
    draw->m_arrTopText.Add("顶");
    original->SetCellDraw(draw);

    CPaperCell copy;
    copy = *original;
    EXPECT_EQ(copy.m_pGrid, nullptr);
    EXPECT_EQ(copy.m_strSource, "[X]");
    EXPECT_EQ(Lines(copy), std::vector<std::string>{"x"});
    EXPECT_EQ(copy.m_nRow, 3);
    EXPECT_EQ(copy.m_nColSpan, 2);
    EXPECT_EQ(copy.m_bCovered, 1);
    EXPECT_EQ(copy.m_font.lfUnderline, 1);
    EXPECT_EQ(copy.m_nLineSpacing, 20);
    auto* copied = dynamic_cast<CPaperCellDrawShape*>(copy.m_pCellDraw);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, draw);
    original.reset();
    ASSERT_EQ(copied->m_lstShapes.GetCount(), 1);
    EXPECT_EQ(static_cast<CPaperLine*>(copied->m_lstShapes.GetAt(0))->m_ptEnd.m_dX, 7.0);
    EXPECT_EQ(copied->m_arrTopText[0], "顶");

    copy.SetCellDraw(nullptr);   // the drawing goes with SetCellDraw
    EXPECT_EQ(copy.m_pCellDraw, nullptr);
}
