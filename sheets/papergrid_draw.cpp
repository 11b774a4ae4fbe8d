// The table grid's drawing: one grid page into its bar, with head rows,
// the page's content rows and blank ruled rows, tail rows, free cells and
// the frame. Every line is also reported to the drawing-command output.
#include <algorithm>
#include <cstdlib>

#include "sheets/drawcmd.h"
#include "sheets/gridgdi.h"
#include "sheets/papergrid.h"

namespace {

// Draws one grid page from the sizes and page arrays the layout left behind, so the layout must
// have run first. DrawGrid picks the bar, then draws head, content and tail rows from top to
// bottom; DrawState carries the position, and each row or blank row lowers y by its height. Rows
// draw only their top and left lines, leaving the outer edges to DrawFrame, which runs last.
// Drawing also writes back: cell heights, m_nDrawnHeight and the columns' drag strips are updated
// on the way.
enum Region { kHead, kContent, kTail };

// The colour of every line the sheet library draws for its cells.
constexpr COLORREF kLineColour = RGB(0, 0, 1);

void Line(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    // Called before LineTo because it receives only the end point: the dc's current position is
    // still the line's start here, and LineTo would move it to the end.
    CPaperOutput::OutputLine(dc, x2, y2);
    dc->LineTo(x2, y2);
}

}  // namespace

struct CPaperGrid::DrawState {
    int x0 = 0;      // left edge of the bar
    int y = 0;       // top of the next row
    int yUsed = 0;   // no content cell reaches below this
    int slot = 0;    // bar of the sheet page, from 0
};

void CPaperGrid::DrawRow(CDC* dc, DrawState& s, int row, int region, int index) {
    const int rowHeight = RowHeight(row);
    int x = s.x0;
    for (int c = 0; c < m_nCols; ++c) {
        const CPaperCol* col = ColAt(c);
        CPaperCell* cell = CellAt(row, c);
        if (cell) {
            // Cells shorter than the row are stretched to it so their left lines reach the next
            // row. Covered cells keep their height.
            if (!cell->m_bCovered && cell->m_nHeight < rowHeight) cell->m_nHeight = rowHeight;
            // Keeps a merged block from running past the page's used height. With y = -1000, a
            // height of 600 and yUsed = -1400, the cell is cut to 400.
            if (region == kContent && s.y - int64_t(cell->m_nHeight) < s.yUsed)
                cell->m_nHeight = std::max(s.y - s.yUsed, 0);
            // A negative width marks a cell that is not drawn; x still advances by its column, so
            // the following cells stay in place.
            if (cell->m_nWidth >= 0) {
                cell->DrawCell(dc, x, s.y);
                const int bottom = s.y - cell->m_nHeight;
                if (region != kContent) {
                    // Row 0 and column 0 get no line here, since their outer edges belong to the
                    // frame.
                    if (row != 0) Line(dc, x, s.y, x + cell->m_nWidth, s.y);
                    if (c != 0) Line(dc, x, s.y, x, bottom);
                } else if (m_nContentLineWidth != 0 && col) {
                    if (col->m_bHLine && index != 0) Line(dc, x, s.y, x + cell->m_nWidth, s.y);
                    if (c != 0 && col->m_bVLine) Line(dc, x, s.y, x, std::max(bottom, s.yUsed));
                }
            }
        }
        // Advances by the column's own width, not the cell's, because a cell spanning columns is
        // wider than its column.
        if (col && col->m_bVisible) x += col->m_nWidth;
    }
    s.y -= rowHeight;
}

void CPaperGrid::DrawBlankRow(CDC* dc, DrawState& s) {
    int x = s.x0;
    for (int c = 0; c < m_nCols; ++c) {
        const CPaperCol* col = ColAt(c);
        if (!col || !col->m_bVisible) continue;
        if (m_nContentLineWidth != 0) {
            if (col->m_bHLine) Line(dc, x, s.y, x + col->m_nWidth, s.y);
            if (c != 0 && col->m_bVLine) Line(dc, x, s.y, x, s.y - m_nMinRowHeight);
        }
        x += col->m_nWidth;
    }
    s.y -= m_nMinRowHeight;
}

void CPaperGrid::DrawBlankRows(CDC* dc, DrawState& s, int height) {
    if (m_nMinRowHeight <= 0) return;   // a blank row of no height would never end the fill
    // The fill stops once one row height or less is left. A height of 1000 with rows of 300 draws
    // three rows and leaves 100 unruled.
    const int64_t stop = int64_t(s.y) - height;
    while (s.y - stop > m_nMinRowHeight) DrawBlankRow(dc, s);
}

void CPaperGrid::DrawFrame(CDC* dc, DrawState& s, int bottom) {
    if (m_nCols <= 0) return;
    const int bars = std::max(m_nBars, 1);
    const int top = m_rcGrid.top;
    const int right = s.x0 + m_nTableWidth;
    // With several bars, the border lines go only on the outer sides of the first and last bar,
    // while bar lines mark the right side of every bar but the last.
    const bool first = s.slot == 0, last = s.slot == bars - 1;
    if (m_bBorderLine) {
        if (first) Line(dc, s.x0, top, s.x0, bottom);
        if (last) Line(dc, right, top, right, bottom);
    }
    if (m_bBarLine && bars > 1) {
        if (first) Line(dc, s.x0, top, s.x0, bottom);
        if (!last) Line(dc, right, top, right, bottom);
    }
    Line(dc, s.x0, top, right, top);
    Line(dc, s.x0, bottom, right, bottom);
}

void CPaperGrid::DrawGrid(CDC* dc, LONG page) {
    if (!dc || m_nPages <= 0) return;
    const int bars = std::max(m_nBars, 1);
    // Pages fill the bars in turn: with 3 bars, pages 1, 2, 3 and 4 go to slots 0, 1, 2 and 0. The
    // second modulo keeps the slot from going negative for pages below 1.
    const int slot = int(((int64_t(page) - 1) % bars + bars) % bars);
    DrawState s;
    s.slot = slot;
    s.x0 = int(m_rcGrid.left + (int64_t(m_rcGrid.right) - m_rcGrid.left) * slot / bars);

    CPen borderPen(PS_SOLID, m_nBorderLineWidth, kLineColour);
    CPen headPen(PS_SOLID, m_nHeadLineWidth, kLineColour);
    CPen tailPen(PS_SOLID, m_nTailLineWidth, kLineColour);
    CPen contentPen(PS_SOLID, m_nContentLineWidth, kLineColour);
    CGridFont headFont(m_fontHead), contentFont(m_fontContent), tailFont(m_fontTail);
    auto frame = [&](int bottom) {
        CDCSelect<CPen> pen(dc, &borderPen);
        DrawFrame(dc, s, bottom);
        m_nDrawnHeight = std::abs(bottom - m_rcGrid.top);
    };

    const size_t known = std::min({m_arrPageFirstRow.size(), m_arrPageRowCount.size(), m_arrPageUsedHeight.size()});
    // A page without layout data still gets an empty frame down to the grid's bottom.
    if (page < 1 || page > m_nPages || size_t(page) > known) {
        frame(m_rcGrid.bottom);
        return;
    }

    // Head rows.
    s.y = m_rcGrid.top - m_nFixedHeadHeight;
    const int headEnd = HeadEnd(), tailBegin = TailBegin();
    {
        CDCSelect<CFont> font(dc, &headFont);
        CDCSelect<CPen> pen(dc, &headPen);
        for (int r = 0; r < headEnd; ++r) DrawRow(dc, s, r, kHead, r);
        if (headEnd > 0) Line(dc, s.x0, s.y, s.x0 + m_nTableWidth, s.y);
    }

    // The page's content rows, with blank ruled rows where the page closes.
    {
        CDCSelect<CFont> font(dc, &contentFont);
        CDCSelect<CPen> pen(dc, &contentPen);
        const int64_t f = m_arrPageFirstRow[size_t(page) - 1];
        // Last row of the page: first row 2 with 3 rows gives 4. A page with no rows gives l = f -
        // 1, and the loops below do nothing.
        const int64_t l = f + int64_t(m_arrPageRowCount[size_t(page) - 1]) - 1;
        const int64_t last = std::min<int64_t>(l, int64_t(m_nRows) - 1);
        s.yUsed = int(s.y - int64_t(m_arrPageUsedHeight[size_t(page) - 1]));
        const int64_t bodyBottom =
            int64_t(m_rcGrid.top) - m_nBodyHeight - m_nHeadHeight - m_nFixedHeadHeight;
        const bool closing = m_bFillBlank && l >= 0 && size_t(l) < m_arrRowSymbol.size() &&
                             (page == m_nPages || (RowSymbol(int(l)) & (PAPER_ROW_PAGE_END | PAPER_ROW_STRETCH)));
        int64_t blank = 0;
        if (closing && l >= f) {
            int64_t sum = 0;
            bool above = false;
            for (int64_t i = f; i <= last; ++i) {
                sum += RowHeight(int(i));
                above = above || (RowSymbol(int(i)) & PAPER_ROW_BLANK_ABOVE);
            }
            if (above && s.y - sum > bodyBottom) {
                // The blank part is what the rows leave of the body: y = -500, bodyBottom = -2500
                // and rows of 1200 in sum give 800. yUsed must drop to the body's bottom as well,
                // or the rows pushed down would be cut.
                blank = s.y - bodyBottom - sum;
                s.yUsed = int(bodyBottom);
            }
        }
        for (int64_t i = f; i <= last; ++i) {
            // When m_bTopDown is off, the page's rows are drawn in reverse: for rows 2 to 4, i = 2
            // draws row 4.
            const int r = int(m_bTopDown ? i : l - (i - f));
            const bool blankHere = blank > 0 && (RowSymbol(int(i)) & PAPER_ROW_BLANK_ABOVE);
            if (blankHere && m_bTopDown) DrawBlankRows(dc, s, int(blank));
            DrawRow(dc, s, r, kContent, int(i));
            if (blankHere && !m_bTopDown) DrawBlankRows(dc, s, int(blank));
        }
        if (closing && m_nMinRowHeight > 0)
            while (s.y - bodyBottom > m_nMinRowHeight) DrawBlankRow(dc, s);
    }

    // Tail rows.
    {
        CDCSelect<CFont> font(dc, &tailFont);
        CDCSelect<CPen> pen(dc, &tailPen);
        for (int r = tailBegin; r < std::max(m_nRows, 0); ++r) DrawRow(dc, s, r, kTail, r);
    }

    // Free cells, once per sheet page.
    if (slot == 0) {
        {
            CDCSelect<CFont> font(dc, &headFont);
            CDCSelect<CPen> pen(dc, &headPen);
            for (CPaperCell2* cell : m_lstFixedHead) cell->DrawCell(dc);
        }
        CDCSelect<CFont> font(dc, &tailFont);
        CDCSelect<CPen> pen(dc, &tailPen);
        for (CPaperCell2* cell : m_lstFixedTail) cell->DrawCell(dc);
    }
    // Free tail cells are placed upward from the grid's bottom, so with any present the frame must
    // reach that far; otherwise it closes under the last row.
    const int bottom = m_lstFixedTail.IsEmpty() ? s.y : m_rcGrid.bottom;

    // Strips around the columns' right edges, for dragging them.
    int x = m_rcGrid.left;
    const int gridBottom = int(m_rcGrid.top - std::abs(int64_t(m_rcGrid.bottom) - m_rcGrid.top));
    for (CPaperCol* col : m_arrCol) {
        if (!col->m_bVisible) continue;
        x += col->m_nWidth;
        // The strip extends one head line width to each side of the column's right edge. It starts
        // from the grid's left, so it lies in the first bar.
        col->m_rcHandle = RECT{x - m_nHeadLineWidth, m_rcGrid.top, x + m_nHeadLineWidth, gridBottom};
    }

    frame(bottom);
}
