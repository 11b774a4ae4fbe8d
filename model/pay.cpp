#include "model/pay.h"

#include "model/docversion.h"
#include "model/modelarchive.h"

IMPLEMENT_SERIAL(CAPayInfo, CObject, 2)
IMPLEMENT_SERIAL(CAPay, CObject, 2)

void CopySegments(CCLimitLineList& to, const CCLimitLineList& from) {
    if (&to == &from) return;
    to.RemoveAll();
    for (CCLimitLine* s : from) to.AddTail(new CCLimitLine(*s));
}

void CAPayInfo::CopyFrom(const CAPayInfo* src) {
    if (!src || src == this) return;
    m_strName = src->m_strName;
    m_nNumber = src->m_nNumber;
    m_nPayCount = src->m_nPayCount;
    m_dFillThick = src->m_dFillThick;
    m_dCutThick = src->m_dCutThick;
    m_dCutVolume = src->m_dCutVolume;
    m_dFillVolume = src->m_dFillVolume;
    m_soil.CopyFrom(&src->m_soil);
    m_dCutCumul = src->m_dCutCumul;
    m_dCutShare = src->m_dCutShare;
    m_dFillCumul = src->m_dFillCumul;
    m_dFillShare = src->m_dFillShare;
}

void CAPayInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_nNumber << m_nPayCount;
        ar << m_dCutVolume << m_dFillVolume << m_dCutCumul << m_dFillCumul << m_dCutShare << m_dFillShare;
        ar << m_dFillThick << m_dCutThick;
        m_soil.Serialize(ar);
        return;
    }
    const int v = g_nDocVersionRead;
    ar >> m_strName >> m_nNumber >> m_nPayCount;
    if (v >= 382) ar >> m_dCutVolume >> m_dFillVolume >> m_dCutCumul >> m_dFillCumul >> m_dCutShare >> m_dFillShare;
    if (v >= 501) ar >> m_dFillThick >> m_dCutThick;
    if (v >= 382) m_soil.Serialize(ar);
}

void CAPay::CopyFrom(const CAPay* src) {
    if (!src || src == this) return;
    ewpoint::CopyArray(m_arrPointL, src->m_arrPointL);
    ewpoint::CopyArray(m_arrPointR, src->m_arrPointR);
    CopySegments(m_lstLine, src->m_lstLine);
    m_nPeriod = src->m_nPeriod;
    m_dCenterElev = src->m_dCenterElev;
    m_dCutArea = src->m_dCutArea;
    m_dFillArea = src->m_dFillArea;
    m_dCutVolume = src->m_dCutVolume;
    m_dFillVolume = src->m_dFillVolume;
    m_soil.CopyFrom(&src->m_soil);
    m_dCutCumul = src->m_dCutCumul;
    m_dCutShare = src->m_dCutShare;
    m_dFillCumul = src->m_dFillCumul;
    m_dFillShare = src->m_dFillShare;
    m_dCenterDiff = src->m_dCenterDiff;
}

void CAPay::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dCenterElev << m_nPeriod;
        ar << m_dCutArea << m_dFillArea << m_dCutVolume << m_dFillVolume;
        ar << m_dCutCumul << m_dFillCumul << m_dCutShare << m_dFillShare;
        ar << m_dCenterDiff;
    } else {
        const int v = g_nDocVersionRead;
        ar >> m_dCenterElev >> m_nPeriod;
        ar >> m_dCutArea >> m_dFillArea >> m_dCutVolume >> m_dFillVolume;
        if (v >= 382) ar >> m_dCutCumul >> m_dFillCumul >> m_dCutShare >> m_dFillShare;
        if (v >= 610) ar >> m_dCenterDiff;
    }
    ewarc::SerializeList(ar, m_arrPointL);
    ewarc::SerializeList(ar, m_arrPointR);
    ewarc::SerializeList(ar, m_lstLine);
    m_soil.Serialize(ar);
}
