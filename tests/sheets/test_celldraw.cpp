// Cell drawings: natural size, placement in a cell, the world-to-twips
// transform, markers, overlapping texts, monochrome output, the picture
// placement operations and the archive. At 1:500 a metre is
// 56693 / 500 = 113.386 twips.
#include "cells_support.h"

#include <memory>

#include "sheets/papercelldraw.h"
#include "sheets/papershape.h"

namespace {

// The colour switch and the two scales are static members of CPaperCellDraw, so a test that
// changes them would affect the tests after it; TearDown puts back colour and 1:500.
class CellDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void TearDown() override {
        CPaperCellDraw::m_bColor = true;
        CPaperCellDraw::m_dCofficientX = 500.0;
        CPaperCellDraw::m_dCofficientY = 500.0;
    }
    CRecordingDC dc{10, 10};
    // Declared after dc because its constructor selects into dc and its destructor, which runs
    // first, selects the old font back. At 200 twips a one-byte character is 100 wide.
    FixedFont font{dc, 200};   // rows 200 + 10 high
};

// End points are in metres and go through the drawing's scale, while the pen width is written out
// as given. Tests pass width 0 to get the smallest markers.
CPaperLine* WorldLine(double x1, double y1, double x2, double y2, COLORREF c = RGB(255, 0, 0), int width = 20) {
    auto* l = new CPaperLine;
    l->m_ptStart.m_dX = x1;
    l->m_ptStart.m_dY = y1;
    l->m_ptEnd.m_dX = x2;
    l->m_ptEnd.m_dY = y2;
    l->m_logPen = LOGPEN{PS_SOLID, POINT{width, 0}, c};
    return l;
}

// The point is in metres. With vAnchor 0 the text is put out at the point's own height, with 1 it
// is raised by one row, as the overlap test shows.
CPaperText* WorldText(const char* s, double x, double y, int vAnchor = 0, COLORREF c = RGB(0, 0, 255)) {
    auto* t = new CPaperText;
    t->m_strText = s;
    t->m_point.m_dX = x;
    t->m_point.m_dY = y;
    t->m_nVAnchor = vAnchor;
    t->m_crText = c;
    return t;
}

// Keeps the output order, so an index into the result follows the order of drawing. The kind is
// searched anywhere in a row, which is why callers include the colon.
std::vector<std::string> RowsOfKind(const std::string& bytes, const char* kind) {
    std::vector<std::string> rows;
    for (const std::string& row : SplitRows(bytes))
        if (row.find(kind) != std::string::npos) rows.push_back(row);
    return rows;
}

}  // namespace

TEST_F(CellDraw, NaturalSizeFromLinesAndTextRows) {
    CPaperCellDrawShape rows;
    rows.m_arrTopText.Add("顶");
    rows.m_arrBottomText.Add("K0+000");
    rows.m_arrBottomText.Add("填 12.3");
    // A text does not stretch the box: with no line present, the width and both y limits stay 0,
    // although the text stands at (50, 80).
    rows.m_lstShapes.AddTail(WorldText("not a line", 50.0, 80.0));
    rows.InitCellDraw(&dc);
    EXPECT_EQ(rows.m_nRowGap, 10);
    EXPECT_EQ(rows.m_nRowHeight, 210);
    // One top row and two bottom rows count alike: 3 x 210 = 630.
    EXPECT_EQ(rows.m_nHeight, 3 * 210);
    EXPECT_EQ(rows.m_nWidth, 0);
    EXPECT_EQ(rows.m_dMaxY, 0.0);
    EXPECT_EQ(rows.m_dMinY, 0.0);

    CPaperCellDrawShape section;
    section.m_lstShapes.AddTail(WorldLine(-10, 0, 10, 5));
    section.InitCellDraw(&dc);
    // The products are cut off, not rounded: 20 x 113.386 = 2267.7 and 5 x 113.386 = 566.9.
    EXPECT_EQ(section.m_nWidth, 2267);    // trunc(20 x 113.386)
    EXPECT_EQ(section.m_nHeight, 566);    // trunc(5 x 113.386)
    EXPECT_EQ(section.m_dMaxY, 5.0);

    // The second list counts as well; the box starts at the first line.
    CPaperCellDrawShape both;
    both.m_lstShapes.AddTail(WorldLine(1, 3, 2, 4));
    both.m_lstExtraShapes.AddTail(WorldLine(0, -2, 4, 1));
    both.InitCellDraw(&dc);
    // x runs from 0 to 4 and y from -2 to 4 over the two lists together, giving 4 x 113.386 =
    // 453.5 and 6 x 113.386 = 680.3.
    EXPECT_EQ(both.m_nWidth, 453);        // 4 m
    EXPECT_EQ(both.m_nHeight, 680);       // 6 m: trunc(680.316)
    EXPECT_EQ(both.m_dMinY, -2.0);
    EXPECT_EQ(both.m_dMaxY, 4.0);

    // The two scales work independently: 56693 / 1000 = 56.693 across and 56693 / 200 = 283.465
    // up. Calling InitCellDraw again recomputes the size, so the same drawing can be reused.
    CPaperCellDraw::m_dCofficientX = 1000.0;
    CPaperCellDraw::m_dCofficientY = 200.0;
    section.InitCellDraw(&dc);
    EXPECT_EQ(section.m_nWidth, 1133);    // trunc(20 x 56.693)
    EXPECT_EQ(section.m_nHeight, 1417);   // trunc(5 x 283.465)
}

// A cell 2000 twips taller than the drawing: x = 0 on the cell's middle
// (2000), the lowest point on the bottom of the content area.
TEST_F(CellDraw, PlacesTheContentByTheAlignmentCode) {
    // Across, x = -10 and 10 land at 2000 - 1133.86 and 2000 + 1133.86, cut to 866 and 3133 for
    // each code. Only the height changes: with 2000 to spare the lowest point lies at 1000 for the
    // middle, 2000 for the top and 0 for the bottom.
    struct Case {
        int align;
        const char* row;
    } cases[] = {
        {4, "<V_BEGIN:>LINE:|--|866,1000,3133,1566|--|255,0,0|--|20|--|0<:V_END>"},
        {9, "<V_BEGIN:>LINE:|--|866,1000,3133,1566|--|255,0,0|--|20|--|0<:V_END>"},
        {0, "<V_BEGIN:>LINE:|--|866,2000,3133,2566|--|255,0,0|--|20|--|0<:V_END>"},
        {2, "<V_BEGIN:>LINE:|--|866,0,3133,566|--|255,0,0|--|20|--|0<:V_END>"},
        {7, "<V_BEGIN:>LINE:|--|866,1000,3133,1566|--|255,0,0|--|20|--|0<:V_END>"},
        {12, "<V_BEGIN:>LINE:|--|866,0,3133,566|--|255,0,0|--|20|--|0<:V_END>"},   // whole cell
    };
    for (const Case& c : cases) {
        CPaperCellDrawShape draw;
        draw.m_lstShapes.AddTail(WorldLine(-10, 0, 10, 5));
        draw.InitCellDraw(&dc);
        draw.m_nAlign = c.align;
        // Has to be open before Draw. Rows() closes the output before reading the file back, so it
        // is called once, after the drawing is done.
        OutputCapture out;
        draw.Draw(&dc, CRect(0, 566 + 2000, 4000, 0));
        EXPECT_EQ(out.Rows(), c.row) << c.align;
    }
}

TEST_F(CellDraw, TextRowsFrameTheDrawing) {
    CPaperCellDrawShape draw;
    draw.m_arrTopText.Add("顶");
    draw.m_arrBottomText.Add("下一");
    draw.m_arrBottomText.Add("下二");
    draw.m_lstShapes.AddTail(WorldLine(-10, 100, 10, 105));   // lowest y 100 m
    draw.InitCellDraw(&dc);
    // Fatal, because the cell below is built from this height: 630 for three rows plus 566 for the
    // line makes 1196.
    ASSERT_EQ(draw.m_nHeight, 3 * 210 + 566);
    draw.m_nAlign = 4;
    OutputCapture out;
    draw.Draw(&dc, CRect(0, 1196 + 2000, 4000, 0));   // content from 1000 to 2196
    ASSERT_EQ(dc.m_texts.size(), 3u);
    EXPECT_EQ(dc.m_texts[0].text, "顶");
    // y grows upwards, so a row's top is the larger number: the top row hangs from 2196 down to
    // 2196 - 210 = 1986.
    EXPECT_EQ(CRect(dc.m_texts[0].box), CRect(0, 2196, 4000, 1986));
    EXPECT_EQ(dc.m_texts[1].text, "下二");   // the last row lowest
    // The bottom rows are drawn from the last one upwards, each 210 above the one before, so the
    // order of the calls is the reverse of the array.
    EXPECT_EQ(CRect(dc.m_texts[1].box), CRect(0, 1210, 4000, 1000));
    EXPECT_EQ(dc.m_texts[2].text, "下一");
    EXPECT_EQ(CRect(dc.m_texts[2].box), CRect(0, 1420, 4000, 1210));
    EXPECT_EQ(dc.m_texts[0].format, 0x25u);
    // The line sits on the bottom rows: y = 100 m at 1420.
    EXPECT_EQ(RowsOfKind(out.Rows(), "LINE:")[0], "<V_BEGIN:>LINE:|--|866,1420,3133,1987|--|255,0,0|--|20|--|0<:V_END>");
}

TEST_F(CellDraw, OverlappingTextsAreWrittenOnce) {
    CPaperCellDrawShape draw;
    // Four characters of 100 make it 400 wide. It is the first text drawn, so it stays and later
    // texts that touch its box are dropped.
    draw.m_lstShapes.AddTail(WorldText("AAAA", 0, 0));         // 2000..2400 across, 0..200 up
    draw.m_lstShapes.AddTail(WorldText("BB", 0.5, 0));         // at 2056: overlaps
    draw.m_lstExtraShapes.AddTail(WorldText("CC", 20, 0));     // at 4267
    // 1.5 m is 170 twips, less than the text height of 200, so the boxes of CC and DD still
    // overlap although their y differs.
    draw.m_lstExtraShapes.AddTail(WorldText("DD", 20, -1.5));  // at 4267, 170 lower: overlaps
    draw.m_lstExtraShapes.AddTail(WorldText("EE", 40, 0, 1));  // anchored at its bottom
    draw.InitCellDraw(&dc);
    draw.m_nAlign = 2;
    OutputCapture out;
    // An unusual colour set beforehand, so the last check can tell that Draw put it back rather
    // than leaving the colour of a text.
    dc.SetTextColor(RGB(9, 9, 9));
    draw.Draw(&dc, CRect(0, 1000, 4000, 0));
    std::vector<std::string> written;
    for (const DrawnText& t : dc.m_texts) written.push_back(t.text);
    // m_lstShapes is drawn before m_lstExtraShapes, and the earlier text wins an overlap.
    EXPECT_EQ(written, (std::vector<std::string>{"AAAA", "CC", "EE"}));
    EXPECT_EQ(CRect(dc.m_texts[0].box).TopLeft(), CPoint(2000, 0));
    EXPECT_EQ(CRect(dc.m_texts[1].box).TopLeft(), CPoint(4267, 0));
    // 40 m gives 2000 + 4535 = 6535, beyond the cell's right edge at 4000: the text is still
    // written, as nothing here cuts drawings to the cell. The 210 is the row height added for the
    // bottom anchor.
    EXPECT_EQ(CRect(dc.m_texts[2].box).TopLeft(), CPoint(6535, 210));
    std::vector<std::string> rows = RowsOfKind(out.Rows(), "TEXT:");
    // A dropped text leaves no trace in the output either: three rows for the three texts drawn.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].find("AAAA|--|2000,0|--|0,0,255"), std::string::npos) << rows[0];
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));   // restored
}

TEST_F(CellDraw, MarkersSitOnTheEndsOfALine) {
    CPaperCellDrawShape draw;
    // Marker 1 is a dot and 2 a triangle; 3 draws nothing. One metre ends at 2000 + 113.386, cut
    // to 2113.
    CPaperLine* thin = WorldLine(0, 0, 1, 0, RGB(0, 128, 0), 0);
    thin->m_nStartMark = 1;
    thin->m_nEndMark = 1;
    draw.m_lstShapes.AddTail(thin);
    CPaperLine* tri = WorldLine(0, 0, 1, 0, RGB(0, 128, 0), 0);
    tri->m_nEndMark = 2;
    tri->m_nStartMark = 3;   // no marker
    draw.m_lstShapes.AddTail(tri);
    CPaperLine* thick = WorldLine(0, 0, 1, 0, RGB(0, 128, 0), 30);
    thick->m_nStartMark = 1;
    thick->m_nEndMark = 2;
    draw.m_lstShapes.AddTail(thick);
    draw.InitCellDraw(&dc);
    draw.m_nAlign = 2;
    OutputCapture out;
    draw.Draw(&dc, CRect(0, 1000, 4000, 0));   // start at (2000, 0), end at (2113, 0)
    const std::string bytes = out.Rows();
    std::vector<std::string> dots = RowsOfKind(bytes, "ELLIPSE:");
    ASSERT_EQ(dots.size(), 3u);
    // With pen width 0 the dot still gets a radius of 2, here around (2000, 0).
    EXPECT_NE(dots[0].find("ELLIPSE:|--|1998,2,2002,-2|--|0,128,0|--|0,128,0"), std::string::npos) << dots[0];
    EXPECT_NE(dots[1].find("ELLIPSE:|--|2111,2,2115,-2|"), std::string::npos) << dots[1];
    // The radius follows the pen: 2 x 30 = 60 on each side of 2000.
    EXPECT_NE(dots[2].find("ELLIPSE:|--|1940,60,2060,-60|"), std::string::npos) << dots[2];
    std::vector<std::string> triangles = RowsOfKind(bytes, "POLY:");
    ASSERT_EQ(triangles.size(), 2u);
    // A horizontal upper edge, the apex below the end point.
    auto polyRow = [](std::vector<POINT> pts) {
        // The expected row is built with the output's own PolyPointList, so the test checks the
        // corner positions and the colour, not the way points are encoded.
        const BYTE types[3] = {PT_MOVETO, PT_LINETO, PT_LINETO};
        return "POLY:|--|" + CPaperOutput::PolyPointList(pts.data(), types, 3) + "|--|0,128,0";
    };
    const std::string small = polyRow({{2112, 1}, {2114, 1}, {2113, -1}});
    // Half the side is 1.5 x 30 = 45 around (2113, 0); for pen width 0 it is 1.
    const std::string big = polyRow({{2068, 45}, {2158, 45}, {2113, -45}});
    EXPECT_NE(triangles[0].find(small), std::string::npos) << triangles[0] << "\n" << small;
    EXPECT_NE(triangles[1].find(big), std::string::npos) << triangles[1] << "\n" << big;
}

TEST_F(CellDraw, MonochromeDrawsEveryLineAndMarkerBlack) {
    // Affects lines and markers only: the grey and the red line both come out as 0,0,0, while the
    // text keeps its blue.
    CPaperCellDraw::m_bColor = false;
    CPaperCellDrawShape draw;
    CPaperLine* grey = WorldLine(0, 0, 1, 0, RGB(128, 128, 128), 0);
    grey->m_nEndMark = 1;
    draw.m_lstShapes.AddTail(grey);
    draw.m_lstShapes.AddTail(WorldLine(0, 0, 1, 1, RGB(255, 0, 0), 15));
    draw.m_lstShapes.AddTail(WorldText("T", 5, 5, 0, RGB(0, 0, 255)));
    draw.InitCellDraw(&dc);
    draw.m_nAlign = 2;
    OutputCapture out;
    draw.Draw(&dc, CRect(0, 1000, 4000, 0));
    const std::string bytes = out.Rows();
    for (const std::string& row : RowsOfKind(bytes, "LINE:")) EXPECT_NE(row.find("|--|0,0,0|--|"), std::string::npos) << row;
    // A dot carries two colours in its row, and both turn black.
    EXPECT_NE(RowsOfKind(bytes, "ELLIPSE:")[0].find("|--|0,0,0|--|0,0,0|--|"), std::string::npos);
    EXPECT_NE(RowsOfKind(bytes, "TEXT:")[0].find("|--|0,0,255|--|"), std::string::npos);
}

TEST_F(CellDraw, OnlyOwnerDrawReachesOtherShapes) {
    CPaperCellDrawShape draw;
    auto* rect = new CPaperRect;
    rect->SetRect(CRect(100, 900, 500, 100), RGB(0, 0, 0), RGB(255, 255, 0), 10);
    draw.m_lstShapes.AddTail(rect);
    draw.InitCellDraw(&dc);
    {
        // The inner block ends this capture before the next one starts. Both write to the same
        // path through the same static output, so they must not be open together.
        OutputCapture out;
        draw.Draw(&dc, CRect(0, 1000, 4000, 0));
        EXPECT_EQ(out.Rows(), "");
    }
    OutputCapture out;
    // Draw skipped the rectangle because it is neither a line nor a text; OwnerDraw lets the shape
    // draw itself.
    draw.OwnerDraw(&dc);
    EXPECT_NE(out.Rows(), "");
    draw.Empty();
    EXPECT_TRUE(draw.m_lstShapes.IsEmpty());
}

TEST_F(CellDraw, FactoryAndCopies) {
    for (int kind : {0, 1, 2}) {
        // The factory returns a new object that the caller has to free, hence the unique_ptr.
        // Kinds outside 0 to 2 give null.
        std::unique_ptr<CPaperCellDraw> d(CPaperCellDraw::CreateCellDraw(kind));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->m_nDrawType, kind);
    }
    // The temporary unique_ptr lives until the end of the full expression, so the cast looks at a
    // live object, which is freed afterwards.
    EXPECT_NE(dynamic_cast<CPaperCellDrawShape*>(std::unique_ptr<CPaperCellDraw>(CPaperCellDraw::CreateCellDraw(1)).get()), nullptr);
    EXPECT_EQ(CPaperCellDraw::CreateCellDraw(3), nullptr);
    EXPECT_EQ(CPaperCellDraw::CreateCellDraw(-1), nullptr);

    auto source = std::make_unique<CPaperCellDrawShape>();
    source->m_lstShapes.AddTail(WorldLine(1, 2, 3, 4));
    source->m_lstExtraShapes.AddTail(WorldText("中", 0, 0));
    source->m_arrTopText.Add("top");
    source->m_nRowHeight = 77;
    source->m_rcCut = RECT{1, 2, 3, 4};
    source->m_bOwnerDraw = 1;
    // Held and assigned through the base class, so the shape lists come across only if the
    // assignment is dispatched to the real type.
    std::unique_ptr<CPaperCellDraw> copy(CPaperCellDraw::CreateCellDraw(1));
    *copy = static_cast<const CPaperCellDraw*>(source.get());
    // Frees the source before the checks, so the copy must own its shapes; shared pointers would
    // be dangling here.
    source.reset();
    auto* shape = dynamic_cast<CPaperCellDrawShape*>(copy.get());
    ASSERT_EQ(shape->m_lstShapes.GetCount(), 1);
    EXPECT_EQ(static_cast<CPaperLine*>(shape->m_lstShapes.GetAt(0))->m_ptEnd.m_dY, 4.0);
    EXPECT_EQ(static_cast<CPaperText*>(shape->m_lstExtraShapes.GetAt(0))->m_strText, "中");
    EXPECT_EQ(shape->m_arrTopText[0], "top");
    EXPECT_EQ(shape->m_nRowHeight, 77);
    EXPECT_EQ(CRect(shape->m_rcCut), CRect(1, 2, 3, 4));
    EXPECT_EQ(shape->m_bOwnerDraw, 1);

    // A plain drawing keeps what it has: the owner-draw flag and rectangle.
    CPaperCellDraw plain;
    plain.SetOwnerDraw(true);
    plain.m_ptTo.SetSheet(CPoint(5, 6));
    CPaperCellDraw plainCopy;
    plainCopy = static_cast<const CPaperCellDraw*>(&plain);
    EXPECT_EQ(plainCopy.m_bOwnerDraw, 1);
    EXPECT_EQ(plainCopy.m_ptTo.Sheet(), CPoint(5, 6));
}

TEST_F(CellDraw, TurnsAndPicturePlacement) {
    CPaperCellDraw d;
    // The turn counts from 0 to 3 and wraps: right steps from 0 to 3, left from 3 to 0.
    d.TurnRight();
    EXPECT_EQ(d.m_nTurn, 3);
    d.TurnLeft();
    EXPECT_EQ(d.m_nTurn, 0);
    d.m_nTurn = 3;
    d.TurnLeft();
    EXPECT_EQ(d.m_nTurn, 0);

    // Untouched: nothing to move or crop.
    EXPECT_FALSE(d.ModifyRect(CRect(0, 100, 100, 0)));
    EXPECT_FALSE(d.ModifyCut(CRect(0, 100, 100, 0)));

    // A picture 2000 wide and 1000 high with y upwards, uncropped because the two rectangles are
    // equal.
    d.m_rcFull = d.m_rcCut = RECT{0, 1000, 2000, 0};
    EXPECT_FALSE(d.ModifyCut(CRect(0, 0, 100, 100)));   // top below bottom
    EXPECT_FALSE(d.ModifyCut(CRect(100, 100, 0, 0)));   // left right of right
    EXPECT_FALSE(d.ModifyCut(CRect(0, 100, 0, 0)));     // no width
    // A crop beyond the picture is accepted but limited to the picture's edges, so the cut
    // fractions stay 0.
    EXPECT_TRUE(d.ModifyCut(CRect(-50, 1200, 2100, -10)));   // larger on every side
    EXPECT_EQ(CRect(d.m_rcCut), CRect(0, 1000, 2000, 0));
    EXPECT_EQ(d.m_dCutLeft + d.m_dCutRight + d.m_dCutTop + d.m_dCutBottom, 0.0);

    EXPECT_TRUE(d.ModifyCut(CRect(500, 800, 1500, 100)));
    // Fractions refer to the whole picture: top (1000 - 800) / 1000, bottom 100 / 1000, left 500 /
    // 2000, right (2000 - 1500) / 2000. The whole rectangle itself does not change.
    EXPECT_DOUBLE_EQ(d.m_dCutTop, 0.2);
    EXPECT_DOUBLE_EQ(d.m_dCutBottom, 0.1);
    EXPECT_DOUBLE_EQ(d.m_dCutLeft, 0.25);
    EXPECT_DOUBLE_EQ(d.m_dCutRight, 0.25);
    EXPECT_EQ(CRect(d.m_rcFull), CRect(0, 1000, 2000, 0));

    // Moving the kept part 500 left and 100 down, same size: the whole
    // picture moves with it.
    EXPECT_TRUE(d.ModifyRect(CRect(0, 700, 1000, 0)));
    EXPECT_EQ(CRect(d.m_rcCut), CRect(0, 700, 1000, 0));
    EXPECT_EQ(CRect(d.m_rcFull), CRect(-500, 900, 1500, -100));
    // Doubling its size doubles the whole picture around the crop.
    EXPECT_TRUE(d.ModifyRect(CRect(0, 1400, 2000, 0)));
    // The kept part is half the width and 0.7 of the height, so the whole becomes 2000 / 0.5 =
    // 4000 by 1400 / 0.7 = 2000. Its left edge is 0 - 0.25 x 4000 = -1000 and its top 1400 + 0.2 x
    // 2000 = 1800.
    EXPECT_EQ(CRect(d.m_rcFull), CRect(-1000, 1800, 3000, -200));
    EXPECT_FALSE(d.ModifyRect(CRect(0, 1400, 0, 0)));

    d.m_nTurn = 2;
    d.Reset();
    EXPECT_EQ(CRect(d.m_rcFull), CRect(0, 0, 0, 0));
    EXPECT_EQ(CRect(d.m_rcCut), CRect(0, 0, 0, 0));
    EXPECT_EQ(d.m_nTurn, 0);
    EXPECT_EQ(d.m_dCutTop, 0.0);
}

TEST_F(CellDraw, ShapeDrawingArchiveAndItsOlderLayouts) {
    CPaperCellDrawShape draw;
    draw.m_nAlign = 3;
    draw.m_nWidth = 10;
    draw.m_nHeight = 20;
    draw.m_rcPlace = RECT{1, 2, 3, 4};
    draw.m_nTurn = 1;
    draw.m_dCutTop = 0.5;
    draw.m_rcCut = RECT{5, 6, 7, 8};
    draw.m_ptTo.SetSheet(CPoint(70, 80));
    draw.m_dMaxY = 9.5;
    draw.m_nRowGap = 4;
    draw.m_arrTopText.Add("上");
    draw.m_lstShapes.AddTail(WorldLine(1, 2, 3, 4));
    CPaperCellDrawShape back;
    back.m_lstShapes.AddTail(WorldLine(0, 0, 0, 0));   // replaced, not appended to
    // Load also checks that no byte is left over, so a field written but not read fails here even
    // if the values below agree.
    Load(back, Store(draw));
    EXPECT_EQ(back.m_nDrawType, 1);
    EXPECT_EQ(back.m_nAlign, 3);
    EXPECT_EQ(CRect(back.m_rcPlace), CRect(1, 2, 3, 4));
    EXPECT_EQ(back.m_nTurn, 1);
    EXPECT_EQ(back.m_dCutTop, 0.5);
    EXPECT_EQ(CRect(back.m_rcCut), CRect(5, 6, 7, 8));
    EXPECT_EQ(back.m_ptTo.Sheet(), CPoint(70, 80));
    EXPECT_EQ(back.m_dMaxY, 9.5);
    EXPECT_EQ(back.m_nRowGap, 4);
    EXPECT_EQ(back.m_arrTopText[0], "上");
    EXPECT_EQ(back.m_lstShapes.GetCount(), 1);

    // Base layouts by version, written field by field.
    for (int version : {106, 115, 116, 117}) {
        CArchive ar;
        ar << int32_t(0) << BYTE(1) << int32_t(8) << int32_t(11) << int32_t(22);
        if (version >= 116) {
            ar.WriteRECT(RECT{1, 1, 1, 1});
            ar.WriteRECT(RECT{2, 2, 2, 2});
            ar.WriteRECT(RECT{3, 3, 3, 3});
            ar << int32_t(2);
        }
        if (version >= 117) {
            ar << 0.1 << 0.2 << 0.3 << 0.4;
            ar.WriteRECT(RECT{4, 4, 4, 4});
        }
        // The two point records differ only in their last two numbers, 30, 40 and 31, 41, which
        // shows that m_ptTo is the second one.
        for (int p = 0; p < 2; ++p) ar << int32_t(0) << 1.5 << 2.5 << int32_t(30 + p) << int32_t(40 + p);
        // A fresh object for each version, so fields that the layout does not hold show their
        // starting values, not those of the previous pass.
        CPaperCellDraw d;
        Load(d, ar.Buffer(), version);
        EXPECT_EQ(d.m_bOwnerDraw, 1) << version;
        EXPECT_EQ(d.m_nAlign, 8) << version;
        EXPECT_EQ(d.m_nHeight, 22) << version;
        EXPECT_EQ(d.m_nTurn, version >= 116 ? 2 : 0) << version;
        EXPECT_EQ(CRect(d.m_rcFull), version >= 116 ? CRect(3, 3, 3, 3) : CRect()) << version;
        EXPECT_EQ(d.m_dCutBottom, version >= 117 ? 0.4 : 0.0) << version;
        EXPECT_EQ(d.m_ptTo.Sheet(), CPoint(31, 41)) << version;
    }

    // Before 109 a shape drawing stored no base part.
    CArchive ar;
    // The values must stand in reading order: the y limits, the row height and gap, the two text
    // lists, then the two shape lists. The limits 7 and 1 match the y range of the line stored
    // below.
    ar << 7.0 << 1.0 << int32_t(210) << int32_t(10);
    ar.WriteCount(1);
    ar << CString("顶");
    ar.WriteCount(0);
    CObList lines;
    lines.AddTail(WorldLine(-1, 1, 2, 7));
    lines.Serialize(ar);
    ar.WriteCount(0);
    CPaperCellDrawShape old;
    Load(old, ar.Buffer(), 108);
    EXPECT_EQ(old.m_dMaxY, 7.0);
    EXPECT_EQ(old.m_nRowHeight, 210);
    EXPECT_EQ(old.m_arrTopText[0], "顶");
    ASSERT_EQ(old.m_lstShapes.GetCount(), 1);
    EXPECT_EQ(static_cast<CPaperLine*>(old.m_lstShapes.GetAt(0))->m_ptEnd.m_dY, 7.0);
}
