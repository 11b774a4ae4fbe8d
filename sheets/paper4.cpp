// The drawn-page sheet, the outside-document sheet and the old column record.
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "sheets/listutil.h"
#include "sheets/paperkinds.h"
#include "sheets/sheetfont.h"

// Registers the classes for loading by name. As in MFC, the name and the schema number 2 belong to
// the stored form, so changing either affects reading existing files.
IMPLEMENT_SERIAL(CPaper4, CPaperBase, 2)
IMPLEMENT_SERIAL(CPaper4Page, CObject, 2)
IMPLEMENT_SERIAL(CPaper5, CPaperBase, 2)
IMPLEMENT_SERIAL(CPageCol, CObject, 2)

namespace {

// The three page fonts start out differing only in height.
LOGFONT PageFont(LONG height) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfCharSet = 134;
    lf.lfOutPrecision = 4;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 34;
    SetFaceName(lf, "宋体");
    return lf;
}

// Reads through int32_t so that the stored width matches the int32_t casts on the storing side,
// whatever the size of int.
void ReadInt(CArchive& ar, int& to) {
    int32_t v;
    ar >> v;
    to = v;
}

}  // namespace

// ---- page of a drawn-page sheet ----

CPaper4Page& CPaper4Page::operator=(const CPaper4Page& other) {
    // Without this test a self-assignment would empty the list before copying from it.
    if (this == &other) return *this;
    m_lstShapes.RemoveAll();
    for (CPaperShape* shape : other.m_lstShapes) {
        // The shape is created anew from its type number, so the two pages share no shapes. The
        // unique_ptr holds it until the list takes it over, so a throwing assignment does not leak
        // it.
        std::unique_ptr<CPaperShape> copy(CPaperShape::CreateShape(shape->m_nShapeType));
        if (!copy) continue;   // a kind the factory does not know
        *copy = shape;
        m_lstShapes.AddTail(copy.release());
    }
    return *this;
}

void CPaper4Page::Serialize(CArchive& ar) {
    // A page that already has shapes is emptied first, so loading replaces them.
    if (ar.IsLoading()) m_lstShapes.RemoveAll();
    SerializeList(m_lstShapes, ar);
}

// ---- kind 4: drawn pages ----

CPaper4::CPaper4() : m_lfPageFont1(PageFont(-9)), m_lfPageFont2(PageFont(-10)), m_lfPageFont3(PageFont(-6)) {
    // Loading does not change this: the base class reads the stored kind and drops it.
    m_nPaperType = 4;
    m_dScaleX = 1000.0;
    m_dScaleY = 200.0;
    m_bColor = 1;
}

// A null pointer, a sheet of another kind or the sheet itself leaves this one unchanged, because
// the cast or the comparison fails.
void CPaper4::operator=(const CPaperBase* other) {
    if (auto* o = dynamic_cast<const CPaper4*>(other); o && o != this) *this = *o;
}

CPaper4& CPaper4::operator=(const CPaper4& other) {
    if (this == &other) return *this;
    CPaperBase::operator=(other);
    m_nPenWidth1 = other.m_nPenWidth1;
    m_nPenWidth2 = other.m_nPenWidth2;
    m_nPenWidth3 = other.m_nPenWidth3;
    LOGFONT* mine[3] = {&m_lfPageFont1, &m_lfPageFont2, &m_lfPageFont3};
    const LOGFONT* theirs[3] = {&other.m_lfPageFont1, &other.m_lfPageFont2, &other.m_lfPageFont3};
    for (int i = 0; i < 3; ++i) CopySheetFont(*mine[i], *theirs[i]);
    // Pages are copied one by one into new objects, so later changes to either sheet's pages do
    // not show in the other.
    m_lstPages.RemoveAll();
    for (CPaper4Page* page : other.m_lstPages) {
        auto* copy = new CPaper4Page;
        *copy = *page;
        m_lstPages.AddTail(copy);
    }
    return *this;
}

// The order is fixed by the file: base part, three pen widths, three fonts, pages. Both branches
// must change together.
void CPaper4::Serialize(CArchive& ar) {
    CPaperBase::Serialize(ar);
    LOGFONT* fonts[3] = {&m_lfPageFont1, &m_lfPageFont2, &m_lfPageFont3};
    if (ar.IsStoring()) {
        ar << int32_t(m_nPenWidth1) << int32_t(m_nPenWidth2) << int32_t(m_nPenWidth3);
        for (LOGFONT* lf : fonts) WriteSheetFont(ar, *lf);
        m_lstPages.Serialize(ar);
        return;
    }
    ReadInt(ar, m_nPenWidth1);
    ReadInt(ar, m_nPenWidth2);
    ReadInt(ar, m_nPenWidth3);
    for (LOGFONT* lf : fonts) ReadSheetFont(ar, *lf);
    m_lstPages.RemoveAll();
    // Null entries are dropped here because drawing and copying use the page pointers without a
    // test.
    ReadListWithoutNulls(m_lstPages, ar);
}

void CPaper4::InitPaper(CDC* dc) {
    // The scope object needs a name: an unnamed temporary would be gone before the base call runs.
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    CPaperBase::InitPaper(dc);
}

// The page is already in the sheet's list when it is returned, so the caller fills it but must not
// delete it.
CPaper4Page* CPaper4::AddPage() {
    auto* page = new CPaper4Page;
    m_lstPages.AddTail(page);
    return page;
}

// Pages count from 1, so page 1 is list entry 0. The base call comes first and records the page
// row even for a page outside the list; after it come the title, head and foot items, and the
// shapes last, on top of them.
void CPaper4::DrawPaper(CDC* dc, LONG page) {
    CCellMarginScope margins(m_nCellMarginH, m_nCellMarginV);
    CPaperBase::DrawPaper(dc, page);
    if (page < 1 || page > m_lstPages.GetCount()) return;
    DrawPaperAddInf(dc);
    for (CPaperShape* shape : m_lstPages.GetAt(page - 1)->m_lstShapes) shape->Draw(dc);
}

// ---- kind 5: outside document ----

CPaper5::CPaper5() { m_nPaperType = 5; }

void CPaper5::operator=(const CPaperBase* other) {
    if (auto* o = dynamic_cast<const CPaper5*>(other); o && o != this) *this = *o;
}

CPaper5& CPaper5::operator=(const CPaper5& other) {
    CPaperBase::operator=(other);
    return *this;
}

// Returns 1 for an empty path or one that is not a regular file, else 0. The 0 means the path was
// handed to the desktop, not that a program opened it.
int CPaper5::OpenPaper(CString path) {
    std::error_code ec;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(std::filesystem::u8path(path.c_str()), ec)) return 1;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path.c_str())));
    return 0;
}

// Returns 0 on success, 1 when the source cannot be opened and -1 when the copy fails. An existing
// target is overwritten.
int CPaper5::CopyPaper(CString source, CString target) {
    namespace fs = std::filesystem;
    {
        // The inner block closes the probe before the copy starts.
        std::ifstream probe(fs::u8path(source.c_str()), std::ios::binary);
        if (source.IsEmpty() || !probe) return 1;
    }
    std::error_code ec;
    // Every missing folder along the target, outermost first.
    for (size_t slash = target.find('/', 1); slash != CString::npos; slash = target.find('/', slash + 1)) {
        // For "/a/b/c.txt" the folders tried are "/a/" and "/a/b/"; searching from index 1 skips
        // the root slash. A folder that cannot be made is not reported here but shows up as a
        // failed copy.
        fs::path folder = fs::u8path(target.substr(0, slash + 1));
        if (!fs::exists(folder, ec)) fs::create_directory(folder, ec);
    }
    bool ok = fs::copy_file(fs::u8path(source.c_str()), fs::u8path(target.c_str()),
                            fs::copy_options::overwrite_existing, ec);
    return ok && !ec ? 0 : -1;
}

// ---- old column record ----

CPageCol& CPageCol::operator=(const CPageCol& other) {
    m_nData1 = other.m_nData1;
    m_nData2 = other.m_nData2;
    m_nData3 = other.m_nData3;
    m_nData4 = other.m_nData4;
    return *this;
}

// Four 32-bit values in fixed order, with no version test.
void CPageCol::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nData1) << int32_t(m_nData2) << int32_t(m_nData3) << int32_t(m_nData4);
    } else {
        ReadInt(ar, m_nData1);
        ReadInt(ar, m_nData2);
        ReadInt(ar, m_nData3);
        ReadInt(ar, m_nData4);
    }
}
