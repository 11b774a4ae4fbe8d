/*
 * Copies and archives the small records from which a table grid is built. Each record has one
 * Serialize for both directions: the storing branch returns early and the rest loads, so a change
 * of field order in one branch must be made in the other. Integer fields travel as int32_t and
 * come back through ReadInt. Where older data holds fewer or narrower fields, loading asks
 * PaperReadAtLeast, so the version being read must be set before a record is loaded. The free-cell
 * item also owns a cell, which it copies, archives and deletes.
 */
#include "sheets/papergridrec.h"

#include <memory>

#include "sheets/paperbase.h"
#include "sheets/papercell2.h"
#include "sheets/paperhead.h"

IMPLEMENT_SERIAL(CPaperCol, CObject, 2)
IMPLEMENT_SERIAL(CPaperHeadItem, CObject, 2)
IMPLEMENT_SERIAL(CPaperRowInfo, CObject, 2)
IMPLEMENT_SERIAL(CPaperCellFormat, CObject, 2)
IMPLEMENT_SERIAL(CPaperFixedItem, CObject, 2)

namespace {

// Reads the same fixed 32 bits that the storing branches write with their int32_t casts, whatever
// the size of int.
int ReadInt(CArchive& ar) {
    int32_t v;
    ar >> v;
    return v;
}

double ReadDouble(CArchive& ar) {
    double v;
    ar >> v;
    return v;
}

}  // namespace

// ---- column ----

CPaperCol& CPaperCol::operator=(const CPaperCol& other) {
    m_nAlign = other.m_nAlign;
    m_nWidth = other.m_nWidth;
    m_bVisible = other.m_bVisible;
    m_bHLine = other.m_bHLine;
    m_bVLine = other.m_bVLine;
    m_nID = other.m_nID;
    // The handle strip and right edge are copied although Serialize leaves them out, so a copy
    // keeps the last layout's values while a loaded column does not get them.
    m_rcHandle = other.m_rcHandle;
    m_nRight = other.m_nRight;
    return *this;
}

void CPaperCol::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nAlign) << int32_t(m_nWidth) << int32_t(m_bVisible) << int32_t(m_bHLine)
           << int32_t(m_bVLine) << int32_t(m_nID);
        return;
    }
    m_nAlign = ReadInt(ar);
    m_nWidth = ReadInt(ar);
    m_bVisible = ReadInt(ar);
    m_bHLine = ReadInt(ar);
    m_bVLine = ReadInt(ar);
    m_nID = ReadInt(ar);
}

// ---- head or tail text ----

CPaperHeadItem& CPaperHeadItem::operator=(const CPaperHeadItem& other) {
    m_strText = other.m_strText;
    m_nRow = other.m_nRow;
    m_nRowSpan = other.m_nRowSpan;
    m_nCol = other.m_nCol;
    m_nColSpan = other.m_nColSpan;
    m_nAlign = other.m_nAlign;
    m_nID = other.m_nID;
    m_nLinkID = other.m_nLinkID;
    return *this;
}

void CPaperHeadItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strText << int32_t(m_nRow) << int32_t(m_nRowSpan) << int32_t(m_nCol) << int32_t(m_nColSpan)
           << int32_t(m_nAlign) << int32_t(m_nID) << int32_t(m_nLinkID);
        return;
    }
    ar >> m_strText;
    m_nRow = ReadInt(ar);
    m_nRowSpan = ReadInt(ar);
    m_nCol = ReadInt(ar);
    m_nColSpan = ReadInt(ar);
    m_nAlign = ReadInt(ar);
    m_nID = ReadInt(ar);
    m_nLinkID = ReadInt(ar);
}

// ---- row information ----

CPaperRowInfo& CPaperRowInfo::operator=(const CPaperRowInfo& other) {
    m_strInfo1 = other.m_strInfo1;
    m_strInfo2 = other.m_strInfo2;
    m_strInfo3 = other.m_strInfo3;
    m_strInfo4 = other.m_strInfo4;
    m_strInfo5 = other.m_strInfo5;
    m_strInfo6 = other.m_strInfo6;
    return *this;
}

// The pointer leads to the record's own string, so writing through it changes the record, and it
// must not outlive the record. Numbers start at 1: both 0 and 7 give null.
CString* CPaperRowInfo::Info(int n) {
    switch (n) {
    case 1: return &m_strInfo1;
    case 2: return &m_strInfo2;
    case 3: return &m_strInfo3;
    case 4: return &m_strInfo4;
    case 5: return &m_strInfo5;
    case 6: return &m_strInfo6;
    default: return nullptr;
    }
}

void CPaperRowInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strInfo1 << m_strInfo2 << m_strInfo3 << m_strInfo4 << m_strInfo5 << m_strInfo6;
        return;
    }
    ar >> m_strInfo1;
    // The texts came in three steps: data of version 112 holds one text, version 113 to 122 three,
    // and version 123 all six. Texts that the data lacks keep the value they had before the load.
    if (PaperReadAtLeast(113)) ar >> m_strInfo2 >> m_strInfo3;
    if (PaperReadAtLeast(123)) ar >> m_strInfo4 >> m_strInfo5 >> m_strInfo6;
}

// ---- cell number format ----

CPaperCellFormat& CPaperCellFormat::operator=(const CPaperCellFormat& other) {
    m_nRow = other.m_nRow;
    m_nCol = other.m_nCol;
    m_nFormat = other.m_nFormat;
    m_nFlag = other.m_nFlag;
    return *this;
}

void CPaperCellFormat::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The format pair goes before the position, unlike the order of the members; loading
        // relies on this order.
        ar << int32_t(m_nFormat) << int32_t(m_nFlag) << int32_t(m_nRow) << int32_t(m_nCol);
        return;
    }
    m_nFormat = ReadInt(ar);
    m_nFlag = ReadInt(ar);
    m_nRow = ReadInt(ar);
    m_nCol = ReadInt(ar);
}

// ---- old free-cell item ----

CPaperFixedItem::~CPaperFixedItem() { delete m_pCell; }

CPaperFixedItem& CPaperFixedItem::operator=(const CPaperFixedItem& other) {
    // Without this test, self-assignment would delete the very cell that is to be copied below.
    if (this == &other) return *this;
    m_dLeft = other.m_dLeft;
    m_dWidth = other.m_dWidth;
    m_nHKind = other.m_nHKind;
    m_dTop = other.m_dTop;
    m_dHeight = other.m_dHeight;
    m_nVKind = other.m_nVKind;
    m_strText = other.m_strText;
    delete m_pCell;
    m_pCell = nullptr;
    // Each item gets a cell of its own, because the destructor deletes it; a shared pointer would
    // be deleted twice.
    if (other.m_pCell) {
        m_pCell = new CPaperCell2;
        *m_pCell = *other.m_pCell;
    }
    return *this;
}

void CPaperFixedItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dLeft << m_dWidth << int32_t(m_nHKind) << m_dTop << m_dHeight << int32_t(m_nVKind) << m_strText
           << BYTE(m_pCell ? 1 : 0);
        if (m_pCell) m_pCell->Serialize(ar);
        return;
    }
    if (PaperReadAtLeast(103)) {
        m_dLeft = ReadDouble(ar);
        m_dWidth = ReadDouble(ar);
        m_nHKind = ReadInt(ar);
        m_dTop = ReadDouble(ar);
        m_dHeight = ReadDouble(ar);
        m_nVKind = ReadInt(ar);
    } else {
        // Data before version 103 holds four 32-bit integers in the order left, width, top,
        // height, with no kinds between them. Both kinds become 0, so the numbers count as
        // percentages.
        m_dLeft = ReadInt(ar);
        m_dWidth = ReadInt(ar);
        m_dTop = ReadInt(ar);
        m_dHeight = ReadInt(ar);
        m_nHKind = m_nVKind = 0;
    }
    ar >> m_strText;
    BYTE present;
    ar >> present;
    if (present) {
        // Built aside so that a short read leaves no half-read cell behind.
        auto cell = std::make_unique<CPaperCell2>();
        cell->Serialize(ar);
        delete m_pCell;
        m_pCell = cell.release();
    }
}

void CPaperFixedItem::ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet) {
    if (!m_pCell) return;
    // With fromSource the substitution starts again from m_strText, which stays unchanged, so the
    // tokens can be filled anew for another page. Otherwise it goes on from the text already
    // displayed, filling tokens that an earlier pass left.
    m_pCell->m_strText = CPaperBase::SubstituteTokens(fromSource ? m_strText : m_pCell->m_strText, vars, page,
                                                      DynamicDowncast<CPaperBase>(sheet));
}
