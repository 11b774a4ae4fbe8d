// The table of a table sheet: a matrix of text cells with head, content and
// tail rows, merged blocks, column records, head and tail texts, free cells
// above and below the table, row flags and row information, fonts and line
// widths, and after layout the row heights and the division of the content
// rows into grid pages.
#pragma once

#include <vector>

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/types.h"
#include "sheets/papercell.h"
#include "sheets/papercell2.h"
#include "sheets/papergridrec.h"

class CPaperBase;

// Row flag bits.
enum : DWORD {
    PAPER_ROW_PAGE_END = 1,   // the page ends after the row
    PAPER_ROW_STRETCH = 2,    // the row takes the rest of its page's body
    PAPER_ROW_BLANK_ABOVE = 4 // blank ruled rows go just above the row (top-down)
};

class CPaperGrid : public CObject {
    DECLARE_SERIAL(CPaperGrid)
public:
    CPaperGrid();
    ~CPaperGrid() override;
    CPaperGrid(const CPaperGrid&) = delete;
    // Deep copy; the copy's cells and free cells belong to the copy.
    CPaperGrid& operator=(const CPaperGrid& other);
    // A stored grid whose column count exceeds its column records, or whose
    // cell count is not rows x columns, is refused; the grid then stays as
    // it was.
    void Serialize(CArchive& ar) override;

    // ---- matrix and rows ----
    void SetRows(LONG n);
    void SetCols(LONG n) { m_nCols = n; }
    int GetRows() const { return m_nRows; }
    int GetCols() const { return m_nCols; }
    int GetFixedRows() const { return m_nFixedRows; }
    void SetFixedRows(LONG n, bool apply);
    void SetFixedTailRows(LONG n, bool apply);
    void SetFixedCols(LONG) {}
    int GetFixedCols() const { return 0; }
    void SetBars(int n) { m_nBars = n < 1 ? 1 : n; }
    int GetBars() const { return m_nBars; }

    // ---- cells (0-based; outside the matrix ignored, or empty / null) ----
    void SetTextMatrix(LONG row, LONG col, const char* text);
    CString GetTextMatrix(int row, int col) const;
    CPaperCellBase* GetCell(int row, int col);
    void SetCellAlignment(LONG row, LONG col, LONG align);
    void SetCellFont(LONG row, LONG col, LOGFONT font);
    void SpanCells(LONG row, LONG rows, LONG col, LONG cols);

    // ---- columns ----
    void SetColAlignment(LONG col, LONG align);
    void SetColWidth(LONG col, LONG width);

    // ---- fonts (heights in points) ----
    void SetHeadFont(LOGFONT font, bool apply);
    void SetTailFont(LOGFONT font, bool apply);
    void SetContentFont(LOGFONT font, bool apply);
    LOGFONT GetHeadFont() const { return m_fontHead; }
    LOGFONT GetContentFont() const { return m_fontContent; }

    // ---- row flags and information ----
    void SetRowSymbol(int row, DWORD flags);
    void SetRowInfo(int row, CString text, int n);
    CString GetRowInfo(int row, int n) const;

    // ---- page sums and cell formats ----
    double GetColSum(int page, int col) const;
    void SetCellOutputFormat(int row, int col, int format, int flag);
    bool GetCellOutputFormat(int row, int col, int& format, int& flag) const;

    // ---- layout and drawing ----
    void InitPaperGrid();          // rebuild of the cell matrix
    void InitPaperGrid(CDC* dc);   // layout and pagination
    void InitFixedItem(CDC* dc);
    void AutoAdjustWidth();
    bool AdjustColWidth(int col, LONG delta);
    void DrawGrid(CDC* dc, LONG page);

    // Points every cell and free cell at this grid. Done by the rebuild,
    // reading, copying and layout; whoever adds free cells may call it too.
    void AttachCells();

    CPaperBase* m_pPaper = nullptr;   // the owning sheet; not stored, not owned
    CTypedObList<CPaperHeadItem> m_lstHeadItem;
    CTypedObList<CPaperHeadItem> m_lstTailItem;
    CTypedObList<CPaperCell2> m_lstFixedHead;
    CTypedObList<CPaperCell2> m_lstFixedTail;
    CTypedObList<CPaperCellFormat> m_lstCellFormat;
    CTypedObArray<CPaperCol> m_arrCol;
    BYTE m_bOption1 = 1, m_bOption2 = 1;   // stored and copied only
    BYTE m_bAutoWidth = 0;
    BYTE m_bBarLine = 1;
    int m_nBars = 1;
    BYTE m_bBorderLine = 1;
    BYTE m_bFillBlank = 1;
    BYTE m_bVLine = 1;       // defaults the form reader gives the column records
    BYTE m_bHLine = 1;
    BYTE m_bTopDown = 1;
    LOGFONT m_fontHead;
    LOGFONT m_fontTail;
    LOGFONT m_fontContent;
    int m_nHeadLineWidth = 30;
    int m_nTailLineWidth = 30;
    int m_nBorderLineWidth = 40;
    int m_nContentLineWidth = 10;   // 0: no inner lines
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedTailRows = 0;
    int m_nMinColWidth = 400;
    std::vector<DWORD> m_arrRowSymbol;
    CTypedObArray<CPaperRowInfo> m_arrRowInfo;
    CTypedObArray<CPaperCell> m_arrCell;   // row by row
    int m_nFixedHeadHeight = 0;
    int m_nFixedTailHeight = 0;
    RECT m_rcGrid;                   // twips, y upward
    int m_nTableWidth = 0;
    int m_nDrawnHeight = 0;
    std::vector<UINT> m_arrRowHeight;
    std::vector<UINT> m_arrRowOwnHeight;
    std::vector<UINT> m_arrRowBlockHeight;
    int m_nMinRowHeight = 0;
    int m_nHeadHeight = 0, m_nTailHeight = 0;
    int m_nBodyHeight = 0;
    std::vector<UINT> m_arrPageFirstRow;   // grid page n at entry n - 1
    std::vector<UINT> m_arrPageRowCount;
    std::vector<UINT> m_arrPageUsedHeight;
    int m_nPages = 0;                      // 0 until laid out

private:
    // The three row regions, clamped to the rows there are.
    int HeadEnd() const;
    int TailBegin() const;
    CPaperCell* CellAt(int row, int col) const;
    CPaperCol* ColAt(int col) const;
    DWORD RowSymbol(int row) const;
    int RowHeight(int row) const;
    int BarWidth() const;
    void ApplyFont(int fromRow, int toRow, const LOGFONT& font);
    void CutRow(int row, int height);
    void PlaceFreeCells(CDC* dc, CTypedObList<CPaperCell2>& cells, const LOGFONT& font, bool head);
    void Paginate();
    void ReadFrom(CArchive& ar);
    void CopySettings(const CPaperGrid& other);

    // Drawing steps.
    struct DrawState;
    void DrawRow(CDC* dc, DrawState& s, int row, int region, int index);
    void DrawBlankRows(CDC* dc, DrawState& s, int height);
    void DrawBlankRow(CDC* dc, DrawState& s);
    void DrawFrame(CDC* dc, DrawState& s, int bottom);
};
