// The table grid's layout: column widths, cell measuring, row heights with
// merged blocks, the free cells above and below the table, the share of
// head, tail and content rows, and the division into grid pages.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "sheets/gridgdi.h"
#include "sheets/papergrid.h"
#include "sheets/paperhead.h"

namespace {

// Computes every size and page division that drawing relies on. InitPaperGrid runs the steps in a
// fixed order, each using the results before it: column widths, cell measurement, row heights,
// free cells, the share of the grid's height, and finally Paginate. Row heights are kept in three
// arrays: the height used, the height needed by single-row cells alone, and the height of the
// tallest block starting in the row. InitFixedItem refreshes texts without a new layout, and
// AdjustColWidth changes widths that the next layout then applies.
int ClampInt(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// a x b / c to the nearest integer, halves away from zero.
int64_t RoundedMulDiv(int64_t a, int64_t b, int64_t c) {
    // 1500 x 9000 / 4000 gives 3375; 5 x 1 / 2 gives 3 and -5 x 1 / 2 gives -3. c must not be 0,
    // so callers test for that first.
    int64_t num = a * b;
    if (c < 0) {
        num = -num;
        c = -c;
    }
    return num >= 0 ? (num + c / 2) / c : -((-num + c / 2) / c);
}

// A placement number: twips, or whole percents of length.
int64_t Placement(int value, int kind, int64_t length) { return kind ? value : length * value / 100; }

}  // namespace

int CPaperGrid::RowHeight(int row) const {
    // A row outside the array, as before the first layout, has height 0.
    return row >= 0 && size_t(row) < m_arrRowHeight.size() ? int(m_arrRowHeight[size_t(row)]) : 0;
}

int CPaperGrid::BarWidth() const {
    const int bars = std::max(m_nBars, 1);
    // Whole-number division: a grid 10000 wide with 3 bars gives 3333 for each.
    return std::abs((m_rcGrid.right - m_rcGrid.left) / bars);
}

void CPaperGrid::CutRow(int row, int height) {
    // Only cells taller than the new height are cut and have their display text cleared; shorter
    // ones keep both. The row must be a valid index, because the array is written unchecked.
    for (int c = 0; c < m_nCols; ++c)
        if (CPaperCell* cell = CellAt(row, c); cell && cell->m_nHeight > height) {
            cell->m_nHeight = height;
            cell->ClearDisplayText();
        }
    m_arrRowHeight[size_t(row)] = UINT(height);
}

void CPaperGrid::PlaceFreeCells(CDC* dc, CTypedObList<CPaperCell2>& cells, const LOGFONT& font, bool head) {
    CGridFont realised(font);
    CDCSelect<CFont> sel(dc, &realised);
    const int64_t h = std::abs(int64_t(m_rcGrid.bottom) - m_rcGrid.top);
    // The right edge of the table in the last bar.
    const int64_t right = int64_t(m_rcGrid.right) + m_nTableWidth -
                          (int64_t(m_rcGrid.right) - m_rcGrid.left) / std::max(m_nBars, 1);
    const int64_t w = std::abs(right - m_rcGrid.left);
    // The greatest distance of a cell's far edge from the grid edge it is placed from. It becomes
    // the height kept free of rows.
    int reach = 0;
    for (CPaperCell2* cell : cells) {
        const int64_t top = Placement(cell->m_nPosTop, cell->m_nVLineType, h);
        const int64_t height = Placement(cell->m_nPosHeight, cell->m_nVLineType, h);
        RECT rc;
        rc.left = ClampInt(m_rcGrid.left + Placement(cell->m_nPosLeft, cell->m_nHLineType, w));
        rc.right = ClampInt(rc.left + Placement(cell->m_nPosWidth, cell->m_nHLineType, w));
        if (head) {
            rc.top = ClampInt(m_rcGrid.top - top);
            rc.bottom = ClampInt(rc.top - height);
            reach = std::max(reach, ClampInt(std::abs(int64_t(rc.bottom) - m_rcGrid.top)));
        } else {
            // For tail cells m_nPosTop counts upward from the grid's bottom to the cell's lower
            // edge. With the bottom at -12000, a position of 200 and a height of 300 give an area
            // from -11800 up to -11500 and a reach of 500.
            rc.bottom = ClampInt(m_rcGrid.bottom + top);
            rc.top = ClampInt(rc.bottom + height);
            reach = std::max(reach, ClampInt(std::abs(int64_t(rc.top) - m_rcGrid.bottom)));
        }
        // The cell gets its grid, rectangle and size before InitPaperCell runs on it.
        cell->m_pGrid = this;
        cell->m_rcCell = rc;
        cell->m_nHeight = ClampInt(std::abs(int64_t(rc.bottom) - rc.top));
        cell->m_nWidth = ClampInt(std::abs(int64_t(rc.right) - rc.left));
        cell->InitPaperCell(dc);
    }
    (head ? m_nFixedHeadHeight : m_nFixedTailHeight) = reach;
}

void CPaperGrid::InitPaperGrid(CDC* dc) {
    if (!dc) return;
    AttachCells();

    // 1-2. Column widths and the table width.
    AutoAdjustWidth();
    const int barWidth = BarWidth();
    m_nTableWidth = 0;
    int x = m_rcGrid.left;
    for (int c = 0; c < m_nCols; ++c) {
        CPaperCol* col = ColAt(c);
        if (!col) continue;   // a column without a record takes no room
        // Also replaces the -1 that AutoAdjustWidth sets when all visible widths add up to 0,
        // provided the minimum is larger.
        if (col->m_nWidth < m_nMinColWidth) col->m_nWidth = m_nMinColWidth;
        if (!col->m_bVisible) continue;
        // The limit comes after the minimum and so overrides it: in a bar of 5000 with 4200 taken,
        // a column of 1500 gets 800 and later visible ones get 0.
        if (col->m_nWidth > barWidth - m_nTableWidth) col->m_nWidth = barWidth - m_nTableWidth;
        x += col->m_nWidth;
        col->m_nRight = x;
        m_nTableWidth += col->m_nWidth;
    }
    // Without columns the table counts as a full bar, which gives the free cells' percentages a
    // width to refer to.
    if (m_nCols <= 0) m_nTableWidth = barWidth;

    CGridFont headFont(m_fontHead), contentFont(m_fontContent), tailFont(m_fontTail);
    const int margin = CPaperHeadInfo::m_nCellInteralV;

    // 3. The height of an empty content row.
    {
        CDCSelect<CFont> sel(dc, &contentFont);
        const int h = dc->GetTextExtent("A").cy;
        // Text height plus a twentieth, cut to a whole number, plus line width and margin on both
        // sides. A text height of 200 contributes 210. This is the least height of any row in step
        // 5 and the height of blank ruled rows.
        m_nMinRowHeight = h + int(h * 0.05) + 2 * (m_nContentLineWidth + margin);
    }

    // 4. Measure every cell with its region's font for its width.
    auto visibleWidth = [this](int c) {
        const CPaperCol* col = ColAt(c);
        return col && col->m_bVisible ? col->m_nWidth : 0;
    };
    auto measure = [&](int from, int to, CFont& font) {
        CDCSelect<CFont> sel(dc, &font);
        for (int r = from; r < to; ++r)
            for (int c = 0; c < m_nCols; ++c) {
                CPaperCell* cell = CellAt(r, c);
                if (!cell) continue;
                int64_t width = visibleWidth(c);
                // A cell in column 1 with a span of 3 adds columns 2 and 3. Hidden columns add
                // nothing, and a span past the last column is cut there; the 64-bit sum keeps a
                // huge span from overflowing.
                for (int k = c + 1; cell->m_nColSpan > 1 && k < m_nCols && int64_t(k) < int64_t(c) + cell->m_nColSpan;
                     ++k)
                    width += visibleWidth(k);
                cell->m_nWidth = ClampInt(width);
                cell->InitPaperCell(dc);
            }
    };
    const int headEnd = HeadEnd(), tailBegin = TailBegin(), rows = std::max(m_nRows, 0);
    measure(0, headEnd, headFont);
    measure(headEnd, tailBegin, contentFont);
    measure(tailBegin, rows, tailFont);

    // 5. Row heights from the cells that span one row; the tallest block.
    m_arrRowHeight.assign(size_t(rows), 0);
    m_arrRowOwnHeight.assign(size_t(rows), 0);
    m_arrRowBlockHeight.assign(size_t(rows), 0);
    std::vector<int> mergeRows;
    for (int r = 0; r < rows; ++r) {
        // own grows only with cells of one row, all with merged blocks too. Both start at the
        // empty row's height, so no row begins lower than that.
        int own = m_nMinRowHeight, all = m_nMinRowHeight;
        bool merged = false;
        for (int c = 0; c < m_nCols; ++c) {
            const CPaperCell* cell = CellAt(r, c);
            if (!cell || cell->m_bCovered) continue;
            const int h = cell->m_nHeight;
            if (h > own) {
                if (cell->m_nRowSpan <= 1) own = h;
                if (h > all) all = h;
            }
            if (cell->m_nRowSpan > 1) merged = true;
        }
        if (merged) mergeRows.push_back(r);
        m_arrRowHeight[size_t(r)] = UINT(all);
        m_arrRowOwnHeight[size_t(r)] = UINT(own);
        m_arrRowBlockHeight[size_t(r)] = UINT(all);
    }
    auto sumRows = [rows](const std::vector<UINT>& v, int from, int span) {
        int64_t s = 0;
        // A span that runs past the last row counts only the rows that exist.
        for (int64_t k = from; k < rows && k < int64_t(from) + span; ++k) s += v[size_t(k)];
        return s;
    };

    // 6. The extra height a merged block needs goes to its first row.
    for (int r : mergeRows) {
        const int64_t own = m_arrRowOwnHeight[size_t(r)];
        int64_t height = own;
        for (int c = 0; c < m_nCols; ++c) {
            CPaperCell* cell = CellAt(r, c);
            if (!cell || cell->m_nRowSpan <= 1) continue;
            // Sums the own heights rather than the heights in use, so extra height already given
            // to other blocks does not change the result.
            const int64_t s = sumRows(m_arrRowOwnHeight, r, cell->m_nRowSpan);
            // Until step 7, m_nHeight holds the height this block asks of its first row. Two rows
            // of 300 under a block of 900 give 300 + (900 - 600) = 600; a block of 500 already
            // fits and asks for just 300.
            cell->m_nHeight = ClampInt(s > cell->m_nHeight ? own : own + (cell->m_nHeight - s));
            height = std::max<int64_t>(height, cell->m_nHeight);
        }
        m_arrRowHeight[size_t(r)] = UINT(ClampInt(height));
    }
    // 7. A merged cell is as tall as the rows it spans.
    for (int r : mergeRows)
        for (int c = 0; c < m_nCols; ++c) {
            CPaperCell* cell = CellAt(r, c);
            if (!cell || cell->m_nRowSpan <= 1) continue;
            // Must wait until step 6 has set all first rows, since a block may span a row that
            // another block made taller. In the example above the sum is 600 + 300 = 900.
            cell->m_nHeight = ClampInt(sumRows(m_arrRowHeight, r, cell->m_nRowSpan));
            // Paginate reads this array to decide whether a whole block still fits on the page, so
            // it must not stay below the block's final height.
            if (UINT(cell->m_nHeight) > m_arrRowBlockHeight[size_t(r)])
                m_arrRowBlockHeight[size_t(r)] = UINT(cell->m_nHeight);
        }

    // 8-9. Free cells above and below the table.
    PlaceFreeCells(dc, m_lstFixedHead, m_fontHead, true);
    PlaceFreeCells(dc, m_lstFixedTail, m_fontTail, false);

    // 10-13. Share the grid between head, tail and content rows. When the
    // free cells leave less than nothing, the rows get nothing.
    const int64_t gridHeight = std::abs(int64_t(m_rcGrid.bottom) - m_rcGrid.top);
    const int64_t freeCells = int64_t(m_nFixedTailHeight) + m_nFixedHeadHeight;
    m_nHeadHeight = ClampInt(sumRows(m_arrRowHeight, 0, headEnd));
    m_nTailHeight = ClampInt(sumRows(m_arrRowHeight, tailBegin, rows - tailBegin));
    auto fit = [&](int from, int to, int64_t available, int& total) {
        if (available >= total) return;
        available = std::max<int64_t>(available, 0);
        if (to > from) {
            // Each row may keep an equal share, and only taller rows are cut. With 1000 available
            // for rows of 600, 200 and 500, the share is 333, the heights become 333, 200 and 333,
            // and total is set to 1000.
            const int q = int(available / (to - from));
            for (int r = from; r < to; ++r)
                if (RowHeight(r) > q) CutRow(r, q);
        }
        total = ClampInt(available);
    };
    // The head is served first, then the tail gets what the head leaves, and the body takes the
    // rest. Swapping the two calls would change which part is cut when space is short.
    fit(0, headEnd, gridHeight - freeCells, m_nHeadHeight);
    fit(tailBegin, rows, gridHeight - m_nHeadHeight - freeCells, m_nTailHeight);
    m_nBodyHeight = ClampInt(std::max<int64_t>(gridHeight - m_nTailHeight - m_nHeadHeight - freeCells, 0));
    // No page offers more than the body height, so a taller content row is cut to it.
    for (int r = headEnd; r < tailBegin; ++r)
        if (RowHeight(r) > m_nBodyHeight) CutRow(r, m_nBodyHeight);

    // 14. Grid pages.
    Paginate();
}

void CPaperGrid::Paginate() {
    m_arrPageFirstRow.clear();
    m_arrPageRowCount.clear();
    m_arrPageUsedHeight.clear();
    const int headEnd = HeadEnd(), tailBegin = TailBegin();
    int first = headEnd;
    int64_t used = 0;
    DWORD previous = 0;
    // Records the rows from first up to but not including end, with the height summed in used.
    // Both are read at the time of the call, so it must run before they are reset for the next
    // page.
    auto endPage = [&](int end) {
        m_arrPageFirstRow.push_back(UINT(first));
        m_arrPageRowCount.push_back(UINT(end - first));
        m_arrPageUsedHeight.push_back(UINT(ClampInt(used)));
    };
    for (int r = headEnd; r < tailBegin; ++r) {
        const DWORD flags = RowSymbol(r);
        const int64_t height = m_arrRowHeight[size_t(r)];
        // The page ends before row r when the tallest block starting there does not fit, or when
        // the row before it asked for a page end. With a body of 1000 and rows of 400, the third
        // row would reach 1200, so the page closes with two rows and 800 used.
        if (m_arrRowBlockHeight[size_t(r)] + used > m_nBodyHeight || (previous & PAPER_ROW_PAGE_END)) {
            endPage(r);
            first = r;
            used = height;
            // A merged block cut by the page end shows as an empty cell at
            // the top of the new page.
            for (int c = 0; c < m_nCols; ++c)
                if (CPaperCell* cell = CellAt(r, c); cell && cell->m_nWidth < 0 && cell->m_nSpanCol == c) {
                    cell->m_nWidth = 0;
                    cell->m_nHeight = int(height);
                }
        } else {
            if ((flags & PAPER_ROW_STRETCH) && m_nBodyHeight - used > height) {
                // With a body of 1000, 600 used and a height of 200, the row grows to 400. Its
                // cells grow with it, and the row height must be stored before used is increased,
                // so that the page counts as full.
                const int stretched = int(m_nBodyHeight - used);
                m_arrRowHeight[size_t(r)] = UINT(stretched);
                for (int c = 0; c < m_nCols; ++c)
                    if (CPaperCell* cell = CellAt(r, c); cell && !cell->m_bCovered && cell->m_nHeight < stretched)
                        cell->m_nHeight = stretched;
            }
            used += m_arrRowHeight[size_t(r)];
        }
        previous = flags;
    }
    // Closes the last page even when there are no content rows, so m_nPages is at least 1 and
    // DrawGrid still draws head, tail and frame.
    endPage(tailBegin);
    m_nPages = int(m_arrPageFirstRow.size());
}

void CPaperGrid::InitFixedItem(CDC* dc) {
    if (!dc) return;
    // Works on the sizes of the last layout: row heights, free cell rectangles and pages are not
    // computed again, and content rows are left alone.
    AttachCells();
    {
        CGridFont font(m_fontHead);
        CDCSelect<CFont> sel(dc, &font);
        for (CPaperCell2* cell : m_lstFixedHead) cell->InitPaperCell(dc);
    }
    {
        CGridFont font(m_fontTail);
        CDCSelect<CFont> sel(dc, &font);
        for (CPaperCell2* cell : m_lstFixedTail) cell->InitPaperCell(dc);
    }
    auto analyse = [&](int from, int to) {
        for (int r = from; r < to; ++r)
            for (int c = 0; c < m_nCols; ++c)
                if (CPaperCell* cell = CellAt(r, c)) cell->AnalyseText(dc);
    };
    analyse(0, HeadEnd());
    analyse(TailBegin(), std::max(m_nRows, 0));
}

void CPaperGrid::AutoAdjustWidth() {
    if (!m_bAutoWidth) return;
    const int barWidth = BarWidth();
    int64_t total = 0;
    for (const CPaperCol* col : m_arrCol)
        if (col->m_bVisible) total += col->m_nWidth;
    // Scales the visible columns to fill the bar: widths of 1000 and 2000 in a bar of 9000 become
    // 3000 and 6000. Each is rounded separately, so the sum can miss the bar by a little;
    // InitPaperGrid cuts off any excess.
    for (CPaperCol* col : m_arrCol)
        if (col->m_bVisible) col->m_nWidth = total == 0 ? -1 : ClampInt(RoundedMulDiv(col->m_nWidth, barWidth, total));
}

bool CPaperGrid::AdjustColWidth(int col, LONG delta) {
    CPaperCol* rec = ColAt(col);
    if (delta == 0 || !rec) return false;
    CPaperCol* neighbour = nullptr;
    // Hidden columns are passed over, so the width is exchanged with the next column the user can
    // see.
    for (int k = col + 1; k < m_arrCol.GetCount() && !neighbour; ++k)
        if (m_arrCol.GetAt(k)->m_bVisible) neighbour = m_arrCol.GetAt(k);
    const int barWidth = BarWidth();
    if (delta > 0) {
        if (m_nTableWidth < barWidth) {
            const int64_t room = std::abs(int64_t(m_rcGrid.right) - m_rcGrid.left) - m_nTableWidth;
            rec->m_nWidth = ClampInt(rec->m_nWidth + std::min<int64_t>(delta, room));
        } else {
            if (!neighbour) return false;
            // In a full table a column grows only at its neighbour's expense, by no more than the
            // neighbour's width, so the total stays the same.
            const int moved = std::min<int>(delta, neighbour->m_nWidth);
            rec->m_nWidth = ClampInt(int64_t(rec->m_nWidth) + moved);
            neighbour->m_nWidth -= moved;
        }
    } else {
        const int old = rec->m_nWidth;
        int64_t width = int64_t(old) - std::abs(int64_t(delta));
        if (width < m_nMinColWidth) width = m_nMinColWidth;
        if (width < 0) width = 0;
        rec->m_nWidth = int(width);
        // In a full table the neighbour takes up the freed width. A column of 1000 with a minimum
        // of 300 and a delta of -900 stops at 300, and the neighbour gains 700.
        if (m_nTableWidth >= barWidth && neighbour)
            neighbour->m_nWidth = ClampInt(neighbour->m_nWidth + std::abs(int64_t(old) - width));
    }
    // With m_bAutoWidth on, the changed widths are scaled to the bar again, so the column may end
    // at a width other than the one just set.
    AutoAdjustWidth();
    return true;
}
