// Stand-in until the real classes are written; its archive refuses to run
// so that no sheet is stored without its content.
#include "sheets/papergrid.h"

IMPLEMENT_SERIAL(CPaperCellBase, CObject, 2)
IMPLEMENT_SERIAL(CPaperCell2, CPaperCellBase, 2)

namespace {
[[noreturn]] void NotAvailable(const char* what) {
    CArchive::Throw(CArchiveException::generic, std::string(what) + " cannot be stored or read yet");
}
}  // namespace

// The cell owns m_pCellDraw. Assignment does not copy that pointer, so a copy and its source do
// not delete the same object.
CPaperCellBase::~CPaperCellBase() { delete m_pCellDraw; }

CPaperCellBase& CPaperCellBase::operator=(const CPaperCellBase& other) {
    m_strSource = other.m_strSource;
    m_strText = other.m_strText;
    m_rcCell = other.m_rcCell;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nAlign = other.m_nAlign;
    return *this;
}

// With fromSource the shown text goes back to the source text; without it nothing changes. The
// list, number and object are not used.
void CPaperCellBase::ReplaceVar(CObList&, bool fromSource, int, CObject*) {
    if (fromSource) m_strText = m_strSource;
}

void CPaperCellBase::ClearDisplayText() { m_strText.Empty(); }

// Throws for storing and reading alike, before the archive is touched.
void CPaperCellBase::Serialize(CArchive&) { NotAvailable("CPaperCellBase"); }

CPaperCell2& CPaperCell2::operator=(const CPaperCell2& other) {
    // The base operator copies texts, rectangle, size and alignment; the position fields follow
    // here.
    CPaperCellBase::operator=(other);
    m_nPosLeft = other.m_nPosLeft;
    m_nPosWidth = other.m_nPosWidth;
    m_nPosTop = other.m_nPosTop;
    m_nPosHeight = other.m_nPosHeight;
    return *this;
}

void CPaperCell2::InitPaperCell(CDC*) {}
void CPaperCell2::DrawCell(CDC*) {}
void CPaperCell2::Serialize(CArchive&) { NotAvailable("CPaperCell2"); }
