// Sheet shapes: factory, copies, archives, hit tests, text rows and the
// monochrome rule, checked through the drawing-command rows.
#include "sheets_support.h"

#include <memory>

#include "framework/collections.h"
#include "sheets/papercelldraw.h"
#include "sheets/papershape.h"

namespace {

class Shapes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    // The colour switch is static. Resetting it here keeps a test that turned it off, even one
    // that stopped early at a failed ASSERT, from changing the tests after it.
    void TearDown() override { CPaperCellDraw::m_bColor = true; }
};

CPaperLine* Line(int x1, int y1, int x2, int y2) {
    auto* l = new CPaperLine;
    l->m_ptStart.SetSheet(CPoint(x1, y1));
    l->m_ptEnd.SetSheet(CPoint(x2, y2));
    return l;
}

// Takes the points in drawing order. The curve is allocated with new, so the caller must put it in
// a list or a smart pointer.
CPaperBezier* Curve(POINT s, POINT c1, POINT c2, POINT e) {
    auto* b = new CPaperBezier;
    b->m_ptStart.SetSheet(s);
    b->m_ptCtrl1.SetSheet(c1);
    b->m_ptCtrl2.SetSheet(c2);
    b->m_ptEnd.SetSheet(e);
    return b;
}

// The callers pass negative sizes in points: -10 gives text 200 twips high, which the drawing rows
// show as -200.
LOGFONT Points(LONG pt) {
    LOGFONT lf;
    lf.lfHeight = pt;
    lf.lfWeight = 400;
    SetFaceName(lf, "宋体");
    return lf;
}

// The capture lasts for this one call, so the result holds this shape's rows alone. An empty
// string means that drawing wrote no row.
std::string Rows(CPaperShape& shape, CDC& dc) {
    OutputCapture out;
    shape.Draw(&dc);
    return out.Rows();
}

}  // namespace

TEST_F(Shapes, FactoryMakesEachKind) {
    // The position in this array is the kind number, so the order must match what CreateShape
    // expects.
    const char* names[7] = {"CPaperPoint", "CPaperLine", "CPaperText", "CPaperRect",
                            "CPaperCircle", "CPaperBezier", "CPaperPoly"};
    for (int kind = 0; kind < 7; ++kind) {
        std::unique_ptr<CPaperShape> s(CPaperShape::CreateShape(kind));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_nShapeType, kind);
        EXPECT_STREQ(s->GetRuntimeClass()->m_lpszClassName, names[kind]);
    }
    EXPECT_EQ(CPaperShape::CreateShape(7), nullptr);
    EXPECT_EQ(CPaperShape::CreateShape(-1), nullptr);
}

TEST_F(Shapes, ReadingKeepsTheKindOfTheClass) {
    CPaperRect rect;
    rect.SetRect(CRect(1, 9, 8, 2), RGB(1, 0, 0), RGB(0, 2, 0), 7);
    CArchive ar;
    ar << &rect;
    std::vector<uint8_t> bytes = ar.Buffer();
    // Counted back from the end, 4 + 12 + 56 = 72 bytes, so the class tag and name in front do not
    // matter.
    size_t kindAt = bytes.size() - (4 + 12 + 2 * 28);   // kind, colours and width, two points
    // Makes sure the offset really hits the kind before it is overwritten. If the record layout
    // changes, the test stops here and does not damage some other field.
    ASSERT_EQ(bytes[kindAt], 3);
    // 6 is the kind of CPaperPoly. The class named in the archive is still CPaperRect, so the
    // object read must report 3.
    bytes[kindAt] = 6;
    CArchive in(bytes);
    std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
    auto* back = DynamicDowncast<CPaperRect>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nShapeType, 3);
    EXPECT_EQ(back->m_ptTo.m_nY, 2);
    EXPECT_EQ(back->m_crFill, RGB(0, 2, 0));
    EXPECT_EQ(back->m_nPenWidth, 7);
}

TEST_F(Shapes, TextKeepsOnlyTheStoredPartOfItsFont) {
    CPaperText text;
    // The character set, output precision and italic flag are set to values the constructor does
    // not use, so the checks can tell a dropped field from a kept one.
    LOGFONT lf = Points(-14);
    lf.lfCharSet = 134;
    lf.lfUnderline = 1;
    lf.lfOutPrecision = 1;
    lf.lfItalic = 1;
    text.SetFont(lf);
    text.m_strText = "桩号";
    text.SetRect(CRect(0, 100, 200, 0), 7, 0);
    text.m_nAngle = 900;
    text.m_point.m_dX = 1.5;
    CPaperText back;
    Load(back, Store(text));
    CPaperText copy;
    // This assignment takes a pointer, not a reference. It must drop the same font fields as the
    // archive does, so the copy and the object read back pass the same checks.
    copy = &text;
    for (const CPaperText* t : {&back, &copy}) {
        EXPECT_EQ(t->m_logFont.lfHeight, -14);
        EXPECT_EQ(t->m_logFont.lfWeight, 400);
        EXPECT_EQ(t->m_logFont.lfUnderline, 1);
        EXPECT_STREQ(t->m_logFont.lfFaceName, "宋体");
        EXPECT_EQ(t->m_logFont.lfCharSet, 0);        // the constructor's
        EXPECT_EQ(t->m_logFont.lfOutPrecision, 4);
        EXPECT_EQ(t->m_logFont.lfItalic, 0);
        EXPECT_EQ(t->m_bOwnFont, 1);
        EXPECT_EQ(t->m_strText, "桩号");
        EXPECT_EQ(t->m_nAlign, 7);
        EXPECT_EQ(t->m_bMultiLine, 0);
        EXPECT_EQ(t->m_nAngle, 900);
        EXPECT_EQ(t->m_point.m_dX, 1.5);
    }
}

TEST_F(Shapes, OldTextAndPolygonLayouts) {
    // Version 103: anchor, text, own-font flag, colour, height, weight,
    // face, then the point with its doubles only.
    CArchive t;
    // The leading 2 is the kind of the text, and the 0 after the face name is the kind of its
    // point.
    t << int32_t(2) << int32_t(1) << CString("K0+100") << BYTE(1) << uint32_t(RGB(9, 8, 7)) << int32_t(-12)
      << int32_t(700) << CString("黑体") << int32_t(0) << 3.25 << -1.0;
    CPaperText text;
    Load(text, t.Buffer(), 103);
    EXPECT_EQ(text.m_nVAnchor, 1);
    EXPECT_EQ(text.m_strText, "K0+100");
    EXPECT_EQ(text.m_crText, RGB(9, 8, 7));
    EXPECT_STREQ(text.m_logFont.lfFaceName, "黑体");
    // Place, alignment and the multi-line flag are not in this version, so they keep the values of
    // a new text: 0, 4 and 1.
    EXPECT_EQ(text.m_nPlace, 0);
    EXPECT_EQ(text.m_nAlign, 4);
    EXPECT_EQ(text.m_bMultiLine, 1);
    EXPECT_EQ(text.m_point.m_dX, 3.25);
    // The stream holds no integer sheet position for the point, so it stays 0 although the doubles
    // are filled.
    EXPECT_EQ(text.m_point.m_nX, 0);

    // Version 114: no fill mode.
    CPaperPoly poly;
    poly.m_lstShape.AddTail(Line(0, 0, 5, 5));
    // A mode other than 0 in the source, so the 0 expected after reading shows that the missing
    // field took its default.
    poly.m_nFillMode = 1;
    std::vector<uint8_t> bytes = Store(poly);
    // drop the fill mode (after kind, fill, pen, width)
    bytes.erase(bytes.begin() + 16, bytes.begin() + 20);
    CPaperPoly old;
    Load(old, bytes, 114);
    EXPECT_EQ(old.m_nFillMode, 0);
    ASSERT_EQ(old.m_lstShape.GetCount(), 1);
    // Shapes read from an archive must point to the polygon that now holds them.
    EXPECT_EQ(old.m_lstShape[0]->m_pOwner, &old);
}

TEST_F(Shapes, NestedPolygonsAreRefused) {
    CArchive ar;
    // Forty polygons each holding the next: written by hand, class tag first.
    for (int i = 0; i < 40; ++i) {
        if (i == 0) {
            // The first object has a new class tag: 0xFFFF, then the schema number, the name
            // length and the name. Later ones use 0x8001, a reference back to class number 1.
            ar << WORD(0xFFFF) << WORD(2) << WORD(10);
            ar.Write("CPaperPoly", 10);
        } else {
            ar << WORD(0x8001);
        }
        // One polygon body: kind 6, fill colour, pen colour, pen width and fill mode, then a count
        // of 1 for the polygon that follows inside it.
        ar << int32_t(6) << uint32_t(0) << uint32_t(0) << int32_t(0) << int32_t(0) << WORD(1);
    }
    // A zero tag is a null object and fills the innermost polygon's one slot. The stream is
    // therefore complete, and the exception cannot come from running out of data.
    ar << WORD(0);
    CArchive in(ar.Buffer());
    // The delete matters only if reading wrongly succeeds. It then frees the tree before the test
    // fails.
    EXPECT_THROW(delete in.ReadObject(nullptr), CArchiveException);
}

TEST_F(Shapes, RowBreaking) {
    using Rows = std::vector<CString>;
    // margin 30, one-byte width 100, two-byte width 200, no extra spacing
    auto rows = [](const char* text, int available) {
        return CPaperText::BreakRows(text, true, available, 30, 100, 200, 0);
    };
    // Two bars in a row keep an empty row between them, while a bar at the very end adds no row.
    EXPECT_EQ(rows("A||B", 1000), (Rows{"A", "", "B"}));
    EXPECT_EQ(rows("A|B|", 1000), (Rows{"A", "B"}));
    EXPECT_EQ(rows("A\nB", 1000), (Rows{"A", "B"}));
    // Both margins come off first: 400 - 60 = 340 leaves room for three characters of 100 but not
    // for a fourth.
    EXPECT_EQ(rows("ABCDEFG", 400), (Rows{"ABC", "DEF", "G"}));
    // Here 250 - 60 = 190 is less than the 200 one wide character needs. The current row is closed
    // even though it is empty, and the character goes on the next.
    EXPECT_EQ(rows("工", 250), (Rows{"", "工"}));   // does not fit an empty row
    EXPECT_EQ(rows("", 1000), Rows{});
    // With the multi-line flag off, neither the bar nor the narrow width splits the text.
    EXPECT_EQ(CPaperText::BreakRows("A|B", false, 10, 30, 100, 200, 0), Rows{"A|B"});

    // Only the first 256 bytes, and never half a character.
    CString longText = "A";
    for (int i = 0; i < 200; ++i) longText += "断";
    // The width is so large that no break can come from it, which leaves the byte limit as the
    // only thing that shortens the text.
    Rows cut = rows(longText, 1 << 30);
    ASSERT_EQ(cut.size(), 1u);
    CString expected = "A";
    for (int i = 0; i < 127; ++i) expected += "断";   // 1 + 254 bytes
    EXPECT_EQ(cut[0], expected);
}

TEST_F(Shapes, TextInANarrowRectangleAndTheStroke) {
    CFixedDC dc;
    CPaperText text;
    text.SetFont(Points(-10));   // "A" 100 x 200
    // This text is drawn as a diagonal stroke, not as characters: one LINE row from the lower left
    // to the upper right corner. At width 160 the inner width is exactly 100, enough for one
    // character.
    text.m_strText = "[//]";
    text.SetRect(CRect(0, 500, 159, 0), -1, -1);   // 159 - 60 < 100
    EXPECT_EQ(Rows(text, dc), "");
    text.SetRect(CRect(0, 500, 160, 0), -1, -1);
    EXPECT_EQ(Rows(text, dc), "<V_BEGIN:>LINE:|--|0,0,160,500|--|0,0,1|--|10|--|0<:V_END>");
    // No character fits beside the margins: each closes the row before it.
    // Rows of 210 from 500 - 80 = 420 down; anchors worked by hand.
    text.m_strText = "AB";
    const std::string font = "|--|0,0,0|--|\xCB\xCE\xCC\xE5,-200,0,0,0,0<:V_END>";
    // Each row is 210 high and its text 200, so centring takes off 5: 420 - 5 = 415, then 205 and
    // -5. The empty row is anchored at the middle, 160 / 2 = 80, and a character 100 wide at 80 -
    // 50 = 30. The last row is written although it falls below the rectangle.
    EXPECT_EQ(Rows(text, dc), "<V_BEGIN:>TEXT:|--||--|80,415" + font + "\r\n<V_BEGIN:>TEXT:|--|A|--|30,205" + font +
                                  "\r\n<V_BEGIN:>TEXT:|--|B|--|30,-5" + font);
}

TEST_F(Shapes, TextAtAPointIsRaisedAndCentred) {
    CFixedDC dc;
    CPaperText text;
    text.SetFont(Points(-10));
    text.m_strText = "AB";   // 200 x 200
    // The first code is horizontal and the second vertical. Centred, x is 1000 - 200 / 2 = 900;
    // raised by the full height, y is 500 + 200 = 700.
    text.SetPos(CPoint(1000, 500), 1, 2);
    EXPECT_EQ(Rows(text, dc),
              "<V_BEGIN:>TEXT:|--|AB|--|900,700|--|0,0,0|--|\xCB\xCE\xCC\xE5,-200,0,0,0,0<:V_END>");
    // With the codes swapped, x moves back by the whole width to 800 and y rises by half the
    // height to 600.
    text.SetPos(CPoint(1000, 500), 2, 1);
    EXPECT_NE(Rows(text, dc).find("|--|800,600|--|"), std::string::npos);
    text.m_nPlace = 2;
    EXPECT_EQ(Rows(text, dc), "");
}

TEST_F(Shapes, MonochromeRule) {
    CFixedDC dc;
    CPaperCellDraw::m_bColor = false;
    std::unique_ptr<CPaperLine> red(Line(0, 0, 10, 0));
    red->m_logPen.lopnColor = RGB(255, 0, 0);
    EXPECT_NE(Rows(*red, dc).find("|--|0,0,0|--|"), std::string::npos);
    // Grey stays as it is in monochrome, while the pure red above turned black.
    red->m_logPen.lopnColor = RGB(128, 128, 128);
    EXPECT_NE(Rows(*red, dc).find("|--|128,128,128|--|"), std::string::npos);

    CPaperRect rect;
    rect.SetRect(CRect(0, 10, 10, 0), RGB(0, 0, 255), RGB(255, 255, 0), 5);
    // Only the outline turns black. The yellow fill keeps its colour even with colour switched
    // off.
    EXPECT_NE(Rows(rect, dc).find("|--|255,255,0|--|0,0,0|--|5|--|0<:V_END>"), std::string::npos);

    CPaperText text;
    text.SetFont(Points(-10));
    text.m_strText = "A";
    text.m_crText = RGB(255, 0, 0);
    text.SetPos(CPoint(0, 0), 0, 0);
    // In monochrome the text takes the device context's current colour and ignores its own. Green
    // makes that visible, since black could also come from a fixed value.
    dc.SetTextColor(RGB(0, 128, 0));
    EXPECT_NE(Rows(text, dc).find("|--|0,128,0|--|"), std::string::npos);
    CPaperCellDraw::m_bColor = true;
    EXPECT_NE(Rows(text, dc).find("|--|255,0,0|--|"), std::string::npos);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 128, 0));   // put back after drawing
}

TEST_F(Shapes, PolygonPathAndRegulation) {
    CPaperPoly poly;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    poly.m_lstShape.AddTail(Line(0, 0, 10, 0));
    poly.BuildPath(pts, types);
    EXPECT_EQ(pts.size(), 2u);
    poly.m_lstShape.AddTail(new CPaperPoint);   // skipped
    // The curve starts one unit away from the line's end at 10,0, so the joining done by
    // RegulatePoly further down can be seen.
    poly.m_lstShape.AddTail(Curve({11, 1}, {20, 0}, {20, 10}, {0, 10}));
    // The same vectors are passed again. Five points, not seven, show that BuildPath empties them
    // first.
    poly.BuildPath(pts, types);
    ASSERT_EQ(pts.size(), 5u);
    // These are the Windows path codes: 6 is PT_MOVETO, 2 is PT_LINETO and 4 is PT_BEZIERTO. The
    // curve adds three points and not its start, so 2 + 3 = 5.
    EXPECT_EQ(types, (std::vector<BYTE>{6, 2, 4, 4, 4}));
    EXPECT_EQ(pts[4].y, 10);

    poly.RegulatePoly();
    auto* curve = static_cast<CPaperBezier*>(poly.m_lstShape[2]);
    EXPECT_EQ(curve->m_ptStart.m_nX, 10);   // joined to the line across the point
    EXPECT_EQ(curve->m_ptStart.m_nY, 0);
    // Joining copies a position from the line, but the point must go on naming the curve as its
    // owner.
    EXPECT_EQ(curve->m_ptStart.m_pOwner, curve);

    // The owners are set by hand so that the loop below can check both sides: copied shapes belong
    // to the copy, and the source's shapes still belong to the source.
    for (CPaperShape* s : poly.m_lstShape) s->m_pOwner = &poly;
    CPaperPoly copy;
    copy = poly;
    ASSERT_EQ(copy.m_lstShape.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy.m_lstShape[i], poly.m_lstShape[i]);
        EXPECT_EQ(copy.m_lstShape[i]->m_pOwner, &copy);
        EXPECT_EQ(poly.m_lstShape[i]->m_pOwner, &poly);
    }
    EXPECT_EQ(static_cast<CPaperBezier*>(copy.m_lstShape[2])->m_ptCtrl2.m_nY, 10);
}

TEST_F(Shapes, HitTestsAndContainment) {
    CPaperPoly poly;
    EXPECT_FALSE(poly.PtInShape(CPoint(0, 0)));
    // An empty polygon has no shape that could lie outside, so it counts as contained even in an
    // empty rectangle, while no point is inside it.
    EXPECT_TRUE(poly.ShapeInRect(CRect(0, 0, 0, 0)));
    CFixedDC dc;
    EXPECT_EQ(Rows(poly, dc), "");
    // Two lines give three corners, and the side from 0,1000 back to 0,0 is implied. Inside, x + y
    // stays below 1000: 200 + 200 passes, 700 + 700 does not.
    poly.m_lstShape.AddTail(Line(0, 0, 1000, 0));
    poly.m_lstShape.AddTail(Line(1000, 0, 0, 1000));
    EXPECT_TRUE(poly.PtInShape(CPoint(200, 200)));
    EXPECT_FALSE(poly.PtInShape(CPoint(700, 700)));
    EXPECT_FALSE(poly.PtInShape(CPoint(-5, 10)));
    EXPECT_TRUE(poly.ShapeInRect(CRect(0, 1000, 1000, 0)));
    // Lowering the top by one unit leaves the corner at y = 1000 outside, and one corner outside
    // is enough to fail.
    EXPECT_FALSE(poly.ShapeInRect(CRect(0, 999, 1000, 0)));

    CPaperPoint p;
    p.SetSheet(CPoint(10, 20));
    EXPECT_TRUE(p.ShapeInRect(CRect(10, 20, 10, 20)));   // edges included
    EXPECT_FALSE(p.ShapeInRect(CRect(11, 30, 20, 0)));
    std::unique_ptr<CPaperLine> line(Line(0, 0, 10, 10));
    EXPECT_TRUE(line->ShapeInRect(CRect(0, 10, 10, 0)));
    EXPECT_FALSE(line->ShapeInRect(CRect(0, 9, 10, 0)));
    std::unique_ptr<CPaperBezier> curve(Curve({0, 0}, {5, 20}, {5, 5}, {10, 10}));
    EXPECT_FALSE(curve->ShapeInRect(CRect(0, 10, 10, 0)));   // a control point lies above
    EXPECT_TRUE(curve->ShapeInRect(CRect(0, 20, 10, 0)));
    CPaperRect rect;
    CPaperText text;
    CPaperCircle circle;
    // Rectangles, texts and circles answer no to both questions here, even with a rectangle far
    // larger than the shape.
    for (CPaperShape* s : std::initializer_list<CPaperShape*>{&rect, &text, &circle}) {
        EXPECT_FALSE(s->ShapeInRect(CRect(-100000, 100000, 100000, -100000)));
        EXPECT_FALSE(s->PtInShape(CPoint(0, 0)));
    }
}

TEST_F(Shapes, DottedAndUndrawnPolygonsWriteNoRows) {
    CFixedDC dc;
    CPaperPoly poly;
    poly.m_lstShape.AddTail(Line(0, 0, 100, 0));
    poly.m_lstShape.AddTail(Line(100, 0, 100, 100));
    poly.m_nFillMode = 1;
    EXPECT_EQ(Rows(poly, dc), "");
    poly.m_nFillMode = 2;
    EXPECT_EQ(Rows(poly, dc), "");
    // The same two lines are drawn in all three modes, so the fill mode alone decides whether a
    // row is written.
    poly.m_nFillMode = 0;
    EXPECT_NE(Rows(poly, dc), "");
}

TEST_F(Shapes, LongPolygonOutlineIsDrawnWhole) {
    CFixedDC dc;
    CPaperPoly poly;
    // Every line ends where the next begins in x, and later starts are not added to the path, so
    // 150 lines give 1 + 150 = 151 points. The last line ends at 150,1.
    for (int i = 0; i < 150; ++i) poly.m_lstShape.AddTail(Line(i, 0, i + 1, i % 2));
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    poly.BuildPath(pts, types);
    EXPECT_EQ(pts.size(), 151u);
    // Finding the last point followed by the field separator shows that the outline was not cut
    // short in the row.
    EXPECT_NE(Rows(poly, dc).find(",0,150,1|--|"), std::string::npos);
}
