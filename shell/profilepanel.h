// The profile panel "纵断面": ground profile, design profile with its
// vertical curves, grade line, station names and the station marker of the
// current sub-item.
#pragma once

#include "shell/panelbase.h"

class CEwView;

class CProfileView : public CDravalWnd {
public:
    CProfileView();
    ~CProfileView() override;

    // Any list may be null; the design list may hold limit lines, arcs and
    // Bezier curves, the others limit lines; the stations are CAPile.
    void LoadProfile(CObList* pDesign, CObList* pGround, CObList* pStations, CObList* pGrade);
    // Negative: no marker. The caller repaints.
    void SetStationMarker(double chainage) { m_dMarker = chainage; }
    // Over the ground and grade lines, matched to the client's aspect and
    // scaled by the factor about its centre.
    CRect GetFitRect(double factor);

    void Draw(CDC* pDC) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

    CObList m_lstGround;    // CTLine
    CObList m_lstDesign;    // CTLine, CTArc, CTBezier
    CObList m_lstLabels;    // CProfileLabel
    CObList m_lstGrade;     // CTLine
    double m_dMarker = -1.0;
    CEwView* m_pGridView = nullptr;
    double m_dScaleX = 100.0;   // drawing units per metre of chainage
    double m_dScaleY = 10.0;    // vertical exaggeration
};

// Template 138: the profile view over the whole dialog.
class CVSDlg : public CPanelDlg {
public:
    CVSDlg();
    void FitView() override;
    CProfileView m_wndView;
};

class CProfileBar : public CPanelBar {
public:
    CProfileBar() : CPanelBar(&m_dlg) {}
    CVSDlg m_dlg;
};
