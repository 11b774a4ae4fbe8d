// The sheet file (".vlp"): the base-data file header (kind 203), the sheet
// header and the sheet's own archive part.
#include <memory>
#include <sys/stat.h>

#include "basedata/basedata.h"
#include "framework/cmdtarget.h"
#include "framework/format.h"
#include "framework/msgbox.h"
#include "sheets/paperbase.h"

namespace {

const char kFilter[] = "vlp Files (*.vlp)|*.vlp|All Files (*.*)|*.*|";
constexpr int kSheetFileKind = 203;

// A read-only file is replaced only when the user says so.
bool ConfirmReplaceReadOnly(const CString& path) {
    CString text;
    text.Format("文件“%s”是只读文件，是否替换?", path.c_str());
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Puts back the export type and the saving format however the write ends.
class ExportScope {
public:
    ExportScope(CPaperBase* sheet, int exportType, int savingFormat)
        : m_sheet(sheet), m_nOldType(sheet->m_nExportType), m_nOldFormat(CPaperHeadInfo::m_nSavingFormat) {
        sheet->m_nExportType = exportType;
        CPaperHeadInfo::m_nSavingFormat = savingFormat;
    }
    ~ExportScope() {
        m_sheet->m_nExportType = m_nOldType;
        CPaperHeadInfo::m_nSavingFormat = m_nOldFormat;
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;
private:
    CPaperBase* m_sheet;
    int m_nOldType, m_nOldFormat;
};

// The read version of the sheets that follow stays what it was: a later
// read of embedded sheets must not take the imported file's version.
class ReadVersionScope {
public:
    ReadVersionScope() : m_nOld(CPaperHeadInfo::m_nVersionRead) {}
    ~ReadVersionScope() { CPaperHeadInfo::m_nVersionRead = m_nOld; }
    ReadVersionScope(const ReadVersionScope&) = delete;
    ReadVersionScope& operator=(const ReadVersionScope&) = delete;
private:
    int m_nOld;
};

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace

bool CPaperHeadInfo::ExportPaper(CObject* object, CString path, int exportType, int savingFormat) {
    CPaperBase* sheet = DynamicDowncast<CPaperBase>(object);
    if (!sheet) return false;
    bool chosen = false;
    if (path.IsEmpty()) {
        path = sheet->m_strPaperName;
        if (!AfxFileDialog(false, CString(), kFilter, ".vlp", path)) return false;
        chosen = true;   // the dialog has asked about replacing
    }

    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    const bool readOnly = exists && (st.st_mode & S_IWUSR) == 0;
    if (readOnly && !chosen && !ConfirmReplaceReadOnly(path)) return false;

    std::vector<uint8_t> bytes;
    {
        ExportScope scope(sheet, exportType, savingFormat);
        CArchive ar;
        CAFileHeadInfo fileHead;
        fileHead.m_strName = sheet->m_strPaperName;
        fileHead.m_nFileType = kSheetFileKind;
        fileHead.m_nVersion = m_nVersionPaper;
        fileHead.Serialize(ar);
        CPaperHeadInfo head;
        sheet->GetPaperHeadInfo(head);
        head.Serialize(ar);
        sheet->Serialize(ar);
        bytes = ar.Buffer();
    }

    // The file is replaced only when complete; a failed write leaves the
    // old one as it was.
    if (readOnly) ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
    if (!WriteFileAtomically(path, bytes, nullptr)) {
        if (readOnly) ::chmod(path.c_str(), st.st_mode & 07777);
        return false;
    }
    struct stat written {};
    if (::stat(path.c_str(), &written) == 0) ::chmod(path.c_str(), (written.st_mode & 07777) & ~kWriteBits);
    return true;
}

bool CPaperHeadInfo::ImportPaper(CPaperHeadInfo* head, CObject** sheet, CString path) {
    if (!sheet) return false;
    if (path.IsEmpty() && !AfxFileDialog(true, CString(), kFilter, ".vlp", path)) return false;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data, nullptr)) return false;

    ReadVersionScope version;
    CPaperHeadInfo local;
    CPaperHeadInfo* h = head ? head : &local;
    try {
        CArchive ar(data);
        CAFileHeadInfo fileHead;
        fileHead.Serialize(ar);
        h->Serialize(ar);
        std::unique_ptr<CPaperBase> paper(CPaperBase::CreatePaper(h->m_nPaperType));
        if (!paper) return false;
        paper->Serialize(ar);
        *sheet = paper.release();
        return true;
    } catch (const CArchiveException&) {
    } catch (const std::exception&) {
        // a count or index a damaged file made out of range
    }
    return false;
}
