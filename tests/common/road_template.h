// The road template that tests of the geometry and of the model build on.
#pragma once

#include "geometry/tmanage.h"

// Main road 3.5 m at 2 %, shoulder 0.75 m at 4 %, fill 1:2, cut 1:0.5, no
// ditch: the edge lies at (-+4.25, centre - 0.10). Over ground 1 m below
// the centre the left half runs (0, 0), (-3.5, -0.07), (-4.25, -0.10), then
// 1.8 m out and 0.9 m down to the ground at (-6.05, -1).
inline void TwoLane(CTManage& t) {
    for (CTCpt1* h : {&t.m_cpt1L, &t.m_cpt1R}) {
        h->m_dMainWidth = 3.5;
        h->m_dMainSlope = 0.02;
        h->m_dWalkWidth = 0.75;
        h->m_dWalkSlope = 0.04;
    }
    for (CTCpt2* s : {&t.m_cpt2L, &t.m_cpt2R}) {
        s->m_dFillSlope = 0.5;
        s->m_dCutSlope = 2.0;
    }
}

// A structure layer of the main road, 3.5 m wide on both sides.
inline CTCpt1Layer* AddLayer(CTManage& t, const char* name, double thick) {
    auto* l = new CTCpt1Layer;
    l->m_strName = name;
    l->m_dThick = thick;
    l->m_dTopWidthL = l->m_dTopWidthR = 3.5;
    t.m_lstLayerMain.AddTail(l);
    return l;
}
