/*
 * Rounds and prints numbers, links tree nodes under their parent and stores or checks the header
 * record of a sheet file.
 */
#include "basedata/basedata.h"

#include <cmath>

#include "framework/format.h"

void CDataFormat::FormatData(double& d, int n) { d = fmt_c::RoundDecimal(d, n); }

CString CDataFormat::OutputData(double d, int format, int flag) {
    std::string s = format >= 0 ? fmt_c::FixedText(d, format) : fmt_c::ShortestText(d);
    // 1.500 becomes 1.5 and 2.000 becomes 2. Text without a point is left alone, so 100 keeps its
    // zeros, and so is exponent text, whose last zeros belong to the exponent.
    if (flag == 1 && s.find('.') != std::string::npos && s.find('e') == std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A value that rounds to zero shows without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return CString(s);
}

IMPLEMENT_DYNAMIC(CABase, CObject)

void CABase::AddChildNode(CABase* child, CABase* after, CABase* before) {
    if (!child) return;
    child->m_pParent = this;
    // An `after` that is not a child of this node falls through to `before`, and then to the end
    // of the list.
    int at = after ? m_lstChild.Find(after) : -1;
    if (at >= 0) {
        m_lstChild.InsertAt(at + 1, child);
        return;
    }
    int bt = before ? m_lstChild.Find(before) : -1;
    if (bt >= 0) m_lstChild.InsertAt(bt, child);
    else m_lstChild.AddTail(child);
}

IMPLEMENT_SERIAL(CAFileHeadInfo, CObject, 2)

void CAFileHeadInfo::Serialize(CArchive& ar) {
    // Magic text first, so that a sheet file is told from other archives.
    static const CString kMagic("VXFILE");
    if (ar.IsStoring()) {
        ar << kMagic << m_strName << int32_t(m_nFileType) << int32_t(m_nVersion);
    } else {
        CString magic;
        ar >> magic;
        // Checked before any member is assigned, so a foreign file leaves the record unchanged.
        if (magic != kMagic) CArchive::Throw(CArchiveException::generic, "not a file of this system");
        int32_t type, version;
        ar >> m_strName >> type >> version;
        m_nFileType = type;
        m_nVersion = version;
    }
}
