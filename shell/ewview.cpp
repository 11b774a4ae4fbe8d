/*
 * Fills the station grid from the document's contract section and turns grid actions back into
 * model changes. OnInitialUpdate picks the section and its first sub-item, lays out the columns
 * and calls RefreshGrid, which sizes the grid, has WriteRows print the records and then restores a
 * selection. Each written row carries a pointer to its model object; selection, panel markers and
 * spacing edits all find their object through it. An accepted spacing goes into the model, the
 * sub-item is recalculated and the whole grid is written again.
 */
#include "ewview.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <QPalette>
#include <QResizeEvent>
#include <cmath>

#include "childfrm.h"
#include "framework/format.h"
#include "framework/msgbox.h"
#include "model/ewdoc.h"

namespace {

// Neighbouring cells with equal text merge, so columns 8 to 10 share one fill heading, 11 to 17
// one cut heading, and 19 and 20 one more. Where both header rows hold the same text, as in
// columns 0 to 7, the two cells merge downwards. Changing a text here therefore also changes the
// merging.
const char* const kHead0[21] = {"行号", "桩号", "地面高程", "设计高程", "填面积", "挖面积", "填挖高", "桩距",
                                "填方", "填方", "填方", "挖方", "挖方", "挖方", "挖方", "挖方", "挖方", "挖方",
                                "帽子名称", "结构层横断面积", "结构层横断面积"};
const char* const kHead1[21] = {"行号", "桩号", "地面高程", "设计高程", "填面积", "挖面积", "填挖高", "桩距",
                                "合计", "土方", "石方", "合计", "松土", "普通土", "硬土", "软石", "次坚石", "坚石",
                                "帽子名称", "挖方", "填方"};
// In twips, 1440 to the inch. For columns 1 and 18 these are only minimum widths, since
// RefreshGrid widens them to fit their text.
const int kWidths[21] = {1000, 1500, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200,
                         1200, 1200, 1200, 1200, 1200, 1200, 1200, 1800, 1200, 1200};
// Marks a period elevation or difference that has no value; WriteRows then prints the cell without
// a number.
constexpr double kUnset = -10000.0;

CString Num(double v) { return CString(fmt_c::Format("%.3f", v)); }

// A run's prefix on a number; the run alone for a cell without one.
CString Cell(const CString& run, double v) { return run + Num(v); }

// Volume cells 8 to 17 of one record: fill, its two classes, cut, its six.
void WriteVolumes(CVSFlexGrid& g, int row, const CString& run, double fill, double cut, const CAESClass* soil) {
    g.SetTextMatrix(row, 8, Cell(run, fill));
    for (int i = 0; i < 2; ++i) {
        // A missing class record, or one with fewer classes than there are columns, still writes
        // the bare run, so that no text from an earlier rebuild stays behind.
        const CASoil* s = soil && i < soil->m_arrFill.GetCount() ? soil->m_arrFill.GetAt(i) : nullptr;
        g.SetTextMatrix(row, 9 + i, s ? Cell(run, s->m_dQuantity) : run);
    }
    g.SetTextMatrix(row, 11, Cell(run, cut));
    for (int i = 0; i < 6; ++i) {
        const CASoil* s = soil && i < soil->m_arrCut.GetCount() ? soil->m_arrCut.GetAt(i) : nullptr;
        g.SetTextMatrix(row, 12 + i, s ? Cell(run, s->m_dQuantity) : run);
    }
}

// For an interval whose station has no record in the shown period.
void BlankVolumes(CVSFlexGrid& g, int row, const CString& run) {
    for (int c = 8; c <= 17; ++c) g.SetTextMatrix(row, c, run);
}

// Null for an index outside the list, which is how WriteRows notices that a sub-item or station
// has no record for a period.
template <class T> T* At(const CTypedObList<T>& list, int i) {
    return i >= 0 && i < list.GetCount() ? list.GetAt(i) : nullptr;
}

}  // namespace

CEwView::CEwView() {
    // The grid is a member as well as a child widget. It is destroyed before the QWidget base of
    // the view, and so leaves the child list before Qt would delete the children.
    m_grid.setParent(this);
    m_grid.OnRowColChange = [this] { OnGridRowColChange(); };
    m_grid.OnDblClick = [this] { OnGridDblClick(); };
    m_grid.OnAfterEdit = [this](int r, int c) { OnGridAfterEdit(r, c); };
}

CEwView::~CEwView() = default;

CEwDoc* CEwView::GetEwDoc() const { return dynamic_cast<CEwDoc*>(GetDocument()); }
CChildFrame* CEwView::GetChildFrame() const { return dynamic_cast<CChildFrame*>(GetParentFrame()); }

void CEwView::resizeEvent(QResizeEvent* e) {
    CView::resizeEvent(e);
    m_grid.setGeometry(rect());
    m_bFirstSize = FALSE;
}

// Header rows and rows outside the grid give null, so callers may pass row - 1 or an unset row
// without checking first.
CObject* CEwView::RowObject(int row) const {
    if (row < m_grid.GetFixedRows() || row >= m_grid.GetRows()) return nullptr;
    return reinterpret_cast<CObject*>(m_grid.GetRowData(row));
}

void CEwView::LayoutGrid() {
    m_grid.SetCols(21);
    m_grid.SetFixedRows(2);
    m_grid.SetFixedCols(1);
    m_grid.SetRows(2);
    m_grid.SetMergeCells(flexMergeFree);
    m_grid.SetMergeRow(0, true);
    // Only the two header rows merge sideways. Every column merges downwards, which joins the two
    // rows of a station into one tall cell.
    m_grid.SetMergeRow(1, true);
    for (int c = 0; c < 21; ++c) {
        m_grid.SetTextMatrix(0, c, kHead0[c]);
        m_grid.SetTextMatrix(1, c, kHead1[c]);
        m_grid.SetColWidth(c, kWidths[c]);
        m_grid.SetMergeCol(c, true);
        m_grid.SetColAlignment(c, c == 1 ? flexAlignLeftCenter : flexAlignRightCenter);
        m_grid.SetFixedAlignment(c, c <= 1 ? flexAlignLeftCenter : flexAlignCenterCenter);
    }
    m_grid.SetRowHeight(0, 250);
    m_grid.SetRowHeight(1, 250);
    m_grid.SetEditable(flexEDNone);
    // Until this point the value is -1, which matches no column, so no cell counts as editable.
    m_nEditCol = 7;
}

void CEwView::OnInitialUpdate() {
    CEwDoc* doc = GetEwDoc();
    if (!doc) return;
    m_pSection = &doc->m_parent;
    m_pProject = m_pSection->m_lstProject.IsEmpty() ? nullptr : m_pSection->m_lstProject.GetAt(0);
    m_grid.setGeometry(rect());
    LayoutGrid();
    RefreshGrid(nullptr);
    if (CChildFrame* frame = GetChildFrame()) {
        // The back pointers and the profile scale are set before RefreshPanels loads the panels.
        // RefreshGrid has not loaded them: the row it selects already belongs to m_pProject, so
        // SelectProjectOfRow returns early.
        frame->GetProfileView()->m_pGridView = this;
        frame->GetClearingWnd()->m_pGridView = this;
        frame->GetCutFillWnd()->m_pGridView = this;
        if (m_pProject) frame->GetProfileView()->m_dScaleY = m_pProject->m_rule.m_dProfileScale;
        frame->RefreshPanels(m_pProject);
        frame->UpdatePeriodTabs(m_pProject, 0, false);
    }
}

// One row for the section, one per sub-item and two per station, which must match what WriteRows
// writes. Sub-items with 3 and 5 stations give 1 + 7 + 11 = 19 rows.
int CEwView::CountRows() const {
    if (!m_pSection) return 0;
    int n = 1;
    for (CAProject* p : m_pSection->m_lstProject) n += 1 + 2 * p->m_lstPile.GetCount();
    return n;
}

// Rebuilds every row from the model and selects the given sub-item, or the current one for null.
// The scroll position is not kept; a caller that wants it saves the top row before and sets it
// again afterwards.
void CEwView::RefreshGrid(CAProject* project) {
    if (!m_pSection) return;
    // Row changes raised during the rebuild must not reach the panels, because rows may still
    // point at objects from the previous contents. OnGridRowColChange returns at once while this
    // is FALSE and is called by hand at the end.
    m_bGridReady = FALSE;
    m_grid.SetRedraw(false);
    m_grid.SetRows(2 + CountRows());
    CChildFrame* frame = GetChildFrame();
    WriteRows(frame ? frame->GetSelectedTab() : 0);
    CEwDoc* doc = GetEwDoc();
    bool hide = !doc || !doc->m_bShowSoilColumns;
    // These are the soil and rock classes; the fill and cut totals in columns 8 and 11 stay
    // visible.
    for (int c : {9, 10, 12, 13, 14, 15, 16, 17}) m_grid.SetColHidden(c, hide);
    // Names of sub-items and templates are often longer than their columns:
    // widen those so that no name is cut off.
    QFontMetrics fm(m_grid.font());
    const int dpi = std::max(1, m_grid.logicalDpiX());
    for (int col : {1, 18}) {
        int widest = 0;
        for (int r = 2; r < m_grid.GetRows(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(QStr(m_grid.GetTextMatrix(r, col))));
        // Pixels to twips with 16 pixels to spare: at 96 dpi a text 120 pixels wide needs 136 *
        // 1440 / 96 = 2040 twips, more than the 1500 of column 1.
        m_grid.SetColWidth(col, std::max(kWidths[col], (widest + 16) * 1440 / dpi));
    }
    SelectRow(project ? project : m_pProject, -1);
    m_grid.SetRedraw(true);
    m_bGridReady = TRUE;
    OnGridRowColChange();
    SyncPanels(-1);
}

// Tab 0 shows the design values, tab t the period record at list position t - 1. The grid must
// already have the rows counted by CountRows.
void CEwView::WriteRows(int t) {
    CVSFlexGrid& g = m_grid;
    const int k = t - 1;   // the period's list position
    int row = 2;
    // Contract section.
    const CAProjectParent& sec = *m_pSection;
    for (int c = 0; c < 21; ++c) g.SetTextMatrix(row, c, CString());
    g.SetTextMatrix(row, 1, sec.m_strName);
    g.SetTextMatrix(0, 3, t == 0 ? "设计高程" : "计量高程");
    g.SetTextMatrix(1, 3, t == 0 ? "设计高程" : "计量高程");
    if (t == 0) {
        WriteVolumes(g, row, CString(), sec.m_dFillTotal, sec.m_dCutTotal, &sec.m_soil);
    } else {
        // For a period the section's figures are added up from the sub-items' records; a sub-item
        // without a record for it contributes nothing.
        double fill = 0, cut = 0;
        double fillCls[2] = {0, 0}, cutCls[6] = {0, 0, 0, 0, 0, 0};
        for (CAProject* p : sec.m_lstProject) {
            CAPayInfo* info = At(p->m_lstPayInfo, k);
            if (!info) continue;
            fill += info->m_dFillVolume;
            cut += info->m_dCutVolume;
            for (int i = 0; i < 2 && i < info->m_soil.m_arrFill.GetCount(); ++i)
                fillCls[i] += info->m_soil.m_arrFill.GetAt(i)->m_dQuantity;
            for (int i = 0; i < 6 && i < info->m_soil.m_arrCut.GetCount(); ++i)
                cutCls[i] += info->m_soil.m_arrCut.GetAt(i)->m_dQuantity;
        }
        g.SetTextMatrix(row, 8, Num(fill));
        for (int i = 0; i < 2; ++i) g.SetTextMatrix(row, 9 + i, Num(fillCls[i]));
        g.SetTextMatrix(row, 11, Num(cut));
        for (int i = 0; i < 6; ++i) g.SetTextMatrix(row, 12 + i, Num(cutCls[i]));
    }
    QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    COLORREF back = t == 0 ? RGB(tip.red(), tip.green(), tip.blue()) : RGB(177, 199, 254);
    g.SetBackColor(back);
    auto finishRow = [&](int r, CObject* obj, int level, int twips) {
        // The row keeps a plain pointer and owns nothing, so the grid has to be rebuilt before
        // RowObject is used again after a model object is deleted. The parameter type makes the
        // stored value a CObject pointer, as RowObject reads it back.
        g.SetRowData(r, reinterpret_cast<intptr_t>(obj));
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, level);
        g.SetRowHeight(r, twips);
        // A row that held a station before this rebuild may keep its
        // spacing colour; only station rows set their own.
        if (level < 2) g.SetCellBackColor(r, 7, back);
    };
    finishRow(row, const_cast<CAProjectParent*>(&sec), 0, 450);
    ++row;

    int index = 0;
    for (CAProject* p : sec.m_lstProject) {
        // Sub-item.
        CString run(' ', 3 + index);
        ++index;
        g.SetTextMatrix(row, 0, CString());
        g.SetTextMatrix(row, 1, p->m_strName + run);
        // Fills all cells first; in a period without a record for this sub-item the volume cells
        // simply keep the bare run.
        for (int c = 2; c <= 20; ++c) g.SetTextMatrix(row, c, run);
        if (t == 0) {
            WriteVolumes(g, row, run, p->m_dFillTotal, p->m_dCutTotal, &p->m_soil);
        } else if (CAPayInfo* info = At(p->m_lstPayInfo, k)) {
            WriteVolumes(g, row, run, info->m_dFillVolume, info->m_dCutVolume, &info->m_soil);
        }
        finishRow(row, p, 1, 450);
        ++row;

        // Stations: two rows each; an interval shows between its stations.
        const int n = p->m_lstPile.GetCount();
        for (int i = 0; i < n; ++i) {
            CAPile* s = p->m_lstPile.GetAt(i);
            const int c = i + 1;
            // Alternates between neighbouring stations: two of them with the same ground elevation
            // differ by one space and stay separate cells, while the two rows of one station are
            // equal and merge.
            CString srun(' ', c % 2 ? 2 : 1);
            CAPay* r = t > 0 ? At(s->m_lstPay, k) : nullptr;
            for (int half = 0; half < 2; ++half) {
                int rr = row + half;
                g.SetTextMatrix(rr, 0, half == 0 ? CString(fmt_c::Format("%d", c)) : CString());
                g.SetTextMatrix(rr, 1, s->m_strStation + srun);
                g.SetTextMatrix(rr, 2, Cell(srun, s->m_dGroundElev));
                if (t == 0) {
                    g.SetTextMatrix(rr, 3, Cell(srun, s->m_dDesignElev));
                    g.SetTextMatrix(rr, 4, Cell(srun, s->m_dFillArea));
                    g.SetTextMatrix(rr, 5, Cell(srun, s->m_dCutArea));
                    g.SetTextMatrix(rr, 6, Cell(srun, s->m_dDesignElev - s->m_dGroundElev));
                } else if (r) {
                    g.SetTextMatrix(rr, 3, r->m_dCenterElev == kUnset ? srun : Cell(srun, r->m_dCenterElev));
                    g.SetTextMatrix(rr, 4, Cell(srun, r->m_dFillArea));
                    g.SetTextMatrix(rr, 5, Cell(srun, r->m_dCutArea));
                    // The height difference needs both values, so either one being unset empties
                    // the cell.
                    bool unset = r->m_dCenterElev == kUnset || r->m_dCenterDiff == kUnset;
                    g.SetTextMatrix(rr, 6, unset ? srun : Cell(srun, r->m_dCenterDiff));
                } else {
                    for (int col = 3; col <= 6; ++col) g.SetTextMatrix(rr, col, srun);
                }
                CTManage* tpl = s->m_strTemplateId.IsEmpty() ? nullptr : s->FindTemplate(s->m_strTemplateId);
                g.SetTextMatrix(rr, 18, srun + (tpl ? tpl->m_strName : CString()));
                g.SetTextMatrix(rr, 19, Cell(srun, s->m_dCutAreaAdd));
                g.SetTextMatrix(rr, 20, Cell(srun, s->m_dFillAreaDeduct));
                finishRow(rr, s, 2, 200);
            }
            // Cells without interval values: the first row of the first
            // station and the second row of the last.
            if (i == 0) {
                // The first station has no interval before it and the last none after it. With a
                // single station both of its rows are blanked.
                for (int col = 7; col <= 17; ++col) g.SetTextMatrix(row, col, srun);
                g.SetCellBackColor(row, 7, back);
            }
            if (i == n - 1) {
                for (int col = 7; col <= 17; ++col) g.SetTextMatrix(row + 1, col, srun);
                g.SetCellBackColor(row + 1, 7, back);
            }
            if (i > 0) {
                // Interval from station c-1 to c, stored on station c.
                for (int rr : {row - 1, row}) {
                    g.SetTextMatrix(rr, 7, Cell(srun, s->m_dDistance));
                    if (t == 0) WriteVolumes(g, rr, srun, s->m_dFillVolume, s->m_dCutVolume, &s->m_soil);
                    else if (r) WriteVolumes(g, rr, srun, r->m_dFillVolume, r->m_dCutVolume, &r->m_soil);
                    else BlankVolumes(g, rr, srun);
                    g.SetCellBackColor(rr, 7, s->m_bManualDistance ? m_crManualSpacing : back);
                }
            }
            row += 2;
        }
    }
}

// Selects the first row of the object and returns TRUE. For null or an object not in the grid it
// falls back to the first data row and returns FALSE.
BOOL CEwView::SelectRow(CObject* object, int hint) {
    m_grid.setFocus();
    const int first = m_grid.GetFixedRows();
    for (int r = first; r < m_grid.GetRows(); ++r) {
        if (RowObject(r) != object || !object) continue;
        m_grid.SetRow(r);
        // Leaves three rows of context above the selection, unless that would reach into the
        // header: row 10 scrolls to 7, row 4 to itself. A hint at most 20 rows above the selection
        // replaces this as the top row.
        int top = r - 3 < first ? r : r - 3;
        if (hint >= first && hint < m_grid.GetRows() && hint <= r && r - hint <= 20) top = hint;
        m_grid.SetTopRow(top);
        return TRUE;
    }
    if (m_grid.GetRows() > first) m_grid.SetRow(first);
    return FALSE;
}

// Finds the station of the current sub-item nearest to x, at most d away; d = 0 sets no limit. Row
// 0 is a header, so 0 can stand for "nothing found".
BOOL CEwView::SelectRowByChainage(double x, double d) {
    int found = 0;
    if (x >= 0 && m_pProject) {
        double best = 0;
        for (int r = m_grid.GetFixedRows(); r < m_grid.GetRows(); ++r) {
            CAPile* s = DynamicDowncast<CAPile>(RowObject(r));
            if (!s || s->m_pProject != m_pProject) continue;
            double dist = std::fabs(s->m_dChainage - x);
            if (d != 0 && dist > d) continue;
            // The strict comparison keeps the first of two equal distances, and so the first of a
            // station's two rows.
            if (found == 0 || dist < best) {
                found = r;
                best = dist;
            }
            if (dist < 1e-6) break;
        }
    }
    m_grid.SetRow(found);
    if (found >= m_grid.GetFixedRows()) m_grid.SetTopRow(found);
    return found != 0;
}

// A negative row means the current one. The section row stands for its first sub-item, and the
// panels are reloaded only when the sub-item really changes.
void CEwView::SelectProjectOfRow(int row) {
    if (row < 0) row = m_grid.GetRow();
    if (row < m_grid.GetFixedRows()) return;
    CObject* obj = RowObject(row);
    CAProject* p = nullptr;
    if (auto* s = DynamicDowncast<CAPile>(obj)) p = s->m_pProject;
    else if (auto* sub = DynamicDowncast<CAProject>(obj)) p = sub;
    else if (DynamicDowncast<CAProjectParent>(obj) && !m_pSection->m_lstProject.IsEmpty())
        p = m_pSection->m_lstProject.GetAt(0);
    if (!p || p == m_pProject) return;
    m_pProject = p;
    if (CChildFrame* frame = GetChildFrame()) {
        frame->RefreshPanels(p);
        frame->UpdatePeriodTabs(p, -1, false);
    }
}

void CEwView::SyncPanels(int row) {
    if (row < 0) row = m_grid.GetRow();
    // Stays negative for section and sub-item rows, which removes the marker from the panels.
    double x = -1.0;
    if (auto* s = DynamicDowncast<CAPile>(RowObject(row))) x = s->m_dChainage;
    if (CChildFrame* frame = GetChildFrame()) frame->SetStationMarker(x);
}

CAPile* CEwView::SpacingStationOfRow(int row) const {
    CAPile* s = DynamicDowncast<CAPile>(RowObject(row));
    if (!s || !s->m_pProject) return nullptr;
    const auto& list = s->m_pProject->m_lstPile;
    int i = list.Find(s);
    if (i < 0) return nullptr;
    // Rows 5 and 6 of the example in WriteRows show the same interval, and both lead to station 1
    // here.
    bool firstRow = RowObject(row - 1) != s;
    // The first row of a station shows the spacing from the station before
    // it; an edit there changes that spacing, the one the user sees.
    if (firstRow) return i > 0 ? list.GetAt(i - 1) : nullptr;
    return i + 1 < list.GetCount() ? s : nullptr;
}

void CEwView::OnGridRowColChange() {
    if (!m_bGridReady) return;
    SelectProjectOfRow(m_grid.GetRow());
    SyncPanels(m_grid.GetRow());
    // Editing is switched per cell, so that spacing cells without an interval stay locked along
    // with the other columns.
    bool editable = m_grid.GetCol() == m_nEditCol && SpacingStationOfRow(m_grid.GetRow()) != nullptr;
    m_grid.SetEditable(editable ? flexEDKbdMouse : flexEDNone);
}

void CEwView::OnGridDblClick() {
    // In the spacing column a double click belongs to the cell editor.
    if (m_grid.GetCol() == m_nEditCol) return;
    if (CMDIFrameWnd* main = AfxGetMainWnd()) main->RouteCommand(32772);
}

void CEwView::OnGridAfterEdit(int row, int col) {
    if (col != m_nEditCol) return;
    CAPile* s = SpacingStationOfRow(row);
    if (!s) return;
    CAProject* p = s->m_pProject;
    int i = p->m_lstPile.Find(s);
    // Exists whenever SpacingStationOfRow returned a station. The spacing is stored on this later
    // station, not on s.
    CAPile* next = p->m_lstPile.GetAt(i + 1);
    CString text = m_grid.GetTextMatrix(row, col);
    double v = fmt_c::ParseDouble(text.c_str());
    if (!std::isfinite(v) || v < 0) {
        // "nan", "inf", an overflow or a negative spacing would spread into
        // every volume.
        AfxMessageBox("桩距必须是一个不小于0的有效数值。", MB_OK | MB_ICONEXCLAMATION);
        int top = m_grid.GetTopRow();
        // Writes the model's value back over the rejected text.
        RefreshGrid(nullptr);
        m_grid.SetTopRow(top);
        return;
    }
    double g = next->m_dChainage - s->m_dChainage;
    // A value matching the chainage difference makes the spacing automatic again and stores the
    // exact difference. The tolerance covers the three printed decimals: 33.3333 shows as 33.333
    // and still matches. For a difference of 20, typing 25 is kept as manual and coloured.
    if (std::fabs(v - g) < 0.001) {
        next->m_dDistance = g;
        next->m_bManualDistance = 0;
    } else {
        next->m_dDistance = v;
        next->m_bManualDistance = 1;
    }
    // Must come before the refresh, which only prints stored volumes.
    p->Calculate(2, nullptr);
    int top = m_grid.GetTopRow();
    RefreshGrid(nullptr);
    m_grid.SetTopRow(top);
    // A typed spacing changes the project: closing must offer to save it.
    if (CEwDoc* doc = GetEwDoc()) doc->SetModifiedFlag();
}
