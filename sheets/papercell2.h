// Free cells: text cells placed by four numbers relative to an area of the
// sheet. Only what the sheet kinds call is declared until they are written.
#pragma once

#include "sheets/papercell.h"

class CPaperCell2 : public CPaperCellBase {
    DECLARE_SERIAL(CPaperCell2)
public:
    CPaperCell2() = default;
    using CPaperCellBase::operator=;
    virtual CPaperCell2& operator=(const CPaperCell2& other);
    void InitPaperCell(CDC* dc) override;
    using CPaperCellBase::DrawCell;
    void DrawCell(CDC* dc);
    void Serialize(CArchive& ar) override;

    int m_nPosLeft = 0;
    int m_nPosWidth = 0;
    int m_nPosTop = 0;
    int m_nPosHeight = 0;
};
