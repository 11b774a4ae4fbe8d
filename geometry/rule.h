// Calculation and display rules of a sub-item of works, and the named,
// coloured line kinds its drawings use. Stored by value in project
// documents; the layout depends on CRule::g_nDocReadVersion.
#pragma once

#include "framework/cstring.h"
#include "framework/object.h"
#include "framework/types.h"

class CRuleLine : public CObject {
    DECLARE_SERIAL(CRuleLine)
public:
    CRuleLine() = default;
    CRuleLine(const CRuleLine&) = delete;
    CRuleLine& operator=(const CRuleLine& o);
    ~CRuleLine() override = default;

    void Serialize(CArchive& ar) override;

    CString m_strName;
    COLORREF m_clrLine = 0;
    int32_t m_nValue = -1;
};

class CRule : public CObject {
    DECLARE_SERIAL(CRule)
public:
    CRule();
    CRule(const CRule&) = delete;
    // Copies everything except the names and values of the fill and cut
    // kinds, of which only the colours are taken.
    CRule& operator=(const CRule& o);
    ~CRule() override = default;

    // Reading also sets CTArea's cut and fill colours (version >= 530).
    void Serialize(CArchive& ar) override;

    BYTE m_bDeductLayer = 1;
    double m_dCloseLength = 40.0;
    int32_t m_nVolumeMethod = 0;
    double m_dProfileScale = 10.0;
    CRuleLine m_lineDesign;
    CRuleLine m_lineGround;
    CRuleLine m_linePay;
    CRuleLine m_lineText;
    CRuleLine m_lineBack;
    int32_t m_nClearMode = 0;
    CRuleLine m_lineFill;
    CRuleLine m_lineCut;
    CRuleLine m_linePayPre;
    CRuleLine m_linePayOther;
    CRuleLine m_lineSelected;
    CRuleLine m_lineClear;

    // Version of the project document being read.
    static int32_t g_nDocReadVersion;
};
