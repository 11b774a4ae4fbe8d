// The free-cell grid for the sheet designer: the cells of a page, the cell
// under the mouse, a draggable edge line with the cells on both sides, and
// moving that line.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sheets/papergrid2.h"
#include "sheets/paperhead.h"

namespace {

// Turns mouse positions on a laid-out page into cells and movable lines, and moves such a line by
// changing cell positions. Hit tests compare twips in m_rcCell, where top is the larger y, while
// cells are matched and moved by their m_nPos values. GetLineMoveInfo fills its two lists in the
// order the matching call takes them: below and above for AdjustCellsHeight, left and right for
// AdjustCellsWidth. A move changes only m_nPos values, so m_rcCell keeps the old rectangle until
// the grid is laid out again.
constexpr int kCatch = 20;   // twips

using Cells = std::vector<CPaperCell2*>;

// Lists handed in by the designer never own their cells.
void Empty(CObList& list) { list.DetachAll(); }

Cells CellsOf(const CObList& list) {
    Cells cells;
    // Entries that are not CPaperCell2 are dropped; the rest keep their order.
    for (CObject* obj : list)
        if (auto* cell = dynamic_cast<CPaperCell2*>(obj)) cells.push_back(cell);
    return cells;
}

void Fill(CObList& list, const Cells& cells) {
    for (CPaperCell2* cell : cells) list.AddTail(cell);
}

int Trunc(double v) {
    // The negated test also catches NaN, which ends as INT32_MIN; converting a double outside
    // int's range would be undefined.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return int(v);
}

// The least size that keeps a text line and the margins, in hundredths of
// a percent of s twips each.
int LeastSize(const CPaperCell2* cell, int margin, double s) {
    // A line height of 240, line width 10, margin 30 and s = 2 give (240 + 80) / 2 = 160. Adding
    // 0.51 before the cut rounds to the nearest unit.
    return Trunc((cell->m_nLineHeight + 2.0 * (double(cell->m_nLineWidth) + margin)) / s + 0.51);
}

}  // namespace

void CPaperGrid2::GetCellList(int page, CObList& list) {
    Empty(list);
    // The top alone decides the page: 9999 is on page 1 and 10000 on page 2, however far down the
    // cell reaches.
    for (CPaperCell2* cell : m_arrCell)
        if (cell->m_nPosTop / 10000 + 1 == page) list.AddTail(cell);
}

CObject* CPaperGrid2::GetCell(CPoint pt, int page) {
    for (CPaperCell2* cell : m_arrCell) {
        if (cell->m_nPosTop / 10000 + 1 != page) continue;
        const RECT& r = cell->m_rcCell;
        // The tests are strict, so a point exactly on an edge hits no cell. Where cells overlap,
        // the first one in m_arrCell wins.
        if (r.left < pt.x && pt.x < r.right && r.bottom < pt.y && pt.y < r.top) return cell;
    }
    return nullptr;
}

int CPaperGrid2::GetLineMoveInfo(int x, int y, CPoint dir, int page, CPoint& from, CPoint& to, CObList& first,
                                 CObList& second) {
    // Emptied before any test, so a result of 0 leaves both lists empty.
    Empty(first);
    Empty(second);
    Cells cells;
    for (CPaperCell2* cell : m_arrCell)
        if (cell->m_nPosTop / 10000 + 1 == page) cells.push_back(cell);

    auto byLeft = [](const CPaperCell2* a, const CPaperCell2* b) { return a->m_nPosLeft < b->m_nPosLeft; };
    auto byTop = [](const CPaperCell2* a, const CPaperCell2* b) { return a->m_nPosTop < b->m_nPosTop; };

    // Horizontal edges.
    CPaperCell2* found = nullptr;
    bool topEdge = false;
    for (CPaperCell2* cell : cells) {
        const RECT& r = cell->m_rcCell;
        if (x < r.left || x > r.right) continue;
        // An edge counts only if the cell lets it move, and only from inside the cell: up to
        // kCatch below the top or above the bottom.
        const bool top = cell->m_bMoveTop && r.top - y >= 0 && r.top - y <= kCatch;
        const bool bottom = cell->m_bMoveBottom && y - r.bottom >= 0 && y - r.bottom <= kCatch;
        if (!top && !bottom) continue;
        found = cell;
        // dir matters only when both edges are within reach: 0 or more takes the top, a negative
        // value the bottom. The loop runs on, so the last matching cell wins.
        topEdge = dir.y >= 0 ? top : !bottom;
    }
    if (found) {
        const int line = topEdge ? found->m_nPosTop : found->m_nPosTop + found->m_nPosHeight;
        Cells below, above;
        for (CPaperCell2* cell : cells) {
            // For a line at 3000, a cell with top 1000 and height 2000 lies above it and a cell
            // with top 3000 below it. The match is exact and covers the whole page width.
            if (cell->m_nPosTop + cell->m_nPosHeight == line) above.push_back(cell);
            else if (cell->m_nPosTop == line) below.push_back(cell);
        }
        std::stable_sort(below.begin(), below.end(), byLeft);
        std::stable_sort(above.begin(), above.end(), byLeft);
        // Both sides must start at the same left and end at the same right, though they may be
        // split into different numbers of cells. Otherwise the answer is 0, and vertical edges are
        // not tried.
        if (below.empty() || above.empty() || below.front()->m_nPosLeft != above.front()->m_nPosLeft ||
            below.back()->m_nPosLeft + below.back()->m_nPosWidth !=
                above.back()->m_nPosLeft + above.back()->m_nPosWidth)
            return 0;
        Fill(first, below);
        Fill(second, above);
        const int edge = topEdge ? found->m_rcCell.top : found->m_rcCell.bottom;
        from = CPoint(below.front()->m_rcCell.left, edge);
        to = CPoint(below.back()->m_rcCell.right, edge);
        return 1;
    }

    // Vertical edges.
    bool rightEdge = false;
    for (CPaperCell2* cell : cells) {
        const RECT& r = cell->m_rcCell;
        if (y < r.bottom || y > r.top) continue;
        const bool right = cell->m_bMoveRight && r.right - x >= 0 && r.right - x <= kCatch;
        const bool left = cell->m_bMoveLeft && x - r.left >= 0 && x - r.left <= kCatch;
        if (!right && !left) continue;
        found = cell;
        rightEdge = dir.x >= 0 ? right : !left;
    }
    if (!found) return 0;
    const int line = rightEdge ? found->m_nPosLeft + found->m_nPosWidth : found->m_nPosLeft;
    Cells leftCells, rightCells;
    for (CPaperCell2* cell : cells) {
        if (cell->m_nPosLeft + cell->m_nPosWidth == line) leftCells.push_back(cell);
        else if (cell->m_nPosLeft == line) rightCells.push_back(cell);
    }
    std::stable_sort(leftCells.begin(), leftCells.end(), byTop);
    std::stable_sort(rightCells.begin(), rightCells.end(), byTop);
    if (leftCells.empty() || rightCells.empty() || leftCells.front()->m_nPosTop != rightCells.front()->m_nPosTop ||
        leftCells.back()->m_nPosTop + leftCells.back()->m_nPosHeight !=
            rightCells.back()->m_nPosTop + rightCells.back()->m_nPosHeight)
        return 0;
    Fill(first, leftCells);
    Fill(second, rightCells);
    const int edge = rightEdge ? found->m_rcCell.right : found->m_rcCell.left;
    from = CPoint(edge, leftCells.front()->m_rcCell.top);
    to = CPoint(edge, leftCells.back()->m_rcCell.bottom);
    return -1;
}

bool CPaperGrid2::AdjustCellsHeight(int delta, CObList& belowList, CObList& aboveList) {
    const Cells below = CellsOf(belowList), above = CellsOf(aboveList);
    if (below.empty() || above.empty()) return false;
    // Twips per position unit: a body 20000 twips high gives 2, so a delta of 100 moves the line
    // by 50 units and a delta of 1 is cut to 0 and refused.
    const double s = std::abs(m_rcBody.bottom - m_rcBody.top) * 0.0001;
    if (!(s > 0.0)) return false;
    int d = Trunc(delta / s);
    if (d == 0) return false;
    const int v = CPaperHeadInfo::m_nCellInteralV;
    // A negative d lowers the line and shrinks the cells below. With height 500 and least size
    // 300, a d of -400 is limited to -200.
    if (d < 0)
        for (const CPaperCell2* cell : below) {
            const int m = LeastSize(cell, v, s);
            if (cell->m_nPosHeight - m < -d) d = m - cell->m_nPosHeight;
        }
    if (d > 0)
        for (const CPaperCell2* cell : above) {
            const int m = LeastSize(cell, v, s);
            if (cell->m_nPosHeight - m < d) d = cell->m_nPosHeight - m;
        }
    for (CPaperCell2* cell : below) {
        // Top and height change together so the bottom edge stays put: top 3000, height 1000 and d
        // = 200 give 2800 and 1200, still ending at 4000. The cells above lose the same 200 and
        // still meet the line.
        cell->m_nPosTop -= d;
        cell->m_nPosHeight += d;
    }
    for (CPaperCell2* cell : above) cell->m_nPosHeight -= d;
    return true;
}

bool CPaperGrid2::AdjustCellsWidth(int delta, CObList& leftList, CObList& rightList) {
    const Cells left = CellsOf(leftList), right = CellsOf(rightList);
    if (left.empty() || right.empty()) return false;
    const double s = std::abs(m_rcBody.right - m_rcBody.left) * 0.0001;
    if (!(s > 0.0)) return false;
    int d = Trunc(delta / s);
    if (d == 0) return false;
    if (d < 0)
        for (const CPaperCell2* cell : left) {
            const int m = LeastSize(cell, CPaperHeadInfo::m_nCellInteralV, s);
            if (cell->m_nPosWidth - m < -d) d = m - cell->m_nPosWidth;
        }
    if (d > 0)
        for (const CPaperCell2* cell : right) {
            const int m = LeastSize(cell, CPaperHeadInfo::m_nCellInteralH, s);
            if (cell->m_nPosWidth - m < d) d = cell->m_nPosWidth - m;
        }
    for (CPaperCell2* cell : left) cell->m_nPosWidth += d;
    for (CPaperCell2* cell : right) {
        // A positive d moves the line right. The right cells' left edge follows it while their
        // right edge stays in place.
        cell->m_nPosLeft += d;
        cell->m_nPosWidth -= d;
    }
    return true;
}
