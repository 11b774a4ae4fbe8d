// Sheet shapes: point, line, text, rectangle, circle, Bezier curve and
// polygon. Integer coordinates are sheet twips with the y axis upward; the
// doubles of points are world metres, used only by cell drawings.
#pragma once

#include <vector>

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/types.h"

class CPaperShape : public CObject {
    DECLARE_SERIAL(CPaperShape)
public:
    CPaperShape() = default;
    CPaperShape(const CPaperShape&) = delete;

    int m_nShapeType = -1;              // 0 point ... 6 polygon
    CPaperShape* m_pOwner = nullptr;    // not stored, not copied

    // Assigns from a shape of the same class; anything else is ignored.
    virtual void operator=(const CPaperShape* source);
    virtual CPaperShape& operator=(const CPaperShape& other);
    virtual bool PtInShape(CPoint pt);
    virtual bool ShapeInRect(CRect rect);
    virtual void Draw(CDC* dc);
    void Serialize(CArchive& ar) override;

    // A new shape of kind 0 to 6, owned by the caller; null otherwise.
    static CPaperShape* CreateShape(int kind);
    // The pen colour in force: in monochrome mode every colour that is not
    // a grey is drawn black.
    static COLORREF PenColor(COLORREF color);
};

class CPaperPoint : public CPaperShape {
    DECLARE_SERIAL(CPaperPoint)
public:
    CPaperPoint() { m_nShapeType = 0; }
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperPoint& operator=(const CPaperPoint& other);
    bool ShapeInRect(CRect rect) override;
    void Serialize(CArchive& ar) override;
    CPoint Sheet() const { return CPoint(m_nX, m_nY); }
    void SetSheet(POINT p) { m_nX = p.x; m_nY = p.y; }

    double m_dX = 0.0, m_dY = 0.0;
    int m_nX = 0, m_nY = 0;
};

class CPaperLine : public CPaperShape {
    DECLARE_SERIAL(CPaperLine)
public:
    CPaperLine();
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperLine& operator=(const CPaperLine& other);
    bool ShapeInRect(CRect rect) override;
    void Draw(CDC* dc) override;
    void Serialize(CArchive& ar) override;

    CPaperPoint m_ptStart;
    CPaperPoint m_ptEnd;
    LOGPEN m_logPen;
    int m_nStartMark = 0;   // markers drawn by cell drawings: 0 none, 1 dot, 2 triangle
    int m_nEndMark = 0;
};

class CPaperText : public CPaperShape {
    DECLARE_SERIAL(CPaperText)
public:
    CPaperText();
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperText& operator=(const CPaperText& other);
    void Draw(CDC* dc) override;
    void Serialize(CArchive& ar) override;

    void SetFont(LOGFONT lf);
    void SetRect(CRect rect, LONG align, int multiLine);
    void SetPos(CPoint pt, int vAnchor, int hAnchor);

    // The rows a text laid out in a rectangle breaks into.
    static std::vector<CString> BreakRows(const CString& text, bool multiLine, int available, int margin,
                                          int narrow, int wide, int extra);

    int m_nPlace = 0;     // 0 in m_rcText, 1 at m_point
    CPaperPoint m_point;
    int m_nVAnchor = 0;   // at a point: 0 top, 1 bottom, 2 middle
    int m_nHAnchor = 0;   // at a point: 0 left, 1 right, 2 centre
    RECT m_rcText;
    int m_nAlign = 4;
    BYTE m_bMultiLine = 1;
    CString m_strText;
    LOGFONT m_logFont;    // height in points
    BYTE m_bOwnFont = 0;
    COLORREF m_crText = 0;
    int m_nAngle = 0;     // tenths of a degree
};

class CPaperRect : public CPaperShape {
    DECLARE_SERIAL(CPaperRect)
public:
    CPaperRect() { m_nShapeType = 3; }
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperRect& operator=(const CPaperRect& other);
    void Draw(CDC* dc) override;
    void Serialize(CArchive& ar) override;
    void SetRect(CRect rect, LONG penColour, LONG fillColour, LONG penWidth);

    CPaperPoint m_ptFrom;
    CPaperPoint m_ptTo;
    COLORREF m_crFill = 0xFFFFFF;
    COLORREF m_crPen = 0;
    int m_nPenWidth = 0;
};

class CPaperCircle : public CPaperShape {
    DECLARE_SERIAL(CPaperCircle)
public:
    CPaperCircle() { m_nShapeType = 4; }
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperCircle& operator=(const CPaperCircle& other);
    void Draw(CDC* dc) override;
    void Serialize(CArchive& ar) override;

    CPaperPoint m_ptFrom;
    CPaperPoint m_ptTo;
    LOGPEN m_logPen;
};

class CPaperBezier : public CPaperShape {
    DECLARE_SERIAL(CPaperBezier)
public:
    CPaperBezier();
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperBezier& operator=(const CPaperBezier& other);
    bool ShapeInRect(CRect rect) override;
    void Draw(CDC* dc) override;
    void Serialize(CArchive& ar) override;

    // The curve runs start, control 1, control 2, end.
    CPaperPoint m_ptStart;
    CPaperPoint m_ptEnd;
    CPaperPoint m_ptCtrl1;
    CPaperPoint m_ptCtrl2;
    LOGPEN m_logPen;
};

class CPaperPoly : public CPaperShape {
    DECLARE_SERIAL(CPaperPoly)
public:
    CPaperPoly() { m_nShapeType = 6; }
    using CPaperShape::operator=;
    void operator=(const CPaperShape* source) override;
    virtual CPaperPoly& operator=(const CPaperPoly& other);
    bool PtInShape(CPoint pt) override;
    bool ShapeInRect(CRect rect) override;
    void Draw(CDC* dc) override;
    void Serialize(CArchive& ar) override;

    bool IsEmpty() const { return m_lstShape.IsEmpty(); }
    void Empty() { m_lstShape.RemoveAll(); }
    // Joins every line or curve to the end of the one before it.
    void RegulatePoly();
    // The outline as path points and path point types.
    void BuildPath(std::vector<POINT>& points, std::vector<BYTE>& types) const;

    CTypedObList<CPaperShape> m_lstShape;   // lines and Bezier curves
    COLORREF m_crFill = 0xFFFFFF;
    COLORREF m_crPen = 0;
    int m_nPenWidth = 0;
    int m_nFillMode = 0;   // 0 solid, 1 dotted over the background, other: not drawn
};
