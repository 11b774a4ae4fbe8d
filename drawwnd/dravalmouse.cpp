// CDravalWnd: view functions, tool modes, cursors, mouse handling, the
// cross-hair, the corner popup menu and the overview popup.
#include <cstdlib>

#include "drawwnd/draval_res.h"
#include "drawwnd/dravalwnd.h"
#include "drawwnd/overviewdlg.h"
#include "framework/menu.h"

namespace {

// The corner menu: command id, text, tool mode that checks it (-1 none)
// and the view function it performs.
struct MenuEntry {
    UINT id;
    const char* text;
    int checkedMode;
    int func;
};
// ShowCornerMenu builds the menu from this table and DefWindowProc looks up the function in it, so
// the two cannot disagree. A null text is a separator, and a mode of -1 matches none that
// OnFunction sets.
constexpr MenuEntry kMenu[] = {
    {32771, "选择状态", 0, 0}, {32772, "拖动状态", 3, 3}, {32773, "区域放大", 4, 4},
    {32776, "放大状态", 1, 1}, {32777, "缩小状态", 2, 2}, {0, nullptr, -1, -1},
    {32779, "合适宽度", -1, 8}, {32780, "合适高度", -1, 9}, {32774, "合适比例", -1, 7},
    {32778, "重置窗口", -1, 10},
};

}  // namespace

HICON CDravalWnd::SetCustomCursor(HICON hCursor) {
    HICON old = m_hCustomCursor;
    m_hCustomCursor = hCursor;
    return old;
}

// ---------------------------------------------------------------- view functions

void CDravalWnd::OnFunction(int nFunc, CPoint pt1, CPoint pt2) {
    // The points are in device pixels, and only codes 5, 6, 11 and 12 use them. An unknown code
    // does nothing, and OnLButtonUp relies on that when it passes -1 because no button was hit.
    switch (nFunc) {
    case 0: case 1: case 2: case 3: case 4: m_nToolMode = nFunc; break;
    case 5: ZoomStep(true, pt1); break;
    case 6: ZoomStep(false, pt1); break;
    case 7: ZoomFit(); m_nToolMode = 0; break;
    case 8: ZoomFitWidth(); m_nToolMode = 0; break;
    case 9: ZoomFitHeight(); m_nToolMode = 0; break;
    case 10: ResetWnd(); Invalidate(); break;
    case 11: {
        // Pans by the distance between the points. OnMouseMove passes just the latest step of a
        // drag, and the steps add up in m_ptOrg.
        CPoint d(pt2.x - pt1.x, pt2.y - pt1.y);
        m_ptOrg.Offset(d.x, d.y);
        AutoAdjustRegion(d);
        Invalidate();
        break;
    }
    case 12: {
        // The band may have been dragged in any direction, so its corners are sorted first. The
        // inner block gives the context back before the zoom starts.
        CRect r(pt1, pt2);
        r.NormalizeRect();
        {
            CClientDC dc(this);
            PrepareDC(&dc);
            dc.DPtoLP(&r);
        }
        ZoomLRegion(r, CPoint(0, 0));
        break;
    }
    default: break;
    }
}

LRESULT CDravalWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        UINT id = LOWORD(wParam);
        for (const MenuEntry& e : kMenu)
            if (e.text && e.id == id) OnFunction(e.func, NoPoint(), NoPoint());
    }
    return CStatic::DefWindowProc(message, wParam, lParam);
}

void CDravalWnd::ShowCornerMenu(CPoint pt) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const MenuEntry& e : kMenu) {
        if (!e.text) {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        menu.AppendMenu(MF_STRING | (e.checkedMode == m_nToolMode ? MF_CHECKED : MF_UNCHECKED), e.id, e.text);
    }
    ClientToScreen(&pt);
    // Windows closes a popup menu on a click outside it only if the owner is in the foreground.
    SetForegroundWindow();
    // The choice comes back here and is performed by this window alone:
    // the ids double as project commands, which must never see it.
    UINT id = UINT(menu.TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this));
    menu.DestroyMenu();
    if (id) DefWindowProc(WM_COMMAND, id, 0);
}

// ---------------------------------------------------------------- cursor and bands

void CDravalWnd::ChooseCursor(CPoint pt, bool bLeftHeld, bool bMove) {
    if (m_pOverview && m_pOverview->IsWindowVisible()) {
        if (bMove) SetCursor(m_hCross);
        return;
    }
    HCURSOR c = m_hArrow;
    if (m_rcDraw.PtInRect(pt)) {
        switch (m_nToolMode) {
        case 1: c = m_hZoomIn; break;
        case 2: c = m_hZoomOut; break;
        case 3: c = bLeftHeld ? m_hHandGrab : m_hHandOpen; break;
        case 4: c = m_hZoomRegion; break;
        default: c = m_hCustomCursor ? m_hCustomCursor : m_hArrow; break;
        }
    }
    SetCursor(c);
}

int CDravalWnd::HitButton(CPoint pt) const {
    // Rectangles and codes share an index, as DrawToolbar stored them. The result is the function
    // code, not that index.
    for (int i = 0; i < 11 && m_nToolbarFunc[i] >= 0; ++i)
        if (m_rcButton[i].PtInRect(pt)) return m_nToolbarFunc[i];
    return -1;
}

void CDravalWnd::DrawCross(CDC* pDC, CPoint ptLogical) {
    if (IsNone(ptLogical)) return;
    CRect rc = m_rcClient;
    if (m_bHScroll) rc.bottom -= 20;
    if (m_bVScroll) rc.right -= 20;
    pDC->DPtoLP(&rc);
    CPen pen;
    pen.CreatePenIndirect(&m_lpCross);
    CPen* old = pDC->SelectObject(&pen);
    // R2_NOT inverts the pixels, so drawing the same cross a second time removes it. OnMouseMove
    // relies on this, and anything painted there between the two calls would leave traces.
    int rop = pDC->SetROP2(R2_NOT);
    int bk = pDC->SetBkMode(TRANSPARENT);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->MoveTo(ptLogical.x, rc.top);
    pDC->LineTo(ptLogical.x, rc.bottom);
    pDC->MoveTo(rc.left, ptLogical.y);
    pDC->LineTo(rc.right, ptLogical.y);
    pDC->SetBkMode(bk);
    pDC->SetROP2(rop);
    pDC->SelectObject(old);
    if (auto* b = dynamic_cast<CBrush*>(oldBrush)) pDC->SelectObject(b);
}

// Takes device points, unlike DrawCross, and like it erases when called again with the same pair.
void CDravalWnd::DrawRubberBand(const CPoint& a, const CPoint& b) {
    CClientDC dc(this);
    PrepareDC(&dc);
    CPen pen;
    pen.CreatePenIndirect(&m_lpCross);
    CPen* old = dc.SelectObject(&pen);
    dc.SetROP2(R2_NOT);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(NULL_BRUSH);
    CRect r(a, b);
    dc.DPtoLP(&r);
    dc.Rectangle(r);
    dc.SelectObject(old);
}

// ---------------------------------------------------------------- overview popup

void CDravalWnd::ShowOverview(CPoint pt) {
    int w = std::abs(m_rcLDraw.Width()), h = std::abs(m_rcLDraw.Height());
    if (w == 0 || h == 0) return;   // nothing to show in a picture without area
    // Created on first use and then kept; OnLButtonUp just hides it. If creation fails, the
    // pointer goes back to null, which the mouse handlers test.
    if (!m_pOverview) {
        m_pOverview = new COverviewDlg(nullptr);
        m_pOverview->m_pOwner = this;
        if (!m_pOverview->Create(IDD_DRAVAL_OVERVIEW, this)) {
            delete m_pOverview;
            m_pOverview = nullptr;
            return;
        }
    }
    int side = m_pOverview->m_nMaxSide;
    // The longer side gets the full length and the other keeps the proportion: with a side of 200,
    // a picture of 800 by 200 gives a popup of 200 by 50.
    int cw = w < h ? MulDiv(side, w, h) : side;
    int ch = w < h ? side : MulDiv(side, h, w);
    CPoint corner = pt;
    ClientToScreen(&corner);
    // The lower right corner goes to the clicked point. The popup is shown without being
    // activated, and this window holds the mouse capture, so OnMouseMove can go on tracking.
    m_pOverview->SetWindowPos(nullptr, corner.x - cw, corner.y - ch, cw, ch, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pOverview->ShowWindow(SW_SHOWNA);
    m_pOverview->PlaceCursor();
    CClientDC dc(m_pOverview);
    // Draw serves the popup as well: with the context mapped to the whole extent first, it puts
    // the entire picture into the small window.
    m_pOverview->MapToExtent(&dc, true);
    Draw(&dc);
}

void CDravalWnd::TrackOverview(CPoint pt) {
    // The point goes from this window to the screen, then to the popup, and last through the
    // popup's mapping into drawing coordinates.
    CPoint p = pt;
    ClientToScreen(&p);
    m_pOverview->ScreenToClient(&p);
    {
        CClientDC dc(m_pOverview);
        m_pOverview->MapToExtent(&dc, false);
        dc.DPtoLP(&p);
    }
    CRect la;
    {
        CClientDC dc(this);
        PrepareDC(&dc);
        la = m_rcDraw;
        dc.DPtoLP(&la);
    }
    // Turns the wanted centre into a top left corner, with y upwards: for a visible area of 200 by
    // 100, the point 500, 300 gives 400, 350.
    SetToLDraw(CPoint(p.x - std::abs(la.Width()) / 2, p.y + std::abs(la.Height()) / 2), true);
}

// ---------------------------------------------------------------- mouse

void CDravalWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    Layout();
    ChooseCursor(point, true, false);
    SetCapture();
    // 100 is a plain press, 101 to 104 are the arrows, 105 and 106 the thumbs, 107 and 108 clicks
    // elsewhere in a bar. OnMouseMove picks the kind of drag from this number.
    m_nAction = 100;
    m_nPressedFunc = -1;
    if (!m_rcHScroll.IsRectEmpty() && m_rcHScroll.PtInRect(point)) {
        if (m_rcLeftArrow.PtInRect(point) || m_rcRightArrow.PtInRect(point)) {
            m_nAction = m_rcLeftArrow.PtInRect(point) ? 101 : 102;
            Scroll(m_nAction, 0);
            // The action number doubles as the timer id, so OnLButtonUp can stop the timer through
            // m_nAction, before it resets it.
            SetTimer(UINT_PTR(m_nAction), 200);
        } else if (!m_rcHThumb.IsRectEmpty() && m_rcHThumb.PtInRect(point)) {
            m_nAction = 105;
            int tw = m_rcHThumb.Width();
            // Here m_ptDown holds the grabbed place within the drawing area's width, not a client
            // point. The 20 and 40 undo the trimming in ThumbSpan: 30 pixels into a 60-pixel
            // thumb, with an area 400 wide, gives 50 * 400 / 100 = 200. The fixed 6-pixel thumb
            // has no such scale and takes the middle.
            m_ptDown.x = tw <= 6 ? m_rcDraw.Width() / 2
                                 : MulDiv(point.x - m_rcHThumb.left + 20, m_rcDraw.Width(), tw + 40);
        } else {
            m_nAction = 107;
            m_ptDown.x = m_rcDraw.Width() / 2;
            ScrollToBar(true, point);
        }
    } else if (!m_rcVScroll.IsRectEmpty() && m_rcVScroll.PtInRect(point)) {
        if (m_rcUpArrow.PtInRect(point) || m_rcDownArrow.PtInRect(point)) {
            m_nAction = m_rcUpArrow.PtInRect(point) ? 103 : 104;
            Scroll(m_nAction, 0);
            SetTimer(UINT_PTR(m_nAction), 200);
        } else if (!m_rcVThumb.IsRectEmpty() && m_rcVThumb.PtInRect(point)) {
            m_nAction = 106;
            int th = m_rcVThumb.Height();
            m_ptDown.y = th <= 6 ? m_rcDraw.Height() / 2
                                 : MulDiv(point.y - m_rcVThumb.top + 20, m_rcDraw.Height(), th + 40);
        } else {
            m_nAction = 108;
            m_ptDown.y = m_rcDraw.Height() / 2;
            ScrollToBar(false, point);
        }
    } else if (m_bToolbar && m_rcToolbar.PtInRect(point)) {
        // The press just marks the button; its function runs on release, and releasing outside the
        // strip cancels it.
        int code = HitButton(point);
        if (code >= 0) {
            m_nPressedFunc = code;
            Invalidate();
        }
    } else if (m_rcDraw.PtInRect(point)) {
        // Modes 1 and 2 zoom at once. Modes 3 and 4 store the start point, without which
        // OnMouseMove neither pans nor draws a band.
        switch (m_nToolMode) {
        case 1: OnFunction(5, point, NoPoint()); break;
        case 2: OnFunction(6, point, NoPoint()); break;
        case 3: case 4: m_ptDown = point; break;
        default: break;
        }
    } else if (m_rcCorner.PtInRect(point)) {
        ShowOverview(point);
    }
    CStatic::OnLButtonDown(nFlags, point);
}

void CDravalWnd::OnMouseMove(UINT nFlags, CPoint point) {
    ChooseCursor(point, (nFlags & MK_LBUTTON) != 0, true);
    if (nFlags & MK_LBUTTON) {
        if (m_pOverview && m_pOverview->IsWindowVisible()) {
            TrackOverview(point);
        } else if (m_nAction == 105) {
            ScrollToBar(true, point);
        } else if (m_nAction == 106) {
            ScrollToBar(false, point);
        } else if (m_nAction == 100 && !IsNone(m_ptDown)) {
            // Only a drag that began in the drawing area pans or draws a band.
            if (m_nToolMode == 3 && m_rcDraw.PtInRect(point)) {
                m_ptLast = point;
                OnFunction(11, m_ptDown, point);
                // The next step is measured from here; otherwise the distance already covered
                // would be added again on every move.
                m_ptDown = point;
            } else if (m_nToolMode == 4) {
                if (!IsNone(m_ptLast)) DrawRubberBand(m_ptDown, m_ptLast);
                DrawRubberBand(m_ptDown, point);
                m_ptLast = point;
            }
        }
    }
    if ((nFlags & MK_RBUTTON) && m_nToolMode == 0) {
        CClientDC dc(this);
        PrepareDC(&dc);
        DrawCross(&dc, m_ptLast);
        CPoint lp = point;
        dc.DPtoLP(&lp);
        DrawCross(&dc, lp);
        m_ptLast = lp;
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CDravalWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // Hidden first, because ChooseCursor returns early while the overview is visible.
    if (m_pOverview) m_pOverview->ShowWindow(SW_HIDE);
    ChooseCursor(point, false, false);
    if (m_bToolbar && m_rcToolbar.PtInRect(point)) {
        int code = HitButton(point);
        // The button under the release point wins over the one pressed. If the release falls
        // between buttons, the pressed one runs.
        if (code >= 0) m_nPressedFunc = code;
        OnFunction(m_nPressedFunc, NoPoint(), NoPoint());
    }
    if (m_nPressedFunc >= 0) {
        m_nPressedFunc = -1;
        Invalidate();
    }
    KillTimer(UINT_PTR(m_nAction));
    // The band ends at the last move, not at the release point. Without width or height it has no
    // region to zoom to, so the window is just repainted to remove it.
    if (m_nToolMode == 4 && !IsNone(m_ptDown) && !IsNone(m_ptLast)) {
        if (m_ptDown.x == m_ptLast.x || m_ptDown.y == m_ptLast.y)
            Invalidate();
        else
            OnFunction(12, m_ptDown, m_ptLast);
    }
    m_ptDown = NoPoint();
    m_ptLast = NoPoint();
    m_nPressedFunc = -1;
    m_nAction = 0;
    ReleaseCapture();
    CStatic::OnLButtonUp(nFlags, point);
}

void CDravalWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    Layout();
    if (m_rcCorner.PtInRect(point)) {
        // The menu has taken the button; holding the mouse afterwards would
        // swallow the next click elsewhere.
        ShowCornerMenu(point);
        CStatic::OnRButtonDown(nFlags, point);
        return;
    }
    if (m_rcDraw.PtInRect(point)) {
        CClientDC dc(this);
        PrepareDC(&dc);
        CPoint lp = point;
        dc.DPtoLP(&lp);
        DrawCross(&dc, lp);
        // Kept in logical units, unlike during a left drag, so that the next move can erase the
        // cross where it was drawn.
        m_ptLast = lp;
    }
    SetCapture();
    CStatic::OnRButtonDown(nFlags, point);
}

void CDravalWnd::OnRButtonUp(UINT nFlags, CPoint point) {
    Invalidate();
    m_ptDown = NoPoint();
    m_ptLast = NoPoint();
    ReleaseCapture();
    CStatic::OnRButtonUp(nFlags, point);
}
