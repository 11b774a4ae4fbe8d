// The free-cell grid of a free-cell sheet: free cells placed in hundredths
// of a percent of the sheet's body, 10000 per page, over as many pages as
// they need; overflowing texts continue in sub-cells on added pages.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/dc.h"
#include "framework/types.h"
#include "sheets/papercell2.h"

class CPaperBase;

class CPaperGrid2 : public CObject {
    DECLARE_SERIAL(CPaperGrid2)
public:
    CPaperGrid2();
    ~CPaperGrid2() override;
    CPaperGrid2(const CPaperGrid2&) = delete;
    // Cells marked m_bNotOwned are shared, every other cell is copied.
    virtual CPaperGrid2& operator=(const CPaperGrid2& other);
    virtual void DrawGrid(CDC* dc, LONG page);
    // Places and measures every cell on the body and continues overflowing
    // texts; the continuation of the previous layout is removed first, so
    // repeated layouts give the same result.
    virtual void InitPaperGrid(CDC* dc);
    void Serialize(CArchive& ar) override;

    // Removes every cell, deleting those the grid owns.
    void InitGrid();
    // Arguments in percent of the body (a top of 100 or more is a later
    // page); the new cell belongs to the grid.
    CObject* AddPaperCell(CString text, int left, int width, int top, int height, int align, bool topLine,
                          bool bottomLine, bool leftLine, bool rightLine);
    void SetGridLine(bool on) { m_bGridLine = on ? 1 : 0; }

    // The lists below never own the cells they receive: they are emptied
    // without deleting, and the caller detaches (DetachAll) before they go.
    void GetCellList(int page, CObList& list);
    CObject* GetCell(CPoint pt, int page);
    // 1 a horizontal line, -1 a vertical line, 0 none.
    int GetLineMoveInfo(int x, int y, CPoint dir, int page, CPoint& from, CPoint& to, CObList& first,
                        CObList& second);
    bool AdjustCellsHeight(int delta, CObList& below, CObList& above);
    bool AdjustCellsWidth(int delta, CObList& left, CObList& right);

    LOGFONT m_font;            // height in points
    int m_nFrameWidth = 40;
    int m_nLineWidth = 10;
    CTypedObArray<CPaperCell2> m_arrCell;
    BYTE m_bGridLine = 0;
    RECT m_rcBody;             // twips, y upward; set by the sheet before each layout
    int m_nPages = 0;
    CPaperBase* m_pPaper = nullptr;   // not stored, not copied, not owned

private:
    void RemoveCell(int index);
    void Place(CPaperCell2* cell, CDC* dc);
    void RemoveContinuation();
    void Continue(int index, CDC* dc);
};
