// What the three drawing panels of the project window share: the bar that
// docks at the bottom, its child dialog around one drawing window, the fit
// rectangle, the station labels' overlap rule and the station marker.
#pragma once

#include "drawwnd/dravalwnd.h"
#include "framework/collections.h"
#include "framework/dialog.h"

class QWidget;

// A station label of the panels: its text, its station's chainage and the
// anchor (top-left, logical units) it is drawn at.
class CProfileLabel : public CObject {
public:
    CString m_strText;
    double m_dChainage = 0;
    CPoint m_ptPos{0, 0};
    // Writes the text at the anchor in the panels' label font and colour;
    // the rectangle it covered (y upward: bottom = top + text height).
    CRect Draw(CDC* pDC);
};

// A child dialog from a template whose one control, the static 1000, is
// taken over by a drawing window.
class CPanelDlg : public CDialog {
public:
    // ctrlRight: the right edge of control 1000 in dialog units.
    CPanelDlg(UINT nIDTemplate, CDravalWnd* pView, int ctrlRight);
    // The dialog as a child of the bar (a child dialog, not a popup).
    BOOL CreateChild(CWnd* pParent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    virtual void FitView() = 0;

    // Set until the dialog is initialised: size messages that arrive while
    // it is being created have no view to move yet.
    bool m_bFirstSize = true;

private:
    CDravalWnd* m_pView;
    int m_nCtrlRight;
};

// The bar's body inside the project window's docking panel: it holds the
// dialog and keeps it the size of the bar.
class CPanelBar : public CWnd {
public:
    explicit CPanelBar(CPanelDlg* pDlg) : m_pDlg(pDlg) {}
    // Creates the body inside the docking panel's widget; FALSE when the
    // dialog or its font cannot be made.
    BOOL Create(QWidget* host);
    void OnSize(UINT nType, int cx, int cy) override;

    CFont m_font;

private:
    CPanelDlg* m_pDlg;
};

// Widens a rectangle (y upward: top is the largest y) by a point; an empty
// (0, 0, 0, 0) rectangle is first set from the line a point belongs to.
void WidenFitRect(CRect& r, POINT a, POINT b);
void WidenFitRect(CRect& r, POINT p);
// Matches a rectangle to a client aspect cw : ch and scales it by f about
// its centre; top stays above bottom.
CRect MatchAndScale(CRect r, int cw, int ch, double f);

// The extent of a chart: the axis lines' ends (CTLine) and every point of
// its areas (CTArea), before any aspect matching.
CRect ChartExtent(const CObList& axis, const CObList& areas);
// A fresh zoom that makes the rectangle the picture's extent and fits it.
void FitToRect(CDravalWnd* pWnd, const CRect& r);

// Like MatchAndScale, with a strip of the labels' height at the bottom left
// free, so that names along the bottom edge do not run over the picture.
CRect FitAboveLabels(const CRect& r, int cw, int ch, double f);

// The labels' cell height in pixels, and in logical units of a context.
constexpr int kLabelPixels = 13;
int LabelHeight(CDC* pDC);
// Draws labels in list order in the label font, leaving out each one whose
// anchor falls inside the rectangle of the last one drawn.
void DrawLabels(CDC* pDC, const CObList& labels);
// The station marker: a dash-dot cyan vertical line at logical x.
void DrawStationMarker(CDC* pDC, int x);
// Logical x of a client point of a drawing window.
int LogicalX(CDravalWnd* pWnd, CPoint point);
