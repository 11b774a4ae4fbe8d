/*
 * Builds the window of a project and keeps its parts in step. OnCreate makes the toolbar, the
 * docked panels and the period tabs, and must succeed before UpdatePeriodTabs fills the tabs.
 * Choosing a tab, or refilling the tabs with a changed selection, refreshes the grid of the view.
 * RefreshPanels hands the stations of a project to the charts, and SetStationMarker puts the same
 * chainage on each of them.
 */
#include "childfrm.h"

#include <QDockWidget>
#include <QLabel>
#include <QTabBar>
#include <QToolBar>

#include "ewview.h"
#include "model/ewdoc.h"
#include "resources/ui/ui_resources.h"

CChildFrame::CChildFrame() {
    OnCommand(ID_VIEW_PROFILE, [this] { OnViewProfile(); });
    OnCommand(ID_VIEW_CUTFILL, [this] { OnViewCutFill(); });
    OnCommand(ID_VIEW_CLEARING, [this] { OnViewClearing(); });
    OnCommand(ID_VIEW_COLUMNS, [this] { OnViewColumns(); });
    // The update handlers test the pointer because the bars are null until OnCreate has made them.
    OnUpdateCommand(ID_VIEW_PROFILE, [this](CCmdUI* ui) { ui->SetCheck(m_wndProfileBar && m_wndProfileBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_CUTFILL, [this](CCmdUI* ui) { ui->SetCheck(m_wndCutFillBar && m_wndCutFillBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_CLEARING, [this](CCmdUI* ui) { ui->SetCheck(m_wndClearingBar && m_wndClearingBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_COLUMNS, [this](CCmdUI* ui) { ui->SetCheck(GetEwDoc() && GetEwDoc()->m_bShowSoilColumns); });
}

CChildFrame::~CChildFrame() = default;

// Null when there is no view or one of another class; callers here test the result.
CEwView* CChildFrame::GetEwView() const { return dynamic_cast<CEwView*>(m_pView); }
CEwDoc* CChildFrame::GetEwDoc() const { return dynamic_cast<CEwDoc*>(GetActiveDocument()); }

QDockWidget* CChildFrame::CreatePanel(const char* caption, int id, CPanelBar& body) {
    auto* bar = new QDockWidget(QString::fromUtf8(caption), this);
    bar->setObjectName(QString("bar_%1").arg(id));
    bar->setAllowedAreas(Qt::BottomDockWidgetArea);
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    // On failure the dock widget is deleted here and null returned, which makes OnCreate fail as
    // well.
    if (!body.Create(bar)) {
        delete bar;
        return nullptr;
    }
    body.GetSafeHwnd()->setMinimumHeight(160);
    bar->setWidget(body.GetSafeHwnd());
    addDockWidget(Qt::BottomDockWidgetArea, bar);
    return bar;
}

bool CChildFrame::OnCreate() {
    QToolBar* tools = CreateToolBar(ProjectToolBar128(), QSize(43, 38), QSize(18, 18), ID_VIEW_TOOLBAR);
    if (!tools) return false;
    m_wndProfileBar = CreatePanel("纵断面", 138, m_profileBar);
    m_wndClearingBar = CreatePanel("清表面", 187, m_clearingBar);
    m_wndCutFillBar = CreatePanel("填挖面", 189, m_cutFillBar);
    if (!m_wndProfileBar || !m_wndClearingBar || !m_wndCutFillBar) return false;
    // The profile panel is the one left open at the start; TogglePanel hides the others whenever
    // it opens one.
    m_wndClearingBar->hide();
    m_wndCutFillBar->hide();

    // Dialog bar 179: the period tabs under the toolbar.
    auto* dialogBar = new QToolBar(this);
    dialogBar->setObjectName("bar_179");
    dialogBar->setMovable(false);
    m_wndPeriodTabs = new QTabBar(dialogBar);
    m_wndPeriodTabs->setObjectName("1105");
    m_wndPeriodTabs->setExpanding(false);
    m_wndPeriodTabs->setDrawBase(false);
    dialogBar->addWidget(m_wndPeriodTabs);
    // The break puts the period tabs on a row of their own below the toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, dialogBar);
    connect(m_wndPeriodTabs, &QTabBar::currentChanged, this, [this](int) {
        if (!m_bUpdatingTabs) OnSelchangePeriodTab();
    });
    return true;
}

void CChildFrame::OnDestroyFrame() {
    if (m_pReportFrame) {
        m_pReportFrame->close();
        m_pReportFrame = nullptr;
    }
}

int CChildFrame::GetSelectedTab() const {
    // Qt gives -1 for an empty tab bar; that and a missing bar both count as 0, the totals.
    return m_wndPeriodTabs && m_wndPeriodTabs->currentIndex() > 0 ? m_wndPeriodTabs->currentIndex() : 0;
}

void CChildFrame::UpdatePeriodTabs(CAProject* project, int wanted, bool force) {
    // Taken before the tabs are removed, as removal changes the index; a negative wanted means
    // keep this one.
    int s0 = m_wndPeriodTabs->currentIndex();
    if (wanted < 0) wanted = s0;
    // Removing and adding tabs makes Qt emit currentChanged. The flag holds those signals back,
    // and at most one refresh follows at the end.
    m_bUpdatingTabs = true;
    while (m_wndPeriodTabs->count() > 0) m_wndPeriodTabs->removeTab(0);
    m_wndPeriodTabs->addTab(QString::fromUtf8(" 总方量 "));
    int periods = 0;
    if (project) {
        for (CAPayInfo* info : project->m_lstPayInfo) {
            m_wndPeriodTabs->addTab(QStr(info->m_strName));
            ++periods;
        }
    }
    // Tab 0 is the totals, so 3 periods allow 0 to 3; a wanted 4 falls back to 0.
    if (periods < wanted) wanted = 0;
    m_wndPeriodTabs->setCurrentIndex(wanted);
    m_bUpdatingTabs = false;
    if (wanted != s0 || force) OnSelchangePeriodTab();
}

void CChildFrame::OnSelchangePeriodTab() {
    if (CEwView* view = GetEwView()) view->RefreshGrid(nullptr);
}

void CChildFrame::RefreshPanels(CAProject* project) {
    // No sub-item: the panels are emptied.
    CObList* stations = project ? &project->m_lstPile : nullptr;
    if (project)
        GetProfileView()->LoadProfile(&project->m_lstProfileDesign, &project->m_lstProfileGround, stations,
                                      &project->m_lstProfileGrade);
    else
        GetProfileView()->LoadProfile(nullptr, nullptr, nullptr, nullptr);
    // The profile is fitted by this call; the two station charts fit themselves at the end of
    // LoadStations.
    GetProfileDlg()->FitView();
    GetClearingWnd()->LoadStations(stations);
    GetCutFillWnd()->LoadStations(stations);
}

void CChildFrame::SetStationMarker(double chainage) {
    // Invalidate only requests painting, which comes later, so the markers set below are already
    // in place.
    for (CDravalWnd* w : std::initializer_list<CDravalWnd*>{GetProfileView(), GetClearingWnd(), GetCutFillWnd()})
        w->Invalidate();
    GetProfileView()->SetStationMarker(chainage);
    GetClearingWnd()->SetStationMarker(chainage);
    GetCutFillWnd()->SetStationMarker(chainage);
}

void CChildFrame::TogglePanel(QDockWidget* panel) {
    panel->setVisible(!panel->isVisible());
    // Tested after the switch: opening a panel hides the other two, closing one leaves them alone.
    if (panel->isVisible())
        for (QDockWidget* other : {m_wndProfileBar, m_wndClearingBar, m_wndCutFillBar})
            if (other != panel) other->hide();
}

void CChildFrame::OnViewProfile() { TogglePanel(m_wndProfileBar); }
void CChildFrame::OnViewCutFill() { TogglePanel(m_wndCutFillBar); }
void CChildFrame::OnViewClearing() { TogglePanel(m_wndClearingBar); }

void CChildFrame::OnViewColumns() {
    CEwDoc* doc = GetEwDoc();
    if (!doc) return;
    doc->m_bShowSoilColumns = doc->m_bShowSoilColumns ? 0 : 1;
    if (CEwView* view = GetEwView()) view->RefreshGrid(nullptr);
}
