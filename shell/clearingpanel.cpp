/*
 * Draws the clearing widths along a project's stations. LoadStations turns each pair of neighbours
 * into an axis line, a filled quadrilateral and a label, in drawing units, and then fits the view.
 * Draw paints those stored lists, so changed stations show only after another load. A double click
 * goes the other way, from a drawing position back to a chainage for the grid.
 */
#include "shell/clearingpanel.h"

#include <cmath>

#include "geometry/shapes.h"
#include "model/pile.h"
#include "shell/app.h"
#include "shell/ewview.h"

namespace {

LONG Trunc(double v) { return LONG(std::trunc(v)); }

}  // namespace

CClearingChartWnd::CClearingChartWnd() { SetBkColor(RGB(64, 64, 64)); }

CClearingChartWnd::~CClearingChartWnd() = default;

void CClearingChartWnd::LoadStations(CObList* pStations) {
    m_lstAxis.RemoveAll();
    m_lstAreas.RemoveAll();
    m_lstLabels.RemoveAll();
    const CAPile* prev = nullptr;
    if (pStations) {
        for (CObject* o : *pStations) {
            auto* s = DynamicDowncast<CAPile>(o);
            if (!s) continue;
            if (prev) {
                // At the default scales, stations at 100 and 120 with widths 20 and 30 give x
                // 10000 and 12000, heights 2000 and 3000.
                const LONG xp = Trunc(m_dScaleX * prev->m_dChainage);
                const LONG xs = Trunc(m_dScaleX * s->m_dChainage);
                auto* axis = new CTLine;
                axis->m_nPenType = 1;
                axis->m_ptStart = POINT{xp, 0};
                axis->m_ptEnd = POINT{xs, 0};
                m_lstAxis.AddTail(axis);

                auto* area = new CTArea;
                area->m_bFill = 1;
                area->m_nCount = 4;
                area->m_pPoints = new POINT[4]{{xp, 0},
                                               {xs, 0},
                                               {xs, Trunc(m_dScaleY * s->m_dClearWidth)},
                                               {xp, Trunc(m_dScaleY * prev->m_dClearWidth)}};
                m_lstAreas.AddTail(area);

                // 5 metres below the axis.
                auto* label = new CProfileLabel;
                // The label names the interval's first station, so the last station gets none.
                label->m_strText = prev->m_strStation + " ";
                label->m_dChainage = prev->m_dChainage;
                label->m_ptPos = CPoint(xp, Trunc(m_dScaleY * -5.0));
                m_lstLabels.AddTail(label);
            }
            prev = s;
        }
    }
    FitView();
}

CRect CClearingChartWnd::GetFitRect(double factor) {
    // For example, a top of 3000 and a bottom of 0 become 3000 and -3000.
    CRect r = ChartExtent(m_lstAxis, m_lstAreas);
    // As much again below the axis: room for the labels.
    r.bottom = 2 * r.bottom - r.top;
    CRect rc;
    GetClientRect(&rc);
    return MatchAndScale(r, rc.Width(), rc.Height(), factor);
}

void CClearingChartWnd::FitView() { FitToRect(this, GetFitRect(1.2)); }

void CClearingChartWnd::Draw(CDC* pDC) {
    for (CObject* o : m_lstAreas) static_cast<CTArea*>(o)->Draw(pDC, 0);
    for (CObject* o : m_lstAxis) static_cast<CTLine*>(o)->Draw(pDC, 1);
    DrawLabels(pDC, m_lstLabels);
    if (m_dMarker >= 0) DrawStationMarker(pDC, Trunc(m_dScaleX * m_dMarker));
}

void CClearingChartWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Undoes the scaling: drawing x 12345 at scale 100 is chainage 123.45. A zero scale is kept
    // out of the division.
    if (m_pGridView && m_dScaleX != 0) m_pGridView->SelectRowByChainage(LogicalX(this, point) / m_dScaleX, 0.0);
    CDravalWnd::OnLButtonDblClk(nFlags, point);
}

// The base is constructed before m_wndView, so its constructor may keep this address but not use
// the window yet.
CARDlg::CARDlg() : CPanelDlg(187, &m_wndView, 316) {}
