// Every shape drawn into an image; the picture is saved for a look.
#include <QDir>
#include "sheets_support.h"

#include <memory>

#include "sheets/papercelldraw.h"
#include "sheets/papershape.h"

namespace {

// Draws shapes on an 800 x 600 image and checks single pixels and pixel counts. MapSheet sets the
// scale, Line and Triangle build shapes in sheet coordinates, and the checks use device pixels, so
// each expected place follows from the mapping. The first test draws the shapes in list order,
// later ones over earlier ones. The second switches the shared colour flag off, which the fixture
// turns on again after each test.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// 8000 x 6000 twips onto 800 x 600 pixels, y upward: device (x / 10, 600 - y / 10).
void MapSheet(CDC& dc) {
    // The mode comes first, since the extents take effect only in a mode that lets them be set.
    // With them the sheet point (1500, 5500) lands on pixel (150, 50).
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(8000, 6000);
    dc.SetViewportOrg(0, 600);
    dc.SetViewportExt(800, -600);
}

// Returns a new object that the caller must take over, by a list or a smart pointer. A width of 30
// is 3 pixels on this mapping.
CPaperLine* Line(POINT a, POINT b, COLORREF c, int width) {
    auto* l = new CPaperLine;
    l->m_ptStart.SetSheet(a);
    l->m_ptEnd.SetSheet(b);
    l->m_logPen = LOGPEN{PS_SOLID, POINT{width, 0}, c};
    return l;
}

CPaperPoly* Triangle(POINT a, POINT b, POINT c) {
    auto* p = new CPaperPoly;
    p->m_lstShape.AddTail(Line(a, b, 0, 0));
    p->m_lstShape.AddTail(Line(b, c, 0, 0));
    // The third edge returns to the first point, which closes the outline for filling.
    p->m_lstShape.AddTail(Line(c, a, 0, 0));
    return p;
}

// Right and bottom are excluded, so the area holds exactly (r - l) * (b - t) pixels, which
// CountNot relies on.
int CountColour(CImageDC& dc, int l, int t, int r, int b, COLORREF c) {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) n += dc.GetPixel(x, y) == c;
    return n;
}

int CountNot(CImageDC& dc, int l, int t, int r, int b, COLORREF c) { return (r - l) * (b - t) - CountColour(dc, l, t, r, b, c); }

class ShapeImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    // The flag is static and outlives a test. Resetting it here also covers a test that stops at a
    // failed assertion.
    void TearDown() override { CPaperCellDraw::m_bColor = true; }
};

}  // namespace

TEST_F(ShapeImage, EveryShapeDrawn) {
    CImageDC dc(800, 600, kWhite);
    MapSheet(dc);
    CTypedObList<CPaperShape> shapes;

    shapes.AddTail(Line({500, 5500}, {2500, 5500}, RGB(255, 0, 0), 30));

    auto* rect = new CPaperRect;
    // Top is larger than bottom because y goes up. The outline colour comes before the fill, and
    // the box covers pixels 300 to 450 across and 20 to 120 down.
    rect->SetRect(CRect(3000, 5800, 4500, 4800), RGB(0, 0, 255), RGB(255, 255, 0), 20);
    shapes.AddTail(rect);

    auto* circle = new CPaperCircle;
    // The two points are opposite corners of the box around the ellipse: pixels 500 to 700 and 20
    // to 120, centre (600, 70).
    circle->m_ptFrom.SetSheet(CPoint(5000, 5800));
    circle->m_ptTo.SetSheet(CPoint(7000, 4800));
    circle->m_logPen = LOGPEN{PS_SOLID, POINT{20, 0}, RGB(0, 160, 0)};
    shapes.AddTail(circle);

    auto* curve = new CPaperBezier;
    curve->m_ptStart.SetSheet(CPoint(500, 4000));
    curve->m_ptCtrl1.SetSheet(CPoint(1000, 4800));
    curve->m_ptCtrl2.SetSheet(CPoint(2000, 3200));
    curve->m_ptEnd.SetSheet(CPoint(2500, 4000));
    curve->m_logPen = LOGPEN{PS_SOLID, POINT{30, 0}, RGB(255, 0, 255)};
    shapes.AddTail(curve);

    CPaperPoly* solid = Triangle({3000, 3000}, {4500, 3000}, {3750, 4200});
    solid->m_crFill = RGB(0, 255, 255);
    solid->m_nPenWidth = 10;
    shapes.AddTail(solid);

    // Added before the dotted polygon, since list order is drawing order; the gaps between the
    // dots then show blue.
    auto* under = new CPaperRect;   // what the dotted polygon lies over
    under->SetRect(CRect(5000, 4200, 7000, 2800), RGB(0, 0, 255), RGB(0, 0, 255), 0);
    shapes.AddTail(under);
    CPaperPoly* dotted = Triangle({5100, 2900}, {6900, 2900}, {6000, 4100});
    dotted->m_crFill = RGB(255, 0, 0);
    dotted->m_nFillMode = 1;
    shapes.AddTail(dotted);

    auto* text = new CPaperText;
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = 400;
    SetFaceName(lf, "宋体");
    text->SetFont(lf);
    text->m_strText = "桩号K0+100|左侧";
    text->m_crText = RGB(0, 0, 128);
    text->SetRect(CRect(500, 2500, 3500, 1300), 4, 1);
    shapes.AddTail(text);

    auto* stroke = new CPaperText;
    stroke->m_strText = "[//]";
    stroke->SetRect(CRect(4000, 2500, 5500, 1500), 4, 1);
    shapes.AddTail(stroke);

    auto* label = new CPaperText;
    label->SetFont(lf);
    label->m_strText = "K1+234";
    label->SetPos(CPoint(7000, 2000), 1, 1);   // bottom right corner at the point
    shapes.AddTail(label);

    CPaperPoly* hidden = Triangle({500, 500}, {2000, 500}, {1250, 1200});
    hidden->m_nFillMode = 2;
    shapes.AddTail(hidden);
    shapes.AddTail(new CPaperPoint);

    // Draws in the order added, which the overlap of the blue rectangle and the dotted polygon
    // depends on.
    for (CPaperShape* s : shapes) s->Draw(&dc);
    const QImage& image = dc.Image();
    ASSERT_TRUE(image.save(QDir::tempPath() + "/sheet_shapes.png"));

    EXPECT_EQ(dc.GetPixel(150, 50), RGB(255, 0, 0));         // line
    EXPECT_EQ(dc.GetPixel(375, 70), RGB(255, 255, 0));       // rectangle fill
    EXPECT_EQ(dc.GetPixel(300, 70), RGB(0, 0, 255));         // its outline
    EXPECT_EQ(dc.GetPixel(600, 20), RGB(0, 160, 0));         // ellipse top
    EXPECT_EQ(dc.GetPixel(500, 70), RGB(0, 160, 0));         // ellipse left
    EXPECT_EQ(dc.GetPixel(600, 70), kWhite);                 // filled with the context's brush
    // x = (500 + 3 * 1000 + 3 * 2000 + 2500) / 8 = 1500 and y = (4000 + 3 * 4800 + 3 * 3200 +
    // 4000) / 8 = 4000, which is pixel (150, 200).
    EXPECT_EQ(dc.GetPixel(150, 200), RGB(255, 0, 255));      // B(1/2) = (1500, 4000)
    EXPECT_EQ(dc.GetPixel(375, 260), RGB(0, 255, 255));      // solid polygon
    // Dotted polygon: a checkerboard of the fill over the blue below.
    const int red = CountColour(dc, 580, 250, 620, 270, RGB(255, 0, 0));
    const int blue = CountColour(dc, 580, 250, 620, 270, RGB(0, 0, 255));
    // The area is 40 x 20 = 800 pixels and lies wholly inside the triangle, so a sum of 800 means
    // that no third colour occurs.
    EXPECT_EQ(red + blue, 800);
    // Exactly half are dots; the next check, on two neighbours, rules out a solid half beside an
    // empty one.
    EXPECT_EQ(red, 400);
    EXPECT_NE(dc.GetPixel(600, 260), dc.GetPixel(601, 260));
    EXPECT_GT(CountNot(dc, 50, 350, 350, 470, kWhite), 100);    // text rows
    EXPECT_EQ(CountColour(dc, 50, 350, 350, 470, RGB(0, 0, 128)) > 0, true);
    // The rectangle's centre is (4750, 2000), which is pixel (475, 400). The expected colour is
    // one step off black, so plain black would fail.
    EXPECT_EQ(dc.GetPixel(475, 400), RGB(0, 0, 1));          // "[//]" stroke centre
    EXPECT_GT(CountNot(dc, 600, 370, 700, 400, kWhite), 20);   // label above and left of (700, 400)
    // Starts one pixel right of the anchor at x = 700: a label placed to the right of its point,
    // not ending there, would leave ink here.
    EXPECT_EQ(CountNot(dc, 701, 380, 760, 420, kWhite), 0);
    // The area takes in the whole triangle, whose corners are at pixels (50, 550), (200, 550) and
    // (125, 480).
    EXPECT_EQ(CountNot(dc, 50, 480, 200, 595, kWhite), 0);   // fill mode 2 draws nothing
}

TEST_F(ShapeImage, MonochromeDrawsColouredPensBlack) {
    CImageDC dc(800, 600, kWhite);
    MapSheet(dc);
    // Set before the Draw calls; the shapes themselves still hold their colours.
    CPaperCellDraw::m_bColor = false;
    std::unique_ptr<CPaperLine> red(Line({500, 5000}, {2500, 5000}, RGB(255, 0, 0), 30));
    std::unique_ptr<CPaperLine> grey(Line({500, 4000}, {2500, 4000}, RGB(128, 128, 128), 30));
    CPaperRect rect;
    rect.SetRect(CRect(3000, 5800, 4500, 4800), RGB(0, 0, 255), RGB(255, 255, 0), 20);
    red->Draw(&dc);
    grey->Draw(&dc);
    rect.Draw(&dc);
    dc.Image().save(QDir::tempPath() + "/sheet_shapes_mono.png");
    EXPECT_EQ(dc.GetPixel(150, 100), RGB(0, 0, 0));
    // Grey has three equal parts and passes unchanged, so the switch does not simply blacken each
    // pen.
    EXPECT_EQ(dc.GetPixel(150, 200), RGB(128, 128, 128));
    // The fill stays yellow while the blue outline checked next turns black: the switch acts on
    // pens, not on fills.
    EXPECT_EQ(dc.GetPixel(375, 70), RGB(255, 255, 0));
    EXPECT_EQ(dc.GetPixel(300, 70), RGB(0, 0, 0));
}
