// A report variable: a token in square brackets, the text put in its
// place and a caption.
#pragma once

#include "framework/archive.h"
#include "framework/collections.h"
#include "framework/cstring.h"

class CPaperVar : public CObject {
    DECLARE_SERIAL(CPaperVar)
public:
    CPaperVar() = default;
    CPaperVar(const CString& token, const CString& value, const CString& caption)
        : m_strVar(token), m_strValue(value), m_strName(caption) {}
    CPaperVar(const CPaperVar& other) : CObject() { *this = other; }
    CPaperVar& operator=(const CPaperVar& other);

    CString m_strVar;
    CString m_strValue;
    CString m_strName;
    int m_nTag = 0;
    BYTE m_bTag1 = 0;
    BYTE m_bTag2 = 1;
    BYTE m_bTag3 = 1;

    void Serialize(CArchive& ar) override;
};

using CPaperVarList = CTypedObList<CPaperVar>;
