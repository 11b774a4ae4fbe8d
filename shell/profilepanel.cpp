/*
 * Turns a sub-item's profile lists into integer drawing shapes and paints them with station names
 * and a marker. LoadProfile works in two passes: the first copies the geometry with y exaggerated,
 * the second multiplies both axes by m_dScaleX, which is derived from the rectangle measured
 * between the passes. Draw and the double click use that same scale to go from chainage to x and
 * back, so labels and marker stay aligned with the shapes. The scales are baked into the shapes,
 * so changing either one needs another LoadProfile.
 */
#include "shell/profilepanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "geometry/ccpoint.h"
#include "geometry/shapes.h"
#include "model/pile.h"
#include "shell/app.h"
#include "shell/ewview.h"

namespace {

LONG Trunc(double v) { return LONG(std::trunc(v)); }

// (trunc x, trunc y × exaggeration).
POINT Exaggerated(const CCPoint& p, double sy) { return POINT{Trunc(p.m_dX), Trunc(p.m_dY * sy)}; }

// Both axes get the same factor, so the vertical exaggeration applied earlier is kept: (500, 1234)
// times 2 becomes (1000, 2468).
void Scale(POINT& p, double s) {
    p.x = Trunc(p.x * s);
    p.y = Trunc(p.y * s);
}

CTLine* MakeLine(const CCLimitLine* l, double sy, int penType) {
    auto* line = new CTLine;
    line->m_nPenType = penType;
    line->m_ptStart = Exaggerated(l->m_ptStart, sy);
    line->m_ptEnd = Exaggerated(l->m_ptEnd, sy);
    return line;
}

}  // namespace

CProfileView::CProfileView() { SetBkColor(RGB(64, 64, 64)); }

CProfileView::~CProfileView() = default;

// All four lists are emptied first, so a null argument leaves its part of the picture blank
// instead of showing the previous load.
void CProfileView::LoadProfile(CObList* pDesign, CObList* pGround, CObList* pStations, CObList* pGrade) {
    m_lstGround.RemoveAll();
    m_lstDesign.RemoveAll();
    m_lstLabels.RemoveAll();
    m_lstGrade.RemoveAll();
    const double sy = m_dScaleY;

    if (pGround)
        for (CObject* o : *pGround)
            if (auto* l = DynamicDowncast<CCLimitLine>(o)) m_lstGround.AddTail(MakeLine(l, sy, 1));

    if (pDesign) {
        for (CObject* o : *pDesign) {
            if (auto* l = DynamicDowncast<CCLimitLine>(o)) {
                m_lstDesign.AddTail(MakeLine(l, sy, 0));
            } else if (auto* a = DynamicDowncast<CCArc>(o)) {
                auto* arc = new CTArc;
                arc->m_nPenType = 0;
                arc->m_pt1 = Exaggerated(a->m_pt1, sy);
                arc->m_pt2 = Exaggerated(a->m_pt2, sy);
                arc->m_pt3 = POINT{Trunc(a->m_pt3.m_dX), Trunc(a->m_pt3.m_dY)};
                arc->m_pt4 = POINT{Trunc(a->m_pt4.m_dX), Trunc(a->m_pt4.m_dY)};
                m_lstDesign.AddTail(arc);
            } else if (auto* b = DynamicDowncast<CCBezier>(o)) {
                // The points change places: the source's third point comes first, followed by its
                // first and second. Copying them index by index would give a different curve.
                auto* bez = new CTBezier;
                bez->m_nPenType = 0;
                bez->m_pt1 = Exaggerated(b->m_pt3, sy);
                bez->m_pt2 = Exaggerated(b->m_pt1, sy);
                bez->m_pt3 = Exaggerated(b->m_pt2, sy);
                m_lstDesign.AddTail(bez);
            }
        }
    }

    if (pGrade)
        for (CObject* o : *pGrade)
            if (auto* l = DynamicDowncast<CCLimitLine>(o)) m_lstGrade.AddTail(MakeLine(l, sy, 0));

    // About one drawing unit per pixel across the picture. The width is at
    // least the screen's, so that a panel that is widened (or first laid
    // out) after this rebuild does not show coarse steps.
    CRect rc;
    GetClientRect(&rc);
    int cw = rc.Width();
    // Before the window exists there is no widget to ask for its screen, so the primary screen
    // stands in.
    if (QWidget* w = GetSafeHwnd()) {
        if (QScreen* screen = w->screen()) cw = std::max(cw, screen->availableGeometry().width());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        cw = std::max(cw, screen->availableGeometry().width());
    }
    // Must run before the scaling loops, while x is still in metres. The rectangle is already
    // matched to the client and enlarged by 1.2, so it can be wider than the profile: with cw =
    // 1920 and a width of 2400 the scale is 1900 / 2400, about 0.79 units per metre.
    CRect r = GetFitRect(1.2);
    // Without lines there is no width to scale to; the picture stays in metres.
    m_dScaleX = r.Width() != 0 ? std::fabs(double(cw - 20) / r.Width()) : 1.0;

    const double s = m_dScaleX;
    for (CObject* o : m_lstGround) {
        auto* l = static_cast<CTLine*>(o);
        Scale(l->m_ptStart, s);
        Scale(l->m_ptEnd, s);
    }
    for (CObject* o : m_lstDesign) {
        // The design list mixes three shape classes, so the type is tested here; the ground and
        // grade lists were filled above with CTLine alone and can be cast directly.
        if (auto* l = dynamic_cast<CTLine*>(o)) {
            Scale(l->m_ptStart, s);
            Scale(l->m_ptEnd, s);
        } else if (auto* a = dynamic_cast<CTArc*>(o)) {
            Scale(a->m_pt1, s);
            Scale(a->m_pt2, s);
            Scale(a->m_pt3, s);
            Scale(a->m_pt4, s);
        } else if (auto* b = dynamic_cast<CTBezier*>(o)) {
            Scale(b->m_pt1, s);
            Scale(b->m_pt2, s);
            Scale(b->m_pt3, s);
        }
    }
    for (CObject* o : m_lstGrade) {
        auto* l = static_cast<CTLine*>(o);
        Scale(l->m_ptStart, s);
        Scale(l->m_ptEnd, s);
    }

    if (pStations && pGround) {
        for (CObject* o : *pStations) {
            auto* pile = DynamicDowncast<CAPile>(o);
            if (!pile) continue;
            auto* label = new CProfileLabel;
            // Only text and chainage are stored; the anchor depends on the visible rectangle and
            // is set at each Draw.
            label->m_strText = pile->m_strStation + " ";
            label->m_dChainage = pile->m_dChainage;
            m_lstLabels.AddTail(label);
        }
    }
}

CRect CProfileView::GetFitRect(double factor) {
    CRect r(0, 0, 0, 0);
    // The design list is left out, so design shapes that reach beyond the ground and grade lines
    // do not widen the fit. The result is in the units the lists hold at the time of the call:
    // metres in x during LoadProfile, drawing units afterwards.
    for (const CObList* list : {&m_lstGround, &m_lstGrade})
        for (CObject* o : *list) {
            auto* l = static_cast<CTLine*>(o);
            WidenFitRect(r, l->m_ptStart, l->m_ptEnd);
        }
    CRect rc;
    GetClientRect(&rc);
    return FitAboveLabels(r, rc.Width(), rc.Height(), factor);
}

void CProfileView::Draw(CDC* pDC) {
    for (CObject* o : m_lstGround) static_cast<CTLine*>(o)->Draw(pDC, 1);
    for (CObject* o : m_lstDesign) static_cast<CTShape*>(o)->Draw(pDC, 0);

    const int h = LabelHeight(pDC);
    for (CObject* o : m_lstLabels) {
        auto* label = static_cast<CProfileLabel*>(o);
        // The anchor is the text's top left and y points upward, so one label height above the
        // bottom edge lets the names stand on that edge.
        label->m_ptPos = CPoint(Trunc(label->m_dChainage * m_dScaleX), m_rcLDraw.bottom + h);
    }
    DrawLabels(pDC, m_lstLabels);

    for (CObject* o : m_lstGrade) static_cast<CTLine*>(o)->Draw(pDC, 0);
    // Drawn last so that it lies over the lines and labels; chainage 0 is a valid marker position.
    if (m_dMarker >= 0) DrawStationMarker(pDC, Trunc(m_dScaleX * m_dMarker));
}

void CProfileView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Reverses the scaling used for drawing: logical x 790 at 0.79 units per metre selects
    // chainage 1000. The test for zero guards the division.
    if (m_pGridView && m_dScaleX != 0) m_pGridView->SelectRowByChainage(LogicalX(this, point) / m_dScaleX, 0.0);
    CDravalWnd::OnLButtonDblClk(nFlags, point);
}

// ---------------------------------------------------------------- dialog

CVSDlg::CVSDlg() : CPanelDlg(138, &m_wndView, 315) {}

void CVSDlg::FitView() { FitToRect(&m_wndView, m_wndView.GetFitRect(1.05)); }
