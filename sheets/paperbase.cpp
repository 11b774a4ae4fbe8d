/*
 * Holds what the sheet kinds have in common: paper and margins, fonts, title, head and foot items,
 * variables, page texts and defines, with their copying, drawing and archive form. A derived sheet
 * calls these methods first and then adds its own part, as CPaper4 does. Drawing here records the
 * page rectangle, while DrawPaperAddInf draws the added items when a derived sheet asks for it.
 * Loading follows the version of the file being read, so the order of fields in Serialize is a
 * file format and not a matter of taste.
 */
#include "sheets/paperbase.h"

#include "sheets/drawcmd.h"
#include "sheets/listutil.h"
#include "sheets/sheetfont.h"

IMPLEMENT_SERIAL(CPaperBase, CObject, 2)

namespace {

// Gives the target its own new objects, made as plain T. That is why the defines, held by base
// pointer, are copied with Clone instead. The target is emptied first, so both arguments must not
// be the same list.
template <class T>
void CopyList(CTypedObList<T>& to, const CTypedObList<T>& from) {
    to.RemoveAll();
    for (T* item : from) {
        T* copy = new T;
        *copy = *item;
        to.AddTail(copy);
    }
}

// Name and description of the variables a new sheet starts with. The bound of 20 matches the rows
// exactly; a larger bound would leave null pointers that the constructor passes on to CPaperVar.
const char* const kBuiltinVars[20][2] = {
    {"[PAGES]", "总页数"},
    {"[PAGES_NN]", "总页数"},
    {"[PAGES_NNN]", "总页数"},
    {"[PAGE]", "当前页"},
    {"[PAGE_NN]", "当前页"},
    {"[PAGE_NNN]", "当前页"},
    {"[PAGE_1STINFO]", "当前页_首信息"},
    {"[PAGE_LASTINFO]", "当前页_末信息"},
    {"[SCALE_X]", "水平方向比例"},
    {"[SCALE_Y]", "竖直方向比例"},
    {"[PAGE_1STINFO_2]", "当前页_首信息"},
    {"[PAGE_LASTINFO_2]", "当前页_末信息"},
    {"[PAGE_1STINFO_3]", "当前页_首信息"},
    {"[PAGE_LASTINFO_3]", "当前页_末信息"},
    {"[PAGE_1STINFO_4]", "当前页_首信息"},
    {"[PAGE_LASTINFO_4]", "当前页_末信息"},
    {"[PAGE_1STINFO_5]", "当前页_首信息"},
    {"[PAGE_LASTINFO_5]", "当前页_末信息"},
    {"[PAGE_1STINFO_6]", "当前页_首信息"},
    {"[PAGE_LASTINFO_6]", "当前页_末信息"},
};

}  // namespace

// m_pVarList starts out pointing at the sheet's own m_lstVarCopy, and Serialize relies on that to
// tell whether an outside list has been set.
CPaperBase::CPaperBase()
    : m_lfFont1(SheetFont(-12, 700, "黑体")), m_lfFont2(SheetFont(-8, 400, "黑体")), m_pVarList(&m_lstVarCopy) {
    for (const auto& v : kBuiltinVars) m_lstVars.AddTail(new CPaperVar(v[0], "", v[1]));
}

CPaperBase::~CPaperBase() = default;

void CPaperBase::operator=(const CPaperBase*) {
    // A plain base sheet has no kind assignment of its own.
}

// Copies settings and makes deep copies of the lists. m_pVarList and m_lstVarCopy are left as they
// are: a copied pointer could aim at a list inside the other sheet and dangle once that sheet is
// gone.
CPaperBase& CPaperBase::operator=(const CPaperBase& other) {
    if (this == &other) return *this;
    m_nUseType = other.m_nUseType;
    m_nExportType = other.m_nExportType;
    m_nPaperType = other.m_nPaperType;
    m_nPaperID = other.m_nPaperID;
    m_strPaperName = other.m_strPaperName;
    m_strDataPath = other.m_strDataPath;
    m_strPath = other.m_strPath;
    m_strPath2 = other.m_strPath2;
    m_pfnFill = other.m_pfnFill;
    m_pfnFillPages = other.m_pfnFillPages;
    m_bNeedInit = other.m_bNeedInit;
    m_nOrientation = other.m_nOrientation;
    m_nMarginTop = other.m_nMarginTop;
    m_nMarginBottom = other.m_nMarginBottom;
    m_nMarginLeft = other.m_nMarginLeft;
    m_nMarginRight = other.m_nMarginRight;
    for (int i = 0; i < 7; ++i) m_nPaperVarIndex[i] = other.m_nPaperVarIndex[i];
    CopySheetFont(m_lfFont1, other.m_lfFont1);
    CopySheetFont(m_lfFont2, other.m_lfFont2);
    CopyList(m_lstTitleItems, other.m_lstTitleItems);
    CopyList(m_lstHeadItems, other.m_lstHeadItems);
    CopyList(m_lstFootItems, other.m_lstFootItems);
    CopyList(m_lstVars, other.m_lstVars);
    m_rcTitle = other.m_rcTitle;
    m_rcHead = other.m_rcHead;
    m_rcFoot = other.m_rcFoot;
    m_rcExtra1 = other.m_rcExtra1;
    m_rcExtra2 = other.m_rcExtra2;
    m_nTitleLineHeight = other.m_nTitleLineHeight;
    m_nHeadLineHeight = other.m_nHeadLineHeight;
    m_nFootLineHeight = other.m_nFootLineHeight;
    m_nIndentLeft = other.m_nIndentLeft;
    m_nIndentRight = other.m_nIndentRight;
    m_rcPaper = other.m_rcPaper;
    m_rcBody = other.m_rcBody;
    m_arrPageInfo = other.m_arrPageInfo;
    m_dScaleX = other.m_dScaleX;
    m_dScaleY = other.m_dScaleY;
    m_bColor = other.m_bColor;
    m_lstDefines.RemoveAll();
    // Clone is asked of the define itself, so the copy can keep its derived class, which a new
    // base object could not.
    for (CPaperDefineBase* def : other.m_lstDefines) m_lstDefines.AddTail(def->Clone());
    m_nCellMarginH = other.m_nCellMarginH;
    m_nCellMarginV = other.m_nCellMarginV;
    return *this;
}

void CPaperBase::SetPaperRect(CRect rect) {
    if (m_nPaperType == 3) return;   // cells placed by percent keep their form's paper
    m_rcPaper = rect;
}

// A plain sheet adds nothing to the list.
void CPaperBase::GetOwnerDrawList(CObList&, int) {}

// Reaches only the title, head and foot items. Each also receives the sheet itself, so it can ask
// for sheet data while replacing.
void CPaperBase::ReplaceVar(CObList& vars, bool fromSource, int page) {
    for (auto* list : {&m_lstTitleItems, &m_lstHeadItems, &m_lstFootItems})
        for (CPaperAddedItem* item : *list) item->ReplaceVar(vars, fromSource, page, this);
}

void CPaperBase::DrawPaperAddInf(CDC* dc) {
    for (auto* list : {&m_lstTitleItems, &m_lstHeadItems, &m_lstFootItems})
        for (CPaperAddedItem* item : *list) item->DrawItem(dc);
}

// The page number is not used, and nothing is put on the context; only a page row is recorded if
// output is on. The local copy is there because OutputPageInfo takes a non-const pointer.
void CPaperBase::DrawPaper(CDC* dc, LONG) {
    RECT rc = m_rcPaper;
    CPaperOutput::OutputPageInfo(dc, &rc);
}

void CPaperBase::GetPaperHeadInfo(CPaperHeadInfo& head) const {
    head.m_nPaperType = m_nPaperType;
    head.m_nPaperID = m_nPaperID;
    head.m_strPaperName = m_strPaperName;
}

// ---- page information ----

void CPaperBase::SetPageInfo(int page, CString text) {
    if (page < 1) return;
    // Pages count from 1 and the array from 0. Setting page 5 on an empty array grows it to five
    // entries, the last one holding the text.
    m_arrPageInfo.SetAtGrow(page - 1, text);
}

void CPaperBase::InsertPageInfo(int page, CString text) {
    if (page < 1) return;
    if (m_arrPageInfo.GetSize() < page) m_arrPageInfo.SetSize(page);
    m_arrPageInfo.InsertAt(page - 1, text);
}

void CPaperBase::RemovePageInfo(int page) {
    if (page >= 1 && page <= m_arrPageInfo.GetSize()) m_arrPageInfo.RemoveAt(page - 1);
}

// Field 0 is the whole text, and fields from 1 up are its parts between bars. For "a|bc|d" and
// field 2, one bar is skipped, start becomes 2, the next bar is at 4, and "bc" comes back. Field 4
// runs out of bars and gives an empty string, as does a page outside the array.
CString CPaperBase::GetPageInfo(int page, int field) const {
    if (page < 1 || page > m_arrPageInfo.GetSize() || field < 0) return CString();
    const CString& info = m_arrPageInfo[page - 1];
    if (field == 0) return info;
    size_t start = 0;
    for (int f = 1; f < field; ++f) {
        size_t bar = info.find('|', start);
        if (bar == CString::npos) return CString();
        start = bar + 1;
    }
    size_t end = info.find('|', start);
    return CString(info.substr(start, end == CString::npos ? CString::npos : end - start));
}

// ---- archive ----

void CPaperBase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // When the pointer aims at m_lstVarCopy itself, the copy is already up to date, and
        // emptying it would destroy the very list to be read.
        if (m_pVarList && m_pVarList != &m_lstVarCopy) {
            // A stored sheet carries the variables it was shown with.
            m_lstVarCopy.RemoveAll();
            for (CObject* obj : *m_pVarList)
                if (auto* var = DynamicDowncast<CPaperVar>(obj)) m_lstVarCopy.AddTail(new CPaperVar(*var));
        }
        // Storing has no version tests, so all fields go out in the newest layout. The version
        // recorded for the file must be at least 118, or loading would skip fields that are there
        // and misread the rest.
        ar << int32_t(m_nPaperType) << int32_t(m_nPaperID) << m_strPaperName << m_strPath << m_strPath2
           << int32_t(m_bNeedInit) << int32_t(m_nOrientation) << int32_t(m_nMarginTop) << int32_t(m_nMarginBottom)
           << int32_t(m_nMarginLeft) << int32_t(m_nMarginRight);
        WriteSheetFont(ar, m_lfFont1);
        WriteSheetFont(ar, m_lfFont2);
        for (const RECT* r : {&m_rcTitle, &m_rcHead, &m_rcFoot, &m_rcExtra1, &m_rcExtra2}) ar.WriteRECT(*r);
        ar << int32_t(m_nTitleLineHeight) << int32_t(m_nHeadLineHeight) << int32_t(m_nFootLineHeight)
           << int32_t(m_nIndentLeft) << int32_t(m_nIndentRight);
        ar.WriteRECT(m_rcPaper);
        ar.WriteRECT(m_rcBody);
        for (int v : m_nPaperVarIndex) ar << int32_t(v);
        m_arrPageInfo.Serialize(ar);
        // The scales and m_bColor go out in their own types, without a cast, so changing a
        // member's type changes the file.
        ar << m_dScaleX << m_dScaleY << m_bColor << int32_t(m_nExportType) << int32_t(m_nUseType)
           << int32_t(m_nCellMarginH) << int32_t(m_nCellMarginV);
        m_lstTitleItems.Serialize(ar);
        m_lstHeadItems.Serialize(ar);
        m_lstFootItems.Serialize(ar);
        m_lstVars.Serialize(ar);
        m_lstDefines.Serialize(ar);
        m_lstVarCopy.Serialize(ar);
        return;
    }

    // The constructor has already filled m_lstVars with the built-in variables, and files too old
    // to hold defines or variable copies skip those reads below. Emptying all six lists first
    // keeps old entries from surviving a load.
    m_lstTitleItems.RemoveAll();
    m_lstHeadItems.RemoveAll();
    m_lstFootItems.RemoveAll();
    m_lstVars.RemoveAll();
    m_lstDefines.RemoveAll();
    m_lstVarCopy.RemoveAll();

    auto readInt = [&ar](int& to) {
        int32_t v;
        ar >> v;
        to = v;
    };
    // The stored kind is read and dropped: the sheet keeps the kind of its
    // class, which is what every caller dispatches on.
    int storedKind;
    readInt(storedKind);
    readInt(m_nPaperID);
    ar >> m_strPaperName >> m_strPath;
    // A field whose version test fails keeps the value it had before loading.
    if (PaperReadAtLeast(108)) ar >> m_strPath2;
    readInt(m_bNeedInit);
    readInt(m_nOrientation);
    readInt(m_nMarginTop);
    readInt(m_nMarginBottom);
    readInt(m_nMarginLeft);
    readInt(m_nMarginRight);
    ReadSheetFont(ar, m_lfFont1);
    ReadSheetFont(ar, m_lfFont2);
    for (RECT* r : {&m_rcTitle, &m_rcHead, &m_rcFoot, &m_rcExtra1, &m_rcExtra2}) ar.ReadRECT(*r);
    readInt(m_nTitleLineHeight);
    readInt(m_nHeadLineHeight);
    readInt(m_nFootLineHeight);
    readInt(m_nIndentLeft);
    readInt(m_nIndentRight);
    ar.ReadRECT(m_rcPaper);
    ar.ReadRECT(m_rcBody);
    for (int& v : m_nPaperVarIndex) readInt(v);
    // The tests follow the fields' places in the file, not rising version numbers. Version 109,
    // for example, reads the second path, the page texts and the defines, but skips the export and
    // use types, the cell margins and the variable copies. A new field needs its own test, at the
    // same place as in the storing branch.
    if (PaperReadAtLeast(104)) {
        m_arrPageInfo.Serialize(ar);
        ar >> m_dScaleX >> m_dScaleY >> m_bColor;
    }
    if (PaperReadAtLeast(110)) {
        readInt(m_nExportType);
        readInt(m_nUseType);
    }
    if (PaperReadAtLeast(118)) {
        readInt(m_nCellMarginH);
        readInt(m_nCellMarginV);
    }
    // The loops over these lists call into the items without a null test, so nulls must not get
    // past this point.
    ReadListWithoutNulls(m_lstTitleItems, ar);
    ReadListWithoutNulls(m_lstHeadItems, ar);
    ReadListWithoutNulls(m_lstFootItems, ar);
    ReadListWithoutNulls(m_lstVars, ar);
    if (PaperReadAtLeast(105)) ReadListWithoutNulls(m_lstDefines, ar);
    if (PaperReadAtLeast(111)) ReadListWithoutNulls(m_lstVarCopy, ar);
}
