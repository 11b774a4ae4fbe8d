// Mapping, layout, zoom steps, the wheel and the fits. Values are worked by
// hand at 96 dpi: 15 twips to the pixel at 100 percent.
#include <QApplication>

#include "drawwnd_fixture.h"

// 1500 twips / 15 give 100 pixels, and y changes sign on the way to the device. The origin is in
// device pixels and is not scaled by the zoom: at 200 percent x is 200 + 30 = 230 and y is 200 -
// 10 = 190.
TEST_F(DrawWnd, TwipsAtHundredPercentWithYUpward) {
    Plain();
    EXPECT_EQ(ToDevice(CPoint(1500, -1500)), CPoint(100, 100));
    EXPECT_EQ(ToDevice(CPoint(0, 300)), CPoint(0, -20));   // larger y is higher
    m_wnd.m_ptOrg = CPoint(30, -10);
    EXPECT_EQ(ToDevice(CPoint(1500, -1500)), CPoint(130, 90));
    m_wnd.m_nZoom = 200;
    EXPECT_EQ(ToDevice(CPoint(1500, -1500)), CPoint(230, 190));
    EXPECT_EQ(ToLogical(CPoint(230, 190)), CPoint(1500, -1500));
}

// Each band takes 20 pixels from its side of the 400 by 300 client. The horizontal ruler and the
// tool strip both lie at the top, so together they move it to 40. The corner box exists only where
// both scroll bars meet; otherwise its rectangle is parked far outside the client, where no click
// can hit it.
TEST_F(DrawWnd, BandsNarrowTheDrawingArea) {
    struct Case {
        bool hRuler, vRuler, strip, hScroll, vScroll;
        CRect draw;
        bool corner;
    } cases[] = {
        {false, false, false, false, false, CRect(0, 0, 400, 300), false},
        {true, true, true, true, true, CRect(20, 40, 380, 280), true},
        {true, false, false, true, false, CRect(0, 20, 400, 280), false},
        {false, true, true, false, true, CRect(20, 20, 380, 300), false},
    };
    for (const Case& c : cases) {
        m_wnd.m_bHRuler = c.hRuler;
        m_wnd.m_bVRuler = c.vRuler;
        m_wnd.m_bToolbar = c.strip;
        m_wnd.m_bHScroll = c.hScroll;
        m_wnd.m_bVScroll = c.vScroll;
        ToDevice(CPoint(0, 0));   // prepares a context, which lays out the bands
        EXPECT_EQ(m_wnd.m_rcClient, CRect(0, 0, 400, 300));
        EXPECT_EQ(m_wnd.m_rcDraw, c.draw);
        EXPECT_EQ(m_wnd.m_rcCorner, c.corner ? CRect(380, 280, 400, 300) : CRect(-100000, -100000, -100000, -100000));
    }
}

TEST_F(DrawWnd, PaintShowsThePictureInTheDrawingArea) {
    Plain();
    m_wnd.SetRectLDraw(CRect(0, 0, 3000, -1500));   // 200 by 100 pixels at (0, 0)
    Paint();
    EXPECT_EQ(Pixel(50, 75), kBlue);
    EXPECT_EQ(Pixel(150, 25), kRed);    // the top-right quarter
    EXPECT_EQ(Pixel(250, 50), kBlack);  // background beyond the extent
    EXPECT_EQ(Pixel(50, 150), kBlack);
}

// A step goes to the next multiple of 25 rather than adding 25, so 110 becomes 125 or 100. The
// results stop at 50 and 250. Without a given point, the centre of the drawing area has to stay
// fixed.
TEST_F(DrawWnd, ZoomStepsStayInsideTheLimits) {
    struct Case {
        unsigned zoom;
        int func;
        unsigned expected;
    } cases[] = {
        {100, 5, 125}, {100, 6, 75}, {110, 5, 125}, {110, 6, 100},
        {240, 5, 250}, {250, 5, 250}, {50, 6, 50}, {60, 6, 50},
    };
    Plain(true, true);
    m_wnd.SetRectLDraw(CRect(0, 0, 30000, -30000));
    for (const Case& c : cases) {
        m_wnd.m_nZoom = c.zoom;
        m_wnd.m_ptOrg = CPoint(-100, -100);
        CPoint centre((m_wnd.m_rcDraw.left + m_wnd.m_rcDraw.right) / 2, (m_wnd.m_rcDraw.top + m_wnd.m_rcDraw.bottom) / 2);
        // Taken after the zoom and origin are set, since the logical point under the centre
        // depends on both.
        CPoint fixed = ToLogical(centre);
        m_wnd.OnFunction(c.func, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
        EXPECT_EQ(m_wnd.m_nZoom, c.expected) << c.zoom << " func " << c.func;
        CPoint now = ToDevice(fixed);
        EXPECT_NEAR(now.x, centre.x, 1);
        EXPECT_NEAR(now.y, centre.y, 1);
    }
}

// At 175 percent the point lies 350 by 233 pixels from the origin, so the origin has to move to
// about (-150, -100) to keep it at (200, 133). One pixel of tolerance covers the rounding.
TEST_F(DrawWnd, ZoomKeepsTheLogicalPointUnderItsPixel) {
    Plain();
    m_wnd.SetRectLDraw(CRect(0, 0, 30000, -30000));
    CPoint p(3000, -2000);
    CPoint before = ToDevice(p);   // (200, 133)
    m_wnd.Zoom(p, 175, false);
    EXPECT_EQ(m_wnd.m_nZoom, 175u);
    CPoint after = ToDevice(p);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    m_wnd.Zoom(p, 1000, false);   // no limit on a direct zoom
    EXPECT_EQ(m_wnd.m_nZoom, 1000u);
}

TEST_F(DrawWnd, WheelZoomsOnlyWithoutKeysInsideTheDrawingArea) {
    m_wnd.m_bHRuler = m_wnd.m_bVRuler = true;
    m_wnd.SetRectLDraw(CRect(0, 0, 30000, -30000));
    Paint();
    QPoint inside(200, 150);
    CPoint fixed = ToLogical(CPoint(200, 150));
    Wheel(inside, -120);   // toward the user: in
    EXPECT_EQ(m_wnd.m_nZoom, 125u);
    CPoint now = ToDevice(fixed);
    EXPECT_NEAR(now.x, 200, 1);
    EXPECT_NEAR(now.y, 150, 1);
    Wheel(inside, 120);
    // Two notches away from the user step from 125 through 100 to 75. The three wheel events after
    // that must leave 75 alone: one has Ctrl down, one a mouse button held, one is outside the
    // drawing area.
    Wheel(inside, 120);
    EXPECT_EQ(m_wnd.m_nZoom, 75u);
    Wheel(inside, -120, Qt::ControlModifier);
    Wheel(inside, -120, {}, Qt::LeftButton);
    Wheel(QPoint(200, 10), -120);   // on the horizontal ruler
    EXPECT_EQ(m_wnd.m_nZoom, 75u);
}

// The smaller of the two ratios wins. The first extent is 200 by 100 pixels at 100 percent, so
// width allows 200 and height 300; at 200 it is 200 pixels high and leaves (300 - 200) / 2 = 50
// above. The second is 100 by 600, so height allows only 50, and (400 - 50) / 2 = 175 remains on
// the left.
TEST_F(DrawWnd, FitCentresTheSpareAxis) {
    struct Case {
        CRect extent;
        unsigned zoom;
        CPoint org;
    } cases[] = {
        {CRect(0, 0, 3000, -1500), 200, CPoint(0, 50)},   // wide and flat: centred vertically
        {CRect(0, 0, 1500, -9000), 50, CPoint(175, 0)},   // tall and narrow: centred horizontally
    };
    Plain();
    for (const Case& c : cases) {
        m_wnd.ResetWnd();
        m_wnd.SetRectLDraw(c.extent);
        m_wnd.OnFunction(7, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
        EXPECT_EQ(m_wnd.m_nZoom, c.zoom);
        EXPECT_EQ(m_wnd.m_ptOrg, c.org);
        CPoint mid = ToDevice(CPoint((c.extent.left + c.extent.right) / 2, (c.extent.top + c.extent.bottom) / 2));
        EXPECT_NEAR(mid.x, 200, 1);
        EXPECT_NEAR(mid.y, 150, 1);
    }
    // The first case on screen: the extent fills 0..400 by 50..250.
    m_wnd.SetRectLDraw(cases[0].extent);
    m_wnd.ZoomFit();
    Paint();
    EXPECT_EQ(Pixel(300, 100), kRed);
    EXPECT_EQ(Pixel(100, 200), kBlue);
    EXPECT_EQ(Pixel(200, 30), kBlack);
    EXPECT_EQ(Pixel(200, 270), kBlack);
}

TEST_F(DrawWnd, FitWidthAndHeightPutTheTopLeftCornerAtTheAreaCorner) {
    Plain();
    m_wnd.SetRectLDraw(CRect(-1500, 750, 1500, -750));
    m_wnd.m_nToolMode = 3;
    m_wnd.m_ptOrg = CPoint(30, 40);
    m_wnd.OnFunction(8, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    EXPECT_EQ(m_wnd.m_nZoom, 200u);
    // The corner (-1500, 750) maps to (-200, -100) at 200 percent, so this origin brings it to (0,
    // 0). The earlier (30, 40) must be replaced, not added to.
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(200, 100));
    EXPECT_EQ(m_wnd.m_nToolMode, 0);
    m_wnd.m_ptOrg = CPoint(30, 40);
    m_wnd.m_nZoom = 100;
    m_wnd.OnFunction(9, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    EXPECT_EQ(m_wnd.m_nZoom, 300u);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(300, 150));
    EXPECT_EQ(ToDevice(CPoint(-1500, 750)), CPoint(0, 0));
}

TEST_F(DrawWnd, FitsOfEmptyExtentsAndZeroZoomsNeverDivideByZero) {
    Plain();
    // An axis without length is left out of the fit, and the other one decides. The last extent is
    // 4000000000 twips wide, more than a 32-bit int holds, and its true ratio would round down to
    // 0.
    struct Case {
        CRect extent;
        unsigned zoom;   // after ZoomFit, from 100
    } cases[] = {
        {CRect(700, -700, 700, -700), 100},   // a point: nothing to fit
        {CRect(0, 0, 3000, 0), 200},          // a flat line fits its width
        {CRect(0, 0, 0, -1500), 300},         // an upright line its height
        {CRect(-2000000000, 0, 2000000000, -10), 1},   // far too big: 1, never 0
    };
    for (const Case& c : cases) {
        m_wnd.ResetWnd();
        m_wnd.SetRectLDraw(c.extent);
        m_wnd.ZoomFit();
        EXPECT_EQ(m_wnd.m_nZoom, c.zoom);
        m_wnd.ZoomFitWidth();
        m_wnd.ZoomFitHeight();
        EXPECT_GE(m_wnd.m_nZoom, 1u);
        Paint();
    }
    // The flat line lands across the middle of the area.
    m_wnd.ResetWnd();
    m_wnd.SetRectLDraw(cases[1].extent);
    m_wnd.ZoomFit();
    // The line has no height, so all 300 pixels are spare and half of them go above it.
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(0, 150));

    m_wnd.SetRectLDraw(CRect(0, 0, 3000, -1500));
    m_wnd.m_nZoom = 0;   // written directly by an owner
    m_wnd.m_ptOrg = CPoint(0, 0);
    EXPECT_EQ(ToDevice(CPoint(1500, -1500)), CPoint(1, 1));   // mapped as 1 percent
    Paint();
    // The mapping above only treats a stored 0 as 1 percent, whereas Zoom has to store the 1.
    m_wnd.Zoom(CPoint(0, 0), 0, true);
    EXPECT_EQ(m_wnd.m_nZoom, 1u);
    m_wnd.m_nZoom = 100;
    m_wnd.SetZoomUnit(0);
    m_wnd.SetZoomMax(1000);
    m_wnd.OnFunction(5, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    EXPECT_EQ(m_wnd.m_nZoom, 101u);   // a zero step counts as 1
}

// The return value tells what happened: -1 when the origin is already right, 0 when the point
// reached the area's corner, 1 when the extent's edge stopped it short.
TEST_F(DrawWnd, SetToLDrawKeepsTheExtentInView) {
    Plain(true, true);   // area 380 by 280
    m_wnd.SetRectLDraw(CRect(0, 0, 15000, -15000));   // 1000 by 1000 pixels
    m_wnd.m_ptOrg = CPoint(-300, -300);
    Paint();
    int draws = m_wnd.m_nDraws;
    CPoint topLeft = ToLogical(CPoint(0, 0));
    EXPECT_EQ(m_wnd.SetToLDraw(topLeft, true), -1);
    // Lets a pending repaint run, so that an unwanted one would show in the count.
    QApplication::processEvents();
    EXPECT_EQ(m_wnd.m_nDraws, draws);   // no repaint
    EXPECT_EQ(m_wnd.SetToLDraw(CPoint(3000, -1500), true), 0);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-200, -100));
    // Beyond the right and bottom edges: the extent's corner meets the area's.
    EXPECT_EQ(m_wnd.SetToLDraw(CPoint(14000, -14000), true), 1);
    // Unclamped, 14000 / 15 would put the origin at -933 and show empty background past the
    // extent; it stops at (-620, -720).
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(380 - 1000, 280 - 1000));
    QApplication::processEvents();
    EXPECT_GT(m_wnd.m_nDraws, draws);
}
