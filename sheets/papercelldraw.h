// Cell drawings: the picture shown in a table or free cell in place of its
// text. Only the class-wide settings and what the sheet kinds read are
// declared until the cell drawings are written.
#pragma once

#include "framework/object.h"
#include "framework/types.h"

class CPaperCellDraw : public CObject {
public:
    ~CPaperCellDraw() override = default;

    int m_nDrawType = 0;
    BYTE m_bOwnerDraw = 0;   // drawn by the viewer after the page, not with its cell

    // Scale denominators of shape drawings (1:500) and the colour switch;
    // every sheet sets them when it is laid out.
    static double m_dCofficientX;
    static double m_dCofficientY;
    static bool m_bColor;
};
