/*
 * Connects Qt widgets to window objects with message-style handlers and gives each window an
 * off-screen image that holds its picture. Qt events enter through CWndWidget, are translated into
 * flags, points and key codes, and go to the virtual handlers of the owning CWnd. Widget and
 * window point at each other, and whichever goes first clears the other's pointer, so event
 * handlers test the owner before use. Painting fills the image through OnPaint when a paint is
 * pending and then copies it to the screen; device contexts draw into the same image through one
 * shared, counted painter. Mouse capture is a single record shared by all windows.
 */
#include "framework/wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>

#include "framework/wndwidget.h"

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace {

// The window that last called SetCapture, or null. Destroying that window or losing its widget
// clears it, so GetCapture does not return a dead pointer.
CWnd* g_pCapture = nullptr;

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Packs the state after the event: Qt's buttons() includes the button on a press but no longer on
// its release. A left press with Shift gives 0x1 | 0x4 = 0x5, and the matching release gives 0x4.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Floor, not truncation, keeps points just outside the client area outside: x = -0.5 becomes -1,
// where a plain cast would give 0.
CPoint ToPoint(const QPointF& p) { return CPoint(LONG(std::floor(p.x())), LONG(std::floor(p.y()))); }

// Translates a Qt key to a VK_ code, or 0 when there is none, which callers take as no key
// message. Letters, digits and function keys are mapped by offset because both sides number them
// consecutively: Key_F5 gives 0x70 + 4 = 0x74.
UINT VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; handlers get VK_TAB for both and must look at Shift
    // themselves.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    default: return 0;
    }
}

}  // namespace

// ---------------------------------------------------------------- widget

CWndWidget::CWndWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_pOwner(owner) {
    setMouseTracking(true);   // moves arrive without a button held
    // The surface image covers the whole client area, so Qt need not clear the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Reached with an owner still set when Qt deletes the widget itself, for instance along with its
// parent. The CWnd must then drop its pointer; it lives on without a window.
CWndWidget::~CWndWidget() {
    if (m_pOwner) m_pOwner->WidgetGone();
}

void CWndWidget::paintEvent(QPaintEvent*) {
    if (!m_pOwner) return;
    // This painter targets the widget while OnPaint uses another one on the image, so both can be
    // active at once.
    QPainter screen(this);
    m_pOwner->HandlePaint(screen);
}

void CWndWidget::resizeEvent(QResizeEvent*) {
    if (!m_pOwner) return;
    // Sized before OnSize runs, so a handler that draws at once gets a surface of the new size,
    // unless a context is still open.
    m_pOwner->EnsureSurface();
    m_pOwner->OnSize(isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, width(), height());
}

void CWndWidget::mousePressEvent(QMouseEvent* e) {
    if (!m_pOwner) return;
    UINT f = MouseFlags(e->buttons(), e->modifiers());
    CPoint p = ToPoint(e->position());
    switch (e->button()) {
    case Qt::LeftButton: m_pOwner->OnLButtonDown(f, p); break;
    case Qt::RightButton: m_pOwner->OnRButtonDown(f, p); break;
    case Qt::MiddleButton: m_pOwner->OnMButtonDown(f, p); break;
    // Other buttons are left to the parent widget, as an ignored mouse event travels up in Qt.
    default: e->ignore(); return;
    }
    e->accept();
}

void CWndWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pOwner) return;
    UINT f = MouseFlags(e->buttons(), e->modifiers());
    CPoint p = ToPoint(e->position());
    switch (e->button()) {
    case Qt::LeftButton: m_pOwner->OnLButtonUp(f, p); break;
    case Qt::RightButton: m_pOwner->OnRButtonUp(f, p); break;
    case Qt::MiddleButton: m_pOwner->OnMButtonUp(f, p); break;
    default: e->ignore(); return;
    }
    e->accept();
}

void CWndWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!m_pOwner) return;
    UINT f = MouseFlags(e->buttons(), e->modifiers());
    CPoint p = ToPoint(e->position());
    switch (e->button()) {
    case Qt::LeftButton: m_pOwner->OnLButtonDblClk(f, p); break;
    case Qt::RightButton: m_pOwner->OnRButtonDblClk(f, p); break;
    default: e->ignore(); return;
    }
    e->accept();
}

void CWndWidget::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pOwner) return;
    m_pOwner->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), ToPoint(e->position()));
    e->accept();
}

void CWndWidget::wheelEvent(QWheelEvent* e) {
    if (!m_pOwner) return;
    // Vertical movement wins; the horizontal delta is used when there is no vertical one.
    int d = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    // The handler takes a short, so the delta is limited first: 40000 becomes 32767 instead of
    // wrapping to -25536.
    d = std::clamp(d, -32768, 32767);
    UINT flags = MouseFlags(e->buttons(), e->modifiers());
    CPoint pt = ToPoint(e->globalPosition());
    // Unhandled, the wheel goes up to the parent windows, as the owners of
    // drawing windows expect.
    bool handled = m_pOwner->OnMouseWheel(flags, short(d), pt);
    for (CWnd* p = m_pOwner->GetParent(); p && !handled; p = p->GetParent())
        handled = p->OnMouseWheel(flags, short(d), pt);
    e->setAccepted(handled);
}

// Offers the key twice: first as a key code to OnKeyDown, then, if that returns FALSE or the key
// has no code, as a character to OnChar. A handler that returns TRUE for a letter therefore
// suppresses its character. If neither handles it, the event is ignored and Qt passes it to the
// parent widget.
void CWndWidget::keyPressEvent(QKeyEvent* e) {
    if (!m_pOwner) return;
    UINT flags = e->isAutoRepeat() ? 0x4000 : 0;
    bool handled = false;
    if (UINT vk = VirtualKey(e->key())) handled = m_pOwner->OnKeyDown(vk, 1, flags);
    // Control characters, such as the carriage return that comes with Return, are not printable
    // and stop here; OnKeyDown has already seen those keys.
    if (!handled && !e->text().isEmpty() && e->text()[0].isPrint())
        handled = m_pOwner->OnChar(e->text().toUcs4().value(0), 1, flags);
    e->setAccepted(handled);
}

void CWndWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!m_pOwner) return;
    UINT vk = VirtualKey(e->key());
    e->setAccepted(vk && m_pOwner->OnKeyUp(vk, 1, 0xC000));
}

void CWndWidget::timerEvent(QTimerEvent* e) {
    if (!m_pOwner) return;
    // Qt knows its own timer number, so the map is searched backwards for the window's id.
    for (const auto& [id, qtId] : m_pOwner->m_timers) {
        if (qtId == e->timerId()) {
            m_pOwner->OnTimer(id);
            // Leaves the loop at once, because OnTimer may set or kill timers and so change the
            // map being walked.
            return;
        }
    }
}

void CWndWidget::contextMenuEvent(QContextMenuEvent* e) {
    if (!m_pOwner) return;
    // Left ignored, so Qt goes on to offer the menu request to the parent widget after this
    // window's handler.
    e->ignore();
    m_pOwner->OnContextMenu(m_pOwner, CPoint(e->globalPos().x(), e->globalPos().y()));
}

void CWndWidget::focusInEvent(QFocusEvent*) {
    if (m_pOwner) m_pOwner->OnSetFocus(nullptr);
}

void CWndWidget::focusOutEvent(QFocusEvent*) {
    if (m_pOwner) m_pOwner->OnKillFocus(nullptr);
}

void CWndWidget::showEvent(QShowEvent*) {
    if (!m_pOwner) return;
    // The picture may have gone stale while hidden, so the next paint runs OnPaint instead of just
    // copying the surface.
    m_pOwner->m_bNeedPaint = true;
    m_pOwner->OnShowWindow(TRUE, 0);
}

void CWndWidget::hideEvent(QHideEvent*) {
    if (m_pOwner) m_pOwner->OnShowWindow(FALSE, 0);
}

void CWndWidget::closeEvent(QCloseEvent* e) {
    e->ignore();   // the window decides, as its OnClose does
    if (m_pOwner) m_pOwner->OnClose();
}

// ---------------------------------------------------------------- CWnd

CWnd::CWnd() = default;

// Cuts the widget's link back before deleting it; otherwise its destructor would call WidgetGone
// on an object already being destroyed. OnDestroy is not called on this path.
CWnd::~CWnd() {
    if (g_pCapture == this) g_pCapture = nullptr;
    if (m_pWidget) {
        m_pWidget->m_pOwner = nullptr;
        delete m_pWidget;
        m_pWidget = nullptr;
    }
}

// Chooses the kind of Qt window from the style: a child, a captioned dialog or main window, or a
// frameless tool window. Virtual, so derived classes can adjust or replace the widget that Create
// and SubclassDlgItem use.
CWndWidget* CWnd::CreateWidget(QWidget* parent, DWORD dwStyle) {
    Qt::WindowFlags flags;
    if (dwStyle & WS_CHILD) {
        flags = Qt::Widget;
    } else if ((dwStyle & WS_CAPTION) == WS_CAPTION) {
        flags = parent ? Qt::Dialog : Qt::Window;
    } else {
        flags = Qt::Tool | Qt::FramelessWindowHint;
    }
    auto* w = new CWndWidget(this, parent, flags);
    // Uncaptioned popups appear without taking activation from the window the user is working in.
    if (!(dwStyle & WS_CHILD) && (dwStyle & WS_CAPTION) != WS_CAPTION)
        w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setFocusPolicy(Qt::StrongFocus);
    return w;
}

// Fails when a widget already exists or a child has no parent window; after DestroyWindow the same
// object can be created again. The class name is ignored. Showing comes last, so the window first
// appears with its place, title and enabled state set.
BOOL CWnd::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID) {
    if (m_pWidget) return FALSE;
    QWidget* parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if ((dwStyle & WS_CHILD) && !parent) return FALSE;
    m_dwStyle = dwStyle;
    m_nID = nID;
    m_pWidget = CreateWidget(parent, dwStyle);
    // The decimal id as object name is what SubclassDlgItem searches for.
    m_pWidget->setObjectName(QString::number(nID));
    if (lpszWindowName) m_pWidget->setWindowTitle(QString::fromUtf8(lpszWindowName));
    // An inverted rectangle gives size 0: left 50 and right 20 make width 0, not -30.
    m_pWidget->setGeometry(rect.left, rect.top, std::max<LONG>(0, rect.right - rect.left),
                           std::max<LONG>(0, rect.bottom - rect.top));
    if (dwStyle & WS_DISABLED) m_pWidget->setEnabled(false);
    if (dwStyle & WS_VISIBLE) m_pWidget->show();
    return TRUE;
}

// Replaces the widget's owner without telling a previous one, so the caller must pass a widget
// that has none.
void CWnd::AttachWidget(CWndWidget* w) {
    m_pWidget = w;
    w->m_pOwner = this;
    m_bNeedPaint = true;
}

// Finds the control by object name at any depth below pParent, then takes one of two ways: a
// CWndWidget without an owner is adopted as it is, and anything else is replaced by a new widget
// in the same place. Returns FALSE, changing nothing, if this object already has a widget or no
// control matches.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (m_pWidget || !pParent || !pParent->GetSafeHwnd()) return FALSE;
    QWidget* old = pParent->GetSafeHwnd()->findChild<QWidget*>(QString::number(nID));
    if (!old) return FALSE;
    m_nID = nID;
    QVariant style = old->property("dwStyle");
    m_dwStyle = style.isValid() ? DWORD(style.toUInt()) : (WS_CHILD | WS_VISIBLE | SS_NOTIFY);
    auto* mine = dynamic_cast<CWndWidget*>(old);
    if (mine && !mine->Owner()) {
        AttachWidget(mine);
        return TRUE;
    }
    QWidget* parent = old->parentWidget();
    // WS_CHILD is forced for the widget even if the stored style lacks it, as the replacement must
    // sit inside the same parent.
    m_pWidget = CreateWidget(parent, m_dwStyle | WS_CHILD);
    m_pWidget->setObjectName(old->objectName());
    m_pWidget->setGeometry(old->geometry());
    // Must happen while the old widget is still in the layout, so the new one inherits its cell.
    if (parent && parent->layout()) parent->layout()->replaceWidget(old, m_pWidget);
    // isVisibleTo ignores whether the parent is shown yet; isVisible would be false for every
    // control of a dialog still being set up, and the new one would stay hidden.
    m_pWidget->setVisible(old->isVisibleTo(parent));
    m_pWidget->setEnabled(old->isEnabled());
    old->hide();
    // Deletion waits for the event loop, so the name is cleared now; otherwise another search for
    // this id could find the old widget.
    old->setObjectName(QString());
    old->deleteLater();
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_pWidget) return FALSE;
    // Runs while the widget is still attached, so the handler can still query the window or kill
    // timers.
    OnDestroy();
    if (g_pCapture == this) g_pCapture = nullptr;
    for (const auto& [id, qtId] : m_timers) m_pWidget->killTimer(qtId);
    m_timers.clear();
    CWndWidget* w = m_pWidget;
    // Unlinked before hide(), so the hide event and the later deletion no longer reach this
    // object's handlers.
    w->m_pOwner = nullptr;
    m_pWidget = nullptr;
    w->hide();
    w->deleteLater();   // may be inside one of its own event handlers
    return TRUE;
}

// Called from the widget's destructor. The Qt timers end with the widget, so the map is just
// emptied.
void CWnd::WidgetGone() {
    m_pWidget = nullptr;
    m_timers.clear();
    if (g_pCapture == this) g_pCapture = nullptr;
}

HWND CWnd::GetSafeHwnd() const { return m_pWidget; }

// Null for a null handle, for a plain Qt widget, and for a window widget that has no owner.
CWnd* CWnd::FromHandle(HWND hWnd) {
    auto* w = dynamic_cast<CWndWidget*>(hWnd);
    return w ? w->Owner() : nullptr;
}

CWnd* CWnd::GetParent() const {
    if (!m_pWidget) return nullptr;
    // Walks past plain Qt containers in between, so the result is the nearest ancestor with a
    // CWnd, not necessarily the direct parent widget.
    for (QWidget* p = m_pWidget->parentWidget(); p; p = p->parentWidget())
        if (CWnd* w = FromHandle(p)) return w;
    return nullptr;
}

// ---------------------------------------------------------------- geometry

void CWnd::GetClientRect(RECT* r) const {
    if (!r) return;
    *r = RECT{};
    if (m_pWidget) {
        r->right = m_pWidget->width();
        r->bottom = m_pWidget->height();
    }
}

// Top-level windows include their frame and title bar; children give their own area moved to
// screen coordinates.
void CWnd::GetWindowRect(RECT* r) const {
    if (!r) return;
    *r = RECT{};
    if (!m_pWidget) return;
    QRect g = m_pWidget->isWindow() ? m_pWidget->frameGeometry()
                                    : QRect(m_pWidget->mapToGlobal(QPoint(0, 0)), m_pWidget->size());
    *r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::ClientToScreen(POINT* p) const {
    if (!p || !m_pWidget) return;
    QPoint g = m_pWidget->mapToGlobal(QPoint(p->x, p->y));
    p->x = g.x();
    p->y = g.y();
}

void CWnd::ClientToScreen(RECT* r) const {
    if (!r) return;
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ScreenToClient(POINT* p) const {
    if (!p || !m_pWidget) return;
    QPoint c = m_pWidget->mapFromGlobal(QPoint(p->x, p->y));
    p->x = c.x();
    p->y = c.y();
}

void CWnd::ScreenToClient(RECT* r) const {
    if (!r) return;
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) {
    if (!m_pWidget) return;
    m_pWidget->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
    if (bRepaint) Invalidate();
}

// The window to insert after is ignored, so stacking order does not change here. Moving and sizing
// precede showing, so the window does not appear at its old place first.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    if (!m_pWidget) return FALSE;
    if (!(nFlags & SWP_NOMOVE)) m_pWidget->move(x, y);
    if (!(nFlags & SWP_NOSIZE)) m_pWidget->resize(std::max(0, cx), std::max(0, cy));
    if (nFlags & SWP_SHOWWINDOW) ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_pWidget) return FALSE;
    BOOL was = m_pWidget->isVisible() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE: m_pWidget->hide(); break;
    case SW_SHOWMAXIMIZED: m_pWidget->showMaximized(); break;
    case SW_MINIMIZE: m_pWidget->showMinimized(); break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        m_pWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        m_pWidget->show();
        break;
    default: m_pWidget->show(); break;
    }
    return was;
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible() ? TRUE : FALSE; }

// Returns TRUE if the window was disabled before the call, not whether the call succeeded.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_pWidget) return FALSE;
    BOOL wasDisabled = m_pWidget->isEnabled() ? FALSE : TRUE;
    m_pWidget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pWidget && m_pWidget->isEnabled() ? TRUE : FALSE; }

void CWnd::SetWindowText(const char* text) {
    if (!m_pWidget) return;
    m_pWidget->setWindowTitle(QString::fromUtf8(text ? text : ""));
    // A window may draw its title as content, as CStatic does, so the picture has to be made
    // again.
    Invalidate();
}

CString CWnd::GetWindowText() const {
    return m_pWidget ? CString(m_pWidget->windowTitle().toStdString()) : CString();
}

void CWnd::SetForegroundWindow() {
    if (!m_pWidget) return;
    // Acts on the top-level window, so calling it on a child brings up the whole window around it.
    m_pWidget->window()->raise();
    m_pWidget->window()->activateWindow();
}

CWnd* CWnd::SetFocus() {
    // Read before the focus moves. Null also when the focus was on a widget without a CWnd.
    CWnd* old = GetFocus();
    if (m_pWidget) m_pWidget->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus() { return FromHandle(QApplication::focusWidget()); }

// ---------------------------------------------------------------- painting

int CWnd::GetLogicalDpiX() const { return m_pWidget ? m_pWidget->logicalDpiX() : 96; }
int CWnd::GetLogicalDpiY() const { return m_pWidget ? m_pWidget->logicalDpiY() : 96; }

// Makes the surface match the client size, at least 1 x 1, because an empty image cannot be
// painted on. It is left alone while a painter is open on it, since replacing the image would pull
// it from under that painter; EndSurface tries again.
void CWnd::EnsureSurface() {
    QSize size = m_pWidget ? m_pWidget->size() : QSize(1, 1);
    size = size.expandedTo(QSize(1, 1));
    if (m_surface.size() == size || m_pSurfacePainter) return;
    m_surface = QImage(size, QImage::Format_RGB32);
    // Gives the image the window's resolution in dots per metre: 96 dpi / 0.0254 = 3779.5, rounded
    // to 3780.
    m_surface.setDotsPerMeterX(qRound(GetLogicalDpiX() / 0.0254));
    m_surface.setDotsPerMeterY(qRound(GetLogicalDpiY() / 0.0254));
    m_surface.fill(ToQColor(m_crErase));
    // The old picture is gone, so OnPaint must run; the fill has already done any pending erase.
    m_bNeedPaint = true;
    m_bNeedErase = false;
}

// Runs OnPaint only when a paint is pending; otherwise the stored picture is copied, which keeps
// what client contexts drew since. While a context is open the pending paint waits and the surface
// is shown as it stands.
void CWnd::HandlePaint(QPainter& screen) {
    EnsureSurface();
    if (m_bNeedPaint && !m_pSurfacePainter) {
        // Cleared before OnPaint, so an Invalidate made inside it stays pending for the next
        // paint.
        m_bNeedPaint = false;
        if (m_bNeedErase) {
            m_surface.fill(ToQColor(m_crErase));
            m_bNeedErase = false;
        }
        OnPaint();
    }
    screen.drawImage(0, 0, m_surface);
    if (m_dwStyle & WS_BORDER) {
        screen.setPen(QColor(128, 128, 128));   // seen on dark and light pictures alike
        screen.setBrush(Qt::NoBrush);
        // An outline reaches one pixel past its width, so width 100 is drawn with 99 to cover
        // columns 0 to 99. The frame goes to the screen, not the surface, so GetSurfaceImage does
        // not contain it.
        screen.drawRect(0, 0, m_pWidget->width() - 1, m_pWidget->height() - 1);
    }
}

// Opens the surface for one more user. Each call needs one EndSurface, in reverse order, because
// nested users share a painter and its saved states are a stack.
QPainter* CWnd::BeginSurface() {
    EnsureSurface();
    if (!m_pSurfacePainter) {
        m_pSurfacePainter = new QPainter(&m_surface);
    } else {
        m_pSurfacePainter->save();   // a context inside another: share, keep its state
    }
    ++m_nSurfaceUsers;
    return m_pSurfacePainter;
}

void CWnd::EndSurface(bool show) {
    if (m_nSurfaceUsers <= 0) return;
    // With two nested contexts the count goes 2, 1, 0: the inner end restores the outer one's pen
    // and other state, the outer end closes the painter.
    if (--m_nSurfaceUsers == 0) {
        delete m_pSurfacePainter;
        m_pSurfacePainter = nullptr;
        EnsureSurface();   // a resize while drawing
    } else {
        m_pSurfacePainter->restore();
    }
    // Asks for a copy to the screen without setting m_bNeedPaint, so OnPaint does not run and wipe
    // out what was just drawn.
    if (show && m_pWidget) m_pWidget->update();
}

// Marks the picture stale; OnPaint runs later from the event loop, and several calls before then
// lead to one paint. Without bErase the old picture stays beneath the new drawing, and an erase
// requested earlier remains pending.
void CWnd::Invalidate(BOOL bErase) {
    m_bNeedPaint = true;
    if (bErase) m_bNeedErase = true;
    if (m_pWidget) m_pWidget->update();
}

// The rectangle is ignored: the whole window is painted again.
void CWnd::InvalidateRect(const RECT*, BOOL bErase) { Invalidate(bErase); }

void CWnd::UpdateWindow() {
    // repaint() is synchronous, so OnPaint has run on return, unless a context is still open on
    // the surface.
    if (m_pWidget && m_bNeedPaint && m_pWidget->isVisible()) m_pWidget->repaint();
}

// The caller owns the context and must hand it to ReleaseDC soon: while it lives the surface
// painter stays open, which holds back OnPaint and any resizing of the surface.
CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* pDC) {
    delete pDC;
    return 1;
}

// ---------------------------------------------------------------- input

CWnd* CWnd::SetCapture() {
    // The press that starts a drag already keeps the mouse with this widget
    // until the release (Qt's implicit grab); this records who holds it.
    CWnd* old = g_pCapture;
    g_pCapture = this;
    return old;
}

// Clears the record whichever window holds it.
BOOL CWnd::ReleaseCapture() {
    g_pCapture = nullptr;
    return TRUE;
}

CWnd* CWnd::GetCapture() { return g_pCapture; }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    if (!m_pWidget) return 0;
    // Setting an id that is already running restarts it with the new interval instead of leaving
    // two Qt timers.
    KillTimer(nIDEvent);
    // At least 1 ms, because a zero interval makes Qt fire whenever the event loop is idle.
    int qtId = m_pWidget->startTimer(int(std::max<UINT>(1, nElapse)));
    if (qtId == 0) return 0;
    m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end()) return FALSE;
    if (m_pWidget) m_pWidget->killTimer(it->second);
    m_timers.erase(it);
    return TRUE;
}

void CWnd::SetCursor(HCURSOR hCursor) {
    m_hCursor = hCursor;
    if (!m_pWidget) return;
    if (hCursor)
        m_pWidget->setCursor(*hCursor);
    else
        m_pWidget->setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------- messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handled command and an unhandled message both return 0 here, so the result does not tell
    // them apart.
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

// Draws nothing, so the window shows its surface in the erase colour. CPaintDC requests no update
// when it ends; one from here would make every paint cause another.
void CWnd::OnPaint() { CPaintDC dc(this); }
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint) {}
void CWnd::OnRButtonDblClk(UINT, CPoint) {}
void CWnd::OnMButtonDown(UINT, CPoint) {}
void CWnd::OnMButtonUp(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}
// FALSE makes wheelEvent try the parent windows next.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
BOOL CWnd::OnKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CWnd::OnKeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CWnd::OnChar(UINT, UINT, UINT) { return FALSE; }
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnContextMenu(CWnd*, CPoint) {}
void CWnd::OnSetFocus(CWnd*) {}
void CWnd::OnKillFocus(CWnd*) {}
void CWnd::OnShowWindow(BOOL, UINT) {}
// closeEvent has refused Qt's own close, so this call is what removes the window. An override that
// does not call it keeps the window open.
void CWnd::OnClose() { DestroyWindow(); }
void CWnd::OnDestroy() {}

// ---------------------------------------------------------------- CStatic

CWndWidget* CStatic::CreateWidget(QWidget* parent, DWORD dwStyle) {
    CWndWidget* w = CWnd::CreateWidget(parent, dwStyle);
    // Undoes the focus policy set by the base class, so clicks and Tab do not move the focus to a
    // static control.
    w->setFocusPolicy(Qt::NoFocus);
    if (!(dwStyle & SS_NOTIFY)) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

BOOL CStatic::Create(const char* lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // WS_CHILD is always added, so creation fails without a parent window.
    return CWnd::Create("STATIC", lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CStatic::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Centre is tested first, so a style with both bits set is centred.
    int align = (GetStyle() & SS_CENTER) ? Qt::AlignHCenter : (GetStyle() & SS_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    dc.GetPainter()->setFont(GetSafeHwnd()->font());
    dc.GetPainter()->setPen(Qt::black);
    dc.GetPainter()->drawText(QRect(0, 0, rc.Width(), rc.Height()), align | Qt::AlignTop | Qt::TextWordWrap,
                              GetSafeHwnd()->windowTitle());
}

// ---------------------------------------------------------------- contexts

CSurfaceLease::CSurfaceLease(CWnd* pWnd, bool show)
    : m_pWnd(pWnd), m_pSurface(pWnd->BeginSurface()), m_bShow(show) {}

// Ends what the constructor began; pWnd must therefore outlive the context.
CSurfaceLease::~CSurfaceLease() { m_pWnd->EndSurface(m_bShow); }

// The lease is the first base class, so the painter exists before CDC receives it and is released
// after CDC is destroyed.
CClientDC::CClientDC(CWnd* pWnd, bool show)
    : CSurfaceLease(pWnd, show), CDC(m_pSurface, pWnd->GetLogicalDpiX(), pWnd->GetLogicalDpiY()) {}
