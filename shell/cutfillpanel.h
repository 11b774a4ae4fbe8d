// The cut/fill panel "填挖面": over each interval between neighbouring
// stations a trapezoid above the axis from the two fill areas and one below
// it from the two cut areas, scaled by the interval's calculation distance
// so that a trapezoid's area stands for its volume.
#pragma once

#include "shell/panelbase.h"

class CEwView;

class CCutFillChartWnd : public CDravalWnd {
public:
    CCutFillChartWnd();
    ~CCutFillChartWnd() override;

    // Rebuilds from a sub-item's stations (CAPile, chainage order; null for
    // none), then fits.
    void LoadStations(CObList* pStations);
    void FitView();
    CRect GetFitRect(double factor);
    // Negative: no marker. The caller repaints.
    void SetStationMarker(double chainage) { m_dMarker = chainage; }

    void Draw(CDC* pDC) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    double m_dMarker = -1.0;
    CEwView* m_pGridView = nullptr;
    double m_dScaleX = 100.0;   // drawing units per metre of chainage
    double m_dScaleY = 100.0;   // drawing units per square metre of area
    CObList m_lstAxis;          // CTLine, one per interval
    CObList m_lstAreas;         // CTArea, fill then cut of each interval
    CObList m_lstLabels;        // CProfileLabel
};

// Template 189: the cut/fill chart over the whole dialog.
class CFCDlg : public CPanelDlg {
public:
    CFCDlg();
    void FitView() override { m_wndView.FitView(); }
    CCutFillChartWnd m_wndView;
};

class CCutFillBar : public CPanelBar {
public:
    CCutFillBar() : CPanelBar(&m_dlg) {}
    CFCDlg m_dlg;
};
