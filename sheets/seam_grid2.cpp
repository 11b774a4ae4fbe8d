// Stand-in until the real classes are written; its archive refuses to run
// so that no sheet is stored without its content.
#include "sheets/papergrid2.h"

IMPLEMENT_SERIAL(CPaperGrid2, CObject, 2)

namespace {
[[noreturn]] void NotAvailable(const char* what) {
    CArchive::Throw(CArchiveException::generic, std::string(what) + " cannot be stored or read yet");
}
}  // namespace

CPaperGrid2& CPaperGrid2::operator=(const CPaperGrid2& other) {
    if (this == &other) return *this;
    m_arrCell.RemoveAll();
    for (CPaperCell2* cell : other.m_arrCell) {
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
