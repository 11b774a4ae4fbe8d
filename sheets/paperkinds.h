// The five kinds of report sheet: a table (1), free cells by hundredths of
// a percent of the body, page after page (2), free cells by percent of the
// paper (3), drawn pages (4), and an outside document (5).
#pragma once

#include "sheets/paperbase.h"
#include "sheets/papercell2.h"
#include "sheets/papergrid.h"
#include "sheets/papergrid2.h"
#include "sheets/papershape.h"

class CPaper : public CPaperBase {
    DECLARE_SERIAL(CPaper)
public:
    CPaper();
    using CPaperBase::operator=;
    void operator=(const CPaperBase* other) override;
    virtual CPaper& operator=(const CPaper& other);
    void Serialize(CArchive& ar) override;
    void InitPaper(CDC* dc) override;
    void InitPaper() override;
    void GetOwnerDrawList(CObList& list, int page) override;
    void ReplaceVar(CObList& vars, bool fromSource, int page) override;
    int GetPages() override;
    void DrawPaper(CDC* dc, LONG page) override;

    CPaperGrid m_grid;
};

class CPaper2 : public CPaperBase {
    DECLARE_SERIAL(CPaper2)
public:
    CPaper2();
    using CPaperBase::operator=;
    void operator=(const CPaperBase* other) override;
    virtual CPaper2& operator=(const CPaper2& other);
    void Serialize(CArchive& ar) override;
    void InitPaper(CDC* dc) override;
    void InitPaper() override;
    void GetOwnerDrawList(CObList& list, int page) override;
    void ReplaceVar(CObList& vars, bool fromSource, int page) override;
    int GetPages() override;
    void DrawPaper(CDC* dc, LONG page) override;

    CPaperGrid2 m_grid2;
};

class CPaper3 : public CPaperBase {
    DECLARE_SERIAL(CPaper3)
public:
    CPaper3();
    using CPaperBase::operator=;
    using CPaperBase::InitPaper;
    void operator=(const CPaperBase* other) override;
    virtual CPaper3& operator=(const CPaper3& other);
    void Serialize(CArchive& ar) override;
    void InitPaper(CDC* dc) override;
    void ReplaceVar(CObList& vars, bool fromSource, int page) override;
    void DrawPaper(CDC* dc, LONG page) override;

    CTypedObList<CPaperCell2> m_lstCells;
};

class CPaper4Page : public CObject {
    DECLARE_SERIAL(CPaper4Page)
public:
    CPaper4Page() = default;
    CPaper4Page(const CPaper4Page&) = delete;
    CPaper4Page& operator=(const CPaper4Page& other);
    void Serialize(CArchive& ar) override;

    CTypedObList<CPaperShape> m_lstShapes;
};

class CPaper4 : public CPaperBase {
    DECLARE_SERIAL(CPaper4)
public:
    CPaper4();
    using CPaperBase::operator=;
    using CPaperBase::InitPaper;
    void operator=(const CPaperBase* other) override;
    virtual CPaper4& operator=(const CPaper4& other);
    void Serialize(CArchive& ar) override;
    void InitPaper(CDC* dc) override;
    int GetPages() override { return m_lstPages.GetCount(); }
    void DrawPaper(CDC* dc, LONG page) override;

    // A new empty page at the end, owned by the sheet.
    CPaper4Page* AddPage();
    void ClearPages() { m_lstPages.RemoveAll(); }

    CTypedObList<CPaper4Page> m_lstPages;
    LOGFONT m_lfPageFont1, m_lfPageFont2, m_lfPageFont3;   // heights in points
    int m_nPenWidth1 = 15, m_nPenWidth2 = 20, m_nPenWidth3 = 10;
};

class CPaper5 : public CPaperBase {
    DECLARE_SERIAL(CPaper5)
public:
    CPaper5();
    using CPaperBase::operator=;
    void operator=(const CPaperBase* other) override;
    virtual CPaper5& operator=(const CPaper5& other);

    // 0 when the file exists and was handed to the desktop to open, 1 when
    // it does not exist.
    static int OpenPaper(CString path);
    // 1 when source cannot be read; otherwise makes the folders along
    // target, copies over any existing file: 0 done, -1 failed.
    static int CopyPaper(CString source, CString target);
};

// A record that only old archives contain.
class CPageCol : public CObject {
    DECLARE_SERIAL(CPageCol)
public:
    CPageCol() = default;
    CPageCol(const CPageCol& other) : CObject() { *this = other; }
    CPageCol& operator=(const CPageCol& other);
    void Serialize(CArchive& ar) override;

    int m_nData1 = 4, m_nData2 = 0, m_nData3 = 1, m_nData4 = 0;
};
