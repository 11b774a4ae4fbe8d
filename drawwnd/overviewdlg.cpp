/*
 * Fits the whole picture of an owning drawing window into a small dialog. MapToExtent gives a
 * context the mapping for that, and PlaceCursor uses the same proportions to find the owner's view
 * centre. Both need m_pOwner and do nothing while it is null.
 */
#include "drawwnd/overviewdlg.h"

#include "drawwnd/draval_res.h"
#include "drawwnd/dravalwnd.h"

IMPLEMENT_DYNAMIC(COverviewDlg, CDialog)

COverviewDlg::COverviewDlg(CWnd* pParent) : CDialog(IDD_DRAVAL_OVERVIEW, pParent) {}

COverviewDlg::~COverviewDlg() = default;

void COverviewDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Every exchange, in either direction, puts 200 back, so a value set earlier does not outlast
    // it.
    m_nMaxSide = 200;
}

void COverviewDlg::OnPaint() { CPaintDC dc(this); }

void COverviewDlg::MapToExtent(CDC* pDC, bool bFill) {
    if (!m_pOwner) return;
    pDC->SetMapMode(MM_TWIPS);
    CPoint vo = pDC->GetViewportOrg();
    CSize we = pDC->GetWindowExt();
    CSize ve = pDC->GetViewportExt();
    CRect d = m_pOwner->m_rcLDraw;
    // Measures the extent in plain twips pixels, to be scaled to the client area. With a viewport
    // origin of 0, a picture starting at -100 and 400 wide in a client area of 200 gets half the
    // scale and an origin of 50, so its left edge lands on 0.
    pDC->LPtoDP(&d);
    CRect client;
    GetClientRect(&client);
    int cw = client.Width(), ch = client.Height();
    if (d.Width() == 0 || d.Height() == 0) return;   // an extent without area has no overview
    // Extents taken a hundredfold, as the drawing window does, for precision.
    CSize nve(MulDiv(ve.cx * 100, cw, d.Width()), MulDiv(ve.cy * 100, ch, d.Height()));
    CPoint shift(MulDiv(d.left - client.left, cw, d.Width()), MulDiv(d.top - client.top, ch, d.Height()));
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetViewportOrg(vo.x - shift.x, vo.y - shift.y);
    pDC->SetWindowExt(we.cx * 100, we.cy * 100);
    pDC->SetViewportExt(nve.cx, nve.cy);
    if (bFill) {
        CRect rc = client;
        pDC->DPtoLP(&rc);
        pDC->FillSolidRect(rc, m_pOwner->GetBKColor());
    }
}

void COverviewDlg::PlaceCursor() {
    if (!m_pOwner || !IsWindowVisible()) return;
    CRect d;
    CPoint c;
    {
        CClientDC dc(m_pOwner);
        m_pOwner->PrepareDC(&dc);
        d = m_pOwner->m_rcLDraw;
        dc.LPtoDP(&d);
        // Read after PrepareDC, which refreshes m_rcDraw.
        c = m_pOwner->m_rcDraw.CenterPoint();
    }
    if (d.Width() == 0 || d.Height() == 0) return;
    CRect client;
    GetClientRect(&client);
    // A view centre at 300, in a picture starting at 100 and 800 wide, falls on 50 in a client
    // area of 200.
    CPoint p(client.left + MulDiv(c.x - d.left, client.Width(), d.Width()),
             client.top + MulDiv(c.y - d.top, client.Height(), d.Height()));
    ClientToScreen(&p);
    SetCursorPos(p.x, p.y);
}
