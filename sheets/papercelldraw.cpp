// Cell drawings: the base with its placement operations, and the shape
// drawing that shows world-metre lines and texts at the sheet's scale.
#include "sheets/papercelldraw.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "framework/muldiv.h"
#include "sheets/drawcmd.h"
#include "sheets/listutil.h"
#include "sheets/paperhead.h"

// Scales drawings given in world metres to sheet twips, paints them inside a cell, and does the
// copying, cropping and file reading that the drawing kinds share. InitCellDraw measures first;
// Draw then uses the row height, total height and lowest y to stack text rows from both ends of
// the cell with the lines between them. Both divide by the static scale denominators, so a new
// scale needs a new measurement. The placement methods keep a full rectangle, a cut rectangle and
// four cropped fractions in step. Loading branches on the file version and must consume exactly
// what was stored.
IMPLEMENT_SERIAL(CPaperCellDraw, CObject, 2)
IMPLEMENT_SERIAL(CPaperCellDrawShape, CPaperCellDraw, 2)

namespace {

constexpr double kTwipsPerMetre = 56693.0;

// A double to twips, truncated; a scale of 0 read from a file must not
// turn into undefined integer conversions.
int Trunc(double v) {
    // Dividing by a zero scale gives infinity, or NaN for 0 / 0, and both become 0. Finite values
    // beyond the int range are clamped to its ends, which keeps the cast defined.
    if (!std::isfinite(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(v < lo ? lo : v > hi ? hi : v);
}

// The result stays a double so that offsets can be added before a single truncation. At a
// denominator of 500, 10 m give 10 * 56693 / 500 = 1133.86 twips.
double ToTwipsX(double metres) { return metres * kTwipsPerMetre / CPaperCellDraw::m_dCofficientX; }
double ToTwipsY(double metres) { return metres * kTwipsPerMetre / CPaperCellDraw::m_dCofficientY; }

// DrawText formats of the alignment codes; outside 0 to 9 centre middle.
UINT DrawFormat(int code) {
    // Codes run in groups of three: code / 3 chooses left, centre or right and code % 3 top,
    // middle or bottom, the same split Draw uses for its vertical shift. Code 9 repeats code 4.
    static const UINT kFormats[10] = {0x20, 0x24, 0x28, 0x21, 0x25, 0x29, 0x22, 0x26, 0x2A, 0x25};
    return code >= 0 && code <= 9 ? kFormats[code] : 0x25;
}

void ReadInt(CArchive& ar, int& to) {
    int32_t v;
    ar >> v;
    to = v;
}

void ReadDouble(CArchive& ar, double& to) { ar >> to; }

// The text rows of a shape drawing, reported with the box they were drawn in.
void DrawRow(CDC* dc, const CString& text, int l, int t, int r, int b, UINT format) {
    RECT box{l, t, r, b};
    dc->DrawText(text, &box, format);
    box = RECT{l, t, r, b};
    CPaperOutput::OutputText(dc, text, &box, format);
}

void DrawMarker(CDC* dc, int mark, POINT at, int r, COLORREF colour) {
    if (mark != 1 && mark != 2) return;
    CBrush brush(colour);
    CDCSelect<CBrush> sel(dc, &brush);
    if (mark == 1) {
        RECT box{at.x - 2 * r, at.y + 2 * r, at.x + 2 * r, at.y - 2 * r};
        CPaperOutput::OutputEllipse(dc, &box);
        dc->Ellipse(box);
    } else {
        const int a = 6 * r / 4;
        POINT pts[3] = {{at.x - a, at.y + a}, {at.x + a, at.y + a}, {at.x, at.y - a}};
        CPaperOutput::OutputPoly(dc, pts, 3);
        dc->Polygon(pts, 3);
    }
}

bool Overlaps(const CRect& a, const CRect& b) {
    // The strict comparisons let boxes share an edge without overlapping. They need top < bottom,
    // which is why Draw normalizes its text boxes first.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// ---- base ----

void CPaperCellDraw::operator=(const CPaperCellDraw* source) {
    if (!source || source == this) return;
    // The source's real class picks the branch, and this drawing must be of that class too: a
    // shape assigned to a picture, or the reverse, changes nothing.
    if (auto* s = dynamic_cast<const CPaperCellDrawShape*>(source)) {
        if (auto* me = dynamic_cast<CPaperCellDrawShape*>(this)) *me = *s;
    } else if (auto* p = dynamic_cast<const CPaperCellDrawPic*>(source)) {
        if (auto* me = dynamic_cast<CPaperCellDrawPic*>(this)) *me = *p;
    } else {
        // A plain drawing has only the base members; a copy keeps them
        // (its owner-draw flag and rectangle among them).
        *this = *source;
    }
}

// Both typed assignments call this before copying their own members, so a base member left out
// here is lost in their copies as well.
CPaperCellDraw& CPaperCellDraw::operator=(const CPaperCellDraw& other) {
    if (this == &other) return *this;
    m_nAlign = other.m_nAlign;
    m_ptFrom = other.m_ptFrom;
    m_ptTo = other.m_ptTo;
    m_bOwnerDraw = other.m_bOwnerDraw;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_rcPlace = other.m_rcPlace;
    m_rcShow = other.m_rcShow;
    m_rcFull = other.m_rcFull;
    m_rcCut = other.m_rcCut;
    m_nTurn = other.m_nTurn;
    m_dCutLeft = other.m_dCutLeft;
    m_dCutRight = other.m_dCutRight;
    m_dCutTop = other.m_dCutTop;
    m_dCutBottom = other.m_dCutBottom;
    return *this;
}

void CPaperCellDraw::OwnerDraw(CDC*) {}
void CPaperCellDraw::InitCellDraw(CDC*) {}
void CPaperCellDraw::SetOwnerDraw(bool on) { m_bOwnerDraw = on ? 1 : 0; }
void CPaperCellDraw::Draw(CDC*, CRect) {}
void CPaperCellDraw::Empty() {}

CPaperCellDraw* CPaperCellDraw::CreateCellDraw(int kind) {
    switch (kind) {
    case 0: return new CPaperCellDraw;
    case 1: return new CPaperCellDrawShape;
    case 2: return new CPaperCellDrawPic;
    default: return nullptr;
    }
}

// An empty m_rcFull makes the picture's next Draw fit the bitmap into its cell afresh.
void CPaperCellDraw::Reset() {
    m_rcFull = RECT{};
    m_rcCut = RECT{};
    m_nTurn = 0;
    m_dCutLeft = m_dCutRight = m_dCutTop = m_dCutBottom = 0.0;
}

void CPaperCellDraw::TurnLeft() { m_nTurn = ((m_nTurn + 1) % 4 + 4) % 4; }

void CPaperCellDraw::TurnRight() { m_nTurn = ((m_nTurn - 1) % 4 + 4) % 4; }

// Moves or resizes the cropped picture: rect becomes the cut, and the full rectangle is scaled by
// the same ratio and laid around it from the stored fractions. With a full width of 1000, a cut
// width of 800 and 0.1 cropped on each side, a rect from 0 to 1600 gives wf = 1000 * 1600 / 800 =
// 2000 and a full picture from -200 to 1800.
bool CPaperCellDraw::ModifyRect(CRect rect) {
    const CRect cut(m_rcCut), full(m_rcFull);
    // A cut of zero size would be a zero divisor in MulDiv. Returning false leaves the placement
    // as it was.
    if (rect.Width() == 0 || rect.Height() == 0 || cut.Width() == 0 || cut.Height() == 0) return false;
    if (rect.top < rect.bottom || rect.left > rect.right) return false;
    // Heights are bottom - top, so negative in the y-up frame.
    const int hf = MulDiv(full.Height(), rect.Height(), cut.Height());
    const int wf = MulDiv(full.Width(), rect.Width(), cut.Width());
    m_rcCut = rect;
    m_rcFull.top = Trunc(rect.top - hf * m_dCutTop);
    m_rcFull.bottom = Trunc(hf * m_dCutBottom + rect.bottom);
    m_rcFull.left = Trunc(rect.left - wf * m_dCutLeft);
    m_rcFull.right = Trunc(wf * m_dCutRight + rect.right);
    return true;
}

bool CPaperCellDraw::ModifyCut(CRect rect) {
    const CRect full(m_rcFull), cut(m_rcCut);
    if (rect.Width() == 0 || rect.Height() == 0 || cut.Width() == 0 || cut.Height() == 0 || full.Width() == 0 ||
        full.Height() == 0)
        return false;
    if (rect.top < rect.bottom || rect.left > rect.right) return false;
    const double fh = full.Height(), fw = full.Width();
    m_rcCut = rect;
    // Only a side inside the full picture crops; one on or beyond the edge is pulled back to it
    // with fraction 0. As fh is negative, the quotient is positive: a full top of 1000, bottom 0
    // and cut top 800 give (800 - 1000) / -1000 = 0.2.
    if (m_rcCut.top < full.top) {
        m_dCutTop = (m_rcCut.top - full.top) / fh;
    } else {
        m_dCutTop = 0.0;
        m_rcCut.top = full.top;
    }
    if (m_rcCut.bottom > full.bottom) {
        m_dCutBottom = (full.bottom - m_rcCut.bottom) / fh;
    } else {
        m_dCutBottom = 0.0;
        m_rcCut.bottom = full.bottom;
    }
    if (m_rcCut.left > full.left) {
        m_dCutLeft = (m_rcCut.left - full.left) / fw;
    } else {
        m_dCutLeft = 0.0;
        m_rcCut.left = full.left;
    }
    if (m_rcCut.right < full.right) {
        m_dCutRight = (full.right - m_rcCut.right) / fw;
    } else {
        m_dCutRight = 0.0;
        m_rcCut.right = full.right;
    }
    return true;
}

void CPaperCellDraw::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // This order is the file format. The loading half below reads the same sequence, so a
        // change here needs its counterpart there.
        ar << int32_t(m_nDrawType) << m_bOwnerDraw << int32_t(m_nAlign) << int32_t(m_nWidth) << int32_t(m_nHeight);
        ar.WriteRECT(m_rcPlace);
        ar.WriteRECT(m_rcShow);
        ar.WriteRECT(m_rcFull);
        ar << int32_t(m_nTurn) << m_dCutLeft << m_dCutRight << m_dCutTop << m_dCutBottom;
        ar.WriteRECT(m_rcCut);
        m_ptFrom.Serialize(ar);
        m_ptTo.Serialize(ar);
        return;
    }
    // Fields that an older file lacks are not reset: they keep the values the drawing already had,
    // which are the defaults in a new one.
    if (PaperReadAtLeast(106)) {
        int32_t kind;   // the drawing keeps the kind of its class
        ar >> kind >> m_bOwnerDraw;
        ReadInt(ar, m_nAlign);
    } else {
        double skipped;
        ar >> skipped >> skipped;
    }
    ReadInt(ar, m_nWidth);
    ReadInt(ar, m_nHeight);
    if (PaperReadAtLeast(116)) {
        ar.ReadRECT(m_rcPlace);
        ar.ReadRECT(m_rcShow);
        ar.ReadRECT(m_rcFull);
        ReadInt(ar, m_nTurn);
    }
    if (PaperReadAtLeast(117)) {
        ReadDouble(ar, m_dCutLeft);
        ReadDouble(ar, m_dCutRight);
        ReadDouble(ar, m_dCutTop);
        ReadDouble(ar, m_dCutBottom);
        ar.ReadRECT(m_rcCut);
    }
    if (!PaperReadAtLeast(106)) {
        // Contents of the oldest drawings: read and dropped.
        CStringArray texts;
        // The archive is sequential, so these must be read although they are dropped. Files this
        // old end here, without the two owner-draw points.
        texts.Serialize(ar);
        texts.Serialize(ar);
        CObList shapes;
        shapes.Serialize(ar);
        shapes.Serialize(ar);
        ar.ForgetAndDelete(shapes);
        return;
    }
    m_ptFrom.Serialize(ar);
    m_ptTo.Serialize(ar);
}

// ---- shape drawing ----

CPaperCellDrawShape& CPaperCellDrawShape::operator=(const CPaperCellDrawShape& other) {
    if (this == &other) return *this;
    CPaperCellDraw::operator=(other);
    m_arrTopText.RemoveAll();
    m_arrBottomText.RemoveAll();
    m_lstShapes.RemoveAll();
    m_lstExtraShapes.RemoveAll();
    for (const CString& s : other.m_arrTopText) m_arrTopText.Add(s);
    for (const CString& s : other.m_arrBottomText) m_arrBottomText.Add(s);
    auto copyList = [](const CTypedObList<CPaperShape>& from, CTypedObList<CPaperShape>& to) {
        for (CPaperShape* shape : from) {
            // Each shape is made anew in the same kind, so the two drawings do not share pointers.
            // A kind that CreateShape returns null for is left out.
            std::unique_ptr<CPaperShape> copy(CPaperShape::CreateShape(shape->m_nShapeType));
            if (!copy) continue;
            *copy = static_cast<const CPaperShape*>(shape);
            to.AddTail(copy.release());
        }
    };
    copyList(other.m_lstShapes, m_lstShapes);
    copyList(other.m_lstExtraShapes, m_lstExtraShapes);
    m_dMaxY = other.m_dMaxY;
    m_dMinY = other.m_dMinY;
    m_nRowHeight = other.m_nRowHeight;
    m_nRowGap = other.m_nRowGap;
    return *this;
}

void CPaperCellDrawShape::OwnerDraw(CDC* pDC) {
    if (!pDC) return;
    for (CPaperShape* shape : m_lstShapes) shape->Draw(pDC);
    for (CPaperShape* shape : m_lstExtraShapes) shape->Draw(pDC);
}

void CPaperCellDrawShape::InitCellDraw(CDC* pDC) {
    if (!pDC) return;
    const int hA = std::abs(pDC->GetTextExtent("A").cy);
    // A text height of 240 gives a gap of 12 and rows of 252; below 20 the gap truncates to 0.
    m_nRowGap = int(hA * 0.05);
    m_nRowHeight = hA + m_nRowGap;
    m_nHeight = (m_arrTopText.GetSize() + m_arrBottomText.GetSize()) * m_nRowHeight;

    // The first point seeds the four limits, because starting from 0 would stretch the extent to
    // the origin. Without lines they stay 0 and only text rows add height.
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    auto widen = [&](const CPaperPoint& p) {
        if (!any) {
            minX = maxX = p.m_dX;
            minY = maxY = p.m_dY;
            any = true;
        }
        minX = std::min(minX, p.m_dX);
        maxX = std::max(maxX, p.m_dX);
        minY = std::min(minY, p.m_dY);
        maxY = std::max(maxY, p.m_dY);
    };
    for (const CTypedObList<CPaperShape>* list : {&m_lstShapes, &m_lstExtraShapes})
        for (CPaperShape* shape : *list)
            if (auto* line = dynamic_cast<CPaperLine*>(shape)) {
                widen(line->m_ptStart);
                widen(line->m_ptEnd);
            }
    m_dMaxY = maxY;
    m_dMinY = minY;
    // Draw aligns by this total and places the lines by m_dMinY, so both must be current when it
    // runs.
    m_nHeight += Trunc(ToTwipsY(maxY - minY));
    m_nWidth = Trunc(ToTwipsX(maxX - minX));
}

void CPaperCellDrawShape::Draw(CDC* pDC, CRect rect) {
    if (!pDC) return;
    const UINT format = DrawFormat(m_nAlign);
    int t = rect.top, b = rect.bottom;
    const int l = rect.left, r = rect.right;

    const int cellHeight = std::abs(b - t);
    // When the cell is taller than the drawing, t and b are pulled in to the drawing's height. For
    // t = 1000, b = 0 and a height of 400, diff is 600: top gives b = 600, middle t = 700 and b =
    // 300, bottom t = 400. Otherwise the rows start from the cell's own edges.
    if (cellHeight > m_nHeight && m_nAlign >= 0 && m_nAlign <= 9) {
        const int diff = cellHeight - m_nHeight;
        const int vertical = m_nAlign == 9 ? 1 : m_nAlign % 3;   // 0 top, 1 middle, 2 bottom
        switch (vertical) {
        case 0: b += diff; break;
        case 1: b += diff / 2; t -= diff / 2; break;
        default: t -= diff; break;
        }
    }

    const int rh = m_nRowHeight;
    for (int i = 0; i < m_arrTopText.GetSize(); ++i) DrawRow(pDC, m_arrTopText[i], l, t - i * rh, r, t - (i + 1) * rh, format);
    const int nBottom = m_arrBottomText.GetSize();
    // These rows are stacked upwards from b, taking the array from its end so that the last text
    // is lowest. Two rows of 252 on b = 300 put the line base at 804.
    for (int j = 0; j < nBottom; ++j)
        DrawRow(pDC, m_arrBottomText[nBottom - 1 - j], l, b + (j + 1) * rh, r, b + j * rh, format);
    const int base = b + nBottom * rh;

    // World x = 0 on the cell's middle, the lowest line point on the base.
    const double cx = (l + r) / 2;
    // k is what a scaled y must lose to bring the lowest point to the base. At 1:500 a lowest y of
    // 10 m is 1133.86 twips; with base 804, k is 329 and the point lands on 804.86, truncated to
    // 804.
    const double k = Trunc(ToTwipsY(m_dMinY) - base);
    auto place = [&](const CPaperPoint& p) {
        return POINT{Trunc(ToTwipsX(p.m_dX) + cx), Trunc(ToTwipsY(p.m_dY) - k)};
    };

    // One collection serves both lists, so a text gives way to those written before it from either
    // list. A skipped text is not entered and blocks nothing.
    std::vector<CRect> written;
    for (const CTypedObList<CPaperShape>* list : {&m_lstShapes, &m_lstExtraShapes}) {
        for (CPaperShape* shape : *list) {
            if (auto* line = dynamic_cast<CPaperLine*>(shape)) {
                CPen own, black;
                own.CreatePenIndirect(&line->m_logPen);
                black.CreatePen(int(line->m_logPen.lopnStyle), line->m_logPen.lopnWidth.x, RGB(0, 0, 0));
                const bool colour = m_bColor;
                const COLORREF markColour = colour ? line->m_logPen.lopnColor : RGB(0, 0, 0);
                CDCSelect<CPen> sel(pDC, colour ? &own : &black);
                const POINT from = place(line->m_ptStart), to = place(line->m_ptEnd);
                pDC->MoveTo(from);
                // OutputLine is given only the end point, so it runs while the current position is
                // still the start; LineTo then moves it on.
                CPaperOutput::OutputLine(pDC, to.x, to.y);
                pDC->LineTo(to);
                // A pen width of 0 still draws a thin line, but as a radius it would shrink the
                // markers to nothing.
                const int radius = line->m_logPen.lopnWidth.x > 0 ? line->m_logPen.lopnWidth.x : 1;
                DrawMarker(pDC, line->m_nStartMark, from, radius, markColour);
                DrawMarker(pDC, line->m_nEndMark, to, radius, markColour);
            } else if (auto* text = dynamic_cast<CPaperText*>(shape)) {
                const COLORREF old = pDC->SetTextColor(text->m_crText);
                POINT at = place(text->m_point);
                if (text->m_nVAnchor == 1) at.y += m_nRowHeight;
                const CSize ext = pDC->GetTextExtent(text->m_strText);
                CRect box(at.x, at.y, at.x + ext.cx, at.y + ext.cy);
                box.NormalizeRect();
                bool clash = false;
                for (const CRect& w : written) clash = clash || Overlaps(box, w);
                if (!clash) {
                    pDC->TextOut(at.x, at.y, text->m_strText);
                    CPaperOutput::OutputText2(pDC, at.x, at.y, text->m_strText);
                    written.push_back(box);
                }
                pDC->SetTextColor(old);
            }
        }
    }
}

void CPaperCellDrawShape::Empty() {
    m_lstShapes.RemoveAll();
    m_lstExtraShapes.RemoveAll();
}

void CPaperCellDrawShape::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CPaperCellDraw::Serialize(ar);
        ar << m_dMaxY << m_dMinY << int32_t(m_nRowHeight) << int32_t(m_nRowGap);
        m_arrTopText.Serialize(ar);
        m_arrBottomText.Serialize(ar);
        m_lstShapes.Serialize(ar);
        m_lstExtraShapes.Serialize(ar);
        return;
    }
    if (PaperReadAtLeast(109)) CPaperCellDraw::Serialize(ar);
    ReadDouble(ar, m_dMaxY);
    ReadDouble(ar, m_dMinY);
    ReadInt(ar, m_nRowHeight);
    ReadInt(ar, m_nRowGap);
    m_arrTopText.Serialize(ar);
    m_arrBottomText.Serialize(ar);
    // Clearing first makes the file's shapes replace the old ones. OwnerDraw and the copying loop
    // follow each pointer untested, so the lists must hold no nulls.
    m_lstShapes.RemoveAll();
    m_lstExtraShapes.RemoveAll();
    ReadListWithoutNulls(m_lstShapes, ar);
    ReadListWithoutNulls(m_lstExtraShapes, ar);
}
