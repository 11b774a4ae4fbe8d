// The free-cell grid of a free-cell sheet. Only what the sheet calls is
// declared until the grid is written.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/dc.h"
#include "sheets/papercell2.h"

class CPaperBase;

class CPaperGrid2 : public CObject {
    DECLARE_SERIAL(CPaperGrid2)
public:
    CPaperGrid2() = default;
    CPaperGrid2(const CPaperGrid2&) = delete;
    virtual CPaperGrid2& operator=(const CPaperGrid2& other);
    virtual void DrawGrid(CDC* dc, LONG page);
    virtual void InitPaperGrid(CDC* dc);
    void InitGrid();   // removes every free cell
    void Serialize(CArchive& ar) override;

    CTypedObArray<CPaperCell2> m_arrCell;
    RECT m_rcBody;
    int m_nPages = 0;
    CPaperBase* m_pPaper = nullptr;   // not stored, not copied, not owned
};
