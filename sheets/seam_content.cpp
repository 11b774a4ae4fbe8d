// Stand-ins for the table grid, the free-cell grid and the cells until
// their own files are written; these files then replace this one. Their
// archives refuse to run so that no sheet is stored without its content.
#include "sheets/papergrid.h"
#include "sheets/papergrid2.h"

IMPLEMENT_SERIAL(CPaperCellBase, CObject, 2)
IMPLEMENT_SERIAL(CPaperCell2, CPaperCellBase, 2)
IMPLEMENT_SERIAL(CPaperGrid, CObject, 2)
IMPLEMENT_SERIAL(CPaperGrid2, CObject, 2)

namespace {
// Throws, so a Serialize that calls it ends there and the exception reaches whoever runs the
// archive.
[[noreturn]] void NotAvailable(const char* what) {
    CArchive::Throw(CArchiveException::generic, std::string(what) + " cannot be stored or read yet");
}
}  // namespace

// Frees the draw object held by this cell; the pointer has to come from new or be null.
CPaperCellBase::~CPaperCellBase() { delete m_pCellDraw; }

// m_pCellDraw is left out: copying the pointer would make two destructors delete one object. The
// target keeps the one it has.
CPaperCellBase& CPaperCellBase::operator=(const CPaperCellBase& other) {
    m_strSource = other.m_strSource;
    m_strText = other.m_strText;
    m_rcCell = other.m_rcCell;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nAlign = other.m_nAlign;
    return *this;
}

// Only the reset is done: true puts the source text back into m_strText, false leaves it, and no
// variable is replaced.
void CPaperCellBase::ReplaceVar(CObList&, bool fromSource, int, CObject*) {
    if (fromSource) m_strText = m_strSource;
}

void CPaperCellBase::ClearDisplayText() { m_strText.Empty(); }

void CPaperCellBase::Serialize(CArchive&) { NotAvailable("CPaperCellBase"); }

CPaperCell2& CPaperCell2::operator=(const CPaperCell2& other) {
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

CPaperGrid& CPaperGrid::operator=(const CPaperGrid& other) {
    if (this == &other) return *this;
    // Both grids then hold the same m_pPaper value.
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
// Gives null for every row and column, so the result must be tested before use.
CPaperCellBase* CPaperGrid::GetCell(int, int) { return nullptr; }

CPaperGrid2& CPaperGrid2::operator=(const CPaperGrid2& other) {
    // Without this test, assigning a grid to itself would empty the very list it is about to copy.
    if (this == &other) return *this;
    m_arrCell.RemoveAll();
    for (CPaperCell2* cell : other.m_arrCell) {
        // New cells are filled by the CPaperCell2 assignment, in the source's order, so the grids
        // share no cell object.
        auto* copy = new CPaperCell2;
        *copy = *cell;
        m_arrCell.AddTail(copy);
    }
    m_rcBody = other.m_rcBody;
    m_nPages = other.m_nPages;
    return *this;
}

void CPaperGrid2::DrawGrid(CDC*, LONG) {}
void CPaperGrid2::InitPaperGrid(CDC*) {}
void CPaperGrid2::InitGrid() { m_arrCell.RemoveAll(); }
void CPaperGrid2::Serialize(CArchive&) { NotAvailable("CPaperGrid2"); }
