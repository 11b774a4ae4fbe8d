// The factory and the table, free-cell and percent-cell sheets.
#include "sheets/paperkinds.h"

#include <cstdlib>

#include "framework/muldiv.h"
#include "sheets/listutil.h"

IMPLEMENT_SERIAL(CPaper, CPaperBase, 2)
IMPLEMENT_SERIAL(CPaper2, CPaperBase, 2)
IMPLEMENT_SERIAL(CPaper3, CPaperBase, 2)

namespace {

// The area left for the content between the head and foot bands.
RECT ContentArea(const CPaperBase& s) {
    // The y axis points upward, so the area's top lies just below the head band and its bottom
    // just above the foot band. Each side is moved in by one more unit: a body left of 100 with an
    // indent of 50 gives 151. Both callers run CPaperBase::InitPaper first.
    return RECT{s.m_rcBody.left + s.m_nIndentLeft + 1, s.m_rcHead.bottom - 1,
                s.m_rcBody.right - s.m_nIndentRight - 1, s.m_rcFoot.top + 1};
}

void AddOwnerDrawn(CObList& list, CPaperCellBase* cell) {
    // The list receives the cell's own draw object, not a copy, so its entries are valid only
    // while the cell keeps that object.
    if (cell && cell->m_pCellDraw && cell->m_pCellDraw->m_bOwnerDraw) list.AddTail(cell->m_pCellDraw);
}

}  // namespace

CPaperBase* CPaperBase::CreatePaper(int kind) {
    // The caller receives a new sheet, or null for a kind outside 1 to 5.
    switch (kind) {
    case 1: return new CPaper;
    case 2: return new CPaper2;
    case 3: return new CPaper3;
    case 4: return new CPaper4;
    case 5: return new CPaper5;
    default: return nullptr;
    }
}

// ---- kind 1: table ----

CPaper::CPaper() {
    m_nPaperType = 1;
    m_grid.m_pPaper = this;
}

void CPaper::operator=(const CPaperBase* other) {
    // A null pointer or a sheet of another kind fails the cast and leaves this sheet unchanged,
    // without any signal to the caller.
    if (auto* o = dynamic_cast<const CPaper*>(other); o && o != this) *this = *o;
}

CPaper& CPaper::operator=(const CPaper& other) {
    if (this == &other) return *this;
    CPaperBase::operator=(other);
    m_grid = other.m_grid;
    m_grid.m_pPaper = this;   // never left pointing at the other sheet
    return *this;
}

void CPaper::Serialize(CArchive& ar) {
    CPaperBase::Serialize(ar);
    m_grid.Serialize(ar);
}

void CPaper::InitPaper(CDC* dc) {
    // The scope must span both the base layout and the grid layout, so that cells are measured
    // with this sheet's margins. DrawPaper sets the same margins again, because they are put back
    // on return.
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    m_grid.m_pPaper = this;
    CPaperBase::InitPaper(dc);
    m_grid.m_rcGrid = ContentArea(*this);
    m_grid.InitPaperGrid(dc);
}

void CPaper::InitPaper() { m_grid.InitPaperGrid(); }

void CPaper::GetOwnerDrawList(CObList& list, int page) {
    const int cols = m_grid.m_nCols;
    auto addRow = [&](int row) {
        for (int c = 0; c < cols; ++c) AddOwnerDrawn(list, m_grid.GetCell(row, c));
    };
    for (int r = 0; r < m_grid.m_nFixedRows; ++r) addRow(r);
    // Pages count from 1 and the arrays from 0. A page outside either array adds no content rows,
    // but the fixed head and tail rows are still listed. A first row of 12 with a count of 5 lists
    // rows 12 to 16.
    if (page >= 1 && size_t(page) <= m_grid.m_arrPageFirstRow.size() &&
        size_t(page) <= m_grid.m_arrPageRowCount.size()) {
        const int first = int(m_grid.m_arrPageFirstRow[size_t(page) - 1]);
        const int count = int(m_grid.m_arrPageRowCount[size_t(page) - 1]);
        for (int r = first; r < first + count; ++r) addRow(r);
    }
    // With 20 rows and 2 tail rows this lists rows 18 and 19. The test on r covers a tail count
    // greater than the number of rows.
    for (int r = m_grid.m_nRows - m_grid.m_nFixedTailRows; r < m_grid.m_nRows; ++r)
        if (r >= 0) addRow(r);
}

// Tokens are filled in the free cells above and below the table and in its fixed head and tail
// rows; the content rows between them are left alone.
void CPaper::ReplaceVar(CObList& vars, bool fromSource, int page) {
    CPaperBase::ReplaceVar(vars, fromSource, page);
    m_grid.AttachCells();   // free cells added from outside know their grid
    for (CPaperCell2* cell : m_grid.m_lstFixedHead) cell->ReplaceVar(vars, fromSource, page, this);
    for (CPaperCell2* cell : m_grid.m_lstFixedTail) cell->ReplaceVar(vars, fromSource, page, this);
    for (int r = 0; r < m_grid.m_nFixedRows; ++r)
        for (int c = 0; c < m_grid.m_nCols; ++c)
            if (CPaperCellBase* cell = m_grid.GetCell(r, c)) cell->ReplaceVar(vars, fromSource, page, this);
    for (int i = 0; i < m_grid.m_nFixedTailRows; ++i) {
        const int r = m_grid.m_nRows - 1 - i;
        for (int c = 0; c < m_grid.m_nCols; ++c)
            if (CPaperCellBase* cell = m_grid.GetCell(r, c)) cell->ReplaceVar(vars, fromSource, page, this);
    }
}

int CPaper::GetPages() {
    // A bar count below 1 is taken as 1, which also keeps the division below from dividing by
    // zero.
    const int bars = m_grid.GetBars() < 1 ? 1 : m_grid.GetBars();
    const int pages = m_grid.m_nPages < 0 ? 0 : m_grid.m_nPages;
    // The grid counts each bar as a page of its own, so sheet pages are grid pages divided by
    // bars, rounded up: 7 grid pages in 3 bars give (7 + 2) / 3 = 3.
    return (pages + bars - 1) / bars;
}

void CPaper::DrawPaper(CDC* dc, LONG page) {
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    CPaperBase::DrawPaper(dc, page);
    const int bars = m_grid.GetBars() < 1 ? 1 : m_grid.GetBars();
    // Sheet page 2 with 3 bars draws grid pages 4, 5 and 6. This numbering must agree with the
    // rounding in GetPages. The product is formed in 64 bits before it is narrowed to LONG.
    for (int bar = 1; bar <= bars; ++bar) m_grid.DrawGrid(dc, LONG(int64_t(bars) * (page - 1) + bar));
    DrawPaperAddInf(dc);
}

// ---- kind 2: free cells by hundredths of a percent of the body ----

CPaper2::CPaper2() {
    m_nPaperType = 2;
    m_grid2.m_pPaper = this;
}

void CPaper2::operator=(const CPaperBase* other) {
    if (auto* o = dynamic_cast<const CPaper2*>(other); o && o != this) *this = *o;
}

CPaper2& CPaper2::operator=(const CPaper2& other) {
    if (this == &other) return *this;
    CPaperBase::operator=(other);
    m_grid2 = other.m_grid2;
    return *this;
}

void CPaper2::Serialize(CArchive& ar) {
    CPaperBase::Serialize(ar);
    m_grid2.Serialize(ar);
}

void CPaper2::InitPaper(CDC* dc) {
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    CPaperBase::InitPaper(dc);
    // The area is taken after the base layout and before the grid layout, which works within it.
    m_grid2.m_rcBody = ContentArea(*this);
    m_grid2.InitPaperGrid(dc);
}

void CPaper2::InitPaper() { m_grid2.InitGrid(); }

void CPaper2::GetOwnerDrawList(CObList& list, int page) {
    // Positions run on through the pages, 10000 units to a page, so page 2 takes tops from 10000
    // to 19999. The upper bound is excluded, so a cell at 20000 belongs to page 3 alone; a cell is
    // listed by its top even if it reaches further down.
    const int64_t from = (int64_t(page) - 1) * 10000, to = int64_t(page) * 10000;
    for (CPaperCell2* cell : m_grid2.m_arrCell)
        if (cell->m_nPosTop >= from && cell->m_nPosTop < to) AddOwnerDrawn(list, cell);
}

void CPaper2::ReplaceVar(CObList& vars, bool fromSource, int page) {
    CPaperBase::ReplaceVar(vars, fromSource, page);
    for (CPaperCell2* cell : m_grid2.m_arrCell) cell->ReplaceVar(vars, fromSource, page, this);
}

int CPaper2::GetPages() { return m_grid2.m_nPages; }

void CPaper2::DrawPaper(CDC* dc, LONG page) {
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    CPaperBase::DrawPaper(dc, page);
    DrawPaperAddInf(dc);
    m_grid2.DrawGrid(dc, page);
}

// ---- kind 3: free cells by percent of the paper ----

CPaper3::CPaper3() { m_nPaperType = 3; }

void CPaper3::operator=(const CPaperBase* other) {
    if (auto* o = dynamic_cast<const CPaper3*>(other); o && o != this) *this = *o;
}

CPaper3& CPaper3::operator=(const CPaper3& other) {
    // The list is cleared before copying, so assigning a sheet to itself would lose its cells.
    if (this == &other) return *this;
    CPaperBase::operator=(other);
    m_lstCells.RemoveAll();
    for (CPaperCell2* cell : other.m_lstCells) {
        // Each cell is copied into a new object, so later changes to one sheet's cells do not show
        // in the other.
        auto* copy = new CPaperCell2;
        *copy = *cell;
        m_lstCells.AddTail(copy);
    }
    return *this;
}

void CPaper3::Serialize(CArchive& ar) {
    CPaperBase::Serialize(ar);
    // Cells from before the load are dropped, so the sheet ends up with the archive's cells alone.
    if (ar.IsLoading()) m_lstCells.RemoveAll();
    SerializeList(m_lstCells, ar);
}

void CPaper3::InitPaper(CDC* dc) {
    if (!dc) return;
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    LOGFONT lf = m_lfFont1;
    lf.lfHeight = -20 * std::abs(lf.lfHeight);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    const int wp = std::abs(m_rcPaper.right - m_rcPaper.left);
    const int hp = std::abs(m_rcPaper.bottom - m_rcPaper.top);
    for (CPaperCell2* cell : m_lstCells) {
        RECT& r = cell->m_rcCell;
        // Percentages refer to the whole paper, not the content area. On paper 12000 wide, a left
        // of 25 and a width of 50 give offsets of 3000 and 9000. Vertical offsets are subtracted
        // because y points upward: a top of 10 on a height of 16000 lies 1600 below the paper's
        // top.
        r.left = m_rcPaper.left + MulDiv(wp, cell->m_nPosLeft, 100);
        r.top = m_rcPaper.top - MulDiv(hp, cell->m_nPosTop, 100);
        r.right = r.left + MulDiv(wp, cell->m_nPosWidth, 100);
        r.bottom = r.top - MulDiv(hp, cell->m_nPosHeight, 100);
        // The width is set before InitPaperCell so that the cell is laid out for its new box.
        cell->m_nWidth = r.right - r.left;
        cell->InitPaperCell(dc);
        // A cell needing more height than its box loses its display text instead of running over
        // the edge: a box of 400 with m_nHeight 480 is cleared.
        if (std::abs(r.bottom - r.top) < cell->m_nHeight) cell->ClearDisplayText();
    }
    dc->SelectObject(old);
}

void CPaper3::ReplaceVar(CObList& vars, bool fromSource, int page) {
    CPaperBase::ReplaceVar(vars, fromSource, page);
    for (CPaperCell2* cell : m_lstCells) cell->ReplaceVar(vars, fromSource, page, this);
}

void CPaper3::DrawPaper(CDC* dc, LONG page) {
    if (!dc) return;
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    CPaperBase::DrawPaper(dc, page);
    LOGFONT lf = m_lfFont1;
    // The font is built just as in InitPaper; a different size here would not match the
    // measurements on which the layout rests.
    lf.lfHeight = -20 * std::abs(lf.lfHeight);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    for (CPaperCell2* cell : m_lstCells) cell->DrawCell(dc);
    // The old font goes back before the local one is destroyed.
    dc->SelectObject(old);
}
