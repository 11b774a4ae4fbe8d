/*
 * Charts fill and cut areas between neighbouring stations, fill on the positive side of the axis
 * and cut on the negative. LoadStations builds the axis, the two areas per interval and the
 * labels, then fits the view. Label positions are left open there and set in Draw, since they
 * depend on the visible picture and the font height.
 */
#include "shell/cutfillpanel.h"

#include <cmath>

#include "geometry/shapes.h"
#include "model/pile.h"
#include "shell/app.h"
#include "shell/ewview.h"

namespace {

LONG Trunc(double v) { return LONG(std::trunc(v)); }

// The sides stand at xp and xs; the sign of yp and ys picks the side of the axis. The caller gets
// the new object.
CTArea* Trapezoid(LONG xp, LONG xs, LONG yp, LONG ys, BYTE fill) {
    auto* area = new CTArea;
    area->m_bFill = fill;
    area->m_nCount = 4;
    area->m_pPoints = new POINT[4]{{xp, 0}, {xs, 0}, {xs, ys}, {xp, yp}};
    return area;
}

}  // namespace

CCutFillChartWnd::CCutFillChartWnd() { SetBkColor(RGB(64, 64, 64)); }

CCutFillChartWnd::~CCutFillChartWnd() = default;

void CCutFillChartWnd::LoadStations(CObList* pStations) {
    m_lstAxis.RemoveAll();
    m_lstAreas.RemoveAll();
    m_lstLabels.RemoveAll();
    const double sx = m_dScaleX, sy = m_dScaleY;
    const CAPile* prev = nullptr;
    if (pStations) {
        for (CObject* o : *pStations) {
            auto* s = DynamicDowncast<CAPile>(o);
            // A skipped object does not change prev, so the interval joins the stations on both
            // sides of it.
            if (!s) continue;
            if (prev) {
                const LONG xp = Trunc(sx * prev->m_dChainage);
                const LONG xs = Trunc(sx * s->m_dChainage);
                auto* axis = new CTLine;
                axis->m_nPenType = 1;
                axis->m_ptStart = POINT{xp, 0};
                axis->m_ptEnd = POINT{xs, 0};
                m_lstAxis.AddTail(axis);

                // A typed distance stretches the interval's volume: the
                // heights follow it, the chainages stay.
                const double span = s->m_dChainage - prev->m_dChainage;
                // Spacing 20 with distance 30 gives 1.5, so width times height still stands for a
                // volume over 30. Below the limit, as for two stations at one chainage, 0 flattens
                // the areas and avoids dividing by zero.
                const double k = span > 1e-7 ? s->m_dDistance / span : 0.0;
                m_lstAreas.AddTail(Trapezoid(xp, xs, Trunc(prev->m_dFillArea * sy * k),
                                             Trunc(s->m_dFillArea * sy * k), 1));
                m_lstAreas.AddTail(Trapezoid(xp, xs, -Trunc(prev->m_dCutArea * sy * k),
                                             -Trunc(s->m_dCutArea * sy * k), 0));

                auto* label = new CProfileLabel;
                label->m_strText = prev->m_strStation + " ";
                label->m_dChainage = prev->m_dChainage;
                m_lstLabels.AddTail(label);
            }
            prev = s;
        }
    }
    FitView();
}

CRect CCutFillChartWnd::GetFitRect(double factor) {
    CRect r = ChartExtent(m_lstAxis, m_lstAreas);
    CRect rc;
    GetClientRect(&rc);
    return FitAboveLabels(r, rc.Width(), rc.Height(), factor);
}

void CCutFillChartWnd::FitView() { FitToRect(this, GetFitRect(1.05)); }

void CCutFillChartWnd::Draw(CDC* pDC) {
    for (CObject* o : m_lstAreas) static_cast<CTArea*>(o)->Draw(pDC, 0);
    for (CObject* o : m_lstAxis) static_cast<CTLine*>(o)->Draw(pDC, 1);
    // The names along the bottom edge of the fitted picture.
    const int h = LabelHeight(pDC);
    for (CObject* o : m_lstLabels) {
        auto* label = static_cast<CProfileLabel*>(o);
        label->m_ptPos = CPoint(Trunc(label->m_dChainage * m_dScaleX), m_rcLDraw.bottom + h);
    }
    DrawLabels(pDC, m_lstLabels);
    // Scaled and truncated as the stations are, so a marker at a station's chainage falls on its
    // x.
    if (m_dMarker >= 0) DrawStationMarker(pDC, Trunc(m_dScaleX * m_dMarker));
}

void CCutFillChartWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_pGridView && m_dScaleX != 0) m_pGridView->SelectRowByChainage(LogicalX(this, point) / m_dScaleX, 0.0);
    CDravalWnd::OnLButtonDblClk(nFlags, point);
}

// m_wndView is constructed after the base; only its address can be used at this point.
CFCDlg::CFCDlg() : CPanelDlg(189, &m_wndView, 316) {}
