// Sheet shapes: drawing, with every primitive also reported to the
// drawing-command output.
#include <cstdlib>

#include "framework/codepage.h"
#include "sheets/dcstate.h"
#include "sheets/drawcmd.h"
#include "sheets/papercelldraw.h"
#include "sheets/paperhead.h"
#include "sheets/papershape.h"

namespace {

// Works on a copy, so the monochrome colour never gets into the shape's stored pen.
bool MakePen(CPen& pen, const LOGPEN& logPen) {
    LOGPEN lp = logPen;
    lp.lopnColor = CPaperShape::PenColor(lp.lopnColor);
    return pen.CreatePenIndirect(&lp);
}

// Draws path points the way the window system's PolyDraw does.
void DrawPathPoints(CDC* dc, const std::vector<POINT>& pts, const std::vector<BYTE>& types) {
    // Both vectors must have the same length. A curve uses three entries, two skipped here and one
    // by the loop: with a move, a line and a curve, i = 2 draws points 2 to 4 and the loop ends at
    // 5. An incomplete triple is not drawn.
    for (size_t i = 0; i < pts.size(); ++i) {
        BYTE t = BYTE(types[i] & ~PT_CLOSEFIGURE);
        if (t == PT_MOVETO) {
            dc->MoveTo(pts[i]);
        } else if (t == PT_LINETO) {
            dc->LineTo(pts[i]);
        } else if (t == PT_BEZIERTO && i + 2 < pts.size()) {
            dc->PolyBezierTo(&pts[i], 3);
            i += 2;
        }
    }
}

// The code is 3 * horizontal + vertical and must be 0 to 8: 5 gives 5 / 3 = 1, centre, and 5 % 3 =
// 2, bottom. Vertical alignment works only together with DT_SINGLELINE.
UINT TextFormat(int code) {
    static const UINT kHorz[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static const UINT kVert[3] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    return DT_SINGLELINE | kHorz[code / 3] | kVert[code % 3];
}

}  // namespace

void CPaperLine::Draw(CDC* dc) {
    if (!dc) return;
    CPen pen;
    MakePen(pen, m_logPen);
    CDCSelect<CPen> sel(dc, &pen);
    dc->MoveTo(m_ptStart.Sheet());
    // The report receives only the end point, so it is made while the current position is still
    // the start; LineTo moves it.
    CPaperOutput::OutputLine(dc, m_ptEnd.Sheet());
    dc->LineTo(m_ptEnd.Sheet());
}

void CPaperRect::Draw(CDC* dc) {
    if (!dc) return;
    CPen pen(PS_SOLID, m_nPenWidth, PenColor(m_crPen));
    // Only the pen goes through PenColor; the brush uses the stored fill colour in monochrome mode
    // too.
    CBrush brush(m_crFill);
    CDCSelect<CPen> selPen(dc, &pen);
    CDCSelect<CBrush> selBrush(dc, &brush);
    const int x1 = m_ptFrom.m_nX, y1 = m_ptFrom.m_nY, x2 = m_ptTo.m_nX, y2 = m_ptTo.m_nY;
    const POINT corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    const BYTE types[4] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO};
    CPaperOutput::OutputPoly(dc, corners, types, 4);
    dc->Rectangle(x1, y1, x2, y2);
}

void CPaperCircle::Draw(CDC* dc) {
    if (!dc) return;
    CPen pen;
    MakePen(pen, m_logPen);
    CDCSelect<CPen> sel(dc, &pen);
    // The two points are opposite corners of the box around the ellipse.
    RECT rc{m_ptFrom.m_nX, m_ptFrom.m_nY, m_ptTo.m_nX, m_ptTo.m_nY};
    CPaperOutput::OutputEllipse(dc, &rc);
    dc->Ellipse(rc);
}

void CPaperBezier::Draw(CDC* dc) {
    if (!dc) return;
    CPen pen;
    MakePen(pen, m_logPen);
    CDCSelect<CPen> sel(dc, &pen);
    dc->MoveTo(m_ptStart.Sheet());
    CPaperOutput::OutputBezier(dc, m_ptStart.Sheet(), m_ptCtrl1.Sheet(), m_ptCtrl2.Sheet(), m_ptEnd.Sheet());
    // PolyBezierTo starts at the current position, so the start point is left out here and set by
    // MoveTo above.
    const POINT rest[3] = {m_ptCtrl1.Sheet(), m_ptCtrl2.Sheet(), m_ptEnd.Sheet()};
    dc->PolyBezierTo(rest, 3);
}

void CPaperPoly::Draw(CDC* dc) {
    if (!dc || IsEmpty() || (m_nFillMode != 0 && m_nFillMode != 1)) return;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    BuildPath(pts, types);
    if (pts.empty()) return;
    CPen pen(PS_SOLID, m_nPenWidth, PenColor(m_crPen));
    // StrokeAndFillPath uses up the path, so each pass has to build it anew. It also closes open
    // figures, which is why the outline needs no line back to its start.
    auto strokeAndFill = [&] {
        dc->BeginPath();
        DrawPathPoints(dc, pts, types);
        dc->EndPath();
        dc->StrokeAndFillPath();
    };
    if (m_nFillMode == 0) {
        CBrush brush(m_crFill);
        CDCSelect<CPen> selPen(dc, &pen);
        CDCSelect<CBrush> selBrush(dc, &brush);
        dc->BeginPath();
        CPaperOutput::OutputPoly(dc, pts.data(), types.data(), int(pts.size()));
        DrawPathPoints(dc, pts, types);
        dc->EndPath();
        dc->StrokeAndFillPath();
        return;
    }
    // Dotted: mask a checkerboard of the interior to black, then merge the
    // fill colour into those pixels; the others keep what lay below.
    int saved = dc->SaveDC();
    static const BYTE kRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    CBrush brush;
    brush.CreatePatternBrush(kRows);
    {
        CDCSelect<CBrush> selBrush(dc, &brush);
        CDCSelect<CPen> selPen(dc, &pen);
        // Bitwise, a masked pixel becomes 0 and then 0 | fill = fill, while the others go through
        // & white and | black unchanged. The outline comes out in the pen colour, since (d & p) |
        // p = p.
        dc->SetROP2(R2_MASKPEN);
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetTextColor(RGB(0, 0, 0));
        strokeAndFill();
        dc->SetROP2(R2_MERGEPEN);
        dc->SetBkColor(RGB(0, 0, 0));
        dc->SetTextColor(PenColor(m_crFill));
        strokeAndFill();
    }
    // Brings back the raster mode and both colours. The inner block has ended by now, so the
    // selectors are gone before the saved state returns.
    dc->RestoreDC(saved);
}

// Turns the outline into a region and asks that. Nothing is painted, so an image of one pixel is
// enough.
bool CPaperPoly::PtInShape(CPoint pt) {
    if (IsEmpty()) return false;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    BuildPath(pts, types);
    if (pts.empty()) return false;
    // Sheet coordinates taken unchanged as device coordinates.
    CImageDC mem(1, 1);
    mem.BeginPath();
    DrawPathPoints(&mem, pts, types);
    mem.EndPath();
    CRgn rgn;
    if (!mem.PathToRegion(&rgn)) return false;
    return rgn.PtInRegion(pt);
}

// Widths are estimates: one for single-byte characters, one for double-byte ones. A row must stay
// below available: with 100, margin 5 and narrow 10, r starts at 10, eight characters reach 90 and
// the ninth begins a new row. Single-line text is returned whole, "|" included.
std::vector<CString> CPaperText::BreakRows(const CString& text, bool multiLine, int available, int margin,
                                            int narrow, int wide, int extra) {
    std::vector<CString> rows;
    if (!multiLine) {
        rows.push_back(text);
        return rows;
    }
    // At most the first 256 bytes, cut on a character boundary.
    const std::string g = cp936::CutBytes(cp936::FromUtf8(text), 256);
    std::string row;
    int r = 2 * margin;
    for (size_t i = 0; i < g.size();) {
        const unsigned char b = static_cast<unsigned char>(g[i]);
        // Taking both bytes of a wide character at once matters because its second byte can equal
        // "|" and would otherwise break the row.
        const size_t n = (b >= 0x80 && i + 1 < g.size()) ? 2 : 1;
        if (b == '|' || b == '\n') {
            rows.push_back(cp936::ToUtf8(row));
            row.clear();
            r = 2 * margin;
        } else {
            const int w = (b < 0x80 ? narrow : wide) + extra;
            r += w;
            if (r < available) {
                row.append(g, i, n);
            } else {
                rows.push_back(cp936::ToUtf8(row));
                row.assign(g, i, n);
                r = 2 * margin + w;
            }
        }
        i += n;
    }
    // A break at the end adds no row: "a|" gives one, while "a||b" gives three with an empty one
    // between. Empty multi-line text gives none.
    if (!row.empty()) rows.push_back(cp936::ToUtf8(row));
    return rows;
}

void CPaperText::Draw(CDC* dc) {
    if (!dc) return;
    const int H = CPaperHeadInfo::m_nCellInteralH;
    const int V = CPaperHeadInfo::m_nCellInteralV;
    const bool colour = CPaperCellDraw::m_bColor;
    COLORREF oldColor = colour ? dc->SetTextColor(m_crText) : 0;

    LOGFONT lf = m_logFont;
    // Without a font of its own the text takes the context's current one, and m_logFont serves
    // only if there is none.
    if (!m_bOwnFont)
        if (const CFont* current = dcstate::Font(dc)) lf = current->m_log;
    lf.lfEscapement = m_nAngle;
    lf.lfOrientation = m_nAngle;
    lf.lfHeight = -20 * std::abs(lf.lfHeight);
    CFont font;
    font.CreateFontIndirect(&lf);
    {
        CDCSelect<CFont> selFont(dc, &font);
        const CSize a = dc->GetTextExtent("A");
        const int wA = a.cx, hA = std::abs(a.cy);
        const int wW = dc->GetTextExtent("工").cx;
        const int extra = 0;   // the context has no extra character spacing
        // Row pitch is the height of "A" plus five percent, so 240 gives 252.
        const int h = hA + int(hA * 0.05);

        if (m_nPlace == 0) {
            const RECT& rc = m_rcText;
            const int available = rc.right - 2 * H - rc.left;
            if (available < wA) {
                // too narrow: nothing at all
            } else if (m_strText == "[//]") {
                CPen pen(PS_SOLID, 10, RGB(0, 0, 1));
                CDCSelect<CPen> selPen(dc, &pen);
                dc->MoveTo(rc.left, rc.bottom);
                CPaperOutput::OutputLine(dc, rc.right, rc.top);
                dc->LineTo(rc.right, rc.top);
            } else {
                std::vector<CString> rows = BreakRows(m_strText, m_bMultiLine != 0, available, H, wA, wW, extra);
                const int total = int(rows.size()) * h + 2 * V;
                const int height = std::abs(rc.bottom - rc.top);
                // Code 9, and any code outside the table, is centre middle.
                const int code = m_nAlign >= 0 && m_nAlign <= 8 ? m_nAlign : 4;
                const UINT format = TextFormat(code);
                int y = rc.top - V;
                // Spare height moves the block down, which means smaller y: with height 1000 and
                // total 600, middle shifts by 200 and bottom by 400. Text too tall for the box
                // starts at the top and runs out below.
                if (total < height) {
                    if (code % 3 == 1) y -= (height - total) / 2;
                    else if (code % 3 == 2) y -= height - total;
                }
                for (const CString& row : rows) {
                    RECT box{rc.left + H, y, rc.right - H, y - h};
                    dc->DrawText(row, &box, format);
                    // DrawText gets the box by pointer, so it is set afresh before being reported.
                    box = RECT{rc.left + H, y, rc.right - H, y - h};
                    CPaperOutput::OutputText(dc, row, &box, format);
                    y -= h;
                }
            }
        } else if (m_nPlace == 1) {
            const CSize ext = dc->GetTextExtent(m_strText);
            const int cx = ext.cx, cy = std::abs(ext.cy);
            int x = m_point.m_nX, y = m_point.m_nY;
            // TextOut takes the top left corner by default, so a bottom anchor raises y by the
            // text height: y 1000 and height 240 give 1240, or 1120 for the middle.
            if (m_nVAnchor == 1) y += cy;
            else if (m_nVAnchor == 2) y += cy / 2;
            if (m_nHAnchor == 1) x -= cx;
            else if (m_nHAnchor == 2) x -= cx / 2;
            dc->TextOut(x, y, m_strText);
            CPaperOutput::OutputText2(dc, x, y, m_strText);
        }
    }
    if (colour) dc->SetTextColor(oldColor);
}
