// Helpers of the table-grid tests: a grid whose heights can be worked by
// hand on the fixed-metrics context, and the pagination as a plain list.
//
// Grid fonts of 10 points are realised 200 twips high, so "A" is 100 wide
// and a text line is 200 + 5 % = 210 high. With every line width 10 and a
// vertical cell margin of 35, an empty row is 210 + 2 x (10 + 35) = 300
// high, and so is a cell of one line; every further line adds 210.
#pragma once

#include <utility>
#include <vector>

#include "framework/format.h"
#include "sheets/papergrid.h"
#include "sheets_support.h"

constexpr int kRow = 300;
constexpr int kLine = 210;
constexpr int kInset = 90;   // 2 x (line width 10 + margin 35)

class GridTest : public CellMarginTest {};

// Columns of the given widths, head, content and tail rows, every line
// width 10; content cell (r, 0) holds the number r + 1.
inline void MakeTable(CPaperGrid& g, int head, int content, int tail, std::vector<int> widths = {1000, 1000, 1000}) {
    g.m_nContentLineWidth = g.m_nHeadLineWidth = g.m_nTailLineWidth = g.m_nBorderLineWidth = 10;
    for (int w : widths) {
        auto* col = new CPaperCol;
        col->m_nWidth = w;
        g.m_arrCol.AddTail(col);
    }
    g.SetCols(int(widths.size()));
    g.m_nFixedRows = head;
    g.m_nFixedTailRows = tail;
    g.SetRows(head + content + tail);
    for (int r = 0; r < content; ++r) g.SetTextMatrix(head + r, 0, fmt_c::Format("%d", r + 1).c_str());
}

// Lays the grid out on a grid rectangle 3000 wide whose height leaves
// `body` for the content rows when head and tail rows are 300 each.
inline void LayOut(CPaperGrid& g, CDC& dc, int body, int width = 3000) {
    const int top = (g.m_nFixedRows + g.m_nFixedTailRows) * kRow + body;
    g.m_rcGrid = RECT{0, top, width, 0};
    g.InitPaperGrid(&dc);
}

// (first row, row count) of every grid page.
inline std::vector<std::pair<int, int>> Pages(const CPaperGrid& g) {
    std::vector<std::pair<int, int>> pages;
    for (size_t i = 0; i < g.m_arrPageFirstRow.size(); ++i)
        pages.emplace_back(int(g.m_arrPageFirstRow[i]), int(g.m_arrPageRowCount[i]));
    return pages;
}

inline std::vector<int> Counts(const CPaperGrid& g) {
    std::vector<int> counts;
    for (UINT n : g.m_arrPageRowCount) counts.push_back(int(n));
    return counts;
}

inline std::vector<int> Used(const CPaperGrid& g) {
    std::vector<int> used;
    for (UINT n : g.m_arrPageUsedHeight) used.push_back(int(n));
    return used;
}

inline CPaperCell* TableCell(CPaperGrid& g, int r, int c) { return static_cast<CPaperCell*>(g.GetCell(r, c)); }
