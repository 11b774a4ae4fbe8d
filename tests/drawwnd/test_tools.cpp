// Tool modes with the mouse: pan, zoom tools, rubber-band zoom, the
// right-button cross-hair, and the button strip.
#include <QApplication>

#include "drawwnd/draval_res.h"
#include "drawwnd_fixture.h"

namespace {

class Tools : public DrawWnd {
protected:
    void SetUp() override {
        DrawWnd::SetUp();
        m_wnd.SetRectLDraw(CRect(0, 0, 15000, -15000));   // 1000 by 1000 pixels at 100 percent
        m_wnd.m_ptOrg = CPoint(-300, -300);
        Plain(true, true);                                 // drawing area 380 by 280
    }
    // Pixels of the surface inside r that differ from `clean`.
    int Changed(const QImage& clean, const CRect& r) {
        QImage now = Surface();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (now.pixel(x, y) != clean.pixel(x, y)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Tools, PanFollowsThePointerAndKeepsThePictureInTheArea) {
    m_wnd.OnFunction(3, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    Press(QPoint(100, 100), Qt::LeftButton);
    EXPECT_EQ(m_wnd.GetCursor(), LoadCursor(IDC_DRAVAL_GRAB));
    Move(QPoint(150, 130), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-250, -270));
    Move(QPoint(370, 130), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-30, -270));
    Release(QPoint(370, 130), Qt::LeftButton);
    EXPECT_EQ(m_wnd.GetCursor(), LoadCursor(IDC_DRAVAL_HAND));
    Press(QPoint(10, 130), Qt::LeftButton);
    Move(QPoint(370, 130), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(0, -270));   // the left edge stops at the area's
    Release(QPoint(370, 130), Qt::LeftButton);
    EXPECT_TRUE(CDravalWnd::IsNone(m_wnd.m_ptDown));
}

TEST_F(Tools, APanDragStartedOffTheDrawingAreaDoesNotJump) {
    m_wnd.m_bHRuler = true;
    Paint();
    m_wnd.OnFunction(3, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    Press(QPoint(100, 10), Qt::LeftButton);   // on the ruler
    Move(QPoint(150, 100), Qt::LeftButton);
    Release(QPoint(150, 100), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-300, -300));
    Press(QPoint(300, 290), Qt::LeftButton);   // a track click scrolls once...
    CPoint afterClick = m_wnd.m_ptOrg;
    EXPECT_NE(afterClick, CPoint(-300, -300));
    Move(QPoint(200, 100), Qt::LeftButton);    // ...and the drag into the area pans nothing
    Release(QPoint(200, 100), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, afterClick);
}

TEST_F(Tools, ZoomToolsStepAtThePressedPoint) {
    struct Case {
        int mode;
        unsigned zoom;
        UINT cursor;
    } cases[] = {{1, 125, IDC_DRAVAL_ZOOMIN}, {2, 75, IDC_DRAVAL_ZOOMOUT}};
    for (const Case& c : cases) {
        m_wnd.m_nZoom = 100;
        m_wnd.m_ptOrg = CPoint(-300, -300);
        Paint();
        m_wnd.OnFunction(c.mode, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
        CPoint fixed = ToLogical(CPoint(100, 100));
        Press(QPoint(100, 100), Qt::LeftButton);
        EXPECT_EQ(m_wnd.GetCursor(), LoadCursor(c.cursor));
        Release(QPoint(100, 100), Qt::LeftButton);
        EXPECT_EQ(m_wnd.m_nZoom, c.zoom);
        CPoint now = ToDevice(fixed);
        EXPECT_NEAR(now.x, 100, 1);
        EXPECT_NEAR(now.y, 100, 1);
        Move(QPoint(390, 100), {});   // off the area: the arrow
        EXPECT_EQ(m_wnd.GetCursor(), LoadCursor(IDC_DRAVAL_ARROW));
    }
}

TEST_F(Tools, RubberBandZoomsToTheDraggedRectangle) {
    m_wnd.m_ptOrg = CPoint(0, 0);
    Paint();
    QImage clean = Surface();
    m_wnd.OnFunction(4, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    Press(QPoint(100, 80), Qt::LeftButton);
    Move(QPoint(150, 100), Qt::LeftButton);
    EXPECT_GT(Changed(clean, CRect(146, 83, 154, 97)), 0);    // the band's right side
    Move(QPoint(200, 160), Qt::LeftButton);
    EXPECT_EQ(Changed(clean, CRect(146, 83, 154, 97)), 0);    // the first band is gone
    EXPECT_GT(Changed(clean, CRect(196, 83, 204, 157)), 0);   // the new one is there
    Release(QPoint(200, 160), Qt::LeftButton);
    // (100, 80)-(200, 160) is (1500, -1200)-(3000, -2400): 380 and 350
    // percent fit; the smaller wins and the rectangle is centred across.
    EXPECT_EQ(m_wnd.m_nZoom, 350u);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-336, -280));
    CPoint mid = ToDevice(CPoint(2250, -1800));
    EXPECT_NEAR(mid.x, 190, 1);
    EXPECT_NEAR(mid.y, 140, 1);
    EXPECT_EQ(m_wnd.m_nToolMode, 4);   // the tool stays

    // Along a line there is nothing to zoom to: only a repaint.
    Paint();
    int draws = m_wnd.m_nDraws;
    Press(QPoint(100, 80), Qt::LeftButton);
    Move(QPoint(200, 80), Qt::LeftButton);
    Release(QPoint(200, 80), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nZoom, 350u);
    QApplication::processEvents();
    EXPECT_GT(m_wnd.m_nDraws, draws);
}

TEST_F(Tools, CrossHairInvertsAndFollowsOnlyInSelectMode) {
    QImage clean = Surface();
    Press(QPoint(100, 100), Qt::RightButton);
    EXPECT_GT(Changed(clean, CRect(0, 100, 380, 101)), 0);
    EXPECT_GT(Changed(clean, CRect(100, 0, 101, 280)), 0);
    EXPECT_EQ(Changed(clean, CRect(0, 282, 380, 300)), 0);   // stops above the scroll bar
    Move(QPoint(200, 150), Qt::RightButton);
    EXPECT_EQ(Changed(clean, CRect(0, 100, 190, 101)), 0);   // the old one erased
    EXPECT_GT(Changed(clean, CRect(0, 150, 380, 151)), 0);
    Release(QPoint(200, 150), Qt::RightButton);
    m_wnd.GetSafeHwnd()->repaint();
    EXPECT_EQ(Changed(clean, CRect(0, 0, 400, 300)), 0);

    m_wnd.OnFunction(3, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    Press(QPoint(100, 100), Qt::RightButton);
    Move(QPoint(200, 150), Qt::RightButton);
    EXPECT_GT(Changed(clean, CRect(0, 100, 190, 101)), 0);   // stays where it was pressed
    EXPECT_EQ(Changed(clean, CRect(0, 150, 90, 151)), 0);
    Release(QPoint(200, 150), Qt::RightButton);
}

// ---------------------------------------------------------------- button strip

namespace {

class Strip : public DrawWnd {
protected:
    void SetUp() override {
        DrawWnd::SetUp();
        m_wnd.SetRectLDraw(CRect(0, 0, 15000, -15000));
        m_wnd.m_bHRuler = m_wnd.m_bVRuler = m_wnd.m_bToolbar = true;
        const int funcs[] = {5, 6, 0, 3, 4, 7};
        for (int i = 0; i < 6; ++i) m_wnd.m_nToolbarFunc[i] = funcs[i];
        Paint();
    }
    QPoint In(int i) { return QPoint(m_wnd.m_rcButton[i].left + 5, 30); }
};

}  // namespace

TEST_F(Strip, ButtonsAreLaidOutInARow) {
    EXPECT_EQ(m_wnd.m_rcToolbar, CRect(20, 20, 380, 40));
    EXPECT_EQ(m_wnd.m_rcButton[0], CRect(23, 22, 73, 38));   // picture and a short caption: 50 wide
    EXPECT_EQ(m_wnd.m_rcButton[1], CRect(76, 22, 126, 38));
    int shown = 0;
    for (int i = 0; i < 11; ++i) {
        if (m_wnd.m_rcButton[i].IsRectEmpty()) break;
        ++shown;
        EXPECT_LE(m_wnd.m_rcButton[i].right, 380);
        if (i > 0) {
            EXPECT_EQ(m_wnd.m_rcButton[i].left, m_wnd.m_rcButton[i - 1].right + 3);
        }
    }
    EXPECT_GE(shown, 4);
    for (int i = shown; i < 11; ++i) EXPECT_TRUE(m_wnd.m_rcButton[i].IsRectEmpty());
    // The select button (the current mode) is sunk, the others raised.
    EXPECT_EQ(Pixel(m_wnd.m_rcButton[2].left + 10, 22), RGB(128, 128, 128));
    EXPECT_EQ(Pixel(m_wnd.m_rcButton[0].left + 10, 22), RGB(250, 250, 250));
}

TEST_F(Strip, ReleaseOnTheStripPerformsTheButton) {
    Press(In(1), Qt::LeftButton);   // zoom out
    EXPECT_EQ(m_wnd.m_nPressedFunc, 6);
    m_wnd.GetSafeHwnd()->repaint();
    EXPECT_EQ(Pixel(m_wnd.m_rcButton[1].left + 10, 22), RGB(128, 128, 128));
    Release(In(1), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nZoom, 75u);
    EXPECT_EQ(m_wnd.m_nPressedFunc, -1);

    Press(In(0), Qt::LeftButton);   // zoom in, released in the gap after it
    Release(QPoint(m_wnd.m_rcButton[0].right + 1, 30), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nZoom, 100u);

    Press(In(0), Qt::LeftButton);   // pressed on zoom in, released on zoom out
    Release(In(1), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nZoom, 75u);

    Press(In(3), Qt::LeftButton);   // pan, released on the picture: nothing
    Release(QPoint(200, 200), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nToolMode, 0);
    EXPECT_EQ(m_wnd.m_nPressedFunc, -1);

    Press(In(3), Qt::LeftButton);
    Release(In(3), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nToolMode, 3);
}
