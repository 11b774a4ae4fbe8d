#include "shell/panelbase.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/wndwidget.h"
#include "geometry/shapes.h"
#include "shell/app.h"

// ---------------------------------------------------------------- label

CRect CProfileLabel::Draw(CDC* pDC) {
    CFont font;
    font.CreateFontIndirect(&g_lfLabel);
    CFont* oldFont = pDC->SelectObject(&font);
    COLORREF oldColor = pDC->SetTextColor(g_crLabel);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(m_ptPos.x, m_ptPos.y, m_strText);
    CSize ext = pDC->GetTextExtent(m_strText);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
    font.DeleteObject();
    return CRect(m_ptPos.x, m_ptPos.y, m_ptPos.x + ext.cx, m_ptPos.y + ext.cy);
}

// ---------------------------------------------------------------- dialog

namespace {

const DialogTemplate& PanelTemplate(UINT id) {
    if (!FindDialogTemplate(id)) {
        DialogTemplate t;
        t.style = WS_CHILD;
        t.cx = 316;
        t.cy = 143;
        RegisterDialogTemplate(id, t);
    }
    return *FindDialogTemplate(id);
}

}  // namespace

CPanelDlg::CPanelDlg(UINT nIDTemplate, CDravalWnd* pView, int ctrlRight)
    : CDialog(nIDTemplate), m_pView(pView), m_nCtrlRight(ctrlRight) {}

BOOL CPanelDlg::CreateChild(CWnd* pParent) {
    if (GetSafeHwnd() || !pParent || !pParent->GetSafeHwnd()) return FALSE;
    const DialogTemplate& tpl = PanelTemplate(m_nIDTemplate);
    CRect rc(0, 0, tpl.cx, tpl.cy);
    MapDialogRect(tpl, &rc);
    m_pParentWnd = pParent;
    if (!CWnd::Create("DIALOG", "", WS_CHILD | WS_VISIBLE, rc, pParent, m_nIDTemplate)) return FALSE;
    // Control 1000: the static that the drawing window takes over.
    CRect ctl(0, 1, m_nCtrlRight, 142);
    MapDialogRect(tpl, &ctl);
    auto* placeholder = new QWidget(GetSafeHwnd());
    placeholder->setObjectName("1000");
    placeholder->setGeometry(ctl.left, ctl.top, ctl.Width(), ctl.Height());
    placeholder->setProperty("dwStyle", uint(WS_CHILD | WS_VISIBLE | WS_BORDER | SS_NOTIFY));
    return OnInitDialog();
}

void CPanelDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (!m_pView->GetSafeHwnd()) m_pView->SubclassDlgItem(1000, this);
}

BOOL CPanelDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pView->GetSafeHwnd()) return FALSE;
    m_pView->ShowWindow(SW_SHOW);
    // No scroll bars: no corner box, no popups; the mouse only does the
    // cross-hair and the double click.
    m_pView->m_bHScroll = false;
    m_pView->m_bVScroll = false;
    m_bFirstSize = false;
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(0, 0, rc.Width(), rc.Height());
    return TRUE;
}

void CPanelDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (m_bFirstSize || !m_pView->GetSafeHwnd()) return;
    m_pView->MoveWindow(0, 0, cx, cy);
    FitView();
}

void CPanelDlg::OnPaint() { CPaintDC dc(this); }

// ---------------------------------------------------------------- bar

BOOL CPanelBar::Create(QWidget* host) {
    if (GetSafeHwnd() || !host) return FALSE;
    CWndWidget* body = CreateWidget(host, WS_CHILD | WS_VISIBLE);
    AttachWidget(body);
    if (!m_pDlg->CreateChild(this)) return FALSE;
    // The dialog's font: the application's GUI font.
    QFont gui = QApplication::font();
    LOGFONT lf;
    SetFaceName(lf, gui.family().toUtf8().constData());
    lf.lfHeight = gui.pixelSize() > 0 ? -gui.pixelSize() : -LONG(std::lround(gui.pointSizeF() * 96.0 / 72.0));
    lf.lfWeight = FW_NORMAL;
    if (!m_font.CreateFontIndirect(&lf)) {
        LOGFONT fallback;
        SetFaceName(fallback, "MS Sans Serif");
        fallback.lfHeight = -LONG(std::lround(16.0 * 96.0 / 72.0));
        if (!m_font.CreateFontIndirect(&fallback)) return FALSE;
    }
    m_pDlg->GetSafeHwnd()->setFont(gui);
    m_pDlg->ShowWindow(SW_SHOW);
    return TRUE;
}

void CPanelBar::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_pDlg->GetSafeHwnd()) m_pDlg->MoveWindow(0, 0, cx, cy);
}

// ---------------------------------------------------------------- fit

void WidenFitRect(CRect& r, POINT p) {
    r.top = std::max(r.top, p.y);
    r.bottom = std::min(r.bottom, p.y);
    r.right = std::max(r.right, p.x);
    r.left = std::min(r.left, p.x);
}

void WidenFitRect(CRect& r, POINT a, POINT b) {
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) r = CRect(a.x, a.y, b.x, b.y);
    WidenFitRect(r, a);
    WidenFitRect(r, b);
}

CRect FitAboveLabels(const CRect& r, int cw, int ch, double f) {
    constexpr int kBand = kLabelPixels + 3;
    if (cw <= 0 || ch <= 2 * kBand) return MatchAndScale(r, cw, ch, f);
    CRect fit = MatchAndScale(r, cw, ch - kBand, f);
    // The band below takes as many units per pixel as the rest.
    fit.bottom -= MulDiv(fit.top - fit.bottom, kBand, ch - kBand);
    return fit;
}

CRect MatchAndScale(CRect r, int cw, int ch, double f) {
    int width = r.right - r.left;
    int height = r.top - r.bottom;
    // A client without area has no aspect to match.
    if (cw > 0 && ch > 0) {
        if (height == 0 || std::fabs(double(width) / height) > double(cw) / ch) {
            int h = MulDiv(ch, width, cw);
            int mid = (r.top + r.bottom) / 2;
            r.top = mid + h / 2;
            r.bottom = mid - h / 2;
        } else {
            int w = std::abs(MulDiv(cw, height, ch));
            int mid = (r.left + r.right) / 2;
            r.left = mid - w / 2;
            r.right = mid + w / 2;
        }
    }
    width = r.right - r.left;
    height = r.top - r.bottom;
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    int hw = int(width * f) / 2;
    int hh = std::abs(int(f * height)) / 2;
    return CRect(cx - hw, cy + hh, cx + hw, cy - hh);
}

CRect ChartExtent(const CObList& axis, const CObList& areas) {
    CRect r(0, 0, 0, 0);
    for (CObject* o : axis) {
        auto* l = static_cast<CTLine*>(o);
        WidenFitRect(r, l->m_ptStart, l->m_ptEnd);
    }
    for (CObject* o : areas) {
        auto* a = static_cast<CTArea*>(o);
        for (int i = 0; i < a->m_nCount; ++i) WidenFitRect(r, a->m_pPoints[i]);
    }
    return r;
}

void FitToRect(CDravalWnd* pWnd, const CRect& r) {
    if (!pWnd->GetSafeHwnd()) return;
    pWnd->ResetWnd();
    pWnd->SetRectLDraw(r);
    pWnd->ZoomLRegion(r, CPoint(1, 1));
    // The fit places the picture from a pixel position taken at 100 percent,
    // which at the profile's zoom of some thousand percent can leave it
    // several pixels off and cut at an edge; at the final zoom the fitted
    // picture is always inside the window, so centring it is exact.
    pWnd->AutoAdjustRegion(CPoint(0, 0));
    pWnd->Invalidate();
}

// ---------------------------------------------------------------- drawing

int LabelHeight(CDC* pDC) {
    CSize s(kLabelPixels, kLabelPixels);
    pDC->DPtoLP(&s);
    return std::max<LONG>(1, s.cy);
}

void DrawLabels(CDC* pDC, const CObList& labels) {
    // The label font takes the height for this context only; the program's
    // setting stays as it was.
    const LONG configured = g_lfLabel.lfHeight;
    g_lfLabel.lfHeight = LabelHeight(pDC);
    CRect last(-1000000, -1000000, 0, 0);
    for (CObject* o : labels) {
        auto* label = static_cast<CProfileLabel*>(o);
        const CPoint& p = label->m_ptPos;
        bool inside = last.left <= p.x && p.x < last.right && last.top <= p.y && p.y < last.bottom;
        if (!inside) last = label->Draw(pDC);
    }
    g_lfLabel.lfHeight = configured;
}

void DrawStationMarker(CDC* pDC, int x) {
    CTLine marker;
    marker.m_nPenType = 3;
    marker.m_pen.lopnStyle = PS_DASHDOT;
    marker.m_pen.lopnWidth.x = 1;
    marker.m_pen.lopnColor = RGB(0, 255, 255);
    // The line reaches past any picture; only the visible stretch is
    // stroked, so that the dash pattern is not laid over millions of pixels.
    CRect clip = pDC->GetClipBox();
    int hi = std::min(2000000, std::max(clip.top, clip.bottom) + 1);
    int lo = std::max(-2000000, std::min(clip.top, clip.bottom) - 1);
    marker.m_ptStart = POINT{x, lo};
    marker.m_ptEnd = POINT{x, hi};
    // The gaps of the dash-dot show the picture, not the context's white.
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    marker.Draw(pDC, 0);
    pDC->SetBkMode(oldMode);
}

int LogicalX(CDravalWnd* pWnd, CPoint point) {
    CImageDC dc(1, 1, RGB(0, 0, 0), pWnd->GetLogicalDpiX());
    pWnd->PrepareDC(&dc);
    dc.DPtoLP(&point);
    return point.x;
}
