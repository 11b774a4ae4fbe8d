// Station point lists written as offset/height pairs.
#pragma once

#include <initializer_list>

#include "model/pilesubnode.h"

namespace mt {

struct Pt {
    double offset, height;
    int valid = 1;
};

// Replaces the points of `arr` with `pts`, in order.
inline void Fill(CAPileSubNodeArray& arr, std::initializer_list<Pt> pts) {
    arr.RemoveAll();
    for (const Pt& p : pts) {
        auto* n = new CAPileSubNode;
        n->m_dOffset = p.offset;
        n->m_dHeight = p.height;
        n->m_bValid = BYTE(p.valid);
        arr.AddTail(n);
    }
}

}  // namespace mt
