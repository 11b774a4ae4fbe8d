/*
 * Draws into an in-memory image and reads pixels back to check mapping modes, pens, brushes,
 * raster operations, arcs, paths and text. Expected positions follow from the resolution and the
 * origins each test sets, so changing either means working out the coordinates again. Text checks
 * use tolerances or pixel counts, since glyph shapes depend on the fonts installed.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "framework/dc.h"
#include "qtapp.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// The right and bottom bounds are excluded, so 0 to 101 covers pixels 0 to 100.
int CountNonWhite(CImageDC& dc, int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (dc.GetPixel(x, y) != kWhite) ++n;
    return n;
}

}  // namespace

class DC : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because Qt's font classes need the application
    // object to exist.
    static void SetUpTestSuite() { EnsureApp(); }
};

TEST_F(DC, TwipsMapYUpAndRoundTrip) {
    // An inch is 1440 twips, so 144 dots per inch gives 10 twips per pixel. The point (100, -200)
    // lands at x = 10 and y = 100 + 20 = 120.
    CImageDC dc(200, 200, kWhite, 144);   // 10 twips per pixel
    dc.SetMapMode(MM_TWIPS);
    dc.SetViewportOrg(0, 100);
    POINT p{100, -200};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 120);
    dc.DPtoLP(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, -200);
    POINT up{0, 500};
    dc.LPtoDP(&up);
    EXPECT_EQ(up.y, 50);   // larger y is higher on the output
}

TEST_F(DC, IsotropicTakesTheSmallerScaleAndKeepsSigns) {
    CImageDC dc(100, 100);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(200, -100);
    // The extents alone give 200/1000 = 0.2 across and 100/1000 = 0.1 down. Both axes take 0.1,
    // and y stays negative. The point (600, 600) is then 100 units from the origin, 10 pixels
    // right of and above (50, 50).
    EXPECT_DOUBLE_EQ(dc.ScaleX(), 0.1);
    EXPECT_DOUBLE_EQ(dc.ScaleY(), -0.1);
    dc.SetWindowOrg(500, 500);
    dc.SetViewportOrg(50, 50);
    QPointF d = dc.ToDevice(600, 600);
    EXPECT_DOUBLE_EQ(d.x(), 60);
    EXPECT_DOUBLE_EQ(d.y(), 40);
}

TEST_F(DC, LinesAndFilledPolygonsLandOnTheirPixels) {
    CImageDC dc(100, 100);
    CPen red(PS_SOLID, 0, kRed);
    CBrush blue(kBlue);
    CPen* oldPen = dc.SelectObject(&red);
    dc.MoveTo(10, 10);
    dc.LineTo(50, 10);
    EXPECT_EQ(dc.GetPixel(30, 10), kRed);
    EXPECT_EQ(dc.GetPixel(30, 12), kWhite);
    EXPECT_EQ(dc.GetPixel(60, 10), kWhite);
    CBrush* oldBrush = dc.SelectObject(&blue);
    POINT sq[] = {{20, 30}, {60, 30}, {60, 70}, {20, 70}};
    dc.Polygon(sq, 4);
    EXPECT_EQ(dc.GetPixel(40, 50), kBlue);
    EXPECT_EQ(dc.GetPixel(20, 50), kRed);    // outline in the pen
    EXPECT_EQ(dc.GetPixel(70, 50), kWhite);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

TEST_F(DC, WidePenScalesWithTheMapping) {
    CImageDC dc(100, 100, kWhite, 144);
    dc.SetMapMode(MM_TWIPS);
    dc.SetViewportOrg(0, 0);
    CPen wide(PS_SOLID, 50, kRed);   // 5 pixels
    dc.SelectObject(&wide);
    dc.MoveTo(100, -500);
    dc.LineTo(900, -500);
    // The line is centred on y = 500/10 = 50, so a width of 5 pixels covers rows 48 to 52.
    // GetPixel is given device pixels here, not twips.
    EXPECT_EQ(dc.GetPixel(50, 48), kRed);
    EXPECT_EQ(dc.GetPixel(50, 52), kRed);
    EXPECT_EQ(dc.GetPixel(50, 55), kWhite);
}

TEST_F(DC, NotRasterOpInvertsAndRestores) {
    CImageDC dc(50, 50);
    dc.SetROP2(R2_NOT);
    dc.MoveTo(5, 25);
    dc.LineTo(45, 25);
    EXPECT_EQ(dc.GetPixel(20, 25), RGB(0, 0, 0));
    // Drawing the same line again inverts black back to white; the pen colour plays no part in
    // R2_NOT.
    dc.MoveTo(5, 25);
    dc.LineTo(45, 25);
    EXPECT_EQ(dc.GetPixel(20, 25), kWhite);
    dc.InvertRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 0));
}

TEST_F(DC, ArcRunsCounterclockwiseOnTheOutput) {
    CImageDC dc(101, 101);
    CPen red(PS_SOLID, 0, kRed);
    dc.SelectObject(&red);
    // From three o'clock to twelve o'clock: the upper right quarter only.
    dc.Arc(0, 0, 101, 101, 100, 50, 50, 0);
    // The counted areas stop short of the two axes, so the arc's end pixels do not matter. Running
    // the other way would colour the three quarters that must stay white.
    EXPECT_GT(CountNonWhite(dc, 55, 0, 101, 45), 20);
    EXPECT_EQ(CountNonWhite(dc, 0, 55, 101, 101), 0);
    EXPECT_EQ(CountNonWhite(dc, 0, 0, 45, 45), 0);
}

TEST_F(DC, PathBecomesARegion) {
    CImageDC dc(100, 100);
    dc.BeginPath();
    dc.MoveTo(10, 10);
    dc.LineTo(90, 10);
    dc.LineTo(10, 90);
    dc.EndPath();
    CRgn rgn;
    // The path has only two drawn sides, and the region closes it from (10, 90) back to (10, 10).
    // Points with x + y below 100 are inside, so (20, 20) is and (80, 80) is not.
    ASSERT_TRUE(dc.PathToRegion(&rgn));
    EXPECT_TRUE(rgn.PtInRegion(20, 20));
    EXPECT_FALSE(rgn.PtInRegion(80, 80));
    EXPECT_EQ(CountNonWhite(dc, 0, 0, 100, 100), 0);   // a path draws nothing
}

TEST_F(DC, ChineseTextRendersInTheMappedFaces) {
    EXPECT_TRUE(QFontDatabase::families().contains(MapFaceName("宋体"))) << MapFaceName("宋体").toStdString();
    EXPECT_TRUE(QFontDatabase::families().contains(MapFaceName("黑体")));
    CImageDC dc(300, 100, kWhite, 96);
    LOGFONT lf;
    // A negative height asks for the character height without internal leading, so each square
    // glyph is 24 pixels wide.
    lf.lfHeight = -24;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    SetFaceName(lf, "黑体");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CSize ext = dc.GetTextExtent("土方计算");
    EXPECT_NEAR(ext.cx, 96, 8);   // four square glyphs of 24 pixels
    dc.TextOut(10, 10, "土方计算");
    EXPECT_GT(CountNonWhite(dc, 10, 10, 10 + ext.cx, 10 + ext.cy), 60);
    EXPECT_EQ(CountNonWhite(dc, 0, 50, 300, 100), 0);
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.TextOut(290, 90, "K1+234");
    EXPECT_GT(CountNonWhite(dc, 200, 60, 291, 91), 20);
    // With TA_BASELINE the y of 90 is the baseline, and none of these characters goes below it.
    EXPECT_EQ(CountNonWhite(dc, 200, 92, 300, 100), 0);
}

TEST_F(DC, DrawTextBreaksAndMeasures) {
    CImageDC dc(200, 200);
    LOGFONT lf;
    lf.lfHeight = -20;
    SetFaceName(lf, "宋体");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    // Two 20-pixel glyphs fit in 45 and a third would need 60, so five glyphs break as 2, 2 and 1.
    // DT_CALCRECT only measures and sets the bottom.
    CRect r(0, 0, 45, 0);
    int h = dc.DrawText("土方计算表", &r, DT_WORDBREAK | DT_CALCRECT);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(h, 3 * tm.tmHeight);   // two glyphs per line, three lines
    EXPECT_EQ(r.bottom, h);
    CRect one(0, 0, 0, 0);
    dc.DrawText("土方", &one, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_NEAR(one.right, 40, 3);
}

TEST_F(DC, SaveAndRestoreState) {
    CImageDC dc(10, 10);
    CPen red(PS_SOLID, 0, kRed);
    int saved = dc.SaveDC();
    dc.SetMapMode(MM_TWIPS);
    CPen* before = dc.SelectObject(&red);
    dc.SetTextColor(kBlue);
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    // SelectObject returns the pen that was current, so this shows that RestoreDC had already put
    // the old one back.
    EXPECT_EQ(dc.SelectObject(before), before);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
}
