// The free-cell grid: cells, copies, archive, layout with continuation
// pages, and drawing.
#include "sheets/papergrid2.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "framework/muldiv.h"
#include "sheets/drawcmd.h"
#include "sheets/gridgdi.h"
#include "sheets/listutil.h"
#include "sheets/paperbase.h"
#include "sheets/paperhead.h"
#include "sheets/sheetfont.h"

// Lays out freely placed cells on a page body and continues text that does not fit on added pages.
// A cell's top holds both its page and its place on it, so moving a cell by one page means adding
// or taking off kPage. InitPaperGrid first removes the continuation of the previous layout, then
// places each cell and lets Continue insert new pages, keeping the sheet's page information in
// step. DrawGrid relies on the rectangles and lines this leaves behind. Cells marked m_bNotOwned
// are shared and are detached instead of deleted.
IMPLEMENT_SERIAL(CPaperGrid2, CObject, 2)

namespace {

constexpr int kPage = 10000;   // hundredths of a percent in one page
// Continuation pages one cell may add: every pass takes at least a line, so
// only a text of absurd length (or a file made to loop) comes near it.
constexpr int kMaxAddedPages = 10000;

// A top of 12500 is index 1, the second page, and 2500 hundredths of a percent down it.
int PageIndex(const CPaperCell2* cell) { return cell->m_nPosTop / kPage; }
int PageOf(const CPaperCell2* cell) { return PageIndex(cell) + 1; }

// The grid's font realised in twips and selected while it lives.
class GridFont {
public:
    GridFont(CDC* dc, const LOGFONT& lf) : m_font(lf), m_sel(dc, &m_font) {}
private:
    CGridFont m_font;
    CDCSelect<CFont> m_sel;   // after m_font: puts the old font back first
};

}  // namespace

CPaperGrid2::CPaperGrid2() {
    m_font.lfHeight = -10;
    m_font.lfCharSet = GB2312_CHARSET;
    m_font.lfOutPrecision = 4;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 0x22;
    SetFaceName(m_font, "宋体");
}

// Empties the array through RemoveCell, so that shared cells are detached before the array itself
// is destroyed.
CPaperGrid2::~CPaperGrid2() { InitGrid(); }

// A shared cell belongs to someone else, so it is taken out of the array without being deleted.
void CPaperGrid2::RemoveCell(int index) {
    CPaperCell2* cell = m_arrCell.GetAt(index);
    if (cell && cell->m_bNotOwned) m_arrCell.Detach(index);
    else m_arrCell.RemoveAt(index);
}

void CPaperGrid2::InitGrid() {
    while (!m_arrCell.IsEmpty()) RemoveCell(m_arrCell.GetCount() - 1);
}

// Positions come in whole percent and are stored in hundredths. A top of 125 becomes 12500, a
// quarter of the way down page 2. The grid keeps ownership of the returned cell.
CObject* CPaperGrid2::AddPaperCell(CString text, int left, int width, int top, int height, int align,
                                   bool topLine, bool bottomLine, bool leftLine, bool rightLine) {
    auto* cell = new CPaperCell2;
    cell->m_strSource = text;
    cell->m_nPosLeft = 100 * left;
    cell->m_nPosWidth = 100 * width;
    cell->m_nPosTop = 100 * top;
    cell->m_nPosHeight = 100 * height;
    cell->m_nAlign = align;
    cell->SetCellLine(topLine, bottomLine, leftLine, rightLine);
    cell->m_pGrid = this;
    m_arrCell.AddTail(cell);
    return cell;
}

CPaperGrid2& CPaperGrid2::operator=(const CPaperGrid2& other) {
    if (this == &other) return *this;
    CopySheetFont(m_font, other.m_font);
    m_nFrameWidth = other.m_nFrameWidth;
    m_nLineWidth = other.m_nLineWidth;
    m_bGridLine = other.m_bGridLine;
    m_rcBody = other.m_rcBody;
    m_nPages = other.m_nPages;
    InitGrid();
    for (CPaperCell2* cell : other.m_arrCell) {
        // Both grids then hold the same shared cell, so its owner must outlive them both.
        if (cell->m_bNotOwned) {
            m_arrCell.AddTail(cell);
            continue;
        }
        auto copy = std::make_unique<CPaperCell2>();
        *copy = *cell;
        copy->m_pGrid = this;
        m_arrCell.AddTail(copy.release());
    }
    return *this;
}

void CPaperGrid2::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteSheetFont(ar, m_font);
        ar << int32_t(m_nFrameWidth) << int32_t(m_nLineWidth) << m_bGridLine;
        ar.WriteRECT(m_rcBody);
        ar << int32_t(m_nPages);
        // A shared cell may be written elsewhere in the same archive; a copy
        // writes it here in full.
        ar.WriteCount(size_t(m_arrCell.GetCount()));
        for (CPaperCell2* cell : m_arrCell) {
            if (!cell->m_bNotOwned) {
                ar.WriteObject(cell);
                continue;
            }
            auto* copy = new CPaperCell2;
            // Handed to the archive because nothing here deletes the copy.
            ar.KeepUntilEnd(copy);
            *copy = *cell;
            ar.WriteObject(copy);
        }
        return;
    }
    int32_t frame = 0, line = 0, pages = 0;
    ReadSheetFont(ar, m_font);
    ar >> frame >> line >> m_bGridLine;
    m_nFrameWidth = frame;
    m_nLineWidth = line;
    ar.ReadRECT(m_rcBody);
    ar >> pages;
    // Shared cells are detached before the list is read over the old contents.
    InitGrid();
    ReadListWithoutNulls(m_arrCell, ar);
    int highest = 1;
    for (CPaperCell2* cell : m_arrCell) {
        cell->m_pGrid = this;
        highest = std::max(highest, PageOf(cell));
    }
    // The page count only ever follows the cells; a stored count beyond
    // them would make the viewer walk pages that do not exist.
    m_nPages = std::clamp<int>(pages, 0, highest);
}

// ---- layout ----

void CPaperGrid2::Place(CPaperCell2* cell, CDC* dc) {
    const int wb = std::abs(m_rcBody.right - m_rcBody.left);
    const int hb = std::abs(m_rcBody.bottom - m_rcBody.top);
    RECT& r = cell->m_rcCell;
    // The y axis points upward, so going down the page subtracts. The remainder drops the page
    // part of the top: in a body 8000 high, 12500 lies 2000 below the upper edge.
    r.top = m_rcBody.top - MulDiv(hb, cell->m_nPosTop % kPage, kPage);
    r.left = m_rcBody.left + MulDiv(wb, cell->m_nPosLeft % kPage, kPage);
    r.bottom = r.top - MulDiv(hb, cell->m_nPosHeight, kPage);
    r.right = r.left + MulDiv(wb, cell->m_nPosWidth, kPage);
    cell->m_nLineWidth = m_nLineWidth;
    cell->m_nWidth = r.right - r.left;
    cell->m_pGrid = this;
    // Comes last, when the rectangle, width and line width are set. Callers read the cell's needed
    // height and fitting lines after it.
    cell->InitPaperCell(dc);
}

// Undoes the last layout's added pages; without this, each new layout would add them again.
void CPaperGrid2::RemoveContinuation() {
    std::set<int> pages;
    // Runs backwards so that a removal does not shift the cells still to be visited.
    for (int i = m_arrCell.GetCount() - 1; i >= 0; --i) {
        CPaperCell2* cell = m_arrCell.GetAt(i);
        if (!cell->m_nContinue) continue;
        pages.insert(PageOf(cell));
        RemoveCell(i);
    }
    // Highest page first, so the lower numbers stay valid. With pages 2 and 3 added, a cell on
    // page 4 moves to 3 and then to 2, its original page.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        if (m_pPaper) m_pPaper->RemovePageInfo(*it);
        for (CPaperCell2* cell : m_arrCell)
            if (PageOf(cell) >= *it) cell->m_nPosTop -= kPage;
    }
}

void CPaperGrid2::InitPaperGrid(CDC* dc) {
    if (!dc) return;
    GridFont font(dc, m_font);
    RemoveContinuation();
    // The count is read anew each round because Continue inserts cells. Those carry a nonzero
    // m_nContinue and are skipped below.
    for (int i = 0; i < m_arrCell.GetCount(); ++i) {
        CPaperCell2* cell = m_arrCell.GetAt(i);
        if (cell->m_nContinue) continue;
        Place(cell, dc);
        if (std::abs(cell->m_rcCell.bottom - cell->m_rcCell.top) >= cell->m_nHeight) continue;
        // A cell too low for its text is continued if it has sub-cells; otherwise show method 0
        // blanks its text and other methods leave it as it is.
        if (!cell->m_lstSubCell.IsEmpty()) Continue(i, dc);
        else if (cell->m_nShowMethod == 0) cell->ClearDisplayText();
    }
    int pages = 1;
    for (CPaperCell2* cell : m_arrCell) pages = std::max(pages, PageOf(cell));
    m_nPages = pages;
}

// Continues the text of the cell at index in its sub-cells, page after page.
void CPaperGrid2::Continue(int index, CDC* dc) {
    CPaperCell2* cell = m_arrCell.GetAt(index);
    const int page = PageIndex(cell);

    // Without split text, the whole text moves to the sub-cells and the cell's own lines are
    // cleared.
    CString rest = cell->m_strText;
    if (!cell->m_bSplitText) {
        cell->m_arrLine.RemoveAll();
    } else {
        rest.clear();
        while (cell->m_arrLine.GetSize() > std::max(cell->m_nFitLines, 0)) {
            const int last = cell->m_arrLine.GetSize() - 1;
            rest = cell->m_arrLine[last] + rest;
            cell->m_arrLine.RemoveAt(last);
        }
    }
    if (rest.empty()) return;

    int added = 0;
    int64_t offset = int64_t(page) * kPage;
    std::vector<std::unique_ptr<CPaperCell2>> copies;
    // Each pass lays out the sub-cells as a pattern for one more page. Those with m_nContinue 1
    // take the remaining text in turn, while the others are marked 2 and repeated on every added
    // page.
    for (;;) {
        const CString before = rest;
        for (CPaperCell2* sub : cell->m_lstSubCell) {
            sub->m_nPosTop %= kPage;
            if (sub->m_nContinue == 1) sub->m_strText = rest;
            else sub->m_nContinue = 2;
            Place(sub, dc);
            if (sub->m_nContinue != 1) continue;
            rest.clear();
            while (sub->m_arrLine.GetSize() > std::max(sub->m_nFitLines, 0)) {
                const int last = sub->m_arrLine.GetSize() - 1;
                rest = sub->m_arrLine[last] + "\n" + rest;
                sub->m_arrLine.RemoveAt(last);
            }
        }
        if (rest == before) break;   // no progress: the rest is dropped
        ++added;
        offset += kPage;
        for (CPaperCell2* sub : cell->m_lstSubCell) {
            auto copy = std::make_unique<CPaperCell2>();
            *copy = *sub;
            // For a cell on page index 1 the first pass has an offset of 20000, so the copies land
            // on index 2.
            copy->m_nPosTop = int(std::clamp<int64_t>(sub->m_nPosTop + offset, INT32_MIN, INT32_MAX));
            copy->m_pGrid = this;
            copies.push_back(std::move(copy));
        }
        if (rest.empty() || added >= kMaxAddedPages) break;
    }
    if (!added) return;

    // Later pages make room before the copies go in; the other way round, the copies would be
    // shifted as well.
    for (CPaperCell2* other : m_arrCell)
        if (PageIndex(other) > page) other->m_nPosTop += added * kPage;
    // The copies go behind the run of cells on the same page that starts at this one.
    int at = index;
    while (at < m_arrCell.GetCount() && PageIndex(m_arrCell.GetAt(at)) == page) ++at;
    for (auto& copy : copies) m_arrCell.InsertAt(at++, copy.release());
    // Each added page gets the page information of the page the cell stands on, inserted right
    // after it.
    if (m_pPaper) {
        const CString info = m_pPaper->GetPageInfo(page + 1, 0);
        for (int i = 0; i < added; ++i) m_pPaper->InsertPageInfo(page + 2, info);
    }
}

// ---- drawing ----

void CPaperGrid2::DrawGrid(CDC* dc, LONG page) {
    if (!dc) return;
    {
        // The inner block puts the old font back before the frame is drawn.
        GridFont font(dc, m_font);
        for (CPaperCell2* cell : m_arrCell)
            if (PageOf(cell) == page) cell->DrawCell(dc);
    }
    CPen pen(PS_SOLID, m_nFrameWidth, RGB(0, 0, 1));
    CPen* old = dc->SelectObject(&pen);
    if (m_bGridLine) {
        const RECT& b = m_rcBody;
        const POINT lines[4][2] = {{{b.left, b.top}, {b.left, b.bottom}},
                                   {{b.left, b.bottom}, {b.right, b.bottom}},
                                   {{b.right, b.top}, {b.right, b.bottom}},
                                   {{b.left, b.top}, {b.right, b.top}}};
        for (const auto& line : lines) {
            dc->MoveTo(line[0]);
            // Called between MoveTo and LineTo, while the current position is still the line's
            // start.
            CPaperOutput::OutputLine(dc, CPoint(line[1].x, line[1].y));
            dc->LineTo(line[1]);
        }
    }
    // The pen must be deselected before it is destroyed at the end of the function.
    dc->SelectObject(old);
}
