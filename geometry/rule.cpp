/*
 * Sets up, copies and stores the calculation settings and the coloured line kinds. A new rule
 * takes its first colours from the shared pens or from constants, and a read then replaces those
 * that the document's version holds. CRule::Serialize runs through the line kinds in a fixed order
 * with no markers between them, so g_nDocReadVersion has to be set before a read starts.
 */
#include "geometry/rule.h"

#include "framework/archive.h"
#include "framework/collections.h"
#include "geometry/shapes.h"

IMPLEMENT_SERIAL(CRuleLine, CObject, 2)
IMPLEMENT_SERIAL(CRule, CObject, 2)

int32_t CRule::g_nDocReadVersion = 372;

CRuleLine& CRuleLine::operator=(const CRuleLine& o) {
    m_strName = o.m_strName;
    m_clrLine = o.m_clrLine;
    m_nValue = o.m_nValue;
    return *this;
}

void CRuleLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << uint32_t(m_clrLine) << m_nValue;
    } else {
        // The colour passes through uint32_t both ways, so it takes 32 bits in the archive
        // whatever type COLORREF is.
        uint32_t color = 0;
        ar >> m_strName >> color >> m_nValue;
        m_clrLine = color;
    }
}

CRule::CRule() {
    m_lineDesign.m_strName = "设计线";
    // Pen colours are copied once: a rule built before the program sets its pens gets 0, which is
    // black, and later pen changes do not reach it.
    m_lineDesign.m_clrLine = CTShape::m_penTemplate.lopnColor;
    m_lineGround.m_strName = "地面线";
    m_lineGround.m_clrLine = CTShape::m_penRoad.lopnColor;
    m_linePay.m_clrLine = CTShape::m_penPay.lopnColor;
    m_lineText.m_clrLine = RGB(255, 255, 255);
    m_lineBack.m_clrLine = RGB(0, 0, 0);
    m_lineFill.m_clrLine = RGB(0, 128, 0);
    m_lineCut.m_clrLine = RGB(128, 128, 0);
    m_linePayPre.m_clrLine = RGB(128, 255, 255);
    m_linePayOther.m_clrLine = RGB(128, 128, 128);
    m_lineSelected.m_clrLine = RGB(255, 255, 0);
    m_lineClear.m_clrLine = RGB(0, 255, 128);
}

CRule& CRule::operator=(const CRule& o) {
    if (this == &o) return *this;
    m_bDeductLayer = o.m_bDeductLayer;
    m_dCloseLength = o.m_dCloseLength;
    m_nVolumeMethod = o.m_nVolumeMethod;
    m_dProfileScale = o.m_dProfileScale;
    m_nClearMode = o.m_nClearMode;
    m_lineDesign = o.m_lineDesign;
    m_lineGround = o.m_lineGround;
    m_linePay = o.m_linePay;
    m_lineText = o.m_lineText;
    m_lineBack = o.m_lineBack;
    m_linePayPre = o.m_linePayPre;
    m_linePayOther = o.m_linePayOther;
    m_lineSelected = o.m_lineSelected;
    m_lineClear = o.m_lineClear;
    m_lineFill.m_clrLine = o.m_lineFill.m_clrLine;
    m_lineCut.m_clrLine = o.m_lineCut.m_clrLine;
    return *this;
}

void CRule::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Writing has no version test. It stores the complete layout, which is read back in full
        // only with g_nDocReadVersion at 611 or above.
        ar << m_dCloseLength << m_nVolumeMethod << m_dProfileScale << m_bDeductLayer << m_nClearMode;
        m_lineBack.Serialize(ar);
        m_lineText.Serialize(ar);
        m_lineDesign.Serialize(ar);
        m_lineGround.Serialize(ar);
        m_linePay.Serialize(ar);
        m_lineFill.Serialize(ar);
        m_lineCut.Serialize(ar);
        m_linePayOther.Serialize(ar);
        m_linePayPre.Serialize(ar);
        m_lineSelected.Serialize(ar);
        m_lineClear.Serialize(ar);
        return;
    }

    const int32_t version = g_nDocReadVersion;
    ar >> m_dCloseLength >> m_nVolumeMethod >> m_dProfileScale >> m_bDeductLayer;
    // Fields that an older document lacks keep what the object held before the read. Version 520,
    // for example, supplies the clear mode, the four basic kinds and m_linePay, but leaves the
    // fill, cut and later kinds alone.
    if (version >= 518) ar >> m_nClearMode;
    if (version < 373) {
        // Below 373 no line kind is stored, so only these colours are reset and the names and
        // values stay as they were.
        m_lineBack.m_clrLine = RGB(0, 0, 0);
        m_lineText.m_clrLine = RGB(255, 255, 255);
        m_lineDesign.m_clrLine = CTShape::m_penTemplate.lopnColor;
        m_lineGround.m_clrLine = CTShape::m_penRoad.lopnColor;
        return;
    }
    m_lineBack.Serialize(ar);
    m_lineText.Serialize(ar);
    m_lineDesign.Serialize(ar);
    m_lineGround.Serialize(ar);
    if (version >= 503) {
        m_linePay.Serialize(ar);
    } else {
        // Older documents keep a list here that nothing uses any more.
        CObList old;
        // The list is read although its content is dropped, because the archive has to move past
        // it to whatever is stored next.
        old.Serialize(ar);
        ar.ForgetAndDelete(old);
        m_linePay.m_clrLine = CTShape::m_penPay.lopnColor;
    }
    if (version >= 530) {
        m_lineFill.Serialize(ar);
        m_lineCut.Serialize(ar);
        // These colours are shared by all areas, so the last rule read decides how areas are
        // filled, whichever document it came from.
        CTArea::m_colorCut = m_lineCut.m_clrLine;
        CTArea::m_colorFill = m_lineFill.m_clrLine;
    }
    if (version >= 610) {
        m_linePayOther.Serialize(ar);
        m_linePayPre.Serialize(ar);
    }
    if (version >= 611) {
        m_lineSelected.Serialize(ar);
        m_lineClear.Serialize(ar);
    }
}
