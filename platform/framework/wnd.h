// Windows over Qt Widgets: a CWnd owns one QWidget and receives its events
// as virtual handlers. Each window keeps an off-screen surface image: a paint
// runs OnPaint into it and then shows it, and a client context (CClientDC)
// draws straight into it between paints, so inverting drawing (R2_NOT)
// works on what is on screen and a second pass removes it again.
#pragma once

#include <map>

#include <QImage>
#include <QPainter>

#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/muldiv.h"
#include "framework/object.h"
#include "framework/resource.h"
#include "framework/types.h"

class QWidget;
class CWndWidget;

using HWND = QWidget*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000, WS_BORDER = 0x00800000, WS_CAPTION = 0x00C00000, WS_TABSTOP = 0x00010000,
    SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_NOTIFY = 0x100
};
// ShowWindow commands.
enum { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMAXIMIZED = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5,
       SW_MINIMIZE = 6, SW_SHOWNA = 8 };
// SetWindowPos flags.
enum : UINT { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOACTIVATE = 0x10,
              SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80 };
// Key and button state of mouse messages.
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
// OnSize kinds.
enum : UINT { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// Messages that pass through SendMessage / WindowProc.
enum : UINT { WM_COMMAND = 0x0111, WM_USER = 0x0400 };
// Virtual key codes of OnKeyDown / OnKeyUp.
enum : UINT {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_F1 = 0x70, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D
};

inline WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
inline WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // ---- creation ----
    // WS_CHILD: a child of pParentWnd at rect in its client coordinates;
    // WS_POPUP: a top-level window owned by pParentWnd at rect in screen
    // coordinates (no caption unless WS_CAPTION).
    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    // Takes over the child control nID of pParent (the widget whose object
    // name is the decimal id): its place, size, id and visibility; the
    // placeholder is removed unless it is a window widget of this layer.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    virtual BOOL DestroyWindow();
    HWND GetSafeHwnd() const;
    // The window of a widget made by this layer, or null.
    static CWnd* FromHandle(HWND hWnd);
    DWORD GetStyle() const { return m_dwStyle; }
    int GetDlgCtrlID() const { return int(m_nID); }
    CWnd* GetParent() const;

    // ---- size, place, visibility ----
    void GetClientRect(RECT* r) const;
    void GetWindowRect(RECT* r) const;   // screen coordinates
    void ClientToScreen(POINT* p) const;
    void ClientToScreen(RECT* r) const;
    void ScreenToClient(POINT* p) const;
    void ScreenToClient(RECT* r) const;
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT& r, BOOL bRepaint = TRUE) {
        MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, bRepaint);
    }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL ShowWindow(int nCmdShow);   // the previous visibility
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const char* text);
    CString GetWindowText() const;
    void SetForegroundWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // ---- painting ----
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* r, BOOL bErase = TRUE);
    void UpdateWindow();   // paints now when a paint is pending
    CDC* GetDC();          // a client context; give it back with ReleaseDC
    int ReleaseDC(CDC* pDC);
    // Colour that erases the surface before OnPaint (the class background).
    void SetEraseColor(COLORREF c) { m_crErase = c; }
    // The surface as last painted or drawn (client size).
    QImage GetSurfaceImage() const { return m_surface; }
    int GetLogicalDpiX() const;
    int GetLogicalDpiY() const;

    // ---- mouse, timers, cursor ----
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);
    bool HasTimer(UINT_PTR nIDEvent) const { return m_timers.count(nIDEvent) != 0; }
    // The cursor shown over this window (null: the arrow).
    void SetCursor(HCURSOR hCursor);
    HCURSOR GetCursor() const { return m_hCursor; }

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: TRUE when handled. Nothing is routed to other windows.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // ---- handlers (client coordinates unless said) ----
    virtual void OnPaint();
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMButtonDown(UINT nFlags, CPoint point);
    virtual void OnMButtonUp(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    // Screen point, as the wheel message gives it; FALSE passes the wheel
    // on to the parent window.
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // FALSE passes the key on to the parent window.
    virtual BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A typed character (Unicode code point).
    virtual BOOL OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnContextMenu(CWnd* pWnd, CPoint screenPos);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnClose();     // default: hides a popup, destroys nothing
    virtual void OnDestroy();

protected:
    // Makes the widget; a derived class may return its own CWndWidget.
    virtual CWndWidget* CreateWidget(QWidget* parent, DWORD dwStyle);
    // Adopts an existing window widget of this layer (subclassing).
    void AttachWidget(CWndWidget* w);

private:
    friend class CWndWidget;
    friend class CSurfaceLease;
    void WidgetGone();
    void EnsureSurface();
    bool m_bNeedErase = false;
    void HandlePaint(QPainter& screen);
    QPainter* BeginSurface();
    void EndSurface(bool show);

    CWndWidget* m_pWidget = nullptr;
    DWORD m_dwStyle = 0;
    UINT m_nID = 0;
    QImage m_surface;
    bool m_bNeedPaint = true;
    COLORREF m_crErase = RGB(240, 240, 240);
    QPainter* m_pSurfacePainter = nullptr;
    int m_nSurfaceUsers = 0;
    std::map<UINT_PTR, int> m_timers;   // window timer id -> Qt timer id
    HCURSOR m_hCursor = nullptr;
};

// A static control; the drawing windows of this system are derived from it.
// Without SS_NOTIFY it lets mouse messages through to its parent.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(const char* lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    using CWnd::Create;
    void OnPaint() override;   // the text, left, centred or right by style

protected:
    CWndWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
};

// Holds a window's surface open for drawing for as long as a context lives.
class CSurfaceLease {
protected:
    CSurfaceLease(CWnd* pWnd, bool show);
    ~CSurfaceLease();
    CWnd* m_pWnd;
    QPainter* m_pSurface;
    bool m_bShow;
};

// Draws into a window's surface; what it draws shows at once (the window
// repaints its surface, not its picture, when the context ends).
class CClientDC : private CSurfaceLease, public CDC {
public:
    explicit CClientDC(CWnd* pWnd) : CClientDC(pWnd, true) {}

protected:
    CClientDC(CWnd* pWnd, bool show);
};

// The context of OnPaint: the window's surface, shown when the paint ends.
class CPaintDC : public CClientDC {
public:
    explicit CPaintDC(CWnd* pWnd) : CClientDC(pWnd, false) {}
};
