/*
 * Copies, stores and loads a period's totals and one station's measurement for a period. Both
 * classes copy their shared quantities through CopyQuantities, while points and segments are
 * duplicated so that source and copy own separate objects. Reading follows the order of writing
 * and skips fields that the version in g_nDocVersionRead does not have.
 */
#include "model/pay.h"

#include "model/docversion.h"
#include "model/modelarchive.h"

IMPLEMENT_SERIAL(CAPayInfo, CObject, 2)
IMPLEMENT_SERIAL(CAPay, CObject, 2)

namespace {

// The volumes, soil split, running totals and shares a period and one
// station's measurement both carry.
template <class T>
void CopyQuantities(T& to, const T& from) {
    to.m_dCutVolume = from.m_dCutVolume;
    to.m_dFillVolume = from.m_dFillVolume;
    to.m_soil.CopyFrom(&from.m_soil);
    to.m_dCutCumul = from.m_dCutCumul;
    to.m_dCutShare = from.m_dCutShare;
    to.m_dFillCumul = from.m_dFillCumul;
    to.m_dFillShare = from.m_dFillShare;
}

}  // namespace

void CopySegments(CCLimitLineList& to, const CCLimitLineList& from) {
    // Without this test RemoveAll would destroy the segments about to be copied.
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
    CopyQuantities(*this, *src);
}

void CAPayInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_nNumber << m_nPayCount;
        ar << m_dCutVolume << m_dFillVolume << m_dCutCumul << m_dFillCumul << m_dCutShare << m_dFillShare;
        ar << m_dFillThick << m_dCutThick;
        m_soil.Serialize(ar);
        return;
    }
    // A version 400 file has the volumes and the soil but no thicknesses between them; a version
    // 381 file ends after m_nPayCount. Skipped fields keep their values, so the thicknesses of a
    // new record stay EW_UNSET.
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
    CopyQuantities(*this, *src);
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
        // In a new record read from an older file this stays EW_UNSET.
        if (v >= 610) ar >> m_dCenterDiff;
    }
    // These calls handle both directions, so they stand outside the branch. They must follow the
    // scalars in this order, or existing files would be misread.
    ewarc::SerializeList(ar, m_arrPointL);
    ewarc::SerializeList(ar, m_arrPointR);
    ewarc::SerializeList(ar, m_lstLine);
    m_soil.Serialize(ar);
}
