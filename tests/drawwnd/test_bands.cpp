// Rulers and a screenshot of a complete window.
#include <filesystem>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include "drawwnd/overviewdlg.h"
#include "drawwnd_fixture.h"

namespace {

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 60; }

}  // namespace

TEST_F(DrawWnd, HorizontalRulerDoublesThenSnapsItsStep) {
    // 4 pixels are worth 0.35 ruler units: base step 0.1 doubles to 0.4 and
    // snaps to 1; the ruler runs from -3.24 to 28.3 and starts at 0.
    m_wnd.m_bHRuler = true;
    m_wnd.m_bVRuler = m_wnd.m_bToolbar = m_wnd.m_bHScroll = m_wnd.m_bVScroll = false;
    m_wnd.m_dHRulerScale = 0.0875 / 15;
    m_wnd.m_dHRulerStep = 0.1;
    m_wnd.m_ptOrg = CPoint(57, 0);
    Paint();
    EXPECT_EQ(m_wnd.m_rcHRuler, CRect(20, 0, 380, 20));
    QImage img = Surface();
    EXPECT_EQ(Pixel(200, 5) != kBlack, true);
    // Row 15 crosses every tick once: -3 .. 28.
    int ticks = 0;
    for (int x = 20; x < 380; ++x) ticks += Dark(img, x, 15) ? 1 : 0;
    EXPECT_EQ(ticks, 32);
    for (int v = -3; v <= 28; ++v) {
        int x = int(std::lround(57 + v / 0.0875));
        auto near = [&](int y) { return Dark(img, x - 1, y) || Dark(img, x, y) || Dark(img, x + 1, y); };
        EXPECT_TRUE(near(15)) << v;
        bool labelled = v % 10 == 0, half = v % 10 == 5 || v % 10 == -5;
        EXPECT_EQ(near(11), labelled) << v;            // labelled ticks reach the middle
        EXPECT_EQ(near(18), labelled || half) << v;    // minor ticks stop short of the bottom
    }
    // Labels sit above the labelled ticks only.
    auto inked = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = x0; x <= x1; ++x) n += Dark(img, x, y) ? 1 : 0;
        return n;
    };
    EXPECT_GT(inked(54, 60), 0);     // "0"
    EXPECT_GT(inked(165, 177), 0);   // "10"
    EXPECT_EQ(inked(86, 96), 0);     // nothing over 3
}

TEST_F(DrawWnd, VerticalRulerCountsUpward) {
    // Hundredths of a metre shown in metres, as the editors set it.
    m_wnd.m_bVRuler = true;
    m_wnd.m_bHRuler = m_wnd.m_bToolbar = m_wnd.m_bHScroll = m_wnd.m_bVScroll = false;
    m_wnd.m_dVRulerScale = 0.01;
    m_wnd.m_dVRulerStep = 0.1;
    m_wnd.m_ptOrg = CPoint(0, 150);
    Paint();
    EXPECT_EQ(m_wnd.m_rcVRuler, CRect(0, 20, 20, 280));
    QImage img = Surface();
    // 1 pixel = 0.15: the step 1 ticks every 6.67 pixels, -19 .. 19.
    int ticks = 0;
    for (int y = 20; y < 280; ++y) ticks += Dark(img, 15, y) ? 1 : 0;
    EXPECT_EQ(ticks, 39);
    for (int v : {-10, 0, 10}) {
        int y = int(std::lround(150 - v / 0.15));
        EXPECT_TRUE(Dark(img, 11, y - 1) || Dark(img, 11, y) || Dark(img, 11, y + 1)) << v;
        int ink = 0;   // the turned label beside it
        for (int dy = -8; dy <= 8; ++dy)
            for (int x = 0; x < 9; ++x) ink += Dark(img, x, y + dy) ? 1 : 0;
        EXPECT_GT(ink, 0) << v;
    }
}

TEST_F(DrawWnd, ScreenshotOfACompleteWindow) {
    m_wnd.ShowWindow(SW_HIDE);
    CDravalWnd base;   // the base picture: fan, outline, text, squares
    ASSERT_TRUE(base.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 410, 310), &m_host, 1009));
    base.m_bHRuler = base.m_bVRuler = base.m_bToolbar = true;
    base.m_dHRulerScale = base.m_dVRulerScale = 0.01;
    base.m_dHRulerStep = base.m_dVRulerStep = 0.1;
    const int funcs[] = {5, 6, 0, 3, 4, 7};
    for (int i = 0; i < 6; ++i) base.m_nToolbarFunc[i] = funcs[i];
    base.ResetWnd();
    base.ZoomFit();
    base.Invalidate();
    QApplication::processEvents();
    QPixmap shot = m_host.GetSafeHwnd()->grab();
    auto dir = std::filesystem::temp_directory_path();
    EXPECT_TRUE(shot.save(QString::fromStdString((dir / "drawwnd_window.png").string())));
    EXPECT_EQ(base.m_nZoom, 72u);   // 6000 by 5000 twips into 360 by 240 pixels
    // Zoomed in twice about the centre, with thumbs on both bars.
    base.OnFunction(5, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    base.OnFunction(5, CDravalWnd::NoPoint(), CDravalWnd::NoPoint());
    EXPECT_EQ(base.m_nZoom, 100u);
    QApplication::processEvents();
    EXPECT_FALSE(base.m_rcHThumb.IsRectEmpty());
    EXPECT_TRUE(m_host.GetSafeHwnd()->grab().save(QString::fromStdString((dir / "drawwnd_zoomed.png").string())));
    // The overview of the same picture.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(390, 290), QPointF(base.GetSafeHwnd()->mapToGlobal(QPoint(390, 290))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(base.GetSafeHwnd(), &press);
    ASSERT_NE(base.m_pOverview, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(base.m_pOverview->GetSafeHwnd()->grab().save(
        QString::fromStdString((dir / "drawwnd_overview.png").string())));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(390, 290), QPointF(base.GetSafeHwnd()->mapToGlobal(QPoint(390, 290))),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(base.GetSafeHwnd(), &release);
}
