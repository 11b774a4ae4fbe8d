// A cross-section drawing scaled into a table cell, a "[//]" cell and a
// text cell, drawn into an image; the picture is saved for a look.
// 8000 x 6000 twips onto 800 x 600 pixels: device (x / 10, 600 - y / 10).
#include <QDir>
#include "cells_support.h"

#include <cmath>

#include "sheets/papercell.h"
#include "sheets/papershape.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

void MapSheet(CDC& dc) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(8000, 6000);
    dc.SetViewportOrg(0, 600);
    dc.SetViewportExt(800, -600);
}

CPaperLine* Line(double x1, double y1, double x2, double y2, COLORREF c, int width, UINT style = PS_SOLID) {
    auto* l = new CPaperLine;
    l->m_ptStart.m_dX = x1;
    l->m_ptStart.m_dY = y1;
    l->m_ptEnd.m_dX = x2;
    l->m_ptEnd.m_dY = y2;
    l->m_logPen = LOGPEN{style, POINT{width, 0}, c};
    return l;
}

CPaperText* Text(const char* s, double x, double y, int vAnchor, COLORREF c) {
    auto* t = new CPaperText;
    t->m_strText = s;
    t->m_point.m_dX = x;
    t->m_point.m_dY = y;
    t->m_nVAnchor = vAnchor;
    t->m_crText = c;
    return t;
}

// An embankment over undulating ground, 16 m wide, at 1:200.
CPaperCellDrawShape* Section() {
    auto* d = new CPaperCellDrawShape;
    d->m_lstShapes.AddTail(Line(-8, 0, -3, 0.4, RGB(128, 64, 0), 10));
    d->m_lstShapes.AddTail(Line(-3, 0.4, 3, 0.2, RGB(128, 64, 0), 10));
    d->m_lstShapes.AddTail(Line(3, 0.2, 8, 0.6, RGB(128, 64, 0), 10));
    d->m_lstShapes.AddTail(Line(-7, 0.1, -5, 1.5, RGB(255, 0, 0), 20));
    CPaperLine* top = Line(-5, 1.5, 5, 1.5, RGB(255, 0, 0), 20);
    top->m_nStartMark = 1;
    top->m_nEndMark = 1;
    d->m_lstShapes.AddTail(top);
    CPaperLine* right = Line(5, 1.5, 7, 0.35, RGB(255, 0, 0), 20);
    right->m_nEndMark = 2;
    d->m_lstShapes.AddTail(right);
    d->m_lstShapes.AddTail(Text("12.500", 0.3, 1.5, 1, RGB(0, 0, 255)));
    d->m_lstShapes.AddTail(Text("12.49", 0.5, 1.5, 1, RGB(0, 0, 255)));   // overlaps: left out
    d->m_lstExtraShapes.AddTail(Line(0, -0.2, 0, 2.5, RGB(128, 128, 128), 10, PS_DOT));
    d->m_arrTopText.Add("设计高程 12.500");
    d->m_arrBottomText.Add("K1+020");
    d->m_arrBottomText.Add("填 12.35  挖 0.00");
    return d;
}

// Whether a pixel within two of (x, y) passes the test.
template <class F>
bool Near(CImageDC& dc, double x, double y, F test) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
            if (px >= 0 && py >= 0 && px < 800 && py < 600 && test(dc.GetPixel(px, py))) return true;
        }
    return false;
}

bool Reddish(COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90; }
bool Dark(COLORREF c) { return GetRValue(c) < 70 && GetGValue(c) < 70 && GetBValue(c) < 70; }

class CellDrawImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void TearDown() override {
        CPaperCellDraw::m_bColor = true;
        CPaperCellDraw::m_dCofficientX = CPaperCellDraw::m_dCofficientY = 500.0;
    }

    // Draws the three cells the way a grid does: measure, raise to the
    // row height, draw at the top-left corner.
    void DrawCells(CFixedDC& dc) {
        MapSheet(dc);
        dc.SetBkMode(TRANSPARENT);   // as the sheet viewer draws its pages
        FixedFont font(dc, 200);
        CCellMarginScope margins(30, 80);
        CPaperCellDraw::m_dCofficientX = CPaperCellDraw::m_dCofficientY = 200.0;

        section.m_nWidth = 5000;
        section.m_nLineWidth = 10;
        section.SetCellDraw(Section());
        section.InitPaperCell(&dc);
        section.m_nHeight = 4000;
        section.DrawCell(&dc, 500, 5500);

        stroke.m_strText = "[//]";
        stroke.m_nWidth = 2000;
        stroke.InitPaperCell(&dc);
        stroke.m_nHeight = 2000;
        stroke.DrawCell(&dc, 5500, 5500);

        text.m_strText = "挖方|合计 1234.5";
        text.m_nWidth = 2000;
        text.m_nLineWidth = 10;
        text.InitPaperCell(&dc);
        text.m_nHeight = 2000;
        text.DrawCell(&dc, 5500, 3500);

        // The cell outlines, as the grid would rule them.
        CPen pen(PS_SOLID, 10, RGB(0, 0, 1));
        CPen* old = dc.SelectObject(&pen);
        for (const RECT& r : {section.m_rcCell, stroke.m_rcCell, text.m_rcCell}) {
            dc.MoveTo(r.left, r.top);
            dc.LineTo(r.right, r.top);
            dc.LineTo(r.right, r.bottom);
            dc.LineTo(r.left, r.bottom);
            dc.LineTo(r.left, r.top);
        }
        dc.SelectObject(old);
    }

    CPaperCell section, stroke, text;
};

}  // namespace

// The drawing's box: 1:200 is 283.465 twips a metre; with its three rows
// (630) and 2.7 m of lines (765) it is 1395 high, centred in the cell's
// inset rectangle (505, 5495, 5495, 1505): content 2802 to 4198, lines
// from 3222 (y = -0.2 m) with world y = 0 at 3278 and x = 0 at 3000.
TEST_F(CellDrawImage, SectionScaledIntoItsCell) {
    CFixedDC dc(800, 600);
    DrawCells(dc);
    const QImage& image = dc.Image();
    ASSERT_TRUE(image.save(QDir::tempPath() + "/cell_drawing.png"));

    auto* draw = static_cast<CPaperCellDrawShape*>(section.m_pCellDraw);
    EXPECT_EQ(draw->m_nHeight, 630 + 765);
    EXPECT_EQ(draw->m_nWidth, 4535);
    EXPECT_EQ(draw->m_nAlign, 4);
    auto device = [](double metresX, double metresY) {
        const double X = std::trunc(metresX * 56693 / 200 + 3000);
        const double Y = std::trunc(metresY * 56693 / 200 + 3278);
        return std::pair<double, double>(X / 10, 600 - Y / 10);
    };
    for (double x : {-4.0, -2.0, 2.5, 4.5}) {
        auto [px, py] = device(x, 1.5);
        EXPECT_TRUE(Near(dc, px, py, Reddish)) << "design line at " << x;
    }
    auto [gx, gy] = device(-8, 0);
    EXPECT_TRUE(Near(dc, gx + 3, gy, [](COLORREF c) { return GetRValue(c) > 90 && GetBValue(c) < 60 && GetGValue(c) < 110; }))
        << "ground line start";
    // Nothing of the drawing outside its cell; the neighbour's diagonal runs
    // from its bottom-left (550, 250) to its top-right (750, 50).
    EXPECT_TRUE(Near(dc, 650, 150, Dark));
    EXPECT_TRUE(Near(dc, 600, 200, Dark));
    EXPECT_FALSE(Near(dc, 600, 100, Dark));
    // The marker dots at the top corners: 4 pen widths across.
    auto [cx, cy] = device(-5, 1.5);
    EXPECT_TRUE(Near(dc, cx, cy - 3, Reddish));
}

TEST_F(CellDrawImage, MonochromeSection) {
    CPaperCellDraw::m_bColor = false;
    CFixedDC dc(800, 600);
    DrawCells(dc);
    ASSERT_TRUE(dc.Image().save(QDir::tempPath() + "/cell_drawing_mono.png"));
    EXPECT_TRUE(Near(dc, 300 - 40 * 2.83465, 600 - (1.5 * 283.465 + 3278) / 10, Dark));
    for (int y = 0; y < 600; ++y)
        for (int x = 50; x < 550; ++x) ASSERT_FALSE(Reddish(dc.GetPixel(x, y))) << x << "," << y;
}
