// Measurement periods: the period as the sub-item knows it, and one
// period's measurement line and quantities at one station.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"
#include "geometry/ccpoint.h"
#include "model/pilesubnode.h"
#include "model/soil.h"

// -10000.0 marks an unset elevation or thickness.
constexpr double EW_UNSET = -10000.0;

class CAPayInfo : public CObject {
    DECLARE_SERIAL(CAPayInfo)
public:
    CAPayInfo() = default;
    CAPayInfo(const CAPayInfo&) = delete;
    CAPayInfo& operator=(const CAPayInfo&) = delete;

    CString m_strName;            // 说明
    int32_t m_nNumber = 0;        // 1 to n, its place in the sub-item's list
    int32_t m_nPayCount = 0;      // 计量桩数 of the last import
    double m_dFillThick = EW_UNSET;
    double m_dCutThick = EW_UNSET;
    double m_dCutVolume = 0;
    double m_dFillVolume = 0;
    CAESClass m_soil;
    double m_dCutCumul = 0;
    double m_dCutShare = 0;
    double m_dFillCumul = 0;
    double m_dFillShare = 0;

    void CopyFrom(const CAPayInfo* src);
    void Serialize(CArchive& ar) override;
};

class CAPay : public CObject {
    DECLARE_SERIAL(CAPay)
public:
    CAPay() = default;
    CAPay(const CAPay&) = delete;
    CAPay& operator=(const CAPay&) = delete;

    CAPileSubNodeArray m_arrPointL;   // heights relative to m_dCenterElev
    CAPileSubNodeArray m_arrPointR;
    int32_t m_nPeriod = 0;
    CCLimitLineList m_lstLine;        // built by the section build
    double m_dCenterElev = EW_UNSET;  // unset: no measurement line this period
    double m_dCenterDiff = EW_UNSET;
    double m_dCutArea = 0;
    double m_dFillArea = 0;
    double m_dCutVolume = 0;
    double m_dFillVolume = 0;
    CAESClass m_soil;
    double m_dCutCumul = 0;
    double m_dCutShare = 0;
    double m_dFillCumul = 0;
    double m_dFillShare = 0;

    void CopyFrom(const CAPay* src);
    CAPileSubNode* GetPoint(int index) const { return ewpoint::Get(m_arrPointL, m_arrPointR, index); }
    void SetPoint(int index, double offset, double height, BOOL valid) {
        ewpoint::Set(m_arrPointL, m_arrPointR, index, offset, height, valid);
    }
    void Serialize(CArchive& ar) override;
};

// Empties `to` and fills it with copies of the segments of `from`.
void CopySegments(CCLimitLineList& to, const CCLimitLineList& from);
