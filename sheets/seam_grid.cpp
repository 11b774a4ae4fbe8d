// Stand-in until the real classes are written; its archive refuses to run
// so that no sheet is stored without its content.
#include "sheets/papergrid.h"

IMPLEMENT_SERIAL(CPaperGrid, CObject, 2)

namespace {
[[noreturn]] void NotAvailable(const char* what) {
    CArchive::Throw(CArchiveException::generic, std::string(what) + " cannot be stored or read yet");
}
}  // namespace

CPaperGrid& CPaperGrid::operator=(const CPaperGrid& other) {
    if (this == &other) return *this;
    m_pPaper = other.m_pPaper;
    m_nBars = other.m_nBars;
    m_nRows = other.m_nRows;
    m_nCols = other.m_nCols;
    m_nFixedRows = other.m_nFixedRows;
    m_nFixedTailRows = other.m_nFixedTailRows;
    m_rcGrid = other.m_rcGrid;
    m_arrPageFirstRow = other.m_arrPageFirstRow;
    m_arrPageRowCount = other.m_arrPageRowCount;
    m_nPages = other.m_nPages;
    return *this;
}

void CPaperGrid::Serialize(CArchive&) { NotAvailable("CPaperGrid"); }
void CPaperGrid::InitPaperGrid(CDC*) {}
void CPaperGrid::InitPaperGrid() {}
void CPaperGrid::DrawGrid(CDC*, LONG) {}
CPaperCellBase* CPaperGrid::GetCell(int, int) { return nullptr; }
