// Free cells: text cells placed by four numbers relative to an area of the
// sheet (the container computes m_rcCell), with edge switches, drag
// switches, an identifier and sub-cells that continue the text on later
// pages.
#pragma once

#include "sheets/papercell.h"

class CPaperCell2 : public CPaperCellBase {
    DECLARE_SERIAL(CPaperCell2)
public:
    CPaperCell2() = default;
    ~CPaperCell2() override = default;
    using CPaperCellBase::operator=;
    void InitPaperCell(CDC* dc) override;
    // Deep copy (sub-cells too); like the base, m_pGrid is not copied.
    virtual CPaperCell2& operator=(const CPaperCell2& other);
    void Serialize(CArchive& ar) override;

    using CPaperCellBase::DrawCell;
    // Draws into m_rcCell.
    void DrawCell(CDC* dc);

    void SetText(CString text);
    void SetFont(LOGFONT font);
    void SetCellLine(bool top, bool bottom, bool left, bool right);
    void SetMove(bool top, bool bottom, bool left, bool right);
    int SetShowMethod(int method);   // returns the previous method
    // Arguments in percent; the sub-cell is owned by this cell.
    CObject* AddSubCell(CString text, int left, int width, int top, int height, int align, bool topLine,
                        bool bottomLine, bool leftLine, bool rightLine, int continueRole);
    static CPaperCell2* FindPaperCell(CObList& cells, int id);

    int m_nPosLeft = 0;
    int m_nPosWidth = 0;
    int m_nPosTop = 0;       // downward from the area's top; in a free-cell grid 10000 per page
    int m_nPosHeight = 0;
    int m_nVLineType = 0;    // table-grid free cells: 0 percent, other twips
    int m_nHLineType = 0;
    BYTE m_bTopLine = 0;
    BYTE m_bBottomLine = 0;
    BYTE m_bLeftLine = 0;
    BYTE m_bRightLine = 0;
    BYTE m_bMoveTop = 0;
    BYTE m_bMoveBottom = 0;
    BYTE m_bMoveLeft = 0;
    BYTE m_bMoveRight = 0;
    int m_nID = 0;
    int m_bNotOwned = 0;     // shared by a free-cell grid, never deleted by it; not stored
    int m_nFitLines = 0;     // display lines that fit m_rcCell
    CTypedObList<CPaperCell2> m_lstSubCell;   // owned
    int m_bSplitText = 0;    // on overflow keep the lines that fit
    int m_nContinue = 0;
    int m_nShowMethod = 1;   // 0: a text that does not fit is not shown
};
