// The header record that stands before a sheet in a sheet file, and the
// process-wide settings every sheet archive and layout depends on.
#pragma once

#include "framework/archive.h"
#include "framework/cstring.h"
#include "framework/object.h"

class CPaperHeadInfo : public CObject {
    DECLARE_SERIAL(CPaperHeadInfo)
public:
    CPaperHeadInfo();
    CPaperHeadInfo(const CPaperHeadInfo& other) : CObject() { *this = other; }
    CPaperHeadInfo& operator=(const CPaperHeadInfo& other);

    int m_nVersion;
    int m_nPaperType = 0;
    int m_nPaperID = 0;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    CString m_strPaperName;
    CString m_strReserved1;
    CString m_strReserved2;

    void Serialize(CArchive& ar) override;

    // Sheet-format version of the data being read; every sheet layout
    // compares it with its thresholds.
    static int m_nVersionRead;
    // The version written.
    static int m_nVersionPaper;
    // Inner cell margins used while a sheet lays out and draws its cells.
    static int m_nCellInteralH;
    static int m_nCellInteralV;
    // 1 writes cells without display texts, lines and drawings; any value
    // other than 0 writes a picture that has a file path without its bitmap.
    static int m_nSavingFormat;

    // The sheet file (".vlp"). An empty path asks the user for one.
    static bool ExportPaper(CObject* sheet, CString path, int exportType, int savingFormat);
    // On success *sheet receives a new sheet owned by the caller.
    static bool ImportPaper(CPaperHeadInfo* head, CObject** sheet, CString path);
};

// Sets the inner-cell margin statics for one layout or drawing pass and
// puts the previous values back when it goes.
class CCellMarginScope {
public:
    CCellMarginScope(int h, int v);
    ~CCellMarginScope();
    CCellMarginScope(const CCellMarginScope&) = delete;
    CCellMarginScope& operator=(const CCellMarginScope&) = delete;
private:
    int m_nOldH, m_nOldV;
};

// Version gates of the sheet archives.
inline bool PaperReadAtLeast(int version) { return CPaperHeadInfo::m_nVersionRead >= version; }
