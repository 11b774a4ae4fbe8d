/*
 * Stands up a host window holding a drawing window with a blue and red picture, and lets tests
 * drive and measure it. SetUp creates a plain widget, has the drawing window take it over and
 * links the host to it, so that the host can pass wheel messages back. Synthetic events go
 * straight to the drawing window's widget and are handled before the helper returns. Pixels come
 * from the surface image, so a test calls Paint after changing state and before reading them.
 */
#include "drawwnd_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

void CTestWnd::Draw(CDC* pDC) {
    ++m_nDraws;
    const CRect& e = m_rcLDraw;
    pDC->FillSolidRect(e, kBlue);
    // With y upward Height() is negative, so adding half of it moves down: for (0, 0, 3000, -1500)
    // the red part is (1500, 0, 3000, -750).
    pDC->FillSolidRect(CRect(e.left + e.Width() / 2, e.top, e.right, e.top + e.Height() / 2), kRed);
}

BOOL CTestWnd::OnCommand(WPARAM wParam, LPARAM) {
    m_commands.push_back(LOWORD(wParam));
    return TRUE;
}

BOOL CHostWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (!m_pDraw) return FALSE;
    m_pDraw->ScreenToClient(&pt);
    m_pDraw->MouseWheel(nFlags, zDelta, pt);
    return TRUE;
}

BOOL CHostWnd::OnCommand(WPARAM wParam, LPARAM) {
    m_commands.push_back(LOWORD(wParam));
    return TRUE;
}

void DrawWnd::SetUpTestSuite() {
    if (!QApplication::instance()) {
        // QApplication refers to argc and argv for its whole life, so they have to outlive this
        // function.
        static int argc = 1;
        static char arg0[] = "drawwnd_tests";
        static char* argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
    }
}

void DrawWnd::SetUp() {
    ASSERT_TRUE(m_host.Create(nullptr, "host", WS_OVERLAPPED | WS_CAPTION, CRect(40, 30, 460, 350), nullptr, 1));
    // The dialog template's static control that the window takes over.
    auto* placeholder = new QWidget(m_host.GetSafeHwnd());
    // The object name stands for the control id, so it must match the 1008 passed to
    // SubclassDlgItem.
    placeholder->setObjectName("1008");
    placeholder->setGeometry(10, 10, 400, 300);
    ASSERT_TRUE(m_wnd.SubclassDlgItem(1008, &m_host));
    m_host.m_pDraw = &m_wnd;
    m_host.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    ASSERT_EQ(m_wnd.GetLogicalDpiX(), 96) << "the hand-worked values assume 96 dpi";
    m_nTwipsPerPixel = 1440 / m_wnd.GetLogicalDpiX();
}

void DrawWnd::TearDown() { QApplication::processEvents(); }

void DrawWnd::Plain(bool hScroll, bool vScroll) {
    m_wnd.m_bHRuler = m_wnd.m_bVRuler = m_wnd.m_bToolbar = false;
    m_wnd.m_bHScroll = hScroll;
    m_wnd.m_bVScroll = vScroll;
    Paint();
}

void DrawWnd::Paint() {
    m_wnd.Invalidate();
    m_wnd.GetSafeHwnd()->repaint();
}

COLORREF DrawWnd::Pixel(int x, int y) {
    QRgb c = m_wnd.GetSurfaceImage().pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

CPoint DrawWnd::ToDevice(CPoint logical) {
    CClientDC dc(&m_wnd);
    m_wnd.PrepareDC(&dc);
    dc.LPtoDP(&logical);
    return logical;
}

CPoint DrawWnd::ToLogical(CPoint device) {
    CClientDC dc(&m_wnd);
    m_wnd.PrepareDC(&dc);
    dc.DPtoLP(&device);
    return device;
}

namespace {

void SendMouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs,
               Qt::KeyboardModifiers m) {
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), b, bs, m);
    QApplication::sendEvent(w, &e);
}

}  // namespace

void DrawWnd::Press(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    SendMouse(m_wnd.GetSafeHwnd(), QEvent::MouseButtonPress, p, b, b, m);
}

void DrawWnd::Move(QPoint p, Qt::MouseButtons held, Qt::KeyboardModifiers m) {
    SendMouse(m_wnd.GetSafeHwnd(), QEvent::MouseMove, p, Qt::NoButton, held, m);
}

// The mask of held buttons is empty because Qt reports the state after the event; a press
// therefore includes its own button.
void DrawWnd::Release(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    SendMouse(m_wnd.GetSafeHwnd(), QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
}

void DrawWnd::Wheel(QPoint p, int delta, Qt::KeyboardModifiers m, Qt::MouseButtons held) {
    QWidget* w = m_wnd.GetSafeHwnd();
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, delta), held, m, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}
