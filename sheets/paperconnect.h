// The reader of the report-form database: the form list (PK) into new
// report sheets, each sheet's pens, items, columns, head texts and free
// cells (PD, PF, PL, PT, PFT), and the symbol library (FHLB, FHK). It only
// reads. Failures are shown in a message box and end the read that met
// them, keeping what it had read.
#pragma once

#include <memory>

#include "basedata/basedata.h"
#include "formdb/formdb.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/object.h"
#include "sheets/paperbase.h"

class CPaper;

class CPaperConnect : public CObject {
public:
    // The basic mode is the one the program's own reader works in: all
    // forms in stored order, kinds 1, 2 and 4 only, fewer columns.
    explicit CPaperConnect(bool basicMode = false) : m_bBasicMode(basicMode) {}
    ~CPaperConnect() override;
    CPaperConnect(const CPaperConnect&) = delete;
    CPaperConnect& operator=(const CPaperConnect&) = delete;

    // Opens the database file at path read-only; shows "数据库连接失败!" and
    // returns false when it cannot. The second argument is not used.
    bool InitData(CString path, CString& unused);

    // Replaces list's sheets by one new sheet per form, each with its
    // contents read; category < 0 means every form (the basic mode always
    // reads every form). When the form table cannot be read the list keeps
    // the sheets it had.
    void ReadPaperList(CObList& list, int category);
    // Reads a sheet's own tables (kind and report number already set).
    void ReadPaper(CPaperBase* sheet);

    // Appends one node per symbol type (all of them for an empty type),
    // each with its offered symbols as children.
    void ReadSymbolTypeList(CObList& list, CString type);
    void ReadSymbol(CABase* node);

    bool IsBasicMode() const { return m_bBasicMode; }
    void SetBasicMode(bool on) { m_bBasicMode = on; }

    CString m_strDataFile;
    std::unique_ptr<formdb::Connection> m_pConnection;
    bool m_bBasicMode = false;

private:
    // One PK row into a new sheet; null for a kind this mode does not make.
    CPaperBase* ReadPaperRow(formdb::Recordset& rs, const CString& folder);
    // The tables of ReadPaper; false when the read must end.
    bool ReadDefines(CPaperBase* sheet);
    bool ReadItems(CPaperBase* sheet);
    bool ReadColumns(CPaper* sheet);
    bool ReadHeadTexts(CPaper* sheet);
    bool ReadFreeCells(CPaperBase* sheet);
};
