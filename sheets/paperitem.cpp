/*
 * Keeps, draws and archives added text items and named pen and brush definitions. An item's source
 * text passes through ReplaceVar into m_strText, which DrawItem then draws in m_rcItem, so
 * substitution and the sheet's layout must come before drawing. The definitions share a base
 * record with name and type, and Clone copies one through a base pointer without losing its pen or
 * brush. Loading follows the version last published by the header.
 */
#include "sheets/paperitem.h"

#include <cstdlib>

#include "sheets/drawcmd.h"
#include "sheets/paperbase.h"
#include "sheets/paperhead.h"
#include "sheets/sheetfont.h"

IMPLEMENT_SERIAL(CPaperAddedItem, CObject, 2)
IMPLEMENT_SERIAL(CPaperDefineBase, CObject, 2)
IMPLEMENT_SERIAL(CPaperDefineLine, CPaperDefineBase, 2)
IMPLEMENT_SERIAL(CPaperDefineBrush, CPaperDefineBase, 2)

CPaperAddedItem::CPaperAddedItem() : m_strSource("新内容") {
    m_lfFont = SheetFont(-16, 0, "黑体");
}

CPaperAddedItem& CPaperAddedItem::operator=(const CPaperAddedItem& other) {
    m_strText = other.m_strText;
    m_strSource = other.m_strSource;
    m_nRow = other.m_nRow;
    m_nLeftPercent = other.m_nLeftPercent;
    m_nWidthPercent = other.m_nWidthPercent;
    m_nAlign = other.m_nAlign;
    m_lfFont = other.m_lfFont;
    m_rcItem = other.m_rcItem;
    return *this;
}

void CPaperAddedItem::ReplaceVar(CObList& vars, bool fromSource, int page, CObject* sheet) {
    // The source keeps its tokens, so a call with fromSource can produce the text for another
    // page, while a call without it works on the result of the call before.
    m_strText = CPaperBase::SubstituteTokens(fromSource ? m_strSource : m_strText, vars, page,
                                             DynamicDowncast<CPaperBase>(sheet));
}

// The code counts three vertical places within each horizontal one: code / 3 picks left, center or
// right, and code % 3 picks top, middle or bottom. The default 5 gives 1 and 2, which is center
// and bottom.
UINT CPaperAddedItem::AlignFormat(int align) {
    static const UINT kHorz[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static const UINT kVert[3] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    // Code 9 would index kHorz[3], past the end of the table, so it must be mapped before the
    // lookup; 7 gives 2 and 1.
    if (align == 9) align = 7;   // right, middle
    if (align < 0 || align > 9) return DT_SINGLELINE | DT_CENTER | DT_VCENTER;
    return DT_SINGLELINE | kHorz[align / 3] | kVert[align % 3];
}

void CPaperAddedItem::DrawItem(CDC* dc) {
    if (!dc) return;
    LOGFONT lf = m_lfFont;
    // Points become twips, 20 to the point, and the minus sign asks for character height rather
    // than cell height. Either sign of a stored 12 gives -240.
    lf.lfHeight = -20 * std::abs(lf.lfHeight);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    UINT format = AlignFormat(m_nAlign);
    RECT rc = m_rcItem;
    dc->DrawText(m_strText, &rc, format);
    // The rectangle is set afresh so that OutputText gets the item's full area whatever DrawText
    // did to the copy.
    rc = m_rcItem;
    CPaperOutput::OutputText(dc, m_strText, &rc, format);
    // The font must leave the device context before the local CFont is destroyed.
    dc->SelectObject(old);
}

void CPaperAddedItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strSource << int32_t(m_nRow) << int32_t(m_nLeftPercent) << int32_t(m_nWidthPercent)
           << int32_t(m_nAlign);
        ar.WriteLOGFONT(m_lfFont);
        ar << m_strText;
        ar.WriteRECT(m_rcItem);
        return;
    }
    int32_t row, left, width, align;
    ar >> m_strSource >> row >> left >> width >> align;
    m_nRow = row;
    m_nLeftPercent = left;
    m_nWidthPercent = width;
    m_nAlign = align;
    ar.ReadLOGFONT(m_lfFont);
    ar >> m_strText;
    if (PaperReadAtLeast(109)) ar.ReadRECT(m_rcItem);
}

// ---- definitions ----

CPaperDefineBase& CPaperDefineBase::operator=(const CPaperDefineBase& other) {
    m_nDefineType = other.m_nDefineType;
    m_strName = other.m_strName;
    return *this;
}

void CPaperDefineBase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << int32_t(m_nDefineType);
    } else {
        int32_t type;
        ar >> m_strName >> type;
        m_nDefineType = type;
    }
}

CPaperDefineBase* CPaperDefineBase::Clone() const {
    // The derived kinds are tried before the plain base, and each copy is made through the derived
    // type; assigning through the base would carry the name and type but leave out the pen or
    // brush.
    if (auto* pen = DynamicDowncast<CPaperDefineLine>(const_cast<CPaperDefineBase*>(this))) {
        auto* copy = new CPaperDefineLine;
        *copy = *pen;
        return copy;
    }
    if (auto* brush = DynamicDowncast<CPaperDefineBrush>(const_cast<CPaperDefineBase*>(this))) {
        auto* copy = new CPaperDefineBrush;
        *copy = *brush;
        return copy;
    }
    auto* copy = new CPaperDefineBase;
    *copy = *this;
    return copy;
}

CPaperDefineLine& CPaperDefineLine::operator=(const CPaperDefineLine& other) {
    CPaperDefineBase::operator=(other);
    m_logPen = other.m_logPen;
    return *this;
}

void CPaperDefineLine::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CPaperDefineBase::Serialize(ar);
        // The name is written a second time after the base record. Data before version 114 has no
        // base record and starts with this name, so loading can share the code below for both
        // layouts.
        ar << m_strName << uint32_t(m_logPen.lopnColor) << uint32_t(m_logPen.lopnStyle);
        ar.WritePOINT(m_logPen.lopnWidth);
        return;
    }
    // When the base record is absent, m_nDefineType keeps the 0 set by the constructor.
    if (PaperReadAtLeast(114)) CPaperDefineBase::Serialize(ar);
    uint32_t color, style;
    ar >> m_strName >> color >> style;
    m_logPen.lopnColor = color;
    m_logPen.lopnStyle = style;
    ar.ReadPOINT(m_logPen.lopnWidth);
}

CPaperDefineBrush& CPaperDefineBrush::operator=(const CPaperDefineBrush& other) {
    CPaperDefineBase::operator=(other);
    m_logBrush = other.m_logBrush;
    return *this;
}

void CPaperDefineBrush::Serialize(CArchive& ar) {
    // Unlike the pen, the brush has its base record in every version, and the name stands there
    // alone.
    CPaperDefineBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << uint32_t(m_logBrush.lbStyle) << uint32_t(m_logBrush.lbColor) << uint32_t(m_logBrush.lbHatch);
    } else {
        uint32_t style, color, hatch;
        ar >> style >> color >> hatch;
        m_logBrush.lbStyle = style;
        m_logBrush.lbColor = color;
        m_logBrush.lbHatch = hatch;
    }
}
