// The corner box: its popup menu (right button) and the overview popup
// (left button); the window taking over a dialog's static control.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "drawwnd/draval_res.h"
#include "drawwnd/overviewdlg.h"
#include "drawwnd_fixture.h"

namespace {

struct SeenItem {
    QString text;
    bool checked;
    bool operator==(const SeenItem& o) const { return text == o.text && checked == o.checked; }
};

// Answers the next popup menu with the item of that text (none: dismiss)
// and records what the menu offered.
void AnswerMenu(const QString& choice, std::vector<SeenItem>* seen) {
    QTimer::singleShot(0, [choice, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* pick = nullptr;
        for (QAction* a : menu->actions()) {
            seen->push_back({a->isSeparator() ? QString("-") : a->text(), a->isChecked()});
            if (a->text() == choice) pick = a;
        }
        if (pick) pick->trigger();
        menu->close();
    });
}

}  // namespace

TEST_F(DrawWnd, CornerMenuIsDispatchedByTheWindowItself) {
    m_wnd.SetRectLDraw(CRect(0, 0, 3000, -1500));
    Plain(true, true);
    m_wnd.m_nToolMode = 3;
    int draws = m_wnd.m_nDraws;
    std::vector<SeenItem> seen;
    AnswerMenu("区域放大", &seen);
    Press(QPoint(390, 290), Qt::RightButton);   // the menu takes the release
    const std::vector<SeenItem> expected = {
        {"选择状态", false}, {"拖动状态", true}, {"区域放大", false}, {"放大状态", false}, {"缩小状态", false},
        {"-", false}, {"合适宽度", false}, {"合适高度", false}, {"合适比例", false}, {"重置窗口", false}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_wnd.m_nToolMode, 4);
    // The ids are project commands as well: no command handler saw them.
    EXPECT_TRUE(m_wnd.m_commands.empty());
    EXPECT_TRUE(m_host.m_commands.empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);   // the next click elsewhere is not swallowed
    QApplication::processEvents();
    EXPECT_EQ(m_wnd.m_nDraws, draws);   // a mode change does not repaint

    seen.clear();
    AnswerMenu("合适比例", &seen);
    Press(QPoint(390, 290), Qt::RightButton);
    EXPECT_EQ(m_wnd.m_nZoom, 190u);   // the extent fitted into 380 by 280
    EXPECT_EQ(m_wnd.m_nToolMode, 0);
    EXPECT_EQ(seen[2].checked, true);   // 区域放大 was the mode

    // The command ids map to the view functions.
    struct Case {
        UINT id;
        int mode;
    } cases[] = {{32771, 0}, {32772, 3}, {32773, 4}, {32776, 1}, {32777, 2}};
    for (const Case& c : cases) {
        m_wnd.DefWindowProc(WM_COMMAND, c.id, 0);
        EXPECT_EQ(m_wnd.m_nToolMode, c.mode) << c.id;
    }
    m_wnd.DefWindowProc(WM_COMMAND, 32778, 0);
    EXPECT_EQ(m_wnd.m_nZoom, 100u);
    EXPECT_EQ(m_wnd.m_ptOrg, CPoint(0, 0));
}

TEST_F(DrawWnd, WithoutBothScrollBarsThereIsNoCornerBox) {
    m_wnd.SetRectLDraw(CRect(0, 0, 3000, -1500));
    Plain(true, false);
    std::vector<SeenItem> seen;
    AnswerMenu("区域放大", &seen);
    Press(QPoint(390, 290), Qt::RightButton);
    Release(QPoint(390, 290), Qt::RightButton);
    Press(QPoint(390, 290), Qt::LeftButton);
    Release(QPoint(390, 290), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(m_wnd.m_nToolMode, 0);
    EXPECT_EQ(m_wnd.m_pOverview, nullptr);
}

TEST_F(DrawWnd, OverviewShowsTheWholePictureAndRecentresTheView) {
    m_wnd.SetRectLDraw(CRect(0, 0, 15000, -7500));   // 1000 by 500 pixels
    m_wnd.m_ptOrg = CPoint(-300, -300);
    Plain(true, true);
    Press(QPoint(390, 290), Qt::LeftButton);
    COverviewDlg* ov = m_wnd.m_pOverview;
    ASSERT_NE(ov, nullptr);
    EXPECT_TRUE(ov->IsWindowVisible());
    EXPECT_EQ(ov->m_nMaxSide, 200);
    EXPECT_EQ(ov->m_pOwner, &m_wnd);
    CPoint corner(390, 290);
    m_wnd.ClientToScreen(&corner);
    CRect wr;
    ov->GetWindowRect(&wr);
    EXPECT_EQ(wr, CRect(corner.x - 200, corner.y - 100, corner.x, corner.y));   // 2:1 like the extent

    QImage pic = ov->GetSurfaceImage();
    auto at = [&pic](int x, int y) { QRgb c = pic.pixel(x, y); return RGB(qRed(c), qGreen(c), qBlue(c)); };
    EXPECT_EQ(at(150, 25), kRed);
    EXPECT_EQ(at(50, 75), kBlue);
    EXPECT_EQ(at(198, 98), kBlue);

    // The pointer sits on the view's centre (190, 140) as the popup shows it.
    CPoint expect(MulDiv(190 + 300, 200, 1000), MulDiv(140 + 300, 100, 500));
    ov->ClientToScreen(&expect);
    EXPECT_EQ(QCursor::pos(), QPoint(expect.x, expect.y));

    // Dragging to the popup's middle centres the view on the extent's middle.
    CPoint mid(100, 50);
    ov->ClientToScreen(&mid);
    m_wnd.ScreenToClient(&mid);
    Move(QPoint(mid.x, mid.y), Qt::LeftButton);
    EXPECT_EQ(m_wnd.GetCursor(), LoadCursor(IDC_DRAVAL_CROSS));
    CPoint c = ToDevice(CPoint(7500, -3750));
    EXPECT_NEAR(c.x, 190, 1);
    EXPECT_NEAR(c.y, 140, 1);
    Release(QPoint(mid.x, mid.y), Qt::LeftButton);
    EXPECT_FALSE(ov->IsWindowVisible());
    EXPECT_EQ(m_wnd.m_pOverview, ov);   // kept for the next time

    // An extent without area offers no overview.
    m_wnd.SetRectLDraw(CRect(0, 0, 15000, 0));
    Press(QPoint(390, 290), Qt::LeftButton);
    EXPECT_FALSE(ov->IsWindowVisible());
    Release(QPoint(390, 290), Qt::LeftButton);
}

TEST_F(DrawWnd, TakesOverTheDialogsStaticControl) {
    EXPECT_EQ(m_wnd.GetDlgCtrlID(), 1008);
    EXPECT_EQ(m_wnd.GetParent(), &m_host);
    EXPECT_EQ(CWnd::FromHandle(m_wnd.GetSafeHwnd()), &m_wnd);
    CRect wr, hr;
    m_wnd.GetWindowRect(&wr);
    m_host.GetWindowRect(&hr);
    CPoint origin(0, 0);
    m_host.ClientToScreen(&origin);
    EXPECT_EQ(wr.left - origin.x, 10);
    EXPECT_EQ(wr.top - origin.y, 10);
    EXPECT_EQ(wr.Width(), 400);
    // The placeholder gave up its id.
    EXPECT_EQ(m_host.GetSafeHwnd()->findChild<QWidget*>("1008"), m_wnd.GetSafeHwnd());
}
