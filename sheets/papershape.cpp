// Sheet shapes: construction, copies, hit tests and archives.
#include "sheets/papershape.h"

#include <memory>

#include "sheets/drawcmd.h"
#include "sheets/listutil.h"
#include "sheets/papercelldraw.h"
#include "sheets/paperhead.h"
#include "sheets/sheetfont.h"

// Run-time class data for archives and DynamicDowncast. Differences between file versions are
// handled in the Serialize methods through CPaperHeadInfo::m_nVersionRead, so that value must be
// set before shapes are read.
IMPLEMENT_SERIAL(CPaperShape, CObject, 2)
IMPLEMENT_SERIAL(CPaperPoint, CPaperShape, 2)
IMPLEMENT_SERIAL(CPaperLine, CPaperShape, 2)
IMPLEMENT_SERIAL(CPaperText, CPaperShape, 2)
IMPLEMENT_SERIAL(CPaperRect, CPaperShape, 2)
IMPLEMENT_SERIAL(CPaperCircle, CPaperShape, 2)
IMPLEMENT_SERIAL(CPaperBezier, CPaperShape, 2)
IMPLEMENT_SERIAL(CPaperPoly, CPaperShape, 2)

namespace {

// All four edges count as inside. The y axis points up, so top must not be less than bottom; a
// rectangle given the other way round contains no point.
bool Within(const CRect& r, int x, int y) { return r.left <= x && x <= r.right && r.bottom <= y && y <= r.top; }

// ReadPen must take the fields in this same order: colour, style, width. The width is a POINT and
// is stored whole.
void WritePen(CArchive& ar, const LOGPEN& pen) {
    ar << uint32_t(pen.lopnColor) << uint32_t(pen.lopnStyle);
    ar.WritePOINT(pen.lopnWidth);
}

void ReadPen(CArchive& ar, LOGPEN& pen) {
    uint32_t color, style;
    ar >> color >> style;
    pen.lopnColor = color;
    pen.lopnStyle = style;
    ar.ReadPOINT(pen.lopnWidth);
}

// Goes through an int32_t so that the stored size stays four bytes, matching the int32_t casts on
// the writing side.
void ReadInt(CArchive& ar, int& to) {
    int32_t v;
    ar >> v;
    to = v;
}

void ReadColor(CArchive& ar, COLORREF& to) {
    uint32_t v;
    ar >> v;
    to = v;
}

// Polygons hold shapes, so a crafted file could nest them without end.
int g_nPolyDepth = 0;
// Sixteen nested polygons can be read; the seventeenth finds the counter at 16 and throws.
constexpr int kMaxPolyDepth = 16;

}  // namespace

// Defines the assignment through a base pointer, which lets CPaperPoly copy elements without
// knowing their class. A null pointer or another class fails the cast and changes nothing. The
// self test matters for polygons, whose copy begins by emptying the target list.
#define PAPER_SHAPE_ASSIGN_FROM(cls)                                        \
    void cls::operator=(const CPaperShape* source) {                         \
        if (auto* s = dynamic_cast<const cls*>(source); s && s != this) *this = *s; \
    }

// ---- base ----

void CPaperShape::operator=(const CPaperShape*) {}

CPaperShape& CPaperShape::operator=(const CPaperShape& other) {
    m_nShapeType = other.m_nShapeType;
    return *this;
}

// Defaults for classes without their own test: texts, rectangles and circles report false for any
// rectangle, and so does a polygon that holds one of them.
bool CPaperShape::PtInShape(CPoint) { return false; }
bool CPaperShape::ShapeInRect(CRect) { return false; }
void CPaperShape::Draw(CDC*) {}

void CPaperShape::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nShapeType);
    } else {
        int32_t stored;   // the shape keeps the kind of its class
        // The value is dropped but must be read, or the fields after it would be taken from the
        // wrong place.
        ar >> stored;
    }
}

// The numbers must match the m_nShapeType set by each constructor, because the polygon copy passes
// that field in here. The base class value -1 gives null.
CPaperShape* CPaperShape::CreateShape(int kind) {
    switch (kind) {
    case 0: return new CPaperPoint;
    case 1: return new CPaperLine;
    case 2: return new CPaperText;
    case 3: return new CPaperRect;
    case 4: return new CPaperCircle;
    case 5: return new CPaperBezier;
    case 6: return new CPaperPoly;
    default: return nullptr;
    }
}

COLORREF CPaperShape::PenColor(COLORREF c) {
    if (CPaperCellDraw::m_bColor) return c;
    // Equal red, green and blue make a grey, so white and RGB(128, 128, 128) stay while RGB(0, 0,
    // 255) turns black.
    bool grey = GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
    return grey ? c : RGB(0, 0, 0);
}

// ---- point ----

PAPER_SHAPE_ASSIGN_FROM(CPaperPoint)

CPaperPoint& CPaperPoint::operator=(const CPaperPoint& other) {
    CPaperShape::operator=(other);
    m_dX = other.m_dX;
    m_dY = other.m_dY;
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    return *this;
}

// Only the sheet coordinates are tested; m_dX and m_dY play no part.
bool CPaperPoint::ShapeInRect(CRect rect) { return Within(rect, m_nX, m_nY); }

void CPaperPoint::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dX << m_dY << int32_t(m_nX) << int32_t(m_nY);
        return;
    }
    ar >> m_dX >> m_dY;
    // Files up to version 103 hold just the two doubles, so the sheet coordinates keep the values
    // they had before the read.
    if (CPaperHeadInfo::m_nVersionRead > 103) {
        ReadInt(ar, m_nX);
        ReadInt(ar, m_nY);
    }
}

// ---- line ----

CPaperLine::CPaperLine() {
    m_nShapeType = 1;
    // The end points are members of the line, and assignment leaves m_pOwner alone, so these
    // pointers stay right when another line is copied in.
    m_ptStart.m_pOwner = this;
    m_ptEnd.m_pOwner = this;
}

PAPER_SHAPE_ASSIGN_FROM(CPaperLine)

CPaperLine& CPaperLine::operator=(const CPaperLine& other) {
    CPaperShape::operator=(other);
    m_nStartMark = other.m_nStartMark;
    m_nEndMark = other.m_nEndMark;
    m_logPen = other.m_logPen;
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    return *this;
}

// A rectangle is convex, so with both ends inside the whole segment is inside.
bool CPaperLine::ShapeInRect(CRect rect) { return m_ptStart.ShapeInRect(rect) && m_ptEnd.ShapeInRect(rect); }

void CPaperLine::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nStartMark) << int32_t(m_nEndMark);
        WritePen(ar, m_logPen);
    } else {
        ReadInt(ar, m_nStartMark);
        ReadInt(ar, m_nEndMark);
        ReadPen(ar, m_logPen);
    }
    // A point's Serialize serves both directions, so the two calls stand outside the branch and
    // keep one order for reading and writing.
    m_ptStart.Serialize(ar);
    m_ptEnd.Serialize(ar);
}

// ---- text ----

CPaperText::CPaperText() {
    m_nShapeType = 2;
    m_logFont.lfHeight = -10;
    m_logFont.lfWeight = 700;
    m_logFont.lfCharSet = 0;
    m_logFont.lfOutPrecision = 4;
    m_logFont.lfClipPrecision = 0;
    m_logFont.lfQuality = 2;
    m_logFont.lfPitchAndFamily = 0x22;
    SetFaceName(m_logFont, "宋体");
}

PAPER_SHAPE_ASSIGN_FROM(CPaperText)

CPaperText& CPaperText::operator=(const CPaperText& other) {
    CPaperShape::operator=(other);
    m_nVAnchor = other.m_nVAnchor;
    m_strText = other.m_strText;
    m_bOwnFont = other.m_bOwnFont;
    m_crText = other.m_crText;
    CopySheetFont(m_logFont, other.m_logFont);
    m_nPlace = other.m_nPlace;
    m_rcText = other.m_rcText;
    m_nAlign = other.m_nAlign;
    m_nAngle = other.m_nAngle;
    m_nHAnchor = other.m_nHAnchor;
    m_bMultiLine = other.m_bMultiLine;
    m_point = other.m_point;
    return *this;
}

// Sets m_bOwnFont as well, without which Draw prefers the context's current font. The height is
// expected in points.
void CPaperText::SetFont(LOGFONT lf) {
    m_logFont = lf;
    m_bOwnFont = 1;
}

// Switches the text to rectangle placement. A negative align or multiLine leaves that setting
// unchanged; other multiLine values are reduced to 0 or 1.
void CPaperText::SetRect(CRect rect, LONG align, int multiLine) {
    m_nPlace = 0;
    m_rcText = rect;
    if (align >= 0) m_nAlign = align;
    if (multiLine >= 0) m_bMultiLine = multiLine != 0 ? 1 : 0;
}

// Switches to placement at a point and keeps m_rcText. Negative anchors leave the present ones in
// force.
void CPaperText::SetPos(CPoint pt, int vAnchor, int hAnchor) {
    m_point.SetSheet(pt);
    m_nPlace = 1;
    if (vAnchor >= 0) m_nVAnchor = vAnchor;
    if (hAnchor >= 0) m_nHAnchor = hAnchor;
}

void CPaperText::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVAnchor) << m_strText << m_bOwnFont << uint32_t(m_crText);
        WriteSheetFont(ar, m_logFont);
        ar << int32_t(m_nPlace);
        ar.WriteRECT(m_rcText);
        ar << int32_t(m_nAlign) << int32_t(m_nAngle) << int32_t(m_nHAnchor) << m_bMultiLine;
        m_point.Serialize(ar);
        return;
    }
    // Fields joined the format over time: placement, rectangle, alignment, angle and horizontal
    // anchor are read above version 103, the multi-line flag above 105. A version 104 file thus
    // has the first group but no flag, and what is absent keeps its current value. The point comes
    // last in all versions.
    const int version = CPaperHeadInfo::m_nVersionRead;
    ReadInt(ar, m_nVAnchor);
    ar >> m_strText >> m_bOwnFont;
    ReadColor(ar, m_crText);
    ReadSheetFont(ar, m_logFont);
    if (version > 103) {
        ReadInt(ar, m_nPlace);
        ar.ReadRECT(m_rcText);
        ReadInt(ar, m_nAlign);
        ReadInt(ar, m_nAngle);
        ReadInt(ar, m_nHAnchor);
    }
    if (version > 105) ar >> m_bMultiLine;
    m_point.Serialize(ar);
}

// ---- rectangle ----

PAPER_SHAPE_ASSIGN_FROM(CPaperRect)

CPaperRect& CPaperRect::operator=(const CPaperRect& other) {
    CPaperShape::operator=(other);
    m_crFill = other.m_crFill;
    m_crPen = other.m_crPen;
    m_nPenWidth = other.m_nPenWidth;
    m_ptFrom = other.m_ptFrom;
    m_ptTo = other.m_ptTo;
    return *this;
}

// Stores left/top and right/bottom as the two corners without sorting them.
void CPaperRect::SetRect(CRect rect, LONG penColour, LONG fillColour, LONG penWidth) {
    m_ptFrom.SetSheet(CPoint(rect.left, rect.top));
    m_ptTo.SetSheet(CPoint(rect.right, rect.bottom));
    m_crPen = COLORREF(penColour);
    m_crFill = COLORREF(fillColour);
    m_nPenWidth = penWidth;
}

void CPaperRect::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << uint32_t(m_crFill) << uint32_t(m_crPen) << int32_t(m_nPenWidth);
    } else {
        ReadColor(ar, m_crFill);
        ReadColor(ar, m_crPen);
        ReadInt(ar, m_nPenWidth);
    }
    m_ptFrom.Serialize(ar);
    m_ptTo.Serialize(ar);
}

// ---- circle ----

PAPER_SHAPE_ASSIGN_FROM(CPaperCircle)

CPaperCircle& CPaperCircle::operator=(const CPaperCircle& other) {
    CPaperShape::operator=(other);
    m_logPen = other.m_logPen;
    m_ptFrom = other.m_ptFrom;
    m_ptTo = other.m_ptTo;
    return *this;
}

void CPaperCircle::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) WritePen(ar, m_logPen);
    else ReadPen(ar, m_logPen);
    m_ptFrom.Serialize(ar);
    m_ptTo.Serialize(ar);
}

// ---- Bezier curve ----

CPaperBezier::CPaperBezier() {
    m_nShapeType = 5;
    for (CPaperPoint* p : {&m_ptStart, &m_ptEnd, &m_ptCtrl1, &m_ptCtrl2}) p->m_pOwner = this;
}

PAPER_SHAPE_ASSIGN_FROM(CPaperBezier)

CPaperBezier& CPaperBezier::operator=(const CPaperBezier& other) {
    CPaperShape::operator=(other);
    m_logPen = other.m_logPen;
    m_ptStart = other.m_ptStart;
    m_ptEnd = other.m_ptEnd;
    m_ptCtrl1 = other.m_ptCtrl1;
    m_ptCtrl2 = other.m_ptCtrl2;
    return *this;
}

// A Bezier curve lies within the hull of its four points, so all four inside means the curve is
// inside. The test is strict: a control point outside gives false even if the curve itself never
// leaves the rectangle.
bool CPaperBezier::ShapeInRect(CRect rect) {
    return m_ptStart.ShapeInRect(rect) && m_ptEnd.ShapeInRect(rect) && m_ptCtrl1.ShapeInRect(rect) &&
           m_ptCtrl2.ShapeInRect(rect);
}

void CPaperBezier::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) WritePen(ar, m_logPen);
    else ReadPen(ar, m_logPen);
    // The stored order is start, end, control 1, control 2, which differs from the order along the
    // curve.
    m_ptStart.Serialize(ar);
    m_ptEnd.Serialize(ar);
    m_ptCtrl1.Serialize(ar);
    m_ptCtrl2.Serialize(ar);
}

// ---- polygon ----

PAPER_SHAPE_ASSIGN_FROM(CPaperPoly)

CPaperPoly& CPaperPoly::operator=(const CPaperPoly& other) {
    CPaperShape::operator=(other);
    m_crFill = other.m_crFill;
    m_crPen = other.m_crPen;
    m_nPenWidth = other.m_nPenWidth;
    m_nFillMode = other.m_nFillMode;
    m_lstShape.RemoveAll();
    for (CPaperShape* element : other.m_lstShape) {
        // Makes a deep copy: a new shape of the element's kind, filled through the virtual pointer
        // assignment. Kinds CreateShape does not know are left out. The unique_ptr holds the copy
        // until the list takes it.
        std::unique_ptr<CPaperShape> copy(CreateShape(element->m_nShapeType));
        if (!copy) continue;
        *copy = element;
        copy->m_pOwner = this;
        m_lstShape.AddTail(copy.release());
    }
    return *this;
}

// An empty polygon counts as inside.
bool CPaperPoly::ShapeInRect(CRect rect) {
    for (CPaperShape* element : m_lstShape)
        if (!element->ShapeInRect(rect)) return false;
    return true;
}

// Moves starts, never ends: lines (0,0)-(10,0) and (11,1)-(20,0) become joined at (10,0). The
// first start stays, and the last end is not tied back to it. Other shapes are passed over without
// breaking the chain.
void CPaperPoly::RegulatePoly() {
    const CPaperPoint* previousEnd = nullptr;
    for (CPaperShape* element : m_lstShape) {
        CPaperPoint* start = nullptr;
        const CPaperPoint* end = nullptr;
        if (auto* line = DynamicDowncast<CPaperLine>(element)) {
            start = &line->m_ptStart;
            end = &line->m_ptEnd;
        } else if (auto* curve = DynamicDowncast<CPaperBezier>(element)) {
            start = &curve->m_ptStart;
            end = &curve->m_ptEnd;
        } else {
            continue;
        }
        // Copies world and sheet coordinates together, so both stay joined.
        if (previousEnd) *start = *previousEnd;
        previousEnd = end;
    }
}

// Emits only the first element's start; later starts are taken to equal the end before them, as
// RegulatePoly arranges. Two lines and a curve give 1 + 1 + 1 + 3 = 6 points. Shapes of other
// kinds add nothing.
void CPaperPoly::BuildPath(std::vector<POINT>& points, std::vector<BYTE>& types) const {
    points.clear();
    types.clear();
    auto add = [&](const CPaperPoint& p, BYTE type) {
        points.push_back(p.Sheet());
        types.push_back(type);
    };
    for (CPaperShape* element : m_lstShape) {
        if (auto* line = DynamicDowncast<CPaperLine>(element)) {
            if (points.empty()) add(line->m_ptStart, PT_MOVETO);
            add(line->m_ptEnd, PT_LINETO);
        } else if (auto* curve = DynamicDowncast<CPaperBezier>(element)) {
            if (points.empty()) add(curve->m_ptStart, PT_MOVETO);
            add(curve->m_ptCtrl1, PT_BEZIERTO);
            add(curve->m_ptCtrl2, PT_BEZIERTO);
            add(curve->m_ptEnd, PT_BEZIERTO);
        }
    }
}

void CPaperPoly::Serialize(CArchive& ar) {
    CPaperShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << uint32_t(m_crFill) << uint32_t(m_crPen) << int32_t(m_nPenWidth) << int32_t(m_nFillMode);
        m_lstShape.Serialize(ar);
        return;
    }
    ReadColor(ar, m_crFill);
    ReadColor(ar, m_crPen);
    ReadInt(ar, m_nPenWidth);
    // Older files have no fill mode, and the present one remains.
    if (CPaperHeadInfo::m_nVersionRead >= 115) ReadInt(ar, m_nFillMode);
    if (g_nPolyDepth >= kMaxPolyDepth) CArchive::Throw(CArchiveException::generic, "polygons nested too deep");
    // The destructor lowers the counter even when reading the list throws, so a failed load does
    // not use up depth for the next one.
    struct Depth {
        Depth() { ++g_nPolyDepth; }
        ~Depth() { --g_nPolyDepth; }
    } depth;
    m_lstShape.RemoveAll();
    ReadListWithoutNulls(m_lstShape, ar);
    // Owners are not stored and must be set again after each read. The loop uses every element
    // unchecked, so the list may hold no nulls.
    for (CPaperShape* element : m_lstShape) element->m_pOwner = this;
}
