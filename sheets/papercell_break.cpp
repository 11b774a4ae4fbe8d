// Table cells: measuring, line breaking and drawing. Widths are counted in
// code page 936 characters: every one-byte character is as wide as "A",
// every two-byte character as wide as "工", and a line never breaks inside
// a character.
#include <cstdlib>

#include "framework/codepage.h"
#include "framework/muldiv.h"
#include "sheets/drawcmd.h"
#include "sheets/papercell.h"
#include "sheets/paperhead.h"

namespace {

// A table cell lays out no more of its text than this.
constexpr size_t kMaxTextBytes = 1024;

// Alignment codes 9 and anything outside 0 to 8 count as 4.
int Code(int align) { return align >= 0 && align <= 8 ? align : 4; }

}  // namespace

// Code 5 gives 5 / 3 = 1 and 5 % 3 = 2, which is centred and bottom. DT_SINGLELINE is required
// because DrawText honours DT_VCENTER and DT_BOTTOM only for single lines.
UINT CellTextFormat(int code) {
    static const UINT kHorz[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static const UINT kVert[3] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    code = Code(code);
    return DT_SINGLELINE | kHorz[code / 3] | kVert[code % 3];
}

void CPaperCell::InitPaperCell(CDC* dc) {
    // Cells that leave early keep height 0, and DrawCell skips them. The diagonal of a "[//]" cell
    // therefore appears only once its holder has given it a height.
    m_nHeight = 0;
    if (m_strText == "[//]" || !dc) return;
    // The pair becomes one break mark; otherwise the carriage return would be measured and shown
    // as a character. The change stays in m_strText.
    m_strText.Replace("\r\n", "|");
    if (m_bCovered) {
        m_nWidth = -1;
        return;
    }
    const CSize a = dc->GetTextExtent("A");
    const int hA = std::abs(a.cy);
    m_nCharWidth = a.cx;
    m_nWideCharWidth = dc->GetTextExtent("工").cx;
    m_nCharExtra = 0;   // the drawing context has no extra character spacing
    m_nLineGap = m_nLineSpacing != 0 ? MulDiv(hA, m_nLineSpacing, 100) : int(hA * 0.05);
    m_nLineHeight = hA + m_nLineGap;

    const int insetV = 2 * (m_nLineWidth + CPaperHeadInfo::m_nCellInteralV);
    if (!m_pCellDraw) {
        AnalyseText(dc);
        // If the cell is too narrow there are no lines, and the height is just the insets; a free
        // cell would get 0 here.
        m_nHeight = m_arrLine.GetSize() * m_nLineHeight + insetV;
    } else if (m_pCellDraw->m_bOwnerDraw) {
        // An owner-drawn cell asks for no height of its own, so its holder must set one before
        // drawing.
        m_nHeight = 0;
    } else {
        m_pCellDraw->m_nAlign = m_nAlign;
        m_pCellDraw->InitCellDraw(dc);
        m_nHeight = m_pCellDraw->m_nHeight + insetV;
    }
}

bool CPaperCell::AnalyseText(CDC*) {
    m_arrLine.RemoveAll();
    // Unlike a free cell, a table cell gives up the line width on both sides, whichever lines are
    // drawn.
    const int available = m_nWidth - 2 * (m_nLineWidth + CPaperHeadInfo::m_nCellInteralH);
    if (available < m_nCharWidth) return false;

    // A character whose lead byte is the last byte allowed is left out whole.
    const std::string text = cp936::CutBytes(cp936::FromUtf8(m_strText), kMaxTextBytes);
    std::string line;
    int x = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = size_t(cp936::CharBytes(text, i));
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (n == 1 && (b == '|' || b == '\n')) {
            m_arrLine.Add(cp936::ToUtf8(line));
            line.clear();
            x = 2 * m_nLineWidth;
        } else {
            const int w = m_nCharExtra + (b < 0x80 ? m_nCharWidth : m_nWideCharWidth);
            x += w;
            // Reaching the available width already breaks the line: with 1000 available and
            // characters 100 wide, the tenth brings x to 1000 and moves to the next line whole.
            if (x >= available) {
                m_arrLine.Add(cp936::ToUtf8(line));
                line.assign(text, i, n);
                x = 2 * m_nLineWidth + w;
            } else {
                line.append(text, i, n);
            }
        }
        i += n;
    }
    if (!line.empty()) m_arrLine.Add(cp936::ToUtf8(line));
    return true;
}

void CPaperCell::DrawCell(CDC* dc, int x, int y) {
    // The rectangle is cleared first, so a cell that is not drawn keeps no position from an
    // earlier drawing.
    m_rcCell = RECT{};
    if (m_nHeight == 0 || !dc) return;
    // The y axis points upward, so the bottom is y minus the height.
    m_rcCell = RECT{x, y, x + m_nWidth, y - m_nHeight};
    const int code = Code(m_nAlign);
    const UINT format = CellTextFormat(code);

    if (m_strText == "[//]") {
        CPen pen(PS_SOLID, 10, RGB(0, 0, 1));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(m_rcCell.left, m_rcCell.bottom);
        CPaperOutput::OutputLine(dc, m_rcCell.right, m_rcCell.top);
        dc->LineTo(m_rcCell.right, m_rcCell.top);
        dc->SelectObject(old);
        return;
    }

    if (!m_pCellDraw) {
        const int H = CPaperHeadInfo::m_nCellInteralH, V = CPaperHeadInfo::m_nCellInteralV;
        const int block = m_arrLine.GetSize() * m_nLineHeight + 2 * V;
        int top = y - m_nLineWidth - V;
        // Spare height goes above the text. With a height of 1000 and a block of 600, middle
        // lowers the first line by 200 and bottom by 400; a block that fills the cell stays at the
        // top.
        if (block < m_nHeight) {
            if (code % 3 == 1) top -= (m_nHeight - block) / 2;
            else if (code % 3 == 2) top -= m_nHeight - block;
        }
        const int left = x + H + m_nLineWidth, right = x + m_nWidth - m_nLineWidth - H;
        for (const CString& line : m_arrLine) {
            RECT box{left, top, right, top - m_nLineHeight};
            dc->DrawText(line, &box, format);
            box = RECT{left, top, right, top - m_nLineHeight};
            CPaperOutput::OutputText(dc, line, &box, format);
            top -= m_nLineHeight;
        }
        return;
    }

    const int half = m_nLineWidth / 2;
    // Half the line width is kept free on each side for the line around the cell.
    const CRect inner(m_rcCell.left + half, m_rcCell.top - half, m_rcCell.right - half, m_rcCell.bottom + half);
    if (m_pCellDraw->m_bOwnerDraw) {
        // Only the corners are recorded for an owner-drawn cell, and they are valid only after
        // this call.
        m_pCellDraw->m_ptFrom.SetSheet(inner.TopLeft());
        m_pCellDraw->m_ptTo.SetSheet(inner.BottomRight());
    } else {
        m_pCellDraw->Draw(dc, inner);
    }
}
