// Added items (one line of text in a band above or below a sheet's
// content) and the named pen and brush definitions a form supplies.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/dc.h"
#include "framework/types.h"

class CPaperAddedItem : public CObject {
    DECLARE_SERIAL(CPaperAddedItem)
public:
    CPaperAddedItem();
    CPaperAddedItem(const CPaperAddedItem& other) : CObject() { *this = other; }
    virtual CPaperAddedItem& operator=(const CPaperAddedItem& other);

    CString m_strText;     // what is drawn: the source after substitution
    CString m_strSource;   // may hold tokens in square brackets
    int m_nRow = 1;        // line within the band, from 1 at its top
    int m_nLeftPercent = 0;
    int m_nWidthPercent = 100;
    int m_nAlign = 5;
    LOGFONT m_lfFont;      // height in points
    RECT m_rcItem;         // twips, y upward; set by the sheet's layout

    // `sheet` is the CPaperBase whose page information answers the
    // "PAGE_INFO_" tokens.
    void ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet);
    void DrawItem(CDC* dc);
    void Serialize(CArchive& ar) override;

    // DrawText flags of an alignment code (always a single line).
    static UINT AlignFormat(int align);
};

class CPaperDefineBase : public CObject {
    DECLARE_SERIAL(CPaperDefineBase)
public:
    CPaperDefineBase() = default;
    CPaperDefineBase(const CPaperDefineBase& other) : CObject() { CPaperDefineBase::operator=(other); }
    virtual CPaperDefineBase& operator=(const CPaperDefineBase& other);

    int m_nDefineType = -1;   // 0 pen, 1 brush
    CString m_strName;

    void Serialize(CArchive& ar) override;
    // A new definition of the same kind holding the same values.
    CPaperDefineBase* Clone() const;
};

class CPaperDefineLine : public CPaperDefineBase {
    DECLARE_SERIAL(CPaperDefineLine)
public:
    CPaperDefineLine() { m_nDefineType = 0; }
    CPaperDefineLine(const CPaperDefineLine& other) : CPaperDefineBase() { *this = other; }
    using CPaperDefineBase::operator=;
    virtual CPaperDefineLine& operator=(const CPaperDefineLine& other);

    LOGPEN m_logPen;
    void Serialize(CArchive& ar) override;
};

class CPaperDefineBrush : public CPaperDefineBase {
    DECLARE_SERIAL(CPaperDefineBrush)
public:
    CPaperDefineBrush() { m_nDefineType = 1; }
    CPaperDefineBrush(const CPaperDefineBrush& other) : CPaperDefineBase() { *this = other; }
    using CPaperDefineBase::operator=;
    virtual CPaperDefineBrush& operator=(const CPaperDefineBrush& other);

    LOGBRUSH m_logBrush;
    void Serialize(CArchive& ar) override;
};
