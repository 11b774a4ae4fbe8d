// Free cells: copies, archive, measuring, line breaking and drawing.
#include "sheets/papercell2.h"

#include <cstdlib>
#include <memory>

#include "framework/codepage.h"
#include "framework/muldiv.h"
#include "sheets/drawcmd.h"
#include "sheets/listutil.h"
#include "sheets/paperhead.h"

// Copies, stores, measures and draws cells placed freely on a sheet, together with their nested
// sub-cells. The holder sets m_nWidth and m_rcCell first, then InitPaperCell breaks the text and
// computes m_nHeight, and DrawCell uses those results. A height of 0 makes DrawCell skip the cell.
// Measuring and drawing both select the cell's own font through OwnFont, so the lines are drawn in
// the font they were broken for. Copying and reading recurse through the sub-cells, and reading
// limits the depth.
IMPLEMENT_SERIAL(CPaperCell2, CPaperCellBase, 2)

namespace {

void ReadInt(CArchive& ar, int& to) {
    int32_t v;
    ar >> v;
    to = v;
}

// Sub-cells hold free cells, so a crafted file could nest them without end.
int g_nSubCellDepth = 0;
constexpr int kMaxSubCellDepth = 8;

class DepthGuard {
public:
    DepthGuard() {
        // A constructor that throws gets no destructor call, so the count is taken back here;
        // otherwise each refused file would lower the limit for the next one.
        if (++g_nSubCellDepth > kMaxSubCellDepth) {
            --g_nSubCellDepth;
            CArchive::Throw(CArchiveException::generic, "free cells nested too deep");
        }
    }
    ~DepthGuard() { --g_nSubCellDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// The cell's own font, realised in twips and selected while it measures or
// draws; nothing when the cell uses the context's font.
class OwnFont {
public:
    OwnFont(CDC* dc, const CPaperCell2& cell) : m_dc(dc) {
        if (!cell.m_bOption) return;
        LOGFONT lf = cell.m_font;
        // The font height is in points and a point is 20 twips, so 10 or -10 becomes -200. The
        // negative sign asks for character height rather than cell height.
        lf.lfHeight = -20 * std::abs(lf.lfHeight);
        m_font.CreateFontIndirect(&lf);
        m_old = dc->SelectObject(&m_font);
        m_selected = true;
    }
    ~OwnFont() {
        // This runs before m_font is destroyed, so the font is no longer selected when it is
        // deleted.
        if (m_selected) m_dc->SelectObject(m_old);
    }
    OwnFont(const OwnFont&) = delete;
    OwnFont& operator=(const OwnFont&) = delete;
private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
    bool m_selected = false;
};

}  // namespace

CPaperCell2& CPaperCell2::operator=(const CPaperCell2& other) {
    if (this == &other) return *this;
    // Copies first: other may be one of this cell's own sub-cells.
    CTypedObList<CPaperCell2> subCells;
    // Each assignment copies the sub-cell's own sub-cells in turn. Until all copies exist this
    // cell is unchanged, even if one of them throws.
    for (CPaperCell2* sub : other.m_lstSubCell) {
        auto copy = std::make_unique<CPaperCell2>();
        *copy = *sub;
        subCells.AddTail(copy.release());
    }
    CPaperCellBase::operator=(other);
    m_nPosLeft = other.m_nPosLeft;
    m_nPosWidth = other.m_nPosWidth;
    m_nPosTop = other.m_nPosTop;
    m_nPosHeight = other.m_nPosHeight;
    m_bTopLine = other.m_bTopLine;
    m_bBottomLine = other.m_bBottomLine;
    m_bLeftLine = other.m_bLeftLine;
    m_bRightLine = other.m_bRightLine;
    m_strSource = other.m_strSource;
    m_bMoveTop = other.m_bMoveTop;
    m_bMoveBottom = other.m_bMoveBottom;
    m_bMoveLeft = other.m_bMoveLeft;
    m_bMoveRight = other.m_bMoveRight;
    m_nID = other.m_nID;
    m_nVLineType = other.m_nVLineType;
    m_nHLineType = other.m_nHLineType;
    m_bNotOwned = other.m_bNotOwned;
    m_nFitLines = other.m_nFitLines;
    m_bSplitText = other.m_bSplitText;
    m_nContinue = other.m_nContinue;
    m_nShowMethod = other.m_nShowMethod;
    // The old sub-cells may go only now, after the last field has been read from other.
    m_lstSubCell.RemoveAll();
    while (!subCells.IsEmpty()) m_lstSubCell.AddTail(subCells.Detach(0));
    return *this;
}

void CPaperCell2::SetText(CString text) {
    // Both texts are set, so the cell can be shown without substitution and a later ReplaceVar
    // from the source starts from the same text. The display lines stay old until InitPaperCell
    // runs.
    m_strSource = text;
    m_strText = text;
}

void CPaperCell2::SetFont(LOGFONT font) { m_font = font; }

void CPaperCell2::SetCellLine(bool top, bool bottom, bool left, bool right) {
    m_bTopLine = top;
    m_bBottomLine = bottom;
    m_bLeftLine = left;
    m_bRightLine = right;
}

void CPaperCell2::SetMove(bool top, bool bottom, bool left, bool right) {
    m_bMoveTop = top;
    m_bMoveBottom = bottom;
    m_bMoveLeft = left;
    m_bMoveRight = right;
}

int CPaperCell2::SetShowMethod(int method) {
    const int old = m_nShowMethod;
    m_nShowMethod = method;
    return old;
}

// The sub-cell takes no font or line width from this cell; it starts with the defaults, and the
// caller sets them through the returned pointer.
CObject* CPaperCell2::AddSubCell(CString text, int left, int width, int top, int height, int align, bool topLine,
                                 bool bottomLine, bool leftLine, bool rightLine, int continueRole) {
    auto* cell = new CPaperCell2;
    cell->SetText(text);
    // Positions are kept in hundredths of a percent: an argument of 50 becomes 5000, half of the
    // 10000 that make up the whole.
    cell->m_nPosLeft = 100 * left;
    cell->m_nPosWidth = 100 * width;
    cell->m_nPosTop = 100 * top;
    cell->m_nPosHeight = 100 * height;
    cell->m_nAlign = align;
    cell->SetCellLine(topLine, bottomLine, leftLine, rightLine);
    cell->m_nContinue = continueRole;
    m_lstSubCell.AddTail(cell);
    return cell;
}

CPaperCell2* CPaperCell2::FindPaperCell(CObList& cells, int id) {
    // The first match wins and sub-cells are not searched. Cells start with id 0, so looking for 0
    // finds the first cell that was never numbered.
    for (CObject* obj : cells)
        if (auto* cell = DynamicDowncast<CPaperCell2>(obj); cell && cell->m_nID == id) return cell;
    return nullptr;
}

void CPaperCell2::InitPaperCell(CDC* pDC) {
    if (!pDC) return;
    OwnFont own(pDC, *this);
    const int w = m_nLineWidth, H = CPaperHeadInfo::m_nCellInteralH, V = CPaperHeadInfo::m_nCellInteralV;
    const int cellHeight = std::abs(m_rcCell.bottom - m_rcCell.top);

    const CSize a = pDC->GetTextExtent("A");
    const int hA = std::abs(a.cy);
    m_nCharWidth = a.cx;
    m_nWideCharWidth = pDC->GetTextExtent("工").cx;
    m_nCharExtra = 0;   // the drawing context has no extra character spacing
    // With a character height of 200, a spacing of 50 gives a gap of 100 and a line height of 300;
    // a spacing of 0 gives 10 and 210.
    m_nLineGap = m_nLineSpacing != 0 ? MulDiv(hA, m_nLineSpacing, 100) : int(hA * 0.05);
    m_nLineHeight = hA + m_nLineGap;
    m_nFitLines = 0;

    if (m_pCellDraw) {
        if (m_pCellDraw->m_bOwnerDraw) {
            // An owner-drawn cell takes the height of its rectangle, because a height of 0 would
            // make DrawCell skip it.
            m_nHeight = cellHeight;
        } else {
            m_pCellDraw->m_nAlign = m_nAlign;
            m_pCellDraw->InitCellDraw(pDC);
            m_nHeight = m_pCellDraw->m_nHeight + 2 * (w + V);
        }
        return;
    }

    // Only a side whose edge is switched on gives up room for the line.
    const int available = m_nWidth - 2 * H - (m_bLeftLine ? w : 0) - (m_bRightLine ? w : 0);
    m_arrLine.RemoveAll();
    // Not even one "A" fits, so the height becomes 0 and neither text nor edges are drawn.
    if (available < m_nCharWidth) {
        m_nHeight = 0;
        return;
    }

    const std::string text = cp936::FromUtf8(m_strText);
    std::string line;
    int r = 2 * w;
    auto close = [&] {
        m_arrLine.Add(cp936::ToUtf8(line));
        line.clear();
        // The line just added must fit together with both insets, strictly below the cell height.
        // With line height 210, insets of 60 in all and a cell height of 500, two lines need 480
        // and count, while three need 690 and do not.
        if (m_arrLine.GetSize() * m_nLineHeight + 2 * (w + V) < cellHeight) ++m_nFitLines;
    };
    for (size_t i = 0; i < text.size();) {
        // The loop must step by whole characters, since the second byte of a two-byte character
        // can have the same value as "|".
        const size_t n = size_t(cp936::CharBytes(text, i));
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (n == 1 && (b == '|' || b == '\n')) {
            close();
            r = 2 * w;
        } else {
            const int cw = m_nCharExtra + (b < 0x80 ? m_nCharWidth : m_nWideCharWidth);
            r += cw;
            // A line must stay strictly below the available width. With 1000 available, w 10 and
            // characters 100 wide, r is 920 after nine characters, and the tenth would make it
            // 1020, so it opens the next line.
            if (r < available) {
                line.append(text, i, n);
            } else {
                close();
                line.assign(text, i, n);
                r = 2 * w + cw;
            }
        }
        i += n;
    }
    // A break at the very end adds no empty line: "a|" gives one line, while "a||b" gives three.
    if (!line.empty()) close();
    m_nHeight = m_arrLine.GetSize() * m_nLineHeight + 2 * (w + V);
}

void CPaperCell2::DrawCell(CDC* pDC) {
    if (m_nHeight == 0 || !pDC) return;
    OwnFont own(pDC, *this);
    const int w = m_nLineWidth, H = CPaperHeadInfo::m_nCellInteralH, V = CPaperHeadInfo::m_nCellInteralV;
    const int L = m_rcCell.left, T = m_rcCell.top, R = m_rcCell.right, B = m_rcCell.bottom;
    const int cellHeight = std::abs(B - T);
    const int code = m_nAlign >= 0 && m_nAlign <= 8 ? m_nAlign : 4;
    const UINT format = CellTextFormat(code);

    if (!m_pCellDraw) {
        int y = T - w - V;
        const int height = std::abs(m_nHeight);
        // Text as tall as the cell or taller starts at the top. Otherwise, with a cell height of
        // 1000 and a text height of 400, middle moves it down by 300 and bottom by 600; down means
        // a smaller y.
        if (height < cellHeight) {
            if (code % 3 == 1) y -= (cellHeight - height) / 2;
            else if (code % 3 == 2) y -= cellHeight - height;
        }
        for (const CString& line : m_arrLine) {
            RECT box{L + H + w, y, R - w - H, y - m_nLineHeight};
            pDC->DrawText(line, &box, format);
            // DrawText was given the box by address, so it is set again to hand OutputText the
            // same rectangle.
            box = RECT{L + H + w, y, R - w - H, y - m_nLineHeight};
            CPaperOutput::OutputText(pDC, line, &box, format);
            y -= m_nLineHeight;
        }
    } else {
        const int h = w / 2;
        // The inset is half the line width, because the edge lines are centred on the rectangle's
        // sides. The y axis points upward, so the top is lowered and the bottom raised.
        const CRect inner(L + h, T - h, R - h, B + h);
        // Nothing is drawn here for an owner-drawn cell; only its two corners are recorded in
        // sheet coordinates.
        if (m_pCellDraw->m_bOwnerDraw) {
            m_pCellDraw->m_ptFrom.SetSheet(inner.TopLeft());
            m_pCellDraw->m_ptTo.SetSheet(inner.BottomRight());
        } else {
            m_pCellDraw->Draw(pDC, inner);
        }
    }

    CPen pen(PS_SOLID, w, RGB(0, 0, 1));
    CPen* old = pDC->SelectObject(&pen);
    // OutputLine is given only the end point, so it is called while the current position is still
    // the start of the edge, before LineTo moves it.
    auto edge = [pDC](BYTE on, int x1, int y1, int x2, int y2) {
        if (on != 1) return;
        pDC->MoveTo(x1, y1);
        CPaperOutput::OutputLine(pDC, x2, y2);
        pDC->LineTo(x2, y2);
    };
    edge(m_bLeftLine, L, T, L, B);
    edge(m_bBottomLine, L, B, R, B);
    edge(m_bRightLine, R, T, R, B);
    edge(m_bTopLine, L, T, R, T);
    // The old pen must be back in the context before the local pen is destroyed.
    pDC->SelectObject(old);
}

void CPaperCell2::Serialize(CArchive& ar) {
    CPaperCellBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nPosLeft) << int32_t(m_nPosWidth) << int32_t(m_nPosTop) << int32_t(m_nPosHeight);
        // The source text is written a second time after the base part. Layouts before 112 have it
        // only here, so this read is unconditional.
        ar << m_bTopLine << m_bBottomLine << m_bLeftLine << m_bRightLine << m_strSource;
        ar << m_bMoveTop << m_bMoveBottom << m_bMoveLeft << m_bMoveRight << int32_t(m_nID);
        ar << int32_t(m_nVLineType) << int32_t(m_nHLineType);
        ar << int32_t(m_nFitLines) << int32_t(m_bSplitText) << int32_t(m_nContinue);
        m_lstSubCell.Serialize(ar);
        ar << int32_t(m_nShowMethod);
        return;
    }
    ReadInt(ar, m_nPosLeft);
    ReadInt(ar, m_nPosWidth);
    ReadInt(ar, m_nPosTop);
    ReadInt(ar, m_nPosHeight);
    ar >> m_bTopLine >> m_bBottomLine >> m_bLeftLine >> m_bRightLine >> m_strSource;
    if (PaperReadAtLeast(116)) {
        ar >> m_bMoveTop >> m_bMoveBottom >> m_bMoveLeft >> m_bMoveRight;
        ReadInt(ar, m_nID);
    }
    if (PaperReadAtLeast(119)) {
        ReadInt(ar, m_nVLineType);
        ReadInt(ar, m_nHLineType);
    }
    if (PaperReadAtLeast(120)) {
        ReadInt(ar, m_nFitLines);
        ReadInt(ar, m_bSplitText);
        ReadInt(ar, m_nContinue);
        // The guard lives while the sub-cells are read, and each of them comes back through this
        // method, so the count equals the nesting depth. The ninth level throws.
        DepthGuard depth;
        m_lstSubCell.RemoveAll();
        ReadListWithoutNulls(m_lstSubCell, ar);
    }
    if (PaperReadAtLeast(121)) ReadInt(ar, m_nShowMethod);
}
