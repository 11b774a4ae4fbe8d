// Drawing of the table grid: the lines of a page read back from the
// drawing-command output, and one page drawn into an image.
#include "grid_support.h"

#include <algorithm>
#include <iostream>
#include <set>

#include "sheets/paperkinds.h"

namespace {

class GridDrawing : public GridTest {};

struct Seg {
    int x1, y1, x2, y2;
    bool Horizontal() const { return y1 == y2; }
    bool Vertical() const { return x1 == x2; }
};

// The LINE rows of the output, as segments.
std::vector<Seg> Lines(const std::string& rows) {
    std::vector<Seg> segs;
    const std::string tag = "<V_BEGIN:>LINE:|--|";
    for (size_t at = rows.find(tag); at != std::string::npos; at = rows.find(tag, at + 1)) {
        const char* p = rows.c_str() + at + tag.size();
        int v[4];
        for (int& n : v) {
            size_t used = 0;
            n = fmt_c::ParseInt(p, &used);
            p += used + 1;   // the comma
        }
        segs.push_back({v[0], v[1], v[2], v[3]});
    }
    return segs;
}

// Tops (descending) of the horizontal segments over the first column.
std::vector<int> RulesOverFirstColumn(const std::vector<Seg>& segs, int x2 = 1000) {
    std::set<int, std::greater<int>> ys;
    for (const Seg& s : segs)
        if (s.Horizontal() && s.x1 == 0 && s.x2 == x2) ys.insert(s.y1);
    return std::vector<int>(ys.begin(), ys.end());
}

// Vertical segments at x.
std::vector<std::pair<int, int>> VerticalsAt(const std::vector<Seg>& segs, int x) {
    std::vector<std::pair<int, int>> v;
    for (const Seg& s : segs)
        if (s.Vertical() && s.x1 == x) v.emplace_back(s.y1, s.y2);
    return v;
}

std::vector<Seg> DrawPage(CPaperGrid& g, CDC& dc, int page) {
    OutputCapture out;
    g.DrawGrid(&dc, page);
    return Lines(out.Rows());
}

}  // namespace

TEST_F(GridDrawing, NothingIsDrawnBeforeTheGridIsLaidOut) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 1, 3, 1);
    OutputCapture out;
    g.DrawGrid(&dc, 1);
    EXPECT_EQ(out.Rows(), "");
}

// Head row 0, content rows 1 and 2, tail row 3, a body of 1600 that the
// two content rows fill to 600: the grid top is 2200, the body bottom 300.
TEST_F(GridDrawing, BlankRuledRowsFillTheClosingPage) {
    struct Case {
        const char* what;
        DWORD flags2;
        BYTE fill, topDown;
        int top1, top2, tailTop;   // where rows 1, 2 and the tail row start
        std::vector<int> rules;    // horizontal rules over column 0
        int frameBottom;
    };
    const std::vector<int> full = {1900, 1600, 1300, 1000, 700, 400};
    const Case cases[] = {
        {"blank rows at the bottom", 0, 1, 1, 1900, 1600, 400, full, 100},
        // 1000 of free body over rows of 300: three blank rows above row 2.
        {"blank rows above a flag-5 row", 5, 1, 1, 1900, 700, 400, full, 100},
        {"no fill", 5, 0, 1, 1900, 1600, 1300, {1900, 1600, 1300}, 1000},
        {"bottom up", 5, 1, 0, 1600, 1900, 400, full, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFixedDC dc;
        CPaperGrid g;
        MakeTable(g, 1, 2, 1);
        g.SetRowSymbol(2, c.flags2);
        g.m_bFillBlank = c.fill;
        g.m_bTopDown = c.topDown;
        LayOut(g, dc, 1600);
        ASSERT_EQ(g.m_nPages, 1);
        std::vector<Seg> segs = DrawPage(g, dc, 1);
        EXPECT_EQ(TableCell(g, 1, 0)->m_rcCell.top, c.top1);
        EXPECT_EQ(TableCell(g, 2, 0)->m_rcCell.top, c.top2);
        EXPECT_EQ(TableCell(g, 3, 0)->m_rcCell.top, c.tailTop);
        EXPECT_EQ(RulesOverFirstColumn(segs), c.rules);
        // The outer frame: top, bottom and both sides.
        EXPECT_EQ(RulesOverFirstColumn(segs, 3000), (std::vector<int>{2200, 1900, c.frameBottom}));
        auto left = VerticalsAt(segs, 0);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], std::make_pair(2200, c.frameBottom));
        EXPECT_EQ(g.m_nDrawnHeight, 2200 - c.frameBottom);
    }
}

TEST_F(GridDrawing, BlankHeightOfThreeRowsGivesTwoBlankRows) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 0, 1, 0);
    g.SetRowSymbol(0, 5);
    g.m_bFillBlank = 1;
    LayOut(g, dc, 1200);   // 900 free above the row
    std::vector<Seg> segs = DrawPage(g, dc, 1);
    EXPECT_EQ(TableCell(g, 0, 0)->m_rcCell.top, 1200 - 600);
    // Row 0 is the first row: no top line of its own; the two blank rows.
    EXPECT_EQ(RulesOverFirstColumn(segs), (std::vector<int>{1200, 900}));
}

TEST_F(GridDrawing, ColumnFlagsAndContentLineWidthRuleOnlyTheContentRows) {
    using V = std::vector<std::pair<int, int>>;
    struct Case {
        int contentWidth;
        int vline;   // of column 1
        V leftOfColumn1;
        std::vector<int> rules;
    };
    // Head row 1200-900, content rows 900-600 and 600-300, tail row 300-0.
    const Case cases[] = {
        {10, 1, {{1200, 900}, {900, 600}, {600, 300}, {300, 0}}, {900, 600, 300}},
        // Without content lines an empty row is 210 + 2 x 35 = 280: the head
        // row 1200-920, the content rows 920-320 (their numbers still need
        // 300), the tail row 320-40.
        {0, 1, {{1200, 920}, {320, 40}}, {320}},
        {10, 0, {{1200, 900}, {300, 0}}, {900, 600, 300}},
    };
    for (const Case& c : cases) {
        CFixedDC dc;
        CPaperGrid g;
        MakeTable(g, 1, 2, 1);
        g.m_nContentLineWidth = c.contentWidth;
        g.m_arrCol[1]->m_bVLine = c.vline;
        LayOut(g, dc, 600);
        std::vector<Seg> segs = DrawPage(g, dc, 1);
        EXPECT_EQ(VerticalsAt(segs, 1000), c.leftOfColumn1) << c.contentWidth << " " << c.vline;
        EXPECT_EQ(RulesOverFirstColumn(segs), c.rules) << c.contentWidth << " " << c.vline;
    }
}

TEST_F(GridDrawing, FramesOfTheBars) {
    struct Case {
        BYTE border, barLine;
        std::vector<int> frameXs;   // vertical frame lines over the three bars
    };
    const Case cases[] = {
        {1, 1, {0, 0, 3000, 6000, 9000}},
        {1, 0, {0, 9000}},
        {0, 1, {0, 3000, 6000}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        CFixedDC dc;
        CPaperGrid g;
        MakeTable(g, 1, 9, 1);
        g.SetBars(3);
        g.m_bBorderLine = c.border;
        g.m_bBarLine = c.barLine;
        LayOut(g, dc, 900, 9000);   // bars 3000 wide, pages of three rows
        ASSERT_EQ(g.m_nPages, 3);
        const int top = g.m_rcGrid.top, bottom = top - 300 - 900 - 300;
        std::vector<int> xs;
        for (int page = 1; page <= 3; ++page)
            for (const Seg& s : DrawPage(g, dc, page))
                if (s.Vertical() && s.y1 == top && s.y2 == bottom) xs.push_back(s.x1);
        EXPECT_EQ(xs, c.frameXs) << int(c.border) << int(c.barLine);
    }
}

TEST_F(GridDrawing, PageBeyondTheTableDrawsOnlyItsBarsFrame) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 1, 6, 1);
    g.SetBars(2);
    LayOut(g, dc, 900, 6000);   // 2 grid pages
    ASSERT_EQ(g.m_nPages, 2);
    std::vector<Seg> segs = DrawPage(g, dc, 4);   // right bar of sheet page 2
    const int top = g.m_rcGrid.top;
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(VerticalsAt(segs, 6000), (std::vector<std::pair<int, int>>{{top, 0}}));   // the border
    for (const Seg& s : segs) {
        if (s.Horizontal()) {
            EXPECT_EQ(s.x1, 3000);
        }
    }
    EXPECT_EQ(g.m_nDrawnHeight, top);
}

TEST_F(GridDrawing, FreeCellsOnlyInTheFirstBarOfASheetPage) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 1, 6, 1);
    auto* title = new CPaperCell2;
    title->SetText("标题");
    title->SetCellLine(false, false, true, false);
    title->m_nVLineType = title->m_nHLineType = 1;
    title->m_nPosLeft = 123;
    title->m_nPosWidth = 2000;
    title->m_nPosHeight = 600;
    g.m_lstFixedHead.AddTail(title);
    g.SetBars(2);
    LayOut(g, dc, 900, 6000);   // the free cell takes 600 of the body: pages of one row
    EXPECT_EQ(g.m_nFixedHeadHeight, 600);
    EXPECT_EQ(VerticalsAt(DrawPage(g, dc, 1), 123).size(), 1u);
    EXPECT_EQ(VerticalsAt(DrawPage(g, dc, 2), 123).size(), 0u);
    EXPECT_EQ(VerticalsAt(DrawPage(g, dc, 3), 123).size(), 1u);
    // The head rows start below the free cell.
    EXPECT_EQ(TableCell(g, 0, 0)->m_rcCell.top, g.m_rcGrid.top - 600);
}

TEST_F(GridDrawing, ColumnStripsFollowTheRightEdges) {
    CFixedDC dc;
    CPaperGrid g;
    MakeTable(g, 0, 1, 0, {1000, 500, 1500});
    g.m_arrCol[1]->m_bVisible = 0;
    LayOut(g, dc, 600);
    DrawPage(g, dc, 1);
    // Head line width 10 either side of the edge.
    EXPECT_EQ(g.m_arrCol[0]->m_rcHandle.left, 1000 - 10);
    EXPECT_EQ(g.m_arrCol[0]->m_rcHandle.right, 1000 + 10);
    EXPECT_EQ(g.m_arrCol[2]->m_rcHandle.left, 2500 - 10);
    EXPECT_EQ(g.m_arrCol[2]->m_rcHandle.top, 600);
    EXPECT_EQ(g.m_arrCol[2]->m_rcHandle.bottom, 0);
}

TEST_F(GridDrawing, TableSheetDrawsItsBarsSideBySide) {
    CFixedDC dc;
    CPaper sheet;
    sheet.SetPaperRect(CRect(0, 10000, 12000, 0));
    MakeTable(sheet.m_grid, 1, 100, 1, {2000, 2000});
    sheet.m_grid.SetBars(2);
    sheet.InitPaper(&dc);
    const int pages = sheet.m_grid.m_nPages;
    ASSERT_GE(pages, 3);
    EXPECT_EQ(sheet.GetPages(), (pages + 1) / 2);
    OutputCapture out;
    sheet.DrawPaper(&dc, 2);
    const RECT& rc = sheet.m_grid.m_rcGrid;
    const int half = rc.left + (rc.right - rc.left) / 2;
    std::vector<Seg> segs = Lines(out.Rows());
    // Grid pages 3 and 4: both bars have their content.
    EXPECT_EQ(TableCell(sheet.m_grid, int(sheet.m_grid.m_arrPageFirstRow[3]), 0)->m_rcCell.left, half);
    EXPECT_EQ(TableCell(sheet.m_grid, int(sheet.m_grid.m_arrPageFirstRow[2]), 0)->m_rcCell.left, rc.left);
    EXPECT_FALSE(VerticalsAt(segs, half + 2000).empty());
}

TEST_F(GridDrawing, PageDrawnIntoAnImage) {
    // 8000 x 6000 twips onto 800 x 600 pixels, y upward, 10 pixels of edge.
    CFixedDC dc(820, 620);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(8000, 6000);
    dc.SetViewportOrg(10, 610);
    dc.SetViewportExt(800, -600);
    auto px = [](int x) { return 10 + x / 10; };
    auto py = [](int y) { return 610 - y / 10; };

    CPaperGrid g;
    g.m_lstHeadItem.AddTail(new CPaperHeadItem);
    g.m_lstHeadItem[0]->m_strText = "桩号";
    auto* cut = new CPaperHeadItem;
    cut->m_strText = "挖方";
    cut->m_nCol = 1;
    g.m_lstHeadItem.AddTail(cut);
    auto* fill = new CPaperHeadItem;
    fill->m_strText = "填方";
    fill->m_nCol = 2;
    g.m_lstHeadItem.AddTail(fill);
    auto* total = new CPaperHeadItem;
    total->m_strText = "合计";
    g.m_lstTailItem.AddTail(total);
    MakeTable(g, 1, 4, 1, {2000, 3000, 3000});
    for (int r = 1; r <= 4; ++r) {
        g.SetTextMatrix(r, 0, fmt_c::Format("K0+%03d", (r - 1) * 20).c_str());
        g.SetTextMatrix(r, 1, fmt_c::Format("%.2f", 12.5 * r).c_str());
        g.SetTextMatrix(r, 2, "[//]");
    }
    g.m_rcGrid = RECT{0, 6000, 8000, 0};
    g.InitPaperGrid(&dc);
    g.DrawGrid(&dc, 1);
    const QImage& image = dc.Image();
    const std::string path = (TempDir("grid_image") / "grid_page.png").string();
    image.save(QString::fromStdString(path));
    std::cout << "grid page drawn to " << path << "\n";

    // A one-pixel rule may fall on either side of its exact position.
    auto dark = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(x + dx, y + dy)) < 128) return true;
        return false;
    };
    // Head row 6000-5700, four rows, thirteen blank rows, the tail row
    // 600-300: a rule every 300 twips down to the frame's bottom.
    for (int y = 5700; y >= 300; y -= 300) {
        EXPECT_TRUE(dark(px(300), py(y))) << "rule at " << y;
        EXPECT_FALSE(dark(px(300), py(y - 150))) << "inside the row below " << y;
    }
    EXPECT_FALSE(dark(px(300), py(150)));    // nothing below the frame
    for (int x : {2000, 5000}) EXPECT_TRUE(dark(px(x), py(4350))) << "column line at " << x;
    EXPECT_TRUE(dark(px(0), py(3000)));      // frame sides
    EXPECT_TRUE(dark(px(8000), py(3000)));
    // The stroke of "[//]" crosses the middle of its cell (row 5700-5400).
    EXPECT_TRUE(dark(px(6500), py(5550)));
    EXPECT_FALSE(dark(px(6500), py(2250)));   // blank rows have no stroke
}
