// The table of a table sheet. Only what the table sheet calls is declared
// until the grid is written.
#pragma once

#include <vector>

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/dc.h"
#include "sheets/papercell2.h"

class CPaperBase;

class CPaperGrid : public CObject {
    DECLARE_SERIAL(CPaperGrid)
public:
    CPaperGrid() = default;
    CPaperGrid(const CPaperGrid&) = delete;
    CPaperGrid& operator=(const CPaperGrid& other);
    void Serialize(CArchive& ar) override;

    void InitPaperGrid(CDC* dc);   // layout and pagination
    void InitPaperGrid();          // rebuild of the cell matrix
    void DrawGrid(CDC* dc, LONG page);
    int GetBars() const { return m_nBars; }
    CPaperCellBase* GetCell(int row, int col);

    CPaperBase* m_pPaper = nullptr;   // not owned
    CTypedObList<CPaperCell2> m_lstFixedHead;
    CTypedObList<CPaperCell2> m_lstFixedTail;
    int m_nBars = 1;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedTailRows = 0;
    RECT m_rcGrid;
    std::vector<UINT> m_arrPageFirstRow;
    std::vector<UINT> m_arrPageRowCount;
    int m_nPages = 0;
};
