/*
 * Copies, stores and addresses section points. Get and Set turn a signed index into an array and a
 * slot in the same way, but Get leaves the arrays as they are while Set grows them. CopyArray
 * makes its copies through CopyFrom, so a new field must be added there.
 */
#include "model/pilesubnode.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CAPileSubNode, CObject, 2)

void CAPileSubNode::CopyFrom(const CAPileSubNode* src) {
    if (!src || src == this) return;
    m_dHeight = src->m_dHeight;
    m_dOffset = src->m_dOffset;
    m_bValid = src->m_bValid;
    m_nClearClass = src->m_nClearClass;
    m_dClearDepth = src->m_dClearDepth;
}

void CAPileSubNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_dHeight << m_dOffset << m_bValid;
    else ar >> m_dHeight >> m_dOffset >> m_bValid;
}

namespace ewpoint {

CAPileSubNode* Get(const CAPileSubNodeArray& left, const CAPileSubNodeArray& right, int index) {
    if (index == 0) return nullptr;
    const CAPileSubNodeArray& arr = index < 0 ? left : right;
    long n = std::labs(long(index));
    if (n > arr.GetCount()) return nullptr;
    return arr.GetAt(int(n - 1));
}

void Set(CAPileSubNodeArray& left, CAPileSubNodeArray& right, int index, double offset, double height, BOOL valid) {
    if (index == 0) return;
    CAPileSubNodeArray& arr = index < 0 ? left : right;
    long n = std::labs(long(index));
    // Index -4 with two left points adds two invalid slots; the fourth point is then filled in and
    // the third stays invalid.
    while (arr.GetCount() < n) {
        auto* p = new CAPileSubNode;
        p->m_bValid = 0;
        arr.AddTail(p);
    }
    CAPileSubNode* p = arr.GetAt(int(n - 1));
    p->m_dOffset = offset;
    p->m_dHeight = height;
    // m_bValid is a BYTE, so a BOOL such as 256 would be cut to 0.
    p->m_bValid = valid ? 1 : 0;
}

void CopyArray(CAPileSubNodeArray& to, const CAPileSubNodeArray& from) {
    // Emptying the target would empty the source as well.
    if (&to == &from) return;
    to.RemoveAll();
    for (CAPileSubNode* p : from) {
        auto* c = new CAPileSubNode;
        c->CopyFrom(p);
        to.AddTail(c);
    }
}

}  // namespace ewpoint
