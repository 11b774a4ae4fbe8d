// Text cells of the sheets. Only what the sheet kinds call is declared
// until the cells are written.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "sheets/papercelldraw.h"

class CPaperCellBase : public CObject {
    DECLARE_SERIAL(CPaperCellBase)
public:
    CPaperCellBase() = default;
    ~CPaperCellBase() override;
    CPaperCellBase(const CPaperCellBase&) = delete;
    virtual CPaperCellBase& operator=(const CPaperCellBase& other);
    virtual void ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet);
    virtual void ClearDisplayText();
    virtual void DrawCell(CDC*, int, int) {}
    virtual void InitPaperCell(CDC*) {}
    void Serialize(CArchive& ar) override;

    CString m_strSource;
    CString m_strText;
    RECT m_rcCell;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nAlign = 4;
    CPaperCellDraw* m_pCellDraw = nullptr;   // owned
};
