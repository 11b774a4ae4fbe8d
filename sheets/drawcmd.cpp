/*
 * Records drawing calls as text rows while an output is open. CreateOutput sets the two static
 * members, the Output functions turn a primitive and the context's current pen, brush or font into
 * one row, AddRow collects the rows in memory, and ClearOutput converts and writes them. Nothing
 * is on disk before ClearOutput runs, so a run that ends without it loses its rows. The state is
 * static, so there is one output at a time for the whole program.
 */
#include "sheets/drawcmd.h"

#include <cstdlib>
#include <vector>

#include "framework/codepage.h"
#include "framework/format.h"
#include "sheets/dcstate.h"
#include "sheets/sheetfont.h"

// Set together by CreateOutput and cleared together by ClearOutput; IsOutput asks for both.
std::FILE* CPaperOutput::m_pFile = nullptr;
CString* CPaperOutput::m_pOutputString = nullptr;

namespace {

LOGFONT StandbyFont() { return SheetFont(-10, 700, "宋体"); }

// The defaults are what a row states when no valid pen is selected: black, width 1, style 0.
struct PenState {
    COLORREF color = 0;
    int width = 1;
    int style = 0;
};

PenState CurrentPen(CDC* dc) {
    PenState p;
    if (const CPen* pen = dcstate::Pen(dc)) {
        p.color = pen->m_log.lopnColor;
        p.width = pen->m_log.lopnWidth.x;
        p.style = int(pen->m_log.lopnStyle);
    }
    return p;
}

COLORREF CurrentBrushColor(CDC* dc) {
    const CBrush* brush = dcstate::Brush(dc);
    return brush ? brush->m_log.lbColor : 0;
}

CString Rgb(COLORREF c) { return fmt_c::Format("%d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c)); }

// With no valid pen this gives "0,0,0|--|1|--|0".
CString PenFields(CDC* dc) {
    PenState p = CurrentPen(dc);
    return Rgb(p.color) + fmt_c::Format("|--|%d|--|%d", p.width, p.style);
}

// Takes the font from the context, or the standby font when none is valid. Weight shrinks to a
// flag: 700 and above gives 1, 600 gives 0. Italic and underline count only when stored as exactly
// 1.
CString TextRow(CDC* dc, const CString& text, int x, int y) {
    const CFont* font = dcstate::Font(dc);
    LOGFONT lf = font ? font->m_log : StandbyFont();
    return fmt_c::Format("<V_BEGIN:>TEXT:|--|%s|--|%d,%d|--|", text.c_str(), x, y) + Rgb(dc->GetTextColor()) +
           fmt_c::Format("|--|%s,%d,%d,%d,%d,%d<:V_END>", lf.lfFaceName, int(lf.lfHeight),
                         lf.lfWeight >= 700 ? 1 : 0, lf.lfItalic == 1 ? 1 : 0, lf.lfUnderline == 1 ? 1 : 0,
                         int(lf.lfEscapement));
}

}  // namespace

void CPaperOutput::CreateOutput(CString path) {
    ClearOutput();
    // Binary mode keeps the bytes as built: the rows already carry their own "\r\n", which text
    // mode on Windows would expand again.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    m_pFile = f;
    m_pOutputString = new CString;
}

void CPaperOutput::ClearOutput() {
    if (m_pFile) {
        // With no rows the file is still closed properly and stays at zero length.
        if (m_pOutputString && !m_pOutputString->empty()) {
            std::string bytes = cp936::FromUtf8(*m_pOutputString);
            std::fwrite(bytes.data(), 1, bytes.size(), m_pFile);
        }
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    delete m_pOutputString;
    m_pOutputString = nullptr;
}

bool CPaperOutput::IsOutput() { return m_pFile && m_pOutputString; }

void CPaperOutput::AddRow(CString row) {
    if (!IsOutput()) return;
    // The break goes before each later row, so the text does not end in a line break.
    if (!m_pOutputString->empty()) *m_pOutputString += "\r\n";
    *m_pOutputString += row;
}

// Alignment applies only where the rectangle is larger than the text; otherwise the anchor stays
// at the left or top edge. For left 100, right 300 and a text 50 wide, DT_CENTER gives 200 - 25 =
// 175 and DT_RIGHT gives 250.
CPoint CPaperOutput::TextAnchor(const RECT& r, UINT format, CSize extent) {
    CPoint p(r.left, r.top);
    if (r.right - r.left > extent.cx) {
        if (format & DT_CENTER) p.x = (r.right + r.left) / 2 - extent.cx / 2;
        else if (format & DT_RIGHT) p.x = r.right - extent.cx;
    }
    // The height is added, which suits a y axis growing upward. For top 0, bottom -100 and height
    // 20, DT_VCENTER gives -50 + 10 = -40 and DT_BOTTOM gives -100 + 20 = -80.
    LONG cy = std::abs(extent.cy);
    if (std::abs(r.bottom - r.top) > cy) {
        if (format & DT_VCENTER) p.y = (r.top + r.bottom) / 2 + cy / 2;
        else if (format & DT_BOTTOM) p.y = r.bottom + cy;
    }
    return p;
}

void CPaperOutput::OutputText(CDC* dc, const CString& text, RECT* rect, UINT format) {
    if (!IsOutput() || !dc || !rect) return;
    CPoint at = TextAnchor(*rect, format, dc->GetTextExtent(text));
    AddRow(TextRow(dc, text, at.x, at.y));
}

void CPaperOutput::OutputText2(CDC* dc, int x, int y, const CString& text) {
    if (!IsOutput() || !dc) return;
    AddRow(TextRow(dc, text, x, y));
}

void CPaperOutput::OutputLine(CDC* dc, CPoint to) { OutputLine(dc, to.x, to.y); }

void CPaperOutput::OutputLine(CDC* dc, int x, int y) {
    if (!IsOutput() || !dc) return;
    CPoint from = dc->GetCurrentPosition();
    AddRow(fmt_c::Format("<V_BEGIN:>LINE:|--|%d,%d,%d,%d|--|", int(from.x), int(from.y), x, y) + PenFields(dc) +
           "<:V_END>");
}

void CPaperOutput::OutputPageInfo(CDC*, RECT* rect) {
    if (!IsOutput() || !rect) return;
    AddRow(fmt_c::Format("<V_BEGIN:>PAGE:|--|%d,%d,%d,%d<:V_END>", int(rect->left), int(rect->top),
                         int(rect->right), int(rect->bottom)));
}

void CPaperOutput::OutputBezier(CDC* dc, CPoint p1, CPoint p2, CPoint p3, CPoint p4) {
    if (!IsOutput() || !dc) return;
    AddRow(fmt_c::Format("<V_BEGIN:>BEZIER:|--|%d,%d,%d,%d,%d,%d,%d,%d|--|", int(p1.x), int(p1.y), int(p2.x),
                         int(p2.y), int(p3.x), int(p3.y), int(p4.x), int(p4.y)) +
           PenFields(dc) + "<:V_END>");
}

void CPaperOutput::OutputEllipse(CDC* dc, const RECT* rect) {
    if (!IsOutput() || !dc || !rect) return;
    AddRow(fmt_c::Format("<V_BEGIN:>ELLIPSE:|--|%d,%d,%d,%d|--|", int(rect->left), int(rect->top),
                         int(rect->right), int(rect->bottom)) +
           Rgb(CurrentBrushColor(dc)) + "|--|" + PenFields(dc) + "<:V_END>");
}

CString CPaperOutput::PolyPointList(const POINT* p, const BYTE* t, int n) {
    CString list;
    auto triple = [&list](int f, const POINT& pt) {
        if (!list.empty()) list += ",";
        list += fmt_c::Format("%d,%d,%d", f, int(pt.x), int(pt.y));
    };
    // k counts the points already taken of the current curve. At 0 a new segment begins, and its
    // start point is written again with the segment's own flag. A line through A, B, C gives A, B,
    // B, C, all with flag 0; a move-to and three curve points give four triples with flag 1. Fewer
    // than two points give an empty list.
    int k = 0;
    for (int i = 1; i < n; ++i) {
        bool straight = t[i] == PT_MOVETO || t[i] == PT_LINETO;
        int f = straight ? 0 : 1;
        if (k == 0) triple(f, p[i - 1]);
        triple(f, p[i]);
        k = (straight || k == 2) ? 0 : k + 1;
    }
    return list;
}

void CPaperOutput::OutputPoly(CDC* dc, const POINT* points, const BYTE* types, int count) {
    if (!IsOutput() || !dc || !points || !types) return;
    AddRow("<V_BEGIN:>POLY:|--|" + PolyPointList(points, types, count) + "|--|" + Rgb(CurrentBrushColor(dc)) +
           "|--|" + PenFields(dc) + "<:V_END>");
}

void CPaperOutput::OutputPoly(CDC* dc, const POINT* points, int count) {
    if (!IsOutput() || !dc || !points || count < 0) return;
    // Types made to the polygon's length: a fixed table would cap it.
    std::vector<BYTE> types(size_t(count), PT_LINETO);
    // An empty vector has no first element to set.
    if (count > 0) types[0] = PT_MOVETO;
    OutputPoly(dc, points, types.data(), count);
}
