// The zoomable, scrollable drawing window on which every drawing window of
// the program stands. A derived window overrides Draw; the base maps logical
// units (twips at 100 percent, y upward, isotropic) to the client area,
// paints double-buffered and draws its own scroll bars, rulers and button
// strip.
#pragma once

#include "framework/bitmap.h"
#include "framework/dc.h"
#include "framework/wnd.h"

class COverviewDlg;

// The view functions of OnFunction.
enum ViewFunction {
    VF_SELECT = 0, VF_ZOOMIN_TOOL = 1, VF_ZOOMOUT_TOOL = 2, VF_PAN_TOOL = 3, VF_REGION_TOOL = 4,
    VF_ZOOMIN = 5, VF_ZOOMOUT = 6, VF_FIT = 7, VF_FIT_WIDTH = 8, VF_FIT_HEIGHT = 9, VF_RESET = 10,
    VF_PAN = 11, VF_ZOOM_RECT = 12
};

class CDravalWnd : public CStatic {
    DECLARE_DYNAMIC(CDravalWnd)
public:
    CDravalWnd();
    ~CDravalWnd() override;

    // ---- the drawing hook ----
    // Called with a context already prepared by PrepareDC.
    virtual void Draw(CDC* pDC);

    // ---- mapping, painting, zoom and scrolling ----
    void PrepareDC(CDC* pDC);
    void SetRectLDraw(CRect rect) { m_rcLDraw = rect; }
    CRect GetDDrawRect();
    void SetBkColor(COLORREF cr) { m_crBk = cr; }
    COLORREF GetBKColor() { return m_crBk; }
    void SetZoomMax(UINT n) { m_nZoomMax = n; }
    void SetZoomMin(UINT n) { m_nZoomMin = n; }
    void SetZoomUnit(UINT n) { m_nZoomUnit = n; }
    UINT GetZoomMax() { return m_nZoomMax; }
    UINT GetZoomMin() { return m_nZoomMin; }
    UINT GetZoomUnit() { return m_nZoomUnit; }
    void Zoom(CPoint ptLogical, UINT nZoom, bool bAdjust);
    void ZoomFit();
    void ZoomFitWidth();
    void ZoomFitHeight();
    void ZoomLRegion(CRect rectLogical, CPoint ptDir);
    int AutoAdjustRegion(CPoint ptDir);
    int SetToLDraw(CPoint ptLogical, bool bRedraw);
    void ResetWnd();
    void Scroll(int nDir, int nCount);
    int GetHDMoveUnit();
    int GetVDMoveUnit();
    bool DrawHScroll(CDC* pDC);
    bool DrawVScroll(CDC* pDC);
    void MouseWheel(UINT nFlags, short zDelta, CPoint pt);

    // ---- tool modes, mouse, rulers, button strip ----
    void OnFunction(int nFunc, CPoint pt1, CPoint pt2);
    HICON SetCustomCursor(HICON hCursor);
    bool DrawHRuler(CDC* pDC);
    bool DrawVRuler(CDC* pDC);
    bool DrawToolbar(CDC* pDC);
    void DrawCross(CDC* pDC, CPoint ptLogical);

    // ---- message handlers ----
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The popup menu's commands: mapped to view functions here, before any
    // command handler could take them (their ids are project commands too).
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- members (written by the owners directly) ----
    CRect m_rcClient;
    CRect m_rcDraw;
    CRect m_rcLDraw;
    CRect m_rcHRuler, m_rcVRuler;
    bool m_bHRuler, m_bVRuler;
    double m_dHRulerScale, m_dVRulerScale;
    double m_dHRulerStep, m_dVRulerStep;
    int m_nPressedFunc;
    CRect m_rcToolbar;
    bool m_bToolbar;
    int m_nToolbarFunc[11];
    CRect m_rcButton[11];
    CString m_strFuncCaption[11];
    int m_nFuncBitmap[11];
    CBitmap m_bmpFunc[11];
    LOGFONT m_lfRuler;
    CRect m_rcHScroll, m_rcVScroll;
    CRect m_rcLeftArrow, m_rcRightArrow, m_rcUpArrow, m_rcDownArrow;
    CRect m_rcHThumb, m_rcVThumb;
    CRect m_rcCorner;
    CPoint m_ptOrg;
    int m_nAction;
    unsigned int m_nZoom;
    COLORREF m_crBk;
    CPoint m_ptDown;
    CPoint m_ptLast;
    int m_nToolMode;
    unsigned int m_nZoomMax;
    unsigned int m_nZoomMin;
    unsigned int m_nZoomUnit;
    LOGPEN m_lpCross;
    bool m_bHScroll, m_bVScroll;
    HCURSOR m_hArrow, m_hCross, m_hHandOpen, m_hHandGrab, m_hZoomRegion, m_hZoomIn, m_hZoomOut;
    HCURSOR m_hCustomCursor;
    COverviewDlg* m_pOverview;

    // The "no point" marker of point members and arguments.
    static constexpr LONG kNone = -100000;
    static CPoint NoPoint() { return CPoint(kNone, kNone); }
    static bool IsNone(const POINT& p) { return p.x == kNone && p.y == kNone; }

private:
    void Layout();
    UINT CurZoom() const { return m_nZoom ? m_nZoom : 1; }
    void ZoomStep(bool bIn, CPoint ptDevice);
    void ZoomFitAxis(bool bWidth);
    void EdgeOrigins(CDC* pDC, int* lx, int* rx, int* ty, int* by);
    void ScrollToBar(bool bHorz, CPoint pt);
    void ChooseCursor(CPoint pt, bool bLeftHeld, bool bMove);
    void ShowOverview(CPoint pt);
    void TrackOverview(CPoint pt);
    void ShowCornerMenu(CPoint pt);
    void DrawBand(CDC* pDC, const CRect& rc, bool bBottomLine);
    void DrawRubberBand(const CPoint& a, const CPoint& b);
    int HitButton(CPoint pt) const;
};
