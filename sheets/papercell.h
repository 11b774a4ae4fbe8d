// Text cells of the sheets: the common base of table and free cells
// (source text with variable tokens, displayed text and its lines, size,
// alignment, font, line metrics and an optional drawing), and the cell of a
// table grid, which measures, breaks and draws its text.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/types.h"
#include "sheets/papercelldraw.h"

class CPaperCellBase : public CObject {
    DECLARE_SERIAL(CPaperCellBase)
public:
    CPaperCellBase();
    ~CPaperCellBase() override;
    CPaperCellBase(const CPaperCellBase&) = delete;

    // Deep copy. The grid pointer is NOT copied: a cell belongs to the grid
    // that holds it, which sets m_pGrid when it makes, copies or reads it.
    virtual CPaperCellBase& operator=(const CPaperCellBase& other);
    // Substitutes bracketed tokens from vars (a list of CPaperVar) and the
    // page forms PAGE_INFO_n, PAGE_SPACE_n and PAGE_COL_SUM_n into
    // m_strText; sheet is the sheet that holds the cell.
    virtual void ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet);
    virtual void ClearDisplayText();
    virtual void DrawCell(CDC*, int, int) {}
    virtual void InitPaperCell(CDC*) {}
    void Serialize(CArchive& ar) override;

    // Takes draw (may be null) as the cell's own, deleting the one it held.
    void SetCellDraw(CPaperCellDraw* draw);

    CString m_strSource;     // as written, with tokens
    CString m_strText;       // displayed
    CStringArray m_arrLine;  // display lines from line breaking
    RECT m_rcCell;           // where last drawn (twips, y upward)
    int m_nWidth = 0;        // -1 for a covered table cell
    int m_nHeight = 0;
    int m_nAlign = 4;        // horizontal = code / 3, vertical = code % 3; 9 as 4
    int m_nOption = 1;       // stored and copied only
    LOGFONT m_font;          // height in points
    BYTE m_bOption = 0;      // free cells: realise m_font (own font)
    int m_nLineGap = 0;
    int m_nLineHeight = 0;
    int m_nLineSpacing = 0;  // percent of the character height; 0 means 5
    int m_nLineWidth = 0;    // line around the cell; also insets the text
    int m_nCharWidth = 0;
    int m_nWideCharWidth = 0;
    int m_nCharExtra = 0;
    CObject* m_pGrid = nullptr;   // CPaperGrid or CPaperGrid2; not stored, not owned, not copied
    CPaperCellDraw* m_pCellDraw = nullptr;   // owned

protected:
    // Reads a drawing stored as kind and layout, replacing the one held.
    void ReadCellDraw(CArchive& ar);
};

class CPaperCell : public CPaperCellBase {
    DECLARE_SERIAL(CPaperCell)
public:
    CPaperCell() = default;
    using CPaperCellBase::operator=;
    void DrawCell(CDC* dc, int x, int y) override;
    void InitPaperCell(CDC* dc) override;
    virtual CPaperCell& operator=(const CPaperCell& other);
    void Serialize(CArchive& ar) override;

    // Breaks m_strText into m_arrLine for m_nWidth; false when the cell is
    // too narrow for one character.
    bool AnalyseText(CDC* dc);

    int m_nRow = 0;
    int m_nCol = 0;
    int m_nRowSpan = 1;
    int m_nColSpan = 1;
    BYTE m_bCovered = 0;
    int m_nSpanRow = -1;     // the covering cell
    int m_nSpanCol = -1;
};

// DrawText format of an alignment code (single line); codes outside 0 to 8
// are centre middle.
UINT CellTextFormat(int code);
