// One section point, and the signed point index shared by every line of a
// station: 0 none, -n the n-th left point, n the n-th right point, counted
// from 1 at the centre outward.
#pragma once

#include "framework/collections.h"
#include "framework/types.h"

class CAPileSubNode : public CObject {
    DECLARE_SERIAL(CAPileSubNode)
public:
    CAPileSubNode() = default;
    CAPileSubNode(const CAPileSubNode& o) : CObject() { CopyFrom(&o); }
    CAPileSubNode& operator=(const CAPileSubNode& o) { CopyFrom(&o); return *this; }

    double m_dHeight = 0;    // relative to the centre elevation of its line
    double m_dOffset = 0;    // from the centre line; readers take |offset|
    BYTE m_bValid = 1;       // an invalid point keeps its slot only
    // Working values of the topsoil clearing; copied, never stored.
    int m_nClearClass = 0;
    double m_dClearDepth = 0;

    void CopyFrom(const CAPileSubNode* src);
    void Serialize(CArchive& ar) override;
};

using CAPileSubNodeArray = CTypedObArray<CAPileSubNode>;

namespace ewpoint {
// The point at a signed index, or none for 0 or an index past the array.
CAPileSubNode* Get(const CAPileSubNodeArray& left, const CAPileSubNodeArray& right, int index);
// Sets the point at a signed index, padding the array with invalid points;
// index 0 does nothing.
void Set(CAPileSubNodeArray& left, CAPileSubNodeArray& right, int index, double offset, double height, BOOL valid);
// Empties `to` and fills it with copies of `from`.
void CopyArray(CAPileSubNodeArray& to, const CAPileSubNodeArray& from);
}  // namespace ewpoint
