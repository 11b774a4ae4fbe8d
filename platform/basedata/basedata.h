// Base data: number rounding and output, tree nodes and the header record of
// sheet files.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"

class CDataFormat {
public:
    // Replaces d by its value rounded to n decimals (ties away from zero on
    // the shortest decimal text).
    static void FormatData(double& d, int n);
    // Number to text: format >= 0 gives that many decimals, -1 the shortest
    // text; flag 1 drops trailing zeros after the decimal point.
    static CString OutputData(double d, int format, int flag);
};

// A tree node with a caption and a key; it owns its children.
class CABase : public CObject {
    DECLARE_DYNAMIC(CABase)
public:
    CABase() = default;
    ~CABase() override = default;
    CABase(const CABase&) = delete;
    CABase& operator=(const CABase&) = delete;

    CString m_strCaption;
    CString m_strKey;
    CABase* m_pParent = nullptr;
    CTypedObList<CABase> m_lstChild;

    // Links child under this node, after `after` when it is a child of this
    // node, else at the end. `before` is ignored when `after` is given.
    void AddChildNode(CABase* child, CABase* after, CABase* before);
    int GetChildCount() const { return m_lstChild.GetCount(); }
    CABase* GetChild(int i) const { return m_lstChild.GetAt(i); }
};

// Header record of files written by this system's libraries.
class CAFileHeadInfo : public CObject {
    DECLARE_SERIAL(CAFileHeadInfo)
public:
    CAFileHeadInfo() = default;
    CString m_strName;
    int m_nFileType = 0;
    int m_nVersion = 0;
    void Serialize(CArchive& ar) override;
};
