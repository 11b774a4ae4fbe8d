/*
 * Sets up the main window, with its status bar, menu, help commands and file drops, and shows a
 * splash picture over it at start-up. OnCreate starts the splash, which closes after a timeout or
 * at the first key or button press, seen by a filter on the whole application. The one live splash
 * is held in c_pSplashWnd, and both ways of closing go through HideSplashScreen. The splash
 * picture and the icon are painted in code.
 */
#include "mainframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "framework/dc.h"
#include "geometry/tmanage.h"
#include "model/services.h"
#include "resources/ui/ui_resources.h"

namespace {
// Routes every application event through the splash window first.
class SplashFilter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override { return CSplashWnd::PreTranslateAppMessage(e); }
};
}  // namespace

// ---- main frame ----

CMainFrame::CMainFrame() {
    setWindowTitle(QStr(LoadResString(IDS_MAIN_TITLE)));
    OnCommand(ID_HELP_MANUAL, [this] { OnHelpManual(); });
    OnCommand(ID_HELP_QUICKGUIDE, [this] { OnHelpQuickGuide(); });
}

// Covers a window deleted without an accepted close; after a normal close the flag in OnDestroy
// makes this call do nothing.
CMainFrame::~CMainFrame() { OnDestroy(); }

bool CMainFrame::OnCreate() {
    CreateStatusBar(LoadResString(IDS_INFO_LINE),
                    {LoadResString(IDS_CAPS), LoadResString(IDS_NUM), LoadResString(IDS_SCROLL)});
    statusBar()->setObjectName("statusbar_59393");
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    SetDefaultMenu(&MainMenu128());
    // A splash that cannot be created does not make OnCreate fail.
    CSplashWnd::ShowSplashScreen(this);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    CMDIFrameWnd::closeEvent(e);
    // A close that was refused keeps the window in use, so its templates must stay.
    if (e->isAccepted()) OnDestroy();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Accepts links of every kind; dropEvent then opens only those that are local files.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile() && AfxGetApp()) AfxGetApp()->OpenDocumentFile(CStr(url.toLocalFile()));
    e->acceptProposedAction();
}

void CMainFrame::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    // The library templates live as long as the main window.
    CTManage::m_lstTManage.RemoveAll();
}

static void OpenManual(const char* name) {
    // The name is appended as it is, so the program folder has to end with a separator.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QStr(g_strProgramFolder + name)));
}

void CMainFrame::OnHelpManual() { OpenManual("使用手册.doc"); }
void CMainFrame::OnHelpQuickGuide() { OpenManual("快 速 应 用 指 南.doc"); }

// ---- splash window ----

bool CSplashWnd::c_bShowSplashWnd = true;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

void CSplashWnd::EnableSplashScreen(bool enable) { c_bShowSplashWnd = enable; }

// Does nothing while a splash is up or when splashes are disabled. The pointer is set only after
// Create succeeds, so a failed window can be deleted directly.
void CSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!c_bShowSplashWnd || c_pSplashWnd) return;
    auto* w = new CSplashWnd(parent);
    if (!w->Create(parent)) {
        delete w;
        return;
    }
    c_pSplashWnd = w;
    w->repaint();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing also deletes the window, so nobody else may delete it once it is shown.
    setAttribute(Qt::WA_DeleteOnClose);
}

CSplashWnd::~CSplashWnd() {
    if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

bool CSplashWnd::Create(QWidget* parent) {
    m_bitmap = SplashBitmap174();
    if (m_bitmap.isNull()) return false;
    setFixedSize(m_bitmap.size());
    QRect owner = parent && parent->isVisible() ? parent->frameGeometry()
                                                : (QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 800, 600));
    // Relies on the fixed size set above. On the 800 by 600 fallback the 480 by 280 picture lands
    // at (160, 160).
    move(owner.center() - rect().center());
    // Static, so that a later splash does not install a second filter.
    static SplashFilter* filter = nullptr;
    if (!filter) {
        filter = new SplashFilter;
        qApp->installEventFilter(filter);
    }
    // A child of the splash, so a splash closed early takes its pending timer with it.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [] { HideSplashScreen(); });
    m_timer->start(1888);
    show();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_bitmap);
}

// Returning true stops the event from reaching its receiver. Without a splash each event costs
// only the pointer test.
bool CSplashWnd::PreTranslateAppMessage(QEvent* e) {
    if (!c_pSplashWnd) return false;
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        HideSplashScreen();
        return true;
    default:
        return false;
    }
}

void CSplashWnd::HideSplashScreen() {
    CSplashWnd* w = c_pSplashWnd;
    if (!w) return;
    // Cleared before close, so that events raised while closing, or a second call, find no splash.
    c_pSplashWnd = nullptr;
    QWidget* main = AfxGetMainWnd();
    w->close();
    if (main) main->repaint();
}

QImage SplashBitmap174() {
    QImage img(480, 280, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(22, 62, 120));
    g.setColorAt(1, QColor(8, 24, 56));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // A road cross-section as the emblem: ground, fill and a pavement.
    QPolygonF ground;
    // The width of 480 is a multiple of 20, so the curve ends exactly at the right edge. It swings
    // between y = 198 and 222, and the two bottom corners close the polygon.
    for (int x = 0; x <= img.width(); x += 20) ground << QPointF(x, 210 + 12 * std::sin(x / 47.0));
    ground << QPointF(img.width(), img.height()) << QPointF(0, img.height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 72, 40));
    p.drawPolygon(ground);
    p.setBrush(QColor(0, 128, 0));
    // Later shapes cover earlier ones: the fill hides the ground line, and the pavement overlaps
    // the top of the fill by one pixel.
    p.drawPolygon(QPolygonF({QPointF(150, 212), QPointF(330, 212), QPointF(300, 185), QPointF(180, 185)}));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(180, 180, 120, 6));
    QFont title(MapFaceName("黑体"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 40, img.width(), 44), Qt::AlignCenter, QString::fromUtf8("Vorlan道路土方计算系统"));
    QFont sub(MapFaceName("宋体"));
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRectF(0, 92, img.width(), 24), Qt::AlignCenter, QString::fromUtf8("路基土石方计算与计量报表"));
    // Two fixed decimals keep the trailing zero, giving "V6.20".
    p.drawText(QRectF(0, 120, img.width(), 24), Qt::AlignCenter, QString("V%1").arg(6.20, 0, 'f', 2));
    return img;
}

QImage ProgramIcon128() {
    QImage img(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; clearing it leaves the area outside the rounded square
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 62, 120));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(QColor(96, 72, 40));
    p.drawPolygon(QPolygonF({QPointF(6, 50), QPointF(58, 50), QPointF(58, 58), QPointF(6, 58)}));
    p.setBrush(QColor(0, 160, 0));
    p.drawPolygon(QPolygonF({QPointF(10, 50), QPointF(54, 50), QPointF(44, 34), QPointF(20, 34)}));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(20, 30, 24, 4));
    return img;
}
