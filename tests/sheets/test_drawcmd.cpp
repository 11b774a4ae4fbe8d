// Drawing-command rows, byte for byte in code page 936.
#include "sheets_support.h"

#include "sheets/papershape.h"

namespace {

// Compares the text rows that drawing calls leave in CPaperOutput's static state. An OutputCapture
// switches the output on, the shapes or the Output functions then add rows while they draw, and
// Rows() returns the text and switches the output off again. So the capture has to exist before
// the drawing, and Rows() is read once, at the end.
class DrawCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

LOGFONT Font(LONG height, LONG weight, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    SetFaceName(lf, face);
    return lf;
}

}  // namespace

TEST_F(DrawCommands, OffLeavesNoTraceAndRowsAreJoinedByCrLf) {
    CFixedDC dc;
    // The output state is static, so the test first puts it into the off state it is about to
    // check.
    CPaperOutput::ClearOutput();
    EXPECT_FALSE(CPaperOutput::IsOutput());
    RECT r{0, 100, 100, 0};
    CPaperOutput::OutputPageInfo(&dc, &r);   // nothing to write to
    CPaperOutput::AddRow("x");

    OutputCapture out;
    EXPECT_TRUE(CPaperOutput::IsOutput());
    CPaperOutput::OutputPageInfo(&dc, &r);
    RECT r2{-5, 20, 30, -40};
    CPaperOutput::OutputPageInfo(&dc, &r2);
    EXPECT_EQ(out.Rows(),
              "<V_BEGIN:>PAGE:|--|0,100,100,0<:V_END>\r\n<V_BEGIN:>PAGE:|--|-5,20,30,-40<:V_END>");
    // Rows() has already ended the capture, although the object is still in scope.
    EXPECT_FALSE(CPaperOutput::IsOutput());
}

TEST_F(DrawCommands, TargetThatCannotBeOpenedStaysOff) {
    CPaperOutput::CreateOutput("/nonexistent-folder/rows.txt");
    EXPECT_FALSE(CPaperOutput::IsOutput());
    CFixedDC dc;
    CPaperOutput::OutputLine(&dc, 1, 2);   // silently nothing
    EXPECT_EQ(CPaperOutput::m_pOutputString, nullptr);
}

TEST_F(DrawCommands, LineRowOfASheetLine) {
    CFixedDC dc;
    CPaperLine line;
    line.m_ptStart.SetSheet(CPoint(100, 200));
    line.m_ptEnd.SetSheet(CPoint(300, 200));
    line.m_logPen.lopnWidth.x = 15;
    OutputCapture out;
    line.Draw(&dc);
    // The fields are start and end point, pen colour, pen width and pen style, where 0 is a solid
    // pen.
    EXPECT_EQ(out.Rows(), "<V_BEGIN:>LINE:|--|100,200,300,200|--|0,0,0|--|15|--|0<:V_END>");
}

// A two-row text laid out in a rectangle, worked by hand: margins H 30 and
// V 80; the 10-point font is 200 twips high, "A" 100 wide, "工" 200 wide;
// row height 200 + 10; rows "AB" and "工", text height 2 x 210 + 160 = 580,
// centred in 2000: first row top 2000 - 80 - 710 = 1210.
TEST_F(DrawCommands, TextRowsOfATextInARectangle) {
    CFixedDC dc;
    CPaperText text;
    text.m_strText = "AB|工";
    text.SetFont(Font(-10, 700, "宋体"));
    text.SetRect(CRect(0, 2000, 1000, 0), 4, 1);
    text.m_crText = RGB(0, 0, 255);
    OutputCapture out;
    text.Draw(&dc);
    // 工 is B9 A4 and 宋体 CB CE CC E5 in code page 936.
    const std::string font = "|--|\xCB\xCE\xCC\xE5,-200,1,0,0,0<:V_END>";
    // "AB" and "工" are both 200 wide, so x is (1000 - 200) / 2 = 400. Each text sits in the middle
    // of its 210-high row: 1210 - 5 = 1205, then 210 lower, 995. The font fields are face, height,
    // bold, italic, underline and escapement; 10 points become 200 twips and weight 700 becomes 1.
    EXPECT_EQ(out.Rows(), "<V_BEGIN:>TEXT:|--|AB|--|400,1205|--|0,0,255" + font + "\r\n" +
                              "<V_BEGIN:>TEXT:|--|\xB9\xA4|--|400,995|--|0,0,255" + font);
}

TEST_F(DrawCommands, PolyRowOfAPolygonHasBrushBeforePen) {
    CFixedDC dc;
    CPaperPoly poly;
    auto* a = new CPaperLine;
    a->m_ptStart.SetSheet(CPoint(0, 0));
    a->m_ptEnd.SetSheet(CPoint(10, 0));
    auto* b = new CPaperLine;
    b->m_ptStart.SetSheet(CPoint(10, 0));
    b->m_ptEnd.SetSheet(CPoint(10, 10));
    poly.m_lstShape.AddTail(a);
    poly.m_lstShape.AddTail(b);
    poly.m_crFill = RGB(0, 255, 0);
    poly.m_crPen = RGB(0, 0, 255);
    poly.m_nPenWidth = 20;
    OutputCapture out;
    poly.Draw(&dc);
    // Each line adds both its ends as type, x, y, so the shared corner (10, 0) appears twice.
    // Colours and width come from the polygon, not from its lines.
    EXPECT_EQ(out.Rows(),
              "<V_BEGIN:>POLY:|--|0,0,0,0,10,0,0,10,0,0,10,10|--|0,255,0|--|0,0,255|--|20|--|0<:V_END>");
}

TEST_F(DrawCommands, TextBezierAndEllipseRowsTakeTheContextState) {
    CFixedDC dc;
    OutputCapture out;
    LOGFONT lf = Font(-240, 400, "黑体");
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfEscapement = 900;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(1, 2, 3));
    CPaperOutput::OutputText2(&dc, -7, 8, "K1+20");
    CPen pen(PS_DASH, 5, RGB(10, 20, 30));
    CBrush brush(RGB(40, 50, 60));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    CPaperOutput::OutputBezier(&dc, CPoint(0, 0), CPoint(1, 2), CPoint(3, 4), CPoint(5, 6));
    RECT r{1, 9, 8, 2};
    CPaperOutput::OutputEllipse(&dc, &r);
    // Pen, brush and font are destroyed before the context at the end of the test, so they must be
    // deselected first.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectObject(oldFont);
    // 黑体 is BA DA CC E5 in code page 936.
    EXPECT_EQ(out.Rows(),
              "<V_BEGIN:>TEXT:|--|K1+20|--|-7,8|--|1,2,3|--|\xBA\xDA\xCC\xE5,-240,0,1,1,900<:V_END>\r\n"
              "<V_BEGIN:>BEZIER:|--|0,0,1,2,3,4,5,6|--|10,20,30|--|5|--|1<:V_END>\r\n"
              "<V_BEGIN:>ELLIPSE:|--|1,9,8,2|--|40,50,60|--|10,20,30|--|5|--|1<:V_END>");
}

TEST_F(DrawCommands, PolyPointLists) {
    const POINT tri[3] = {{0, 0}, {10, 0}, {10, 10}};
    const BYTE lineTypes[3] = {PT_MOVETO, PT_LINETO, PT_LINETO};
    EXPECT_EQ(CPaperOutput::PolyPointList(tri, lineTypes, 3), "0,0,0,0,10,0,0,10,0,0,10,10");
    const POINT curve[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    const BYTE curveTypes[4] = {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO};
    // A curve is written once through, its start and three control points, whereas a straight
    // segment repeats its start.
    EXPECT_EQ(CPaperOutput::PolyPointList(curve, curveTypes, 4), "1,0,0,1,1,1,1,2,2,1,3,3");
    // A curve after a line, and a closing line-to (flag 1 as any other type).
    const POINT mixed[6] = {{0, 0}, {5, 0}, {6, 1}, {7, 2}, {8, 3}, {0, 0}};
    const BYTE mixedTypes[6] = {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO,
                                PT_LINETO | PT_CLOSEFIGURE};
    // Read in triples: 0,0,0 and 0,5,0 are the line; 1,5,0 repeats the point where the curve
    // starts, followed by its three points; 1,8,3 and 1,0,0 are the closing segment.
    EXPECT_EQ(CPaperOutput::PolyPointList(mixed, mixedTypes, 6),
              "0,0,0,0,5,0,1,5,0,1,6,1,1,7,2,1,8,3,1,8,3,1,0,0");
    EXPECT_EQ(CPaperOutput::PolyPointList(tri, lineTypes, 1), "");
}

TEST_F(DrawCommands, PlainPolygonOfMoreThanAHundredPoints) {
    CFixedDC dc;
    std::vector<POINT> pts(150);
    for (int i = 0; i < 150; ++i) pts[size_t(i)] = POINT{i, i % 2};
    OutputCapture out;
    CPaperOutput::OutputPoly(&dc, pts.data(), 150);
    std::string rows = out.Rows();
    // 149 segments of two triples each; the last triple is the last point.
    EXPECT_NE(rows.find(",0,149,1|--|"), std::string::npos);
    // 149 segments of 6 numbers are 894 numbers with 893 commas between them; the brush and pen
    // colours add 2 each.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), ','), 149 * 6 - 1 + 2 + 2);
}

TEST_F(DrawCommands, TextAnchors) {
    // Halves are taken separately: for the width of 601, 2000 / 2 - 601 / 2 = 1000 - 300 = 700,
    // while (2000 - 601) / 2 would give 699. In the last case y is (10 - 1) / 2 + 5 / 2 = 4 + 2 =
    // 6, with the negative height counted as 5.
    struct Case { RECT r; UINT format; CSize ext; LONG x, y; };
    const Case cases[] = {
        {{0, 1000, 2000, 0}, DT_CENTER | DT_VCENTER, CSize(600, 240), 700, 620},
        {{0, 1000, 2000, 0}, DT_RIGHT | DT_BOTTOM, CSize(600, 240), 1400, 240},
        {{0, 1000, 2000, 0}, DT_LEFT | DT_TOP, CSize(600, 240), 0, 1000},
        {{0, 1000, 500, 0}, DT_CENTER | DT_VCENTER, CSize(600, 240), 0, 620},   // narrower: left edge
        {{0, 200, 2000, 0}, DT_CENTER | DT_BOTTOM, CSize(601, 240), 700, 200},  // lower: top edge
        {{-3, 10, 4, -1}, DT_CENTER | DT_VCENTER, CSize(3, -5), -1, 6},          // truncating halves
    };
    for (const Case& c : cases) {
        CPoint p = CPaperOutput::TextAnchor(c.r, c.format, c.ext);
        EXPECT_EQ(p.x, c.x) << c.r.left << "," << c.r.top << "," << c.r.right << " fmt " << c.format;
        EXPECT_EQ(p.y, c.y) << c.r.left << "," << c.r.top << "," << c.r.right << " fmt " << c.format;
    }
}
