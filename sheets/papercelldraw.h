// Cell drawings: the picture shown in a table or free cell in place of its
// text. The plain kind draws nothing; the shape kind draws lines and texts
// given in world metres at the sheet's drawing scale, between text rows
// above and below; the picture kind shows a bitmap fitted into the cell.
#pragma once

#include "framework/archive.h"
#include "framework/bitmap.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/object.h"
#include "framework/types.h"
#include "sheets/papershape.h"

class CPaperCellDraw : public CObject {
    DECLARE_SERIAL(CPaperCellDraw)
public:
    CPaperCellDraw() = default;
    ~CPaperCellDraw() override = default;
    CPaperCellDraw(const CPaperCellDraw&) = delete;

    // Copies a shape or picture source through the typed assignment of
    // this drawing (make it with CreateCellDraw of the source's kind); a
    // plain source copies nothing.
    virtual void operator=(const CPaperCellDraw* source);
    // Every base member except the kind.
    virtual CPaperCellDraw& operator=(const CPaperCellDraw& other);
    virtual void OwnerDraw(CDC* pDC);
    // Natural size, measured with the owning cell's font selected.
    virtual void InitCellDraw(CDC* pDC);
    virtual void SetOwnerDraw(bool on);
    // Draws into the cell rectangle (twips, y upward).
    virtual void Draw(CDC* pDC, CRect rect);
    virtual void Empty();
    void Serialize(CArchive& ar) override;

    // A new drawing of kind 0, 1 or 2, owned by the caller; null otherwise.
    static CPaperCellDraw* CreateCellDraw(int kind);

    // Picture placement, offered to the sheet designer.
    void Reset();
    void TurnLeft();
    void TurnRight();
    bool ModifyRect(CRect rect);
    bool ModifyCut(CRect rect);

    int m_nDrawType = 0;     // 0 plain, 1 shapes, 2 picture
    int m_nAlign = 0;        // copied from the owning cell before each layout
    CPaperPoint m_ptFrom;    // owner-draw rectangle (left, top), sheet twips
    CPaperPoint m_ptTo;      // (right, bottom)
    BYTE m_bOwnerDraw = 0;   // drawn by the viewer after the page, not with its cell
    int m_nWidth = 0;        // natural size, twips
    int m_nHeight = 0;
    RECT m_rcPlace;          // picture: where it was fitted at the last drawing
    RECT m_rcShow;           // picture: the part drawn, clipped to the cell
    RECT m_rcFull;           // picture: the whole picture
    RECT m_rcCut;            // picture: the part kept after cropping
    int m_nTurn = 0;         // quarter turns; stored and copied, not drawn
    double m_dCutLeft = 0.0, m_dCutRight = 0.0;   // cropped fractions of the width
    double m_dCutTop = 0.0, m_dCutBottom = 0.0;   // and of the height

    // Scale denominators of shape drawings (1:500) and the colour switch;
    // every sheet sets them when it is laid out.
    static double m_dCofficientX;
    static double m_dCofficientY;
    static bool m_bColor;
};

class CPaperCellDrawShape : public CPaperCellDraw {
    DECLARE_SERIAL(CPaperCellDrawShape)
public:
    CPaperCellDrawShape() { m_nDrawType = 1; }
    using CPaperCellDraw::operator=;
    void OwnerDraw(CDC* pDC) override;
    void InitCellDraw(CDC* pDC) override;
    void Draw(CDC* pDC, CRect rect) override;
    void Empty() override;   // the shapes go, the text rows stay
    void Serialize(CArchive& ar) override;
    virtual CPaperCellDrawShape& operator=(const CPaperCellDrawShape& other);

    CTypedObList<CPaperShape> m_lstShapes;        // world metres
    CTypedObList<CPaperShape> m_lstExtraShapes;   // drawn after the first list
    CStringArray m_arrTopText;                    // first row at the top
    CStringArray m_arrBottomText;                 // last row lowest
    double m_dMaxY = 0.0;                         // extent of the lines, metres
    double m_dMinY = 0.0;
    int m_nRowHeight = 0;                         // one text row, twips
    int m_nRowGap = 0;
};

// The picture kind. Its bitmap-dependent operations belong with the
// device-independent bitmap storage (CPaperDib).
class CPaperCellDrawPic : public CPaperCellDraw {
    DECLARE_SERIAL(CPaperCellDrawPic)
public:
    CPaperCellDrawPic() { m_nDrawType = 2; }
    ~CPaperCellDrawPic() override;
    using CPaperCellDraw::operator=;
    void InitCellDraw(CDC* pDC) override;
    void Draw(CDC* pDC, CRect rect) override;
    void Empty() override;   // drops the bitmap
    void Serialize(CArchive& ar) override;
    virtual CPaperCellDrawPic& operator=(const CPaperCellDrawPic& other);

    BYTE m_bPicOption1 = 0;   // stored and copied only
    BYTE m_bPicOption2 = 1;
    CBitmap m_bitmap;         // owned
    CString m_strPicPath;     // carried for the viewer
};
