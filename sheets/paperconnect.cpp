// The form reader's connection, its form list (table PK) and the symbol
// library (tables FHLB and FHK).
#include "sheets/paperconnect.h"

#include <memory>

#include "framework/format.h"
#include "sheets/formread.h"
#include "sheets/paperkinds.h"

using formread::Flag;
using formread::Int;

// Builds sheets and a symbol tree from the rows of a form database. InitData has to open the
// connection before anything is read. A sheet row is turned into an object of its kind, filled
// first with the common columns and then with those of the kind, and goes into a local list before
// its contents are read. Only a complete read replaces the caller's sheets, whereas symbol types
// are appended directly and those read before an error remain. The basic mode narrows the accepted
// kinds and the columns used.
CPaperConnect::~CPaperConnect() {
    if (m_pConnection) m_pConnection->Close();
}

bool CPaperConnect::InitData(CString path, CString&) {
    m_strDataFile = path;
    if (m_pConnection && m_pConnection->GetState() != formdb::Connection::kStateClosed) m_pConnection->Close();
    m_pConnection = std::make_unique<formdb::Connection>();
    try {
        m_pConnection->Open(m_strDataFile);
    } catch (const formdb::Error&) {
        // A failed open leaves a null pointer instead of an unopened connection; the destructor
        // tests for that.
        m_pConnection.reset();
        AfxMessageBox("数据库连接失败!", MB_OK);
        return false;
    }
    return true;
}

namespace {

// The folder of a file path, with its trailing separator.
CString FolderOf(const CString& file) {
    // Either separator counts and the last one is kept, so "data/forms/a.db" gives "data/forms/".
    // A bare file name gives an empty folder.
    const size_t cut = file.find_last_of("/\\");
    return cut == CString::npos ? CString() : CString(file.substr(0, cut + 1));
}

void ReadKindColumns(formdb::Recordset& rs, CPaperBase* sheet) {
    // The same column can feed different members: BXK is the border width of a table, the frame
    // width of a cell sheet and the second pen width of a CPaper4.
    if (auto* table = dynamic_cast<CPaper*>(sheet)) {
        CPaperGrid& g = table->m_grid;
        Int(rs, "LS", g.m_nCols);
        Int(rs, "GDHS", g.m_nFixedRows);
        Int(rs, "GDWS", g.m_nFixedTailRows);
        Int(rs, "BXK", g.m_nBorderLineWidth);
        Int(rs, "TXK", g.m_nHeadLineWidth);
        Int(rs, "WXK", g.m_nTailLineWidth);
        Int(rs, "NXK", g.m_nContentLineWidth);
        Int(rs, "BTZG", g.m_fontHead.lfHeight);
        Int(rs, "BWZG", g.m_fontTail.lfHeight);
        Int(rs, "NRZG", g.m_fontContent.lfHeight);
        Flag(rs, "KB", g.m_bFillBlank);
        Flag(rs, "BH", g.m_bBorderLine);
        Flag(rs, "HX", g.m_bHLine);
        Flag(rs, "ZX", g.m_bVLine);
        Flag(rs, "HFX", g.m_bTopDown);
        Flag(rs, "FLX", g.m_bBarLine);
        Flag(rs, "ZDTZL", g.m_bAutoWidth);
        Int(rs, "FLS", g.m_nBars);
        Int(rs, "ZXLK", g.m_nMinColWidth);
    } else if (auto* cells = dynamic_cast<CPaper2*>(sheet)) {
        CPaperGrid2& g = cells->m_grid2;
        Int(rs, "BXK", g.m_nFrameWidth);
        Int(rs, "NXK", g.m_nLineWidth);
        Int(rs, "NRZG", g.m_font.lfHeight);
        Flag(rs, "BH", g.m_bGridLine);
    } else if (sheet->m_nPaperType == 3) {
        // The margins give the paper itself.
        sheet->m_rcPaper = RECT{sheet->m_nMarginLeft, sheet->m_nMarginTop, sheet->m_nMarginRight,
                                sheet->m_nMarginBottom};
        // The margins are cleared only after the rectangle has taken them, so ReadPaperRow must
        // have read them before it calls this function.
        sheet->m_nMarginLeft = sheet->m_nMarginTop = sheet->m_nMarginRight = sheet->m_nMarginBottom = 0;
    } else if (auto* pages = dynamic_cast<CPaper4*>(sheet)) {
        Int(rs, "BXK", pages->m_nPenWidth2);
        Int(rs, "TXK", pages->m_nPenWidth1);
        Int(rs, "NXK", pages->m_nPenWidth3);
        Int(rs, "BTZG", pages->m_lfPageFont1.lfHeight);
        Int(rs, "BWZG", pages->m_lfPageFont2.lfHeight);
        Int(rs, "NRZG", pages->m_lfPageFont3.lfHeight);
    }
}

}  // namespace

CPaperBase* CPaperConnect::ReadPaperRow(formdb::Recordset& rs, const CString& folder) {
    int kind = 0;
    Int(rs, "LB", kind);
    // Basic mode takes only these three kinds. The null returned here, or for a kind that
    // CreatePaper does not make, tells ReadPaperList to skip the row.
    if (m_bBasicMode && kind != 1 && kind != 2 && kind != 4) return nullptr;
    std::unique_ptr<CPaperBase> sheet(CPaperBase::CreatePaper(kind));
    if (!sheet) return nullptr;

    if (!m_bBasicMode) sheet->m_strDataPath = folder;
    sheet->m_strPaperName = rs.GetText("MC");
    Int(rs, "ID", sheet->m_nPaperID);
    Int(rs, "ZBJ", sheet->m_nMarginLeft);
    Int(rs, "YBJ", sheet->m_nMarginRight);
    Int(rs, "SBJ", sheet->m_nMarginTop);
    Int(rs, "XBJ", sheet->m_nMarginBottom);
    Int(rs, "FX", sheet->m_nOrientation);
    if (!m_bBasicMode) {
        sheet->m_strPath = rs.GetText("LJ");
        sheet->m_strPath2 = rs.GetText("LJ2");
        for (int n = 1; n <= 5; ++n) {
            const CString column = fmt_c::Format("FJXX%d", n);
            const CString caption = rs.GetText(column.c_str());
            if (caption.IsEmpty()) continue;
            sheet->m_lstVars.AddTail(new CPaperVar(fmt_c::Format("[PAPER_VAR_%d]", n), "", caption));
            // Empty captions are skipped, so a variable's place in the list can differ from its
            // number, and this index keeps the link. If the list starts empty and only FJXX1 and
            // FJXX3 are filled, entry 0 holds 0 and entry 2 holds 1, while the names stay
            // [PAPER_VAR_1] and [PAPER_VAR_3].
            sheet->m_nPaperVarIndex[n - 1] = sheet->m_lstVars.GetCount() - 1;
        }
    }
    Flag(rs, "CS", sheet->m_bColor);
    if (!m_bBasicMode) Int(rs, "YYLB", sheet->m_nUseType);
    Int(rs, "SPJJ", sheet->m_nCellMarginH);
    Int(rs, "SZJJ", sheet->m_nCellMarginV);
    ReadKindColumns(rs, sheet.get());
    return sheet.release();
}

void CPaperConnect::ReadPaperList(CObList& list, int category) {
    const CString folder = FolderOf(m_strDataFile);
    CString sql;
    std::vector<formdb::Param> params;
    // Basic mode reads the whole table in no set order and ignores the category; otherwise a
    // negative category means no filter, with the rows sorted by XH.
    if (m_bBasicMode || category < 0) {
        sql = m_bBasicMode ? "SELECT * FROM\tPK" : "SELECT * FROM\tPK ORDER BY XH";
    } else {
        sql = "SELECT * FROM\tPK WHERE BBLB=? ORDER BY XH";
        params.emplace_back(category);
    }
    formdb::Recordset rs;
    if (!formread::Open(rs, m_pConnection.get(), sql, params)) return;   // the old sheets stay

    // The new sheets replace the old ones only once the whole table is read.
    CObList sheets;
    try {
        for (; !rs.IsEOF(); rs.MoveNext()) {
            std::unique_ptr<CPaperBase> sheet(ReadPaperRow(rs, folder));
            if (!sheet) continue;
            // The plain pointer is kept because release() gives the sheet to the list before
            // ReadPaper fills it; the unique_ptr is null from then on.
            CPaperBase* read = sheet.get();
            sheets.AddTail(sheet.release());
            ReadPaper(read);
        }
    } catch (const formdb::Error& e) {
        formread::ShowError(e);
        return;
    }
    rs.Close();
    list.RemoveAll();
    // DetachAll takes the sheets out of the local list, so they are no longer in it when it is
    // destroyed.
    for (CObject* sheet : sheets.DetachAll()) list.AddTail(sheet);
}

// ---- symbol library ----

void CPaperConnect::ReadSymbolTypeList(CObList& list, CString type) {
    formdb::Recordset rs;
    // An empty type asks for the whole table; any other is passed as a parameter and not joined
    // into the SQL text.
    const bool all = type.IsEmpty();
    const std::vector<formdb::Param> params = all ? std::vector<formdb::Param>{}
                                                  : std::vector<formdb::Param>{formdb::Param(type)};
    if (!formread::Open(rs, m_pConnection.get(), all ? "SELECT * FROM\tFHLB" : "SELECT * FROM FHLB WHERE FHLB=?",
                        params))
        return;
    try {
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto node = std::make_unique<CABase>();
            node->m_strKey = rs.GetText("FHLB");
            node->m_strCaption = rs.GetText("LBMC");
            CABase* added = node.get();
            // The node joins the list before its symbols are read. ReadSymbol handles its own
            // database errors, so a type whose symbols fail stays in the list and the loop goes
            // on.
            list.AddTail(node.release());
            ReadSymbol(added);
        }
    } catch (const formdb::Error& e) {
        formread::ShowError(e);
    }
}

void CPaperConnect::ReadSymbol(CABase* node) {
    if (!node) return;
    formdb::Recordset rs;
    // This runs once for each type, by the key set just before the call, and takes only the rows
    // with XZ = 1.
    if (!formread::Open(rs, m_pConnection.get(), "SELECT * FROM FHK WHERE FHLB=? AND XZ=1",
                        {formdb::Param(node->m_strKey)}))
        return;
    try {
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto symbol = std::make_unique<CABase>();
            symbol->m_strCaption = rs.GetText("FH");
            node->AddChildNode(symbol.release(), nullptr, nullptr);
        }
    } catch (const formdb::Error& e) {
        formread::ShowError(e);
    }
}
