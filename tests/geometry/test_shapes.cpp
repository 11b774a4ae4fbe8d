// Drawing shapes rendered into an image: pens by category, grips, filled
// areas in the cut and fill colours, arcs and Bezier curves.
#include <gtest/gtest.h>

#include <QDir>

#include "framework/dc.h"
#include "geometry/shapes.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// 400 by 400 logical units, y upward, two logical units per pixel.
class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved[0] = CTShape::m_penTemplate;
        m_saved[1] = CTShape::m_penRoad;
        m_saved[2] = CTShape::m_penSelected;
        m_saved[3] = CTShape::m_penLayer;
        m_saved[4] = CTShape::m_penPay;
        m_cut = CTArea::m_colorCut;
        m_fill = CTArea::m_colorFill;
        CTShape::m_penTemplate = Pen(PS_SOLID, RGB(200, 200, 200));
        CTShape::m_penRoad = Pen(PS_SOLID, RGB(255, 0, 0));
        CTShape::m_penSelected = Pen(PS_SOLID, RGB(255, 255, 0));
        CTShape::m_penLayer = Pen(PS_SOLID, RGB(0, 255, 0));
        CTShape::m_penPay = Pen(PS_SOLID, RGB(0, 0, 255));
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(400, 400);
        dc.SetViewportExt(200, -200);
        dc.SetViewportOrg(0, 200);
    }
    void TearDown() override {
        CTShape::m_penTemplate = m_saved[0];
        CTShape::m_penRoad = m_saved[1];
        CTShape::m_penSelected = m_saved[2];
        CTShape::m_penLayer = m_saved[3];
        CTShape::m_penPay = m_saved[4];
        CTArea::m_colorCut = m_cut;
        CTArea::m_colorFill = m_fill;
    }
    static LOGPEN Pen(UINT style, COLORREF c, int width = 0) { return LOGPEN{style, {width, 0}, c}; }
    // The pixel of a logical point.
    COLORREF At(int x, int y) { return dc.GetPixel(x / 2, 200 - y / 2); }
    // Some pixel within one pixel of the logical point has the colour.
    bool Near(int x, int y, COLORREF c) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dc.GetPixel(x / 2 + dx, 200 - y / 2 + dy) == c) return true;
        return false;
    }
    bool NoneNear(int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (dc.GetPixel(x / 2 + dx, 200 - y / 2 + dy) != kBlack) return false;
        return true;
    }

    CImageDC dc{200, 200, kBlack};
    LOGPEN m_saved[5];
    COLORREF m_cut, m_fill;
};

}  // namespace

TEST_F(ShapeTest, LinesDrawWithTheirCategoryPen) {
    CPen current(PS_SOLID, 0, RGB(255, 255, 255));
    CPen* before = dc.SelectObject(&current);
    const COLORREF want[] = {RGB(200, 200, 200), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255),
                             RGB(0, 0, 255), RGB(255, 255, 255)};
    for (int cat = 0; cat < 6; ++cat) {
        CTLine line;
        EXPECT_EQ(line.m_nType, 1);
        line.m_nPenType = cat;
        line.m_pen = Pen(PS_SOLID, RGB(255, 0, 255));
        line.m_ptStart = {20, 40 + 40 * cat};
        line.m_ptEnd = {380, 40 + 40 * cat};
        line.Draw(&dc, 0);
        SCOPED_TRACE(cat);
        EXPECT_EQ(At(200, 40 + 40 * cat), want[cat]);
    }
    // An arc knows no measurement-line pen: the current pen draws it.
    CTArc arc;
    arc.m_nPenType = 4;
    arc.m_pt1 = {100, 100};
    arc.m_pt2 = {300, 300};
    arc.m_pt3 = {300, 200};
    arc.m_pt4 = {100, 200};
    arc.Draw(&dc, 0);
    EXPECT_TRUE(Near(200, 300, RGB(255, 255, 255)));
    EXPECT_EQ(dc.SelectObject(before), &current);
}

TEST_F(ShapeTest, GripsOfASelectedLine) {
    CPen pen(PS_SOLID, 0, RGB(255, 255, 255));
    CBrush brush(RGB(10, 20, 30));
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);

    CTLine line;
    line.m_nPenType = 1;   // red road pen
    line.m_bSelected = 1;
    line.m_ptStart = {100, 100};
    line.m_ptEnd = {300, 100};
    line.Draw(&dc, 1);
    // Grip half side: 6 device pixels are 12 logical units, h = 6, so the
    // squares span device pixels 47..53 and 147..153 around (50, 150) and
    // (150, 150).
    EXPECT_EQ(dc.GetPixel(47, 150), RGB(255, 255, 0));    // start grip: selected pen
    EXPECT_EQ(dc.GetPixel(50, 147), RGB(255, 255, 0));
    EXPECT_EQ(dc.GetPixel(147, 150), RGB(255, 0, 0));     // end grip: its own pen
    EXPECT_EQ(dc.GetPixel(150, 147), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(49, 148), RGB(0, 255, 255));    // both filled with the inverse
    EXPECT_EQ(dc.GetPixel(151, 151), RGB(0, 255, 255));
    EXPECT_EQ(dc.GetPixel(100, 150), RGB(255, 0, 0));     // the line itself
    EXPECT_EQ(dc.GetPixel(44, 150), kBlack);              // nothing outside the grips
    EXPECT_EQ(dc.GetPixel(50, 144), kBlack);
    // The context has its own pen and brush again.
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);
    EXPECT_EQ(dc.SelectObject(oldBrush), &brush);
}

TEST_F(ShapeTest, NoGripsInModeZero) {
    CTLine line;
    line.m_nPenType = 1;
    line.m_bSelected = 1;
    line.m_ptStart = {100, 100};
    line.m_ptEnd = {300, 100};
    line.Draw(&dc, 0);
    EXPECT_EQ(dc.GetPixel(100, 150), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(47, 150), kBlack);
    EXPECT_EQ(dc.GetPixel(50, 147), kBlack);
    EXPECT_EQ(dc.GetPixel(150, 147), kBlack);
}

TEST_F(ShapeTest, AreasFillInTheCutAndFillColours) {
    CPen outline(PS_SOLID, 0, RGB(255, 255, 255));
    dc.SelectObject(&outline);
    CTArea empty;
    EXPECT_EQ(empty.m_nType, 3);
    EXPECT_EQ(empty.m_bFill, 1);
    empty.Draw(&dc, 0);
    EXPECT_TRUE(NoneNear(200, 200));

    CTArea fill;
    fill.m_nCount = 4;
    fill.m_pPoints = new POINT[4]{{40, 40}, {180, 40}, {180, 180}, {40, 180}};
    fill.Draw(&dc, 0);
    EXPECT_EQ(At(110, 110), RGB(0, 128, 128));     // the library's fill colour
    EXPECT_EQ(At(40, 110), RGB(255, 255, 255));    // outlined with the current pen

    CTArea cut(fill);
    cut.m_bFill = 0;
    for (int i = 0; i < 4; ++i) cut.m_pPoints[i].x += 200;
    CTArea::m_colorCut = RGB(128, 128, 0);
    CTArea::m_colorFill = RGB(0, 128, 0);
    cut.Draw(&dc, 0);
    EXPECT_EQ(At(310, 110), RGB(128, 128, 0));
    EXPECT_EQ(At(110, 110), RGB(0, 128, 128));   // the copy left the original alone
    EXPECT_EQ(fill.m_pPoints[0].x, 40);
    EXPECT_NE(cut.m_pPoints, fill.m_pPoints);
}

TEST_F(ShapeTest, AreaCopiesAreDeep) {
    CTArea a;
    a.m_nCount = 3;
    a.m_pPoints = new POINT[3]{{0, 0}, {10, 0}, {0, 10}};
    a.m_nPenType = 2;
    CTArea b;
    b.m_nCount = 1;
    b.m_pPoints = new POINT[1]{{5, 5}};
    b = a;
    ASSERT_EQ(b.m_nCount, 3);
    EXPECT_NE(b.m_pPoints, a.m_pPoints);
    EXPECT_EQ(b.m_pPoints[1].x, 10);
    EXPECT_EQ(b.m_nPenType, 2);
    a.m_pPoints[1].x = 99;
    EXPECT_EQ(b.m_pPoints[1].x, 10);
    b = b;
    EXPECT_EQ(b.m_pPoints[2].y, 10);
    CTArea none(CTArea{});
    EXPECT_EQ(none.m_pPoints, nullptr);
    EXPECT_EQ(none.m_nCount, 0);
}

TEST_F(ShapeTest, BezierRunsFromSecondToThirdPointPulledTowardTheFirst) {
    CTBezier bz;
    EXPECT_EQ(bz.m_nType, 4);
    bz.m_nPenType = 3;
    bz.m_pen = Pen(PS_SOLID, RGB(255, 0, 0));
    bz.m_pt2 = {40, 40};
    bz.m_pt1 = {200, 360};
    bz.m_pt3 = {360, 40};
    bz.Draw(&dc, 0);
    // On the curve: t = 1/2 at (200, 200), t = 1/4 at (120, 160), t = 3/4
    // at (280, 160); its ends; not on the chord nor at the control point.
    EXPECT_TRUE(Near(200, 200, RGB(255, 0, 0)));
    EXPECT_TRUE(Near(120, 160, RGB(255, 0, 0)));
    EXPECT_TRUE(Near(280, 160, RGB(255, 0, 0)));
    EXPECT_TRUE(Near(40, 40, RGB(255, 0, 0)));
    EXPECT_TRUE(Near(360, 40, RGB(255, 0, 0)));
    EXPECT_TRUE(NoneNear(200, 40));
    EXPECT_TRUE(NoneNear(200, 350));
    EXPECT_EQ(dc.GetPixel(17, 180), kBlack);
    // Road-pen curves show grips at both ends.
    bz.m_nPenType = 1;
    bz.Draw(&dc, 0);
    EXPECT_EQ(dc.GetPixel(17, 180), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(177, 180), RGB(255, 0, 0));
}

TEST_F(ShapeTest, ArcRunsCounterclockwiseBetweenItsRadialPoints) {
    CTArc arc;
    EXPECT_EQ(arc.m_nType, 2);
    arc.m_nPenType = 2;
    arc.m_pt1 = {100, 100};
    arc.m_pt2 = {300, 300};
    arc.m_pt3 = {300, 200};   // east
    arc.m_pt4 = {100, 200};   // west
    arc.Draw(&dc, 0);
    EXPECT_TRUE(Near(200, 300, RGB(0, 255, 0)));   // over the top
    EXPECT_TRUE(Near(271, 271, RGB(0, 255, 0)));
    EXPECT_TRUE(NoneNear(200, 100));               // not the bottom half
    EXPECT_TRUE(NoneNear(271, 129));
    EXPECT_TRUE(NoneNear(300, 200 + 30));          // no grips off the road pen
}

TEST_F(ShapeTest, SceneForReview) {
    // A cross-section as the editor shows it, saved for a look.
    CTShape::m_penTemplate = Pen(PS_SOLID, RGB(255, 255, 255));
    CTShape::m_penLayer = Pen(PS_DASH, RGB(0, 255, 0));
    CTArea::m_colorCut = RGB(128, 128, 0);
    CTArea::m_colorFill = RGB(0, 128, 0);
    CTArea fill, cut;
    fill.m_nCount = 3;
    fill.m_pPoints = new POINT[3]{{40, 200}, {200, 200}, {40, 120}};
    cut.m_bFill = 0;
    cut.m_nCount = 3;
    cut.m_pPoints = new POINT[3]{{200, 200}, {360, 200}, {360, 280}};
    CPen none(PS_NULL, 0, 0);
    CPen* old = dc.SelectObject(&none);
    fill.Draw(&dc, 0);
    cut.Draw(&dc, 0);
    dc.SelectObject(old);
    CTLine design, ground, layer;
    design.m_nPenType = 0;
    design.m_ptStart = {40, 200};
    design.m_ptEnd = {360, 200};
    ground.m_nPenType = 1;
    ground.m_bSelected = 1;
    ground.m_ptStart = {40, 120};
    ground.m_ptEnd = {360, 280};
    layer.m_nPenType = 2;
    layer.m_ptStart = {60, 190};
    layer.m_ptEnd = {340, 190};
    design.Draw(&dc, 0);
    ground.Draw(&dc, 1);
    layer.Draw(&dc, 0);
    CTArc arc;
    arc.m_nPenType = 1;
    arc.m_pt1 = {150, 260};
    arc.m_pt2 = {250, 360};
    arc.m_pt3 = {250, 310};
    arc.m_pt4 = {150, 310};
    arc.Draw(&dc, 0);
    CTBezier bz;
    bz.m_nPenType = 3;
    bz.m_pen = Pen(PS_SOLID, RGB(255, 0, 255));
    bz.m_pt2 = {40, 40};
    bz.m_pt1 = {200, 140};
    bz.m_pt3 = {360, 40};
    bz.Draw(&dc, 0);
    EXPECT_EQ(At(80, 180), RGB(0, 128, 0));
    EXPECT_EQ(At(330, 230), RGB(128, 128, 0));
    const QString path = QDir::tempPath() + "/geo1_shapes.png";
    EXPECT_TRUE(dc.Image().scaled(600, 600).save(path));
}
