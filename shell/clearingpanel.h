// The clearing panel "清表面": over each interval between neighbouring
// stations a quadrilateral whose sides are the clearing widths at its two
// stations, so that its area stands for the interval's clearing area.
#pragma once

#include "shell/panelbase.h"

class CEwView;

class CClearingChartWnd : public CDravalWnd {
public:
    CClearingChartWnd();
    ~CClearingChartWnd() override;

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
    double m_dScaleY = 100.0;   // drawing units per metre of clearing width
    CObList m_lstAxis;          // CTLine, one per interval
    CObList m_lstAreas;         // CTArea, one per interval
    CObList m_lstLabels;        // CProfileLabel
};

// Template 187: the clearing chart over the whole dialog.
class CARDlg : public CPanelDlg {
public:
    CARDlg();
    void FitView() override { m_wndView.FitView(); }
    CClearingChartWnd m_wndView;
};

class CClearingBar : public CPanelBar {
public:
    CClearingBar() : CPanelBar(&m_dlg) {}
    CARDlg m_dlg;
};
