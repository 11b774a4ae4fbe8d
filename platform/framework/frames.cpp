/*
 * Builds the main frame, the child frames inside its QMdiArea, and the menus, toolbars and status
 * panes around them. Each action made by MakeAction carries a command id, and triggering it sends
 * the id through OnCmdMsg: active view, document, child frame, main frame, then application, until
 * one handles it. The same chain called with a CCmdUI asks for the command's state instead of
 * running it. UpdateCommandStates applies those answers to the actions on a timer, after each
 * routed command, when a menu opens and when another window is activated.
 */
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "framework/dc.h"
#include "framework/docview.h"
#include "framework/msgbox.h"

namespace {

// The window of one document inside the main frame; closing it goes
// through the document so that a modified project is offered for saving.
class CMDISubWindow : public QMdiSubWindow {
public:
    // setWidget hands the child to this window, while the QPointer lets a delayed close notice
    // that the child is already gone.
    explicit CMDISubWindow(CMDIChildWnd* child) : m_child(child) {
        setWidget(child);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    // Qt's own close is refused every time. CloseFrame runs from the event loop after this handler
    // has returned, since it may ask the user about saving and take the window down. The child as
    // timer context, and the check of c, cover a child deleted in between.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (m_child) QTimer::singleShot(0, m_child.data(), [c = m_child] { if (c) c->CloseFrame(); });
    }

private:
    QPointer<CMDIChildWnd> m_child;
};

QIcon CaptionIcon(const CString& caption, const QSize& size) {
    QPixmap pm(size);
    // A new pixmap has undefined content, so the corners outside the box must be cleared.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(70, 110, 180));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 3, 3);
    QFont f(MapFaceName("黑体"));
    // Six pixels less than the height but at least 8: a height of 24 gives 18, a height of 12
    // gives 8.
    f.setPixelSize(std::max(8, size.height() - 6));
    p.setFont(f);
    p.setPen(Qt::white);
    QString text = QStr(caption).left(1);
    p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, text);
    return QIcon(pm);
}

QString MenuText(const CString& text) { return QStr(text).section('\t', 0, 0); }
// The part after the tab is the shortcut. PortableText keeps key names such as Ctrl independent of
// the user's language, and a text without a tab yields an empty sequence, which MakeAction skips.
QKeySequence MenuShortcut(const CString& text) {
    QString t = QStr(text);
    return t.contains('\t') ? QKeySequence(t.section('\t', 1), QKeySequence::PortableText) : QKeySequence();
}

}  // namespace

// ---- CFrameWnd ----

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

QToolBar* CFrameWnd::CreateToolBar(const std::vector<ToolButton>& buttons, const QSize& buttonSize,
                                   const QSize& imageSize, UINT barId) {
    auto* bar = new QToolBar(this);
    // CMDIChildWnd::OnCmdMsg finds its toolbar by this name, so both places must build it alike.
    bar->setObjectName(QString("bar_%1").arg(barId));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(imageSize);
    bar->setMovable(true);
    addToolBar(Qt::TopToolBarArea, bar);
    CMDIFrameWnd* main = AfxGetMainWnd();
    for (const ToolButton& b : buttons) {
        if (b.id == 0) {
            bar->addSeparator();
            continue;
        }
        // Going through the main frame gives the button command routing and state updates. Without
        // a main frame the action is only a label with no command attached.
        QAction* a = main ? main->MakeAction(b.caption, b.id, bar) : new QAction(QStr(b.caption), bar);
        QIcon icon = b.icon.IsEmpty() ? QIcon() : QIcon::fromTheme(QStr(b.icon));
        a->setIcon(icon.isNull() ? CaptionIcon(b.caption, imageSize) : icon);
        bar->addAction(a);
        // The toolbar creates the button widget when the action is added, so the size can be set
        // only afterwards.
        if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a))) tb->setMinimumSize(buttonSize);
    }
    return bar;
}

// ---- CMDIChildWnd ----

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

// The first handler to return true ends the search, so a view can override its document, and the
// document its frame. A non-null ui means query, a null one means execute.
bool CMDIChildWnd::OnCmdMsg(UINT id, CCmdUI* ui) {
    if (m_pView && m_pView->OnCmdMsg(id, ui)) return true;
    if (CDocument* doc = GetActiveDocument())
        if (doc->OnCmdMsg(id, ui)) return true;
    if (DispatchOwn(id, ui)) return true;
    if (id == ID_VIEW_TOOLBAR) {
        auto* bar = findChild<QToolBar*>(QString("bar_%1").arg(ID_VIEW_TOOLBAR));
        // Returning false passes the command on, and if nobody else handles it the menu item is
        // disabled.
        if (!bar) return false;
        if (ui) ui->SetCheck(bar->isVisible());
        else bar->setVisible(!bar->isVisible());
        return true;
    }
    return false;
}

void CMDIChildWnd::MDIActivate() {
    if (m_pSubWindow && AfxGetMainWnd()) AfxGetMainWnd()->MdiArea()->setActiveSubWindow(m_pSubWindow);
}

// Does nothing without a document. If SaveModified returns false, after a cancel or a failed save,
// the window stays open.
void CMDIChildWnd::CloseFrame() {
    CDocument* doc = GetActiveDocument();
    if (!doc) return;
    if (doc->SaveModified()) doc->OnCloseDocument();
}

// ---- CMDIFrameWnd ----

CMDIFrameWnd::CMDIFrameWnd() : m_pMdiArea(new QMdiArea(this)) {
    setCentralWidget(m_pMdiArea);
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    m_pMdiArea->setBackground(QColor(128, 128, 128));
    // The menu is switched first because that creates the actions whose states are then evaluated.
    // With no window active, ShowMenuFor gets null and falls back to the default menu.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        ShowMenuFor(MDIGetActive());
        UpdateCommandStates();
    });
    m_pIdle = new QTimer(this);
    // Polling every 300 ms picks up state changes that no signal announces.
    m_pIdle->setInterval(300);
    connect(m_pIdle, &QTimer::timeout, this, [this] { UpdateCommandStates(); });
    m_pIdle->start();
    SetDialogOwner(this);
}

CMDIFrameWnd::~CMDIFrameWnd() {
    // Children are destroyed after this body; keep their signals away.
    m_pIdle->stop();
    // The activation handler uses members such as m_actions, which are destroyed before the
    // QObject base deletes the area.
    m_pMdiArea->disconnect(this);
    m_actions.clear();
    // Cleared only while this frame is still the owner, so another owner set meanwhile is kept.
    if (GetDialogOwner() == this) SetDialogOwner(nullptr);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    // currentSubWindow still names a window while a dialog or another application has the focus,
    // when activeSubWindow returns null. Commands and state queries therefore keep their target.
    QMdiSubWindow* sub = m_pMdiArea->currentSubWindow();
    if (!sub) sub = m_pMdiArea->activeSubWindow();
    return sub ? dynamic_cast<CMDIChildWnd*>(sub->widget()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const {
    std::vector<CMDIChildWnd*> out;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
        if (auto* c = dynamic_cast<CMDIChildWnd*>(sub->widget())) out.push_back(c);
    return out;
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* c = MDIGetActive();
    return c ? c->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
    CMDIChildWnd* c = MDIGetActive();
    return c ? c->GetActiveDocument() : nullptr;
}

// The area takes ownership of the new window. The back pointer is what MDIActivate needs to bring
// the child forward.
void CMDIFrameWnd::AddChild(CMDIChildWnd* child) {
    auto* sub = new CMDISubWindow(child);
    m_pMdiArea->addSubWindow(sub);
    child->m_pSubWindow = sub;
}

// The built-in cases come last, so the child, this frame's own handlers or the application can
// take over a standard id.
bool CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI* ui) {
    if (CMDIChildWnd* c = MDIGetActive())
        if (c->OnCmdMsg(id, ui)) return true;
    if (DispatchOwn(id, ui)) return true;
    CWinApp* app = AfxGetApp();
    if (app && app->OnCmdMsg(id, ui)) return true;
    switch (id) {
    case ID_APP_EXIT:
        // close() leads to closeEvent, so leaving by command offers saving just as the window
        // button does.
        if (!ui) close();
        return true;
    case ID_VIEW_STATUS_BAR:
        if (ui) ui->SetCheck(statusBar()->isVisible());
        else statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case ID_FILE_NEW:
        if (!ui && app) app->OnFileNew();
        return app != nullptr;
    case ID_FILE_OPEN:
        if (!ui && app) app->OnFileOpen();
        return app != nullptr;
    default: break;
    }
    // Sixteen consecutive ids map to list positions: ID_FILE_MRU_FILE1 + 2 is the third file. An
    // id beyond the list is reported as unhandled.
    if (app && id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16) {
        size_t i = id - ID_FILE_MRU_FILE1;
        if (i >= app->GetRecentFiles().size()) return false;
        if (!ui) {
            // A copy, because the list may change while the file opens or when the entry is
            // removed below.
            CString path = app->GetRecentFiles()[i];
            if (!app->OpenDocumentFile(path)) {
                // A recent file that no longer opens leaves the list.
                if (!QFileInfo::exists(QStr(path))) app->RemoveFromRecentFileList(path);
            }
        }
        return true;
    }
    return false;
}

bool CMDIFrameWnd::RouteCommand(UINT id) {
    bool handled = OnCmdMsg(id, nullptr);
    // Refreshes at once, so the effect of a command shows without waiting for the timer.
    UpdateCommandStates();
    return handled;
}

// The action belongs to owner, usually a menu or toolbar. m_actions holds only guarded pointers,
// which turn null when the owner goes.
QAction* CMDIFrameWnd::MakeAction(const CString& text, UINT id, QObject* owner) {
    auto* a = new QAction(MenuText(text), owner);
    a->setData(id);
    QKeySequence key = MenuShortcut(text);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions.emplace_back(a);
    return a;
}

void CMDIFrameWnd::UpdateCommandStates() {
    // Entries of deleted menus and toolbars must go first, since the loop below dereferences each
    // pointer.
    m_actions.erase(std::remove_if(m_actions.begin(), m_actions.end(), [](auto& a) { return a.isNull(); }),
                    m_actions.end());
    // Update handlers must not call MakeAction: growing m_actions would invalidate this loop.
    for (auto& a : m_actions) {
        UINT id = a->data().toUInt();
        if (id == 0) continue;
        CCmdUI ui(id);
        // A command nobody handles is disabled. Check mark and text change only if a handler set
        // them.
        bool handled = OnCmdMsg(id, &ui);
        a->setEnabled(handled && ui.m_bEnabled);
        if (ui.m_bCheckSet) {
            a->setCheckable(true);
            a->setChecked(ui.m_nCheck != 0);
        }
        if (ui.m_bTextSet) a->setText(QStr(ui.m_strText));
    }
}

void CMDIFrameWnd::SetDefaultMenu(const MenuResource* menu) {
    m_pDefaultMenu = menu;
    ShowMenuFor(MDIGetActive());
}

void CMDIFrameWnd::FillRecentFiles(QMenu* menu, QAction* placeholder) {
    // Recent files sit just before the placeholder, which stays hidden.
    for (QAction* a : menu->actions())
        if (a->property("recent").toBool()) {
            // The action leaves the menu now but is deleted later from the event loop, as this
            // runs while the menu is opening.
            menu->removeAction(a);
            a->deleteLater();
        }
    CWinApp* app = AfxGetApp();
    const std::vector<CString> none;
    const auto& files = app ? app->GetRecentFiles() : none;
    if (files.empty()) {
        placeholder->setVisible(true);
        placeholder->setEnabled(false);
        return;
    }
    placeholder->setVisible(false);
    for (size_t i = 0; i < files.size(); ++i) {
        QString label = QString("&%1 %2").arg(i + 1).arg(QStr(files[i]));
        // Ids follow the list order, which is how OnCmdMsg finds the file again. The label shows
        // the position from 1 with a mnemonic, as in "&1 path".
        QAction* a = MakeAction(CStr(label), UINT(ID_FILE_MRU_FILE1 + i), menu);
        a->setProperty("recent", true);
        menu->insertAction(placeholder, a);
    }
}

QMenuBar* CMDIFrameWnd::BuildMenuBar(const MenuResource& res) {
    auto* bar = new QMenuBar;
    // A std::function so that the lambda can call itself for submenus. It is used only during this
    // call, whereas the signal handlers inside outlive it and so capture their pointers by value.
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* menu, const auto& items) {
        for (const MenuEntry& e : items) {
            if (!e.items.empty()) {
                QMenu* sub = menu->addMenu(MenuText(e.text));
                fill(sub, e.items);
            } else if (e.id == 0 && e.text.IsEmpty()) {
                menu->addSeparator();
            } else if (e.id == ID_FILE_MRU_FILE1) {
                // Not made by MakeAction, so UpdateCommandStates leaves its enabled state alone.
                QAction* placeholder = menu->addAction(MenuText(e.text));
                placeholder->setEnabled(false);
                // Connected before the state update below. Qt runs handlers in connection order,
                // so fresh entries exist when their states are evaluated.
                connect(menu, &QMenu::aboutToShow, this, [this, menu, placeholder] { FillRecentFiles(menu, placeholder); });
            } else {
                menu->addAction(MakeAction(e.text, e.id, menu));
            }
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    };
    for (const MenuEntry& top : res) {
        QMenu* m = bar->addMenu(MenuText(top.text));
        fill(m, top.items);
    }
    return bar;
}

void CMDIFrameWnd::ShowMenuFor(CMDIChildWnd* child) {
    const MenuResource* menu = child && child->m_pMenu ? child->m_pMenu : m_pDefaultMenu;
    // Menus are compared by address, so windows sharing one resource keep the bar. Changing a
    // shown resource in place would not rebuild it.
    if (!menu || menu == m_pShownMenu) return;
    m_pShownMenu = menu;
    // QMainWindow takes the new bar and disposes of the old one with its menus and actions, whose
    // m_actions entries a later UpdateCommandStates drops.
    setMenuBar(BuildMenuBar(*menu));
}

void CMDIFrameWnd::CreateStatusBar(const CString& info, const std::vector<CString>& indicators) {
    QStatusBar* sb = statusBar();
    auto* infoPane = new QLabel(QStr(info), sb);
    infoPane->setObjectName("pane_info");
    sb->addWidget(infoPane);
    m_pMessagePane = new QLabel(QString::fromUtf8("就绪"), sb);
    m_pMessagePane->setObjectName("pane_message");
    // Stretch 1 gives this pane the width the others leave free.
    sb->addWidget(m_pMessagePane, 1);
    for (const CString& text : indicators) {
        auto* pane = new QLabel(QStr(text), sb);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 12);
        sb->addPermanentWidget(pane);
    }
    // A temporary status message hides the pane, and the empty text sent when it ends brings it
    // back.
    connect(sb, &QStatusBar::messageChanged, this, [this](const QString& msg) {
        m_pMessagePane->setVisible(msg.isEmpty());
    });
}

void CMDIFrameWnd::SetMessageText(const CString& text) {
    // Has no effect until CreateStatusBar has made the pane.
    if (m_pMessagePane) m_pMessagePane->setText(QStr(text));
}

void CMDIFrameWnd::closeEvent(QCloseEvent* e) {
    CWinApp* app = AfxGetApp();
    // Saving is settled for all documents before any is closed, so a cancel here leaves every
    // window open.
    if (app && !app->SaveAllModified()) {
        e->ignore();
        return;
    }
    if (app) app->CloseAllDocuments();
    e->accept();
}
