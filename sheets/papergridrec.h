// The small records of a table grid: column, head or tail text, row
// information, cell number format, and the free-cell item that sheets of
// format versions before 119 stored above and below a table.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/types.h"

class CPaperCell2;

class CPaperCol : public CObject {
    DECLARE_SERIAL(CPaperCol)
public:
    CPaperCol() = default;
    CPaperCol(const CPaperCol& other) : CObject() { *this = other; }
    virtual CPaperCol& operator=(const CPaperCol& other);
    void Serialize(CArchive& ar) override;

    int m_nAlign = 4;      // given to the column's cells by a grid rebuild
    int m_nWidth = 0;      // twips
    int m_bVisible = 1;    // 0: takes no room, its cells get width 0
    int m_bHLine = 1;      // top lines of content and blank rows
    int m_bVLine = 1;      // left-edge line of content and blank rows
    int m_nID = 0;
    RECT m_rcHandle;       // strip around the right edge, from drawing; not stored
    int m_nRight = 0;      // right edge in the first bar, from layout; not stored
};

class CPaperHeadItem : public CObject {
    DECLARE_SERIAL(CPaperHeadItem)
public:
    CPaperHeadItem() = default;
    CPaperHeadItem(const CPaperHeadItem& other) : CObject() { *this = other; }
    virtual CPaperHeadItem& operator=(const CPaperHeadItem& other);
    void Serialize(CArchive& ar) override;

    CString m_strText;
    int m_nRow = 0;        // a tail text counts from the first tail row
    int m_nRowSpan = 1;
    int m_nCol = 0;
    int m_nColSpan = 1;
    int m_nAlign = 4;
    int m_nID = 0;
    int m_nLinkID = -1;    // carried only
};

class CPaperRowInfo : public CObject {
    DECLARE_SERIAL(CPaperRowInfo)
public:
    CPaperRowInfo() = default;
    CPaperRowInfo(const CPaperRowInfo& other) : CObject() { *this = other; }
    virtual CPaperRowInfo& operator=(const CPaperRowInfo& other);
    void Serialize(CArchive& ar) override;

    // Text n (1 to 6), or null.
    CString* Info(int n);

    CString m_strInfo1, m_strInfo2, m_strInfo3, m_strInfo4, m_strInfo5, m_strInfo6;
};

class CPaperCellFormat : public CObject {
    DECLARE_SERIAL(CPaperCellFormat)
public:
    CPaperCellFormat() = default;
    CPaperCellFormat(const CPaperCellFormat& other) : CObject() { *this = other; }
    virtual CPaperCellFormat& operator=(const CPaperCellFormat& other);
    void Serialize(CArchive& ar) override;

    int m_nRow = -1;
    int m_nCol = -1;
    int m_nFormat = -1;    // arguments of CDataFormat::OutputData
    int m_nFlag = 0;
};

class CPaperFixedItem : public CObject {
    DECLARE_SERIAL(CPaperFixedItem)
public:
    CPaperFixedItem() = default;
    ~CPaperFixedItem() override;
    CPaperFixedItem(const CPaperFixedItem&) = delete;
    virtual CPaperFixedItem& operator=(const CPaperFixedItem& other);
    void Serialize(CArchive& ar) override;

    // Substitutes into the free cell's displayed text; the column-sum form
    // is not known here.
    void ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet);

    CPaperCell2* m_pCell = nullptr;   // owned
    double m_dLeft = 0.0;
    double m_dWidth = 0.0;
    int m_nHKind = 0;      // 0 percent, otherwise twips
    double m_dTop = 0.0;
    double m_dHeight = 0.0;
    int m_nVKind = 0;
    CString m_strText;
};
