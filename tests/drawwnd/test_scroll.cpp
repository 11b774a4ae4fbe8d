// The window's own scroll bars: arrows with their repeat timer, thumbs,
// thumb drags and track clicks. A 1000 by 1000 pixel extent in a 380 by
// 280 drawing area, origin (-300, -300) unless a case says otherwise.
#include <QApplication>
#include <QElapsedTimer>

#include "drawwnd_fixture.h"

namespace {

class Scrolling : public DrawWnd {
protected:
    void SetUp() override {
        DrawWnd::SetUp();
        m_wnd.SetRectLDraw(CRect(0, 0, 15000, -15000));
        m_wnd.m_ptOrg = CPoint(-300, -300);
        Plain(true, true);
    }
};

}  // namespace

TEST_F(Scrolling, ArrowsStepByTheMoveUnitUpToTheEdge) {
    struct Case {
        QPoint at;
        int action;
        CPoint org;
    } cases[] = {
        {QPoint(10, 290), 101, CPoint(-260, -300)},   // the unit is max(40, 380 / 50)
        {QPoint(370, 290), 102, CPoint(-340, -300)},
        {QPoint(390, 10), 103, CPoint(-300, -260)},
        {QPoint(390, 270), 104, CPoint(-300, -340)},
    };
    for (const Case& c : cases) {
        m_wnd.m_ptOrg = CPoint(-300, -300);
        Paint();
        Press(c.at, Qt::LeftButton);
        EXPECT_EQ(m_wnd.m_nAction, c.action);
        EXPECT_EQ(m_wnd.m_ptOrg, c.org);
        EXPECT_TRUE(m_wnd.HasTimer(UINT_PTR(c.action)));
        Release(c.at, Qt::LeftButton);
        EXPECT_FALSE(m_wnd.HasTimer(UINT_PTR(c.action)));
        EXPECT_EQ(m_wnd.m_nAction, 0);
    }
    // Near the left edge the step stops at the edge, then does nothing.
    m_wnd.m_ptOrg = CPoint(-20, -300);
    Paint();
    Press(QPoint(10, 290), Qt::LeftButton);
    Release(QPoint(10, 290), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg.x, 0);
    m_wnd.Scroll(101, 0);
    EXPECT_EQ(m_wnd.m_ptOrg.x, 0);
    m_wnd.Scroll(102, 3);   // three units at once
    EXPECT_EQ(m_wnd.m_ptOrg.x, -120);
}

TEST_F(Scrolling, AHeldArrowRepeatsEveryTwoHundredMilliseconds) {
    Press(QPoint(10, 290), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg.x, -260);
    QElapsedTimer clock;
    clock.start();
    while (m_wnd.m_ptOrg.x == -260 && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_wnd.m_ptOrg.x, -220);
    EXPECT_GE(clock.elapsed(), 150);
    Release(QPoint(10, 290), Qt::LeftButton);
    int x = m_wnd.m_ptOrg.x;
    clock.restart();
    while (clock.elapsed() < 450) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_wnd.m_ptOrg.x, x);
}

TEST_F(Scrolling, ThumbsShowTheVisiblePart) {
    EXPECT_EQ(m_wnd.m_rcHScroll, CRect(0, 280, 380, 300));
    EXPECT_EQ(m_wnd.m_rcHThumb, CRect(134, 280, 238, 300));
    EXPECT_EQ(m_wnd.m_rcVScroll, CRect(380, 0, 400, 280));
    EXPECT_EQ(m_wnd.m_rcVThumb, CRect(380, 104, 400, 142));
    EXPECT_EQ(Pixel(180, 290), RGB(180, 180, 200));
    EXPECT_EQ(Pixel(60, 290), RGB(100, 100, 100));
    EXPECT_EQ(Pixel(390, 290), kBlue);   // the corner box shows what the hook drew there
    // A huge extent: the thumb is a 6-pixel marker.
    m_wnd.SetRectLDraw(CRect(0, 0, 150000, -150000));
    m_wnd.m_ptOrg = CPoint(-5000, -300);
    Paint();
    EXPECT_EQ(m_wnd.m_rcHThumb, CRect(194, 280, 200, 300));
    // All visible: no thumb.
    m_wnd.SetRectLDraw(CRect(0, 0, 3000, -1500));
    m_wnd.ZoomFit();
    Paint();
    EXPECT_TRUE(m_wnd.m_rcHThumb.IsRectEmpty());
    EXPECT_TRUE(m_wnd.m_rcVThumb.IsRectEmpty());
    for (QPoint at : {QPoint(10, 290), QPoint(370, 290)}) {
        Press(at, Qt::LeftButton);
        Release(at, Qt::LeftButton);
        CPoint settled = m_wnd.m_ptOrg;
        Press(at, Qt::LeftButton);
        Release(at, Qt::LeftButton);
        EXPECT_EQ(m_wnd.m_ptOrg, settled);   // at the edge limit the arrow does nothing
        EXPECT_NEAR(m_wnd.m_ptOrg.x, 0, 1);
    }
}

TEST_F(Scrolling, DraggingTheThumbScrollsWithTheGrabOffset) {
    Press(QPoint(150, 290), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nAction, 105);
    EXPECT_EQ(m_wnd.m_ptDown.x, 95);   // (150 - 134 + 20) * 380 / (104 + 40)
    Move(QPoint(200, 290), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-431, -300));
    Move(QPoint(380, 290), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-620, -300));   // the right edge of the extent meets the area's
    Release(QPoint(380, 290), Qt::LeftButton);
    // The vertical thumb the same way.
    Paint();
    CRect t = m_wnd.m_rcVThumb;
    Press(QPoint(390, t.top + 5), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nAction, 106);
    Move(QPoint(390, 279), Qt::LeftButton);
    Release(QPoint(390, 279), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg.y, 280 - 1000);
}

TEST_F(Scrolling, ATrackClickCentresOnThatPartOfTheExtent) {
    Press(QPoint(300, 290), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nAction, 107);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-599, -300));
    Move(QPoint(100, 290), Qt::LeftButton);   // only a thumb follows the mouse
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(-599, -300));
    Release(QPoint(100, 290), Qt::LeftButton);
    CPoint centre = ToLogical(CPoint(190, 140));
    EXPECT_NEAR(centre.x, 15000 * 300 / 380, 15);
    Paint();
    Press(QPoint(390, 20), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_nAction, 108);
    Release(QPoint(390, 20), Qt::LeftButton);
    EXPECT_EQ(m_wnd.m_ptOrg.y, 0);   // clamped at the top edge
}

TEST_F(Scrolling, ASmallWindowDrawsNoBarsButKeepsTheirBands) {
    m_wnd.MoveWindow(10, 10, 50, 50);
    Paint();
    EXPECT_TRUE(m_wnd.m_rcHScroll.IsRectEmpty());
    EXPECT_TRUE(m_wnd.m_rcVScroll.IsRectEmpty());
    EXPECT_EQ(m_wnd.m_rcDraw, CRect(0, 0, 30, 30));
    m_wnd.m_bHRuler = m_wnd.m_bToolbar = true;
    Paint();
    EXPECT_TRUE(m_wnd.m_rcHRuler.IsRectEmpty());
    EXPECT_TRUE(m_wnd.m_rcToolbar.IsRectEmpty());
    EXPECT_EQ(m_wnd.m_rcDraw, CRect(0, 40, 30, 30));
}
