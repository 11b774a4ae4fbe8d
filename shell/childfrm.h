// The window of one open project: the station grid, the toolbar, the
// measurement-period tabs and the three panels docked at the bottom.
#pragma once

#include "framework/docview.h"
#include "shell/clearingpanel.h"
#include "shell/cutfillpanel.h"
#include "shell/profilepanel.h"

class QDockWidget;
class QTabBar;
class CAProject;
class CEwDoc;
class CEwView;

class CChildFrame : public CMDIChildWnd {
public:
    CChildFrame();
    ~CChildFrame() override;
    bool OnCreate() override;
    void OnDestroyFrame() override;

    CEwView* GetEwView() const;
    CEwDoc* GetEwDoc() const;
    // The selected period tab: 0 the design totals, k the k-th period.
    int GetSelectedTab() const;

    void UpdatePeriodTabs(CAProject* project, int wanted, bool force);
    void OnSelchangePeriodTab();
    void RefreshPanels(CAProject* project);
    // Station marker of the three panels (chainage, -1 for none).
    void SetStationMarker(double chainage);

    void OnViewProfile();
    void OnViewCutFill();
    void OnViewClearing();
    void OnViewColumns();

    QDockWidget* m_wndProfileBar = nullptr;
    QDockWidget* m_wndClearingBar = nullptr;
    QDockWidget* m_wndCutFillBar = nullptr;
    QTabBar* m_wndPeriodTabs = nullptr;    // control 1105 of dialog bar 179
    QWidget* m_pReportFrame = nullptr;     // the report window opened from here

    // The drawing windows inside the panels, reached directly by their owners.
    CProfileView* GetProfileView() { return &m_profileBar.m_dlg.m_wndView; }
    CVSDlg* GetProfileDlg() { return &m_profileBar.m_dlg; }
    CClearingChartWnd* GetClearingWnd() { return &m_clearingBar.m_dlg.m_wndView; }
    CCutFillChartWnd* GetCutFillWnd() { return &m_cutFillBar.m_dlg.m_wndView; }

    // The bodies of the three docking panels.
    CProfileBar m_profileBar;
    CClearingBar m_clearingBar;
    CCutFillBar m_cutFillBar;

private:
    QDockWidget* CreatePanel(const char* caption, int id, CPanelBar& body);
    void TogglePanel(QDockWidget* panel);
    bool m_bUpdatingTabs = false;
};
