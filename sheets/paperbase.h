// The base of every report sheet: kind and report number, margins and the
// paper rectangle, three bands of added items, the sheet's variables and
// page information, drawing scales, pen and brush definitions, and the two
// fill-routine slots.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/types.h"
#include "sheets/paperhead.h"
#include "sheets/paperitem.h"
#include "sheets/papervar.h"

class CPaperBase;

// A report fill routine: the sheet to fill and a pointer to the caller's
// context pointer; 0 when it filled the sheet, -1 when it had nothing to
// fill from. The sheet keeps these, copies them and never calls them.
using ReportFill = int (*)(CPaperBase* sheet, void** context);

class CPaperBase : public CObject {
    DECLARE_SERIAL(CPaperBase)
public:
    CPaperBase();
    ~CPaperBase() override;
    CPaperBase(const CPaperBase&) = delete;

    // Assigns from a sheet of the same kind; anything else is ignored.
    virtual void operator=(const CPaperBase* other);
    // The base part of an assignment.
    virtual CPaperBase& operator=(const CPaperBase& other);
    virtual void SetPaperRect(CRect rect);
    // Lays out the bands (and, in the kinds, the content) on dc.
    virtual void InitPaper(CDC* dc);
    // Resets the content before it is filled.
    virtual void InitPaper() {}
    // Appends the owner-drawn cell drawings of a page. The list does not
    // own them: the caller detaches them (DetachAll) before it goes.
    virtual void GetOwnerDrawList(CObList& list, int page);
    virtual void ReplaceVar(CObList& vars, bool fromSource, int page);
    virtual void DrawPaperAddInf(CDC* dc);
    virtual int GetPages() { return 0; }
    virtual void DrawPaper(CDC* dc, LONG page);

    // A new sheet of kind 1 to 5, owned by the caller; null otherwise.
    static CPaperBase* CreatePaper(int kind);

    int GetNeedInit() const { return m_bNeedInit; }
    void SetNeedInit(int needInit) { m_bNeedInit = needInit; }
    double GetScaleX() const { return m_dScaleX; }
    double GetScaleY() const { return m_dScaleY; }
    void SetScaleX(double scale) { m_dScaleX = scale; }
    void SetScaleY(double scale) { m_dScaleY = scale; }
    void GetPaperHeadInfo(CPaperHeadInfo& head) const;

    // Page information: one string per page, fields split by "|".
    void SetPageInfo(int page, CString text);
    void InsertPageInfo(int page, CString text);
    void RemovePageInfo(int page);
    CString GetPageInfo(int page, int field) const;

    void Serialize(CArchive& ar) override;

    // Token substitution of the added items: bracketed tokens are replaced
    // from vars, "PAGE_INFO_n" by field n of the page's information and
    // "PAGE_SPACE_n" by n blanks; unmatched tokens stay.
    static CString SubstituteTokens(const CString& text, CObList& vars, int page, const CPaperBase* sheet);

    int m_nPaperType = 0;
    int m_nPaperID = 0;
    CString m_strPaperName;
    CString m_strDataPath;   // not stored
    CString m_strPath;
    CString m_strPath2;
    int m_nExportType = 0;
    int m_nUseType = 0;
    int m_nReserved = 0;
    ReportFill m_pfnFill = nullptr;        // not stored
    ReportFill m_pfnFillPages = nullptr;   // not stored
    int m_nCellMarginH = 30;
    int m_nCellMarginV = 80;
    int m_bNeedInit = 1;
    int m_nOrientation = 1;
    int m_nMarginTop = 500, m_nMarginBottom = 500, m_nMarginLeft = 500, m_nMarginRight = 500;
    CTypedObList<CPaperAddedItem> m_lstTitleItems;
    CTypedObList<CPaperAddedItem> m_lstHeadItems;
    CTypedObList<CPaperAddedItem> m_lstFootItems;
    LOGFONT m_lfFont1;
    LOGFONT m_lfFont2;
    CPaperVarList m_lstVars;
    CPaperVarList m_lstVarCopy;
    CObList* m_pVarList;   // not owned; by default &m_lstVarCopy
    int m_nPaperVarIndex[7] = {-1, -1, -1, -1, -1, -1, -1};
    RECT m_rcTitle, m_rcHead, m_rcFoot;
    RECT m_rcExtra1, m_rcExtra2;
    int m_nTitleLineHeight = 0, m_nHeadLineHeight = 0, m_nFootLineHeight = 0;
    int m_nIndentLeft = 0, m_nIndentRight = 0;
    RECT m_rcPaper;   // twips, y upward
    RECT m_rcBody;
    CStringArray m_arrPageInfo;
    double m_dScaleX = 500.0, m_dScaleY = 500.0;
    BYTE m_bColor = 1;
    CTypedObList<CPaperDefineBase> m_lstDefines;
};
