/*
 * Defines the process-wide settings of sheet files and layout, and archives the header record.
 * Loading a header publishes its version in m_nVersionRead, which PaperReadAtLeast consults, so
 * the header must be read before the sheet records that follow it. CCellMarginScope exchanges the
 * margin statics for the length of one pass.
 */
#include "sheets/paperhead.h"

#include "sheets/papercelldraw.h"

IMPLEMENT_SERIAL(CPaperHeadInfo, CObject, 2)

int CPaperHeadInfo::m_nVersionRead = 123;
int CPaperHeadInfo::m_nVersionPaper = 123;
int CPaperHeadInfo::m_nCellInteralH = 30;
int CPaperHeadInfo::m_nCellInteralV = 80;
int CPaperHeadInfo::m_nSavingFormat = 0;

double CPaperCellDraw::m_dCofficientX = 500.0;
double CPaperCellDraw::m_dCofficientY = 500.0;
bool CPaperCellDraw::m_bColor = true;

CPaperHeadInfo::CPaperHeadInfo() : m_nVersion(m_nVersionPaper) {}

CPaperHeadInfo& CPaperHeadInfo::operator=(const CPaperHeadInfo& other) {
    m_nVersion = other.m_nVersion;
    m_nPaperType = other.m_nPaperType;
    m_nPaperID = other.m_nPaperID;
    m_nReserved1 = other.m_nReserved1;
    m_nReserved2 = other.m_nReserved2;
    m_strPaperName = other.m_strPaperName;
    m_strReserved1 = other.m_strReserved1;
    m_strReserved2 = other.m_strReserved2;
    return *this;
}

void CPaperHeadInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Saving stamps the current version, so a header loaded from older data changes its own
        // m_nVersion here.
        m_nVersion = m_nVersionPaper;
        ar << int32_t(m_nVersion) << int32_t(m_nPaperType) << int32_t(m_nPaperID) << int32_t(m_nReserved1)
           << m_strPaperName << m_strReserved1 << m_strReserved2 << int32_t(m_nReserved2);
        return;
    }
    int32_t version, type, id, reserved1;
    ar >> version >> type >> id >> reserved1 >> m_strPaperName >> m_strReserved1 >> m_strReserved2;
    m_nVersion = version;
    m_nVersionRead = version;
    m_nPaperType = type;
    m_nPaperID = id;
    m_nReserved1 = reserved1;
    // Version 100 data ends after the three strings. The field stands last in the record so that
    // the part before it reads alike in both layouts.
    if (version >= 101) {
        int32_t reserved2;
        ar >> reserved2;
        m_nReserved2 = reserved2;
    }
}

CCellMarginScope::CCellMarginScope(int h, int v)
    : m_nOldH(CPaperHeadInfo::m_nCellInteralH), m_nOldV(CPaperHeadInfo::m_nCellInteralV) {
    CPaperHeadInfo::m_nCellInteralH = h;
    CPaperHeadInfo::m_nCellInteralV = v;
}

CCellMarginScope::~CCellMarginScope() {
    CPaperHeadInfo::m_nCellInteralH = m_nOldH;
    CPaperHeadInfo::m_nCellInteralV = m_nOldV;
}
