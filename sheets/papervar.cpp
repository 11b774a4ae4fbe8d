/*
 * Copies a report variable and moves it through an archive; fields are read in the order they were
 * written.
 */
#include "sheets/papervar.h"

#include "sheets/paperhead.h"

IMPLEMENT_SERIAL(CPaperVar, CObject, 2)

CPaperVar& CPaperVar::operator=(const CPaperVar& other) {
    m_strVar = other.m_strVar;
    m_strValue = other.m_strValue;
    m_strName = other.m_strName;
    m_nTag = other.m_nTag;
    m_bTag1 = other.m_bTag1;
    m_bTag2 = other.m_bTag2;
    m_bTag3 = other.m_bTag3;
    return *this;
}

void CPaperVar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strVar << m_strValue << m_strName << int32_t(m_nTag) << m_bTag1 << m_bTag2 << m_bTag3;
        return;
    }
    int32_t tag;
    ar >> m_strVar >> m_strValue >> m_strName >> tag >> m_bTag1;
    m_nTag = tag;
    // Data older than 104 stops after m_bTag1; the last two flags then keep their values, 1 in a
    // new object.
    if (PaperReadAtLeast(104)) ar >> m_bTag2 >> m_bTag3;
}
