// CDravalWnd: construction, mapping, painting, zoom, fits and scrolling.
#include "drawwnd/dravalwnd.h"

#include <algorithm>
#include <cmath>

#include "drawwnd/draval_res.h"
#include "drawwnd/overviewdlg.h"

// Keeps the view of a logical picture in two values, the zoom percent m_nZoom and the pixel origin
// m_ptOrg, which PrepareDC turns into a device mapping. The zoom, fit and scroll methods measure
// the picture and the view under the present mapping, then store a new origin, and a new zoom
// where it changes. OnPaint later rebuilds the window from these values in an off-screen image.
// PrepareDC also runs Layout, so m_rcDraw, the part of the client area left for the picture, is
// current after it.
IMPLEMENT_DYNAMIC(CDravalWnd, CStatic)

namespace {

// Fits truncate to whole percents; a fit below 1 percent keeps 1 (a zero
// zoom has no mapping), and an absurd one stops where the mapping still
// fits the integer device coordinates.
constexpr double kFitZoomMax = 1000000.0;
constexpr int kExtFactor = 100;

// The negated test also catches a NaN, which z < 1.0 would let through to the cast. Cutting off
// the fraction keeps a fitted picture inside the view: 66.7 gives 66, while 0.4 is raised to 1.
UINT FitZoom(double z) {
    if (!(z >= 1.0)) return 1;
    if (z > kFitZoomMax) return UINT(kFitZoomMax);
    return UINT(z);
}

}  // namespace

CDravalWnd::CDravalWnd()
    : m_rcLDraw(-1000, 0, 5000, -5000),
      m_bHRuler(false), m_bVRuler(false),
      m_dHRulerScale(1.0), m_dVRulerScale(1.0),
      m_dHRulerStep(1.0), m_dVRulerStep(1.0),
      m_nPressedFunc(-1),
      m_bToolbar(false),
      m_ptOrg(0, 0),
      m_nAction(0),
      m_nZoom(100),
      m_crBk(RGB(0, 0, 0)),
      m_ptDown(kNone, kNone),
      m_ptLast(kNone, kNone),
      m_nToolMode(0),
      m_nZoomMax(250),
      m_nZoomMin(50),
      m_nZoomUnit(25),
      m_bHScroll(true), m_bVScroll(true),
      m_hCustomCursor(nullptr),
      m_pOverview(nullptr) {
    // Zero would not do as a neutral value, since 0 is VF_SELECT, a real view function.
    std::fill(std::begin(m_nToolbarFunc), std::end(m_nToolbarFunc), -1);

    // Both tables are indexed by the ViewFunction values 0 to 10, so their order must follow the
    // enum. VF_PAN and VF_ZOOM_RECT lie past the end and have no entry.
    static const char* const kCaptions[11] = {"选择状态", " 放大状态 ", " 缩小状态 ", "拖动状态",
                                              "区域放大", "放大", "缩小", " 合适比例 ",
                                              " 合适宽度 ", " 合适高度 ", " 重置窗口 "};
    static const int kBitmaps[11] = {IDB_DRAVAL_ARROW, 0, 0, IDB_DRAVAL_HAND, IDB_DRAVAL_ZOOMREGION,
                                     IDB_DRAVAL_ZOOMIN, IDB_DRAVAL_ZOOMOUT, IDB_DRAVAL_FIT, 0, 0, 0};
    for (int i = 0; i < 11; ++i) {
        m_strFuncCaption[i] = kCaptions[i];
        m_nFuncBitmap[i] = kBitmaps[i];
        // A zero id means the function has no picture, and its CBitmap stays unloaded.
        if (m_nFuncBitmap[i]) m_bmpFunc[i].LoadBitmap(UINT(m_nFuncBitmap[i]));
    }

    m_lfRuler.lfHeight = 180;
    m_lfRuler.lfWeight = FW_NORMAL;
    m_lfRuler.lfCharSet = GB2312_CHARSET;
    m_lfRuler.lfOutPrecision = 3;
    m_lfRuler.lfQuality = 1;
    m_lfRuler.lfPitchAndFamily = 2;
    SetFaceName(m_lfRuler, "Times New Roman");

    m_lpCross.lopnStyle = PS_DOT;
    m_lpCross.lopnWidth.x = 1;
    m_lpCross.lopnColor = RGB(0, 0, 0);

    m_hArrow = LoadCursor(IDC_DRAVAL_ARROW);
    m_hCross = LoadCursor(IDC_DRAVAL_CROSS);
    m_hHandOpen = LoadCursor(IDC_DRAVAL_HAND);
    m_hHandGrab = LoadCursor(IDC_DRAVAL_GRAB);
    m_hZoomRegion = LoadCursor(IDC_DRAVAL_ZOOMREGION);
    m_hZoomIn = LoadCursor(IDC_DRAVAL_ZOOMIN);
    m_hZoomOut = LoadCursor(IDC_DRAVAL_ZOOMOUT);
}

CDravalWnd::~CDravalWnd() {
    // The overview belongs to this window. Its own window is destroyed first, while the dialog
    // object still exists to take part in that.
    if (m_pOverview) {
        m_pOverview->DestroyWindow();
        delete m_pOverview;
        m_pOverview = nullptr;
    }
    for (CBitmap& b : m_bmpFunc) b.DeleteObject();
}

// ---------------------------------------------------------------- mapping

void CDravalWnd::Layout() {
    // Each visible band takes 20 pixels off the client area, and ruler and toolbar add up at the
    // top. A client area of 400 x 300 with just the two scroll bars leaves a view of 380 x 280. In
    // a tiny window the result can have no width or height, which ScrollToBar checks before
    // dividing.
    GetClientRect(&m_rcClient);
    m_rcDraw = m_rcClient;
    if (m_bVScroll) m_rcDraw.right -= 20;
    if (m_bHScroll) m_rcDraw.bottom -= 20;
    if (m_bHRuler) m_rcDraw.top += 20;
    if (m_bVRuler) m_rcDraw.left += 20;
    if (m_bToolbar) m_rcDraw.top += 20;
    if (m_bHScroll && m_bVScroll)
        m_rcCorner = CRect(m_rcClient.right - 20, m_rcClient.bottom - 20, m_rcClient.right, m_rcClient.bottom);
    else
        m_rcCorner = CRect(kNone, kNone, kNone, kNone);
}

// Logical (0, 0) lands on pixel m_ptOrg. MM_TWIPS is selected only to read its extents, which
// carry the resolution and the upward y axis; they are then set again under MM_ISOTROPIC, where
// they can be scaled. The clip is the whole client area, not m_rcDraw, so a picture can run under
// the bands.
void CDravalWnd::PrepareDC(CDC* pDC) {
    pDC->SetViewportOrg(m_ptOrg.x, m_ptOrg.y);
    pDC->SetMapMode(MM_TWIPS);
    CSize we = pDC->GetWindowExt();
    CSize ve = pDC->GetViewportExt();
    pDC->SetMapMode(MM_ISOTROPIC);
    // Both extents taken a hundredfold: the same mapping, and a whole-percent
    // zoom then scales the viewport without rounding.
    pDC->SetWindowExt(we.cx * kExtFactor, we.cy * kExtFactor);
    int z = int(CurZoom());
    // Only the viewport extent carries the zoom: at 150 percent it is one and a half times its
    // normal size, so the same logical length covers half as many pixels again.
    pDC->SetViewportExt(MulDiv(ve.cx * kExtFactor, z, 100), MulDiv(ve.cy * kExtFactor, z, 100));
    Layout();
    CRect rc = m_rcClient;
    pDC->DPtoLP(&rc);
    pDC->IntersectClipRect(rc);
}

CRect CDravalWnd::GetDDrawRect() {
    // The one-pixel image merely supplies a twips mapping at the screen's resolution. The result
    // is the picture's pixel rectangle at 100 percent, whatever the current zoom and origin: at 96
    // dpi an extent of 6000 twips is 400 pixels wide.
    CImageDC dc(1, 1, RGB(255, 255, 255), GetLogicalDpiX());
    dc.SetMapMode(MM_TWIPS);
    CRect r = m_rcLDraw;
    dc.LPtoDP(&r);
    return r;
}

void CDravalWnd::OnSize(UINT nType, int cx, int cy) {
    CStatic::OnSize(nType, cx, cy);
    Layout();
}

// ---------------------------------------------------------------- painting

void CDravalWnd::OnPaint() {
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) {
        CPaintDC dc(this);
        return;
    }
    // The squares where the bands meet are left to the hook; where it draws
    // nothing they show the bands' grey rather than a hole.
    CImageDC mem(rc.Width(), rc.Height(), RGB(225, 225, 225), GetLogicalDpiX());
    if (mem.Image().isNull()) {
        CPaintDC dc(this);
        return;
    }
    PrepareDC(&mem);
    // The image starts at the client area's corner, so the origin is taken relative to it. This
    // must follow PrepareDC, which sets the origin itself.
    mem.SetViewportOrg(m_ptOrg.x - rc.left, m_ptOrg.y - rc.top);
    // Only the view gets the background colour; the bands keep the grey the image was created
    // with.
    CRect area = m_rcDraw;
    mem.DPtoLP(&area);
    mem.FillSolidRect(area, m_crBk);
    // The hook may leave its pens selected or the clip changed; the bands
    // are drawn on the context as it was.
    int saved = mem.SaveDC();
    Draw(&mem);
    mem.RestoreDC(saved);
    // The bands come after the picture because Draw is clipped to the client area only; drawn
    // earlier, they would be painted over by whatever runs past m_rcDraw.
    DrawHRuler(&mem);
    DrawVRuler(&mem);
    DrawHScroll(&mem);
    DrawVScroll(&mem);
    DrawToolbar(&mem);
    // The window is touched only here, with one copy of the finished image, so no half-drawn state
    // shows.
    CPaintDC dc(this);
    dc.GetPainter()->drawImage(rc.left, rc.top, mem.Image());
}

void CDravalWnd::Draw(CDC* pDC) {
    CPen grey(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* old = pDC->SelectObject(&grey);
    const CRect& e = m_rcLDraw;
    // Dividing by 999 rather than 1000 makes the fan of lines reach both corners: i = 0 ends at
    // e.left and i = 999 exactly at e.right.
    for (int i = 0; i < 1000; ++i) {
        pDC->MoveTo(0, 0);
        pDC->LineTo(e.left + MulDiv(e.Width(), i, 999), e.bottom);
    }
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    pDC->SelectObject(&white);
    POINT box[5] = {{e.left, e.top}, {e.right, e.top}, {e.right, e.bottom}, {e.left, e.bottom}, {e.left, e.top}};
    pDC->Polyline(box, 5);
    // 18 points are 360 twips: a size in the picture, so it zooms with it.
    LOGFONT lf;
    lf.lfHeight = -360;
    lf.lfWeight = FW_NORMAL;
    SetFaceName(lf, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(500, -1000, "abcdefg");
    pDC->SelectObject(oldFont);
    pDC->FillSolidRect(CRect(e.left + 100, e.top - 100, e.left + 300, e.top - 300), RGB(255, 255, 0));
    pDC->FillSolidRect(CRect(e.right - 300, e.bottom + 300, e.right - 100, e.bottom + 100), RGB(255, 255, 0));
    // The first pen goes back in before the local pens are destroyed at the end of the method, so
    // the context is not left holding a dead one.
    pDC->SelectObject(old);
}

void CDravalWnd::OnTimer(UINT_PTR nIDEvent) {
    // The timer ids double as Scroll's direction codes, and a count of 0 means one step, so each
    // tick scrolls by one unit.
    if (nIDEvent >= 101 && nIDEvent <= 104)
        Scroll(int(nIDEvent), 0);
    else
        CStatic::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------- zoom

void CDravalWnd::Zoom(CPoint ptLogical, UINT nZoom, bool bAdjust) {
    nZoom = FitZoom(double(nZoom));   // a zero zoom has no mapping
    {
        // The context is prepared with the old zoom, so p is the pixel where the point stands now.
        // The new origin keeps it there: with p.x = 300, an origin of 100 and a change from 100 to
        // 150 percent, the origin becomes 300 - 200 * 150 / 100 = 0, and the point again falls on
        // 0 + 300. m_nZoom is written last because cur must still be the old value.
        CClientDC dc(this);
        PrepareDC(&dc);
        CPoint p = ptLogical;
        dc.LPtoDP(&p);
        int cur = int(CurZoom());
        m_ptOrg.x = p.x - MulDiv(p.x - m_ptOrg.x, int(nZoom), cur);
        m_ptOrg.y = p.y - MulDiv(p.y - m_ptOrg.y, int(nZoom), cur);
        m_nZoom = nZoom;
    }
    // A zero direction centres the picture on each axis where it fits into the view, which gives
    // up the fixed point there.
    if (bAdjust) AutoAdjustRegion(CPoint(0, 0));
    Invalidate();
}

// Moves to the next multiple of the unit, not by a fixed amount. With a unit of 25, 110 goes to
// 125 or 100, and 100 goes to 125 or 75.
void CDravalWnd::ZoomStep(bool bIn, CPoint ptDevice) {
    UINT unit = std::max<UINT>(m_nZoomUnit, 1);   // a zero step would divide by zero
    UINT cur = m_nZoom;
    UINT z;
    if (bIn) {
        z = (cur / unit + 1) * unit;
        z = std::min(z, m_nZoomMax);
        // The fits ignore m_nZoomMax and m_nZoomMin, so the current zoom may lie outside them. At
        // 400 with a maximum of 250, the capped value would make zooming in shrink the picture;
        // the step is dropped instead. The test on the way out does the same for the minimum.
        if (z <= cur) return;
    } else {
        z = (cur % unit) ? (cur / unit) * unit : (cur / unit - 1) * unit;
        if (cur < unit) z = 0;   // unsigned: no step below zero
        z = std::max(z, m_nZoomMin);
        if (z >= cur) return;
    }
    // Refreshes m_rcDraw, whose centre stands in as the fixed point when the caller gives none.
    Layout();
    if (IsNone(ptDevice)) ptDevice = CPoint((m_rcDraw.left + m_rcDraw.right) / 2, (m_rcDraw.top + m_rcDraw.bottom) / 2);
    CPoint lp = ptDevice;
    {
        CClientDC dc(this);
        PrepareDC(&dc);
        dc.DPtoLP(&lp);
    }
    Zoom(lp, z, true);
}

void CDravalWnd::MouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    Layout();
    // pt is compared with m_rcDraw and so must be in client coordinates. Any key or button flag
    // turns the wheel zoom off.
    if (nFlags != 0 || !m_rcDraw.PtInRect(pt)) return;
    // A delta of zero or less zooms in, a positive one zooms out.
    ZoomStep(zDelta <= 0, pt);
}

void CDravalWnd::ZoomFitWidth() { ZoomFitAxis(true); }

void CDravalWnd::ZoomFitHeight() { ZoomFitAxis(false); }

// The drawing's extent on one axis fitted to the view, its top-left corner
// at the view's.
void CDravalWnd::ZoomFitAxis(bool bWidth) {
    // Heights are usually negative here because y runs upward, so only zero counts as empty and
    // the ratio below is taken without its sign.
    const int extent = bWidth ? m_rcLDraw.Width() : m_rcLDraw.Height();
    if (extent == 0) {   // nothing to fit
        Invalidate();
        return;
    }
    {
        CClientDC dc(this);
        PrepareDC(&dc);
        CRect area = m_rcDraw;
        dc.DPtoLP(&area);
        CPoint p = m_rcLDraw.TopLeft();
        dc.LPtoDP(&p);
        int cur = int(CurZoom());
        // area is the view in logical units at the current zoom. If it spans 4000 units at 100
        // percent and the extent is 6000, the zoom becomes 66. The percent limits of ZoomStep do
        // not apply.
        UINT z = FitZoom(std::fabs(double(cur) * (bWidth ? area.Width() : area.Height()) / extent));
        m_ptOrg.x = m_rcDraw.left - MulDiv(p.x - m_ptOrg.x, int(z), cur);
        m_ptOrg.y = m_rcDraw.top - MulDiv(p.y - m_ptOrg.y, int(z), cur);
        m_nZoom = z;
    }
    Invalidate();
}

// Takes the smaller of the two axis fits so that the whole rectangle shows, then grows the
// rectangle on the other axis to the view's proportions and puts its corner at the view's corner.
void CDravalWnd::ZoomLRegion(CRect rect, CPoint ptDir) {
    int w = rect.Width(), h = rect.Height();
    if (w == 0 && h == 0) {   // a point has no zoom to fit
        Invalidate();
        return;
    }
    {
        CClientDC dc(this);
        PrepareDC(&dc);
        CRect area = m_rcDraw;
        dc.DPtoLP(&area);
        int cur = int(CurZoom());
        // An axis without extent does not limit the zoom; the other decides.
        UINT zx = w ? FitZoom(std::fabs(double(cur) * area.Width() / w)) : UINT(kFitZoomMax);
        UINT zy = h ? FitZoom(std::fabs(double(cur) * area.Height() / h)) : UINT(kFitZoomMax);
        UINT z = std::min(zx, zy);
        // Centre the rectangle on the axis with room to spare.
        if (zx < zy) {
            // hh is the height the view will show at the chosen zoom. With h = -1000, zx = 100 and
            // zy = 200 it is -2000, so the top moves up by 500 and leaves equal room above and
            // below. Without a height to scale, hh comes from the view itself.
            int hh = h ? MulDiv(h, int(zy), int(zx)) : MulDiv(area.Height(), cur, int(z));
            rect.top -= (hh - h) / 2;
        } else {
            int ww = w ? MulDiv(w, int(zx), int(zy)) : MulDiv(area.Width(), cur, int(z));
            rect.left -= (ww - w) / 2;
        }
        CPoint p(rect.left, rect.top);
        dc.LPtoDP(&p);
        m_ptOrg.x = m_rcDraw.left - MulDiv(p.x - m_ptOrg.x, int(z), cur);
        m_ptOrg.y = m_rcDraw.top - MulDiv(p.y - m_ptOrg.y, int(z), cur);
        m_nZoom = z;
    }
    // Runs after the context above is closed and m_nZoom is stored, because it measures the
    // picture under the new mapping.
    AutoAdjustRegion(ptDir);
    Invalidate();
}

void CDravalWnd::ZoomFit() { ZoomLRegion(m_rcLDraw, CPoint(0, 0)); }

// Sets fields only and does not redraw; the new view appears with the next paint.
void CDravalWnd::ResetWnd() {
    m_nZoom = 100;
    m_ptOrg = CPoint(0, 0);
    m_nToolMode = 0;
    m_nAction = 0;
}

// ---------------------------------------------------------------- scrolling

int CDravalWnd::AutoAdjustRegion(CPoint ptDir) {
    // Works in pixels on m_ptOrg alone and leaves the redraw to the caller. The signs of ptDir
    // give the direction of movement: a picture that fits is stopped from leaving the view on that
    // side, and a larger one from opening a gap behind it. Moving right with a picture 800 wide in
    // a view 500 wide starting at 0, a left edge at 30 is pulled back to 0. The returned bits tell
    // which corrections were made.
    CClientDC dc(this);
    PrepareDC(&dc);
    CRect d = m_rcLDraw;
    dc.LPtoDP(&d);
    int dw = d.Width(), dh = d.Height();
    int aw = m_rcDraw.Width(), ah = m_rcDraw.Height();
    const CRect& a = m_rcDraw;
    int flags = 0;
    if (ptDir.x > 0) {
        if (dw <= aw && d.right > a.right) {
            m_ptOrg.x -= d.right - a.right;
            flags |= 0x08;
        } else if (dw >= aw && d.left > a.left) {
            m_ptOrg.x -= d.left - a.left;
            flags |= 0x08;
        }
    } else if (ptDir.x < 0) {
        if (dw <= aw && d.left < a.left) {
            m_ptOrg.x += a.left - d.left;
            flags |= 0x10;
        } else if (dw >= aw && d.right < a.right) {
            m_ptOrg.x += a.right - d.right;
            flags |= 0x10;
        }
    }
    if (ptDir.y > 0) {
        if (dh <= ah && d.bottom > a.bottom) {
            m_ptOrg.y -= d.bottom - a.bottom;
            flags |= 0x01;
        } else if (dh >= ah && d.top > a.top) {
            m_ptOrg.y -= d.top - a.top;
            flags |= 0x01;
        }
    } else if (ptDir.y < 0) {
        if (dh <= ah && d.top < a.top) {
            m_ptOrg.y += a.top - d.top;
            flags |= 0x02;
        } else if (dh >= ah && d.bottom < a.bottom) {
            m_ptOrg.y += a.bottom - d.bottom;
            flags |= 0x02;
        }
    }
    // Without a direction, an axis is centred only where the picture fits: 300 pixels in a view of
    // 500 start 100 in. A larger picture stays where it is on that axis.
    if (ptDir.x == 0 && ptDir.y == 0) {
        if (ah >= dh) {
            m_ptOrg.y += a.top + (ah - dh) / 2 - d.top;
            flags |= 0x04;
        }
        if (aw >= dw) {
            m_ptOrg.x += a.left + (aw - dw) / 2 - d.left;
            flags |= 0x20;
        }
    }
    return flags;
}

// Gives the origins at which a picture edge meets the matching view edge; they depend on zoom and
// view, not on the current origin. For x from -1000 to 5000, drawn 400 pixels wide in a view from
// 0 to 300, lx is 67 and rx is -33, so the origin may travel 100 pixels, the part that does not
// fit.
void CDravalWnd::EdgeOrigins(CDC* pDC, int* lx, int* rx, int* ty, int* by) {
    CRect d = m_rcLDraw;
    pDC->LPtoDP(&d);
    int dw = d.Width(), dh = d.Height();
    const CRect& e = m_rcLDraw;
    *lx = m_rcDraw.left - MulDiv(e.left, dw, e.Width());
    *rx = m_rcDraw.right - MulDiv(e.right, dw, e.Width());
    *ty = m_rcDraw.top - MulDiv(e.top, dh, e.Height());
    *by = m_rcDraw.bottom - MulDiv(e.bottom, dh, e.Height());
}

// Moves the view so that ptLogical comes to its top-left corner, as far as the picture's edges
// allow. Returns -1 if neither axis moved, 1 if either was stopped at an edge, otherwise 0.
int CDravalWnd::SetToLDraw(CPoint ptLogical, bool bRedraw) {
    int result;
    {
        CClientDC dc(this);
        PrepareDC(&dc);
        CPoint p = ptLogical;
        dc.LPtoDP(&p);
        int lx, rx, ty, by;
        EdgeOrigins(&dc, &lx, &rx, &ty, &by);
        // Despite the names, lo is the larger bound when the picture exceeds the view: it is the
        // origin showing the start of the picture, hi the one showing its end. With lo = 67, hi =
        // -33 and an origin of 50, a move of +40 would give 90 and is held at 67. An origin
        // already on a bound and pushed outward reports -1, which saves a repaint.
        auto axis = [](int& org, int pos, int start, int lo, int hi) {
            if (pos == start) return -1;
            int neu = org + (start - pos);
            if ((org == lo && neu > lo) || (org == hi && neu < hi)) return -1;
            bool clamped = false;
            if (neu > lo) {
                neu = lo;
                clamped = true;
            }
            if (neu < hi) {
                neu = hi;
                clamped = true;
            }
            org = neu;
            return clamped ? 1 : 0;
        };
        int h = axis(m_ptOrg.x, p.x, m_rcDraw.left, lx, rx);
        int v = axis(m_ptOrg.y, p.y, m_rcDraw.top, ty, by);
        result = (h == -1 && v == -1) ? -1 : (h == 1 || v == 1) ? 1 : 0;
    }
    if (bRedraw && result != -1) Invalidate();
    return result;
}

// A fiftieth of the view, but at least 40 pixels: a view 3000 wide moves by 60, one 1000 wide by
// 40. Relies on m_rcDraw from the last Layout.
int CDravalWnd::GetHDMoveUnit() { return std::max(40, m_rcDraw.Width() / 50); }
int CDravalWnd::GetVDMoveUnit() { return std::max(40, m_rcDraw.Height() / 50); }

void CDravalWnd::Scroll(int nDir, int nCount) {
    if (nDir < 101 || nDir > 104) return;
    int lx, rx, ty, by;
    {
        CClientDC dc(this);
        PrepareDC(&dc);
        EdgeOrigins(&dc, &lx, &rx, &ty, &by);
    }
    int unit = (nDir <= 102) ? GetHDMoveUnit() : GetVDMoveUnit();
    // Needs the PrepareDC call above, which refreshes the m_rcDraw that the unit is taken from.
    int step = (nCount ? nCount : 1) * unit;
    switch (nDir) {
    case 101:
        // Going towards the start of the picture raises the origin, up to lx; 102 lowers it, down
        // to rx. At the limit nothing changes and no repaint is asked for.
        if (m_ptOrg.x == lx) return;
        m_ptOrg.x = std::min(m_ptOrg.x + step, lx);
        break;
    case 102:
        if (m_ptOrg.x == rx) return;
        m_ptOrg.x = std::max(m_ptOrg.x - step, rx);
        break;
    case 103:
        if (m_ptOrg.y == ty) return;
        m_ptOrg.y = std::min(m_ptOrg.y + step, ty);
        break;
    case 104:
        if (m_ptOrg.y == by) return;
        m_ptOrg.y = std::max(m_ptOrg.y - step, by);
        break;
    }
    Invalidate();
}

void CDravalWnd::ScrollToBar(bool bHorz, CPoint pt) {
    CClientDC dc(this);
    PrepareDC(&dc);
    CRect la = m_rcDraw;
    dc.DPtoLP(&la);
    const CRect& e = m_rcLDraw;
    const CRect& a = m_rcDraw;
    CPoint target;
    if (bHorz) {
        if (a.Width() <= 0) return;
        // The position along the bar is taken as the same share of the picture: with x from -1000
        // to 5000 and a bar 300 wide, 150 pixels in gives 2000. m_ptDown.x is then subtracted,
        // converted from pixels to logical units at the current zoom.
        target.x = e.left + MulDiv(e.Width(), pt.x - a.left, a.Width()) - MulDiv(m_ptDown.x, la.Width(), a.Width());
        // The other axis aims at where the view already starts, so the drag asks for no movement
        // there.
        target.y = la.top;
    } else {
        if (a.Height() <= 0) return;
        target.x = la.left;
        target.y = e.top + MulDiv(e.Height(), pt.y - a.top, a.Height()) - MulDiv(m_ptDown.y, la.Height(), a.Height());
    }
    SetToLDraw(target, true);
}
