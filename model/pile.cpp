/*
 * Copies, stores and loads a station, and keeps its measurement records in period order. Serialize
 * handles the scalars, layer quantities and own template first, then points, polylines,
 * measurement records and soil, and last the polylines and points tied to a document version.
 * Reading and writing must keep the same sequence; reading skips what g_nDocVersionRead does not
 * cover, while writing puts out every part. The station owns m_pTemplate and deletes it, but only
 * borrows m_pTemplateList.
 */
#include "model/pile.h"

#include "geometry/tmanage.h"
#include "model/docversion.h"
#include "model/modelarchive.h"

IMPLEMENT_SERIAL(CAPile, CObject, 2)

CAPile::~CAPile() { delete m_pTemplate; }

void CAPile::CopyFrom(const CAPile* src) {
    // On a self copy m_lstPay would be emptied before it was read, and the template deleted before
    // it was copied.
    if (!src || src == this) return;
    m_strStation = src->m_strStation;
    m_dChainage = src->m_dChainage;
    m_dGroundElev = src->m_dGroundElev;
    m_dDesignElev = src->m_dDesignElev;
    m_strTemplateId = src->m_strTemplateId;
    m_dCutArea = src->m_dCutArea;
    m_dFillArea = src->m_dFillArea;
    m_dCutAreaAdd = src->m_dCutAreaAdd;
    m_dFillAreaDeduct = src->m_dFillAreaDeduct;
    m_dCutVolume = src->m_dCutVolume;
    m_dFillVolume = src->m_dFillVolume;
    m_dDistance = src->m_dDistance;
    m_bManualDistance = src->m_bManualDistance;
    m_bDesignFromTemplate = src->m_bDesignFromTemplate;
    m_bApplySuperelev = src->m_bApplySuperelev;
    m_dWidenL = src->m_dWidenL;
    m_dWidenR = src->m_dWidenR;
    m_dCrossSlopeL = src->m_dCrossSlopeL;
    m_dCrossSlopeR = src->m_dCrossSlopeR;
    m_dTplCrossSlopeL = src->m_dTplCrossSlopeL;
    m_dTplCrossSlopeR = src->m_dTplCrossSlopeR;
    m_nRotateMode = src->m_nRotateMode;
    m_nSuperelevSide = src->m_nSuperelevSide;
    m_soil.CopyFrom(&src->m_soil);

    CopySegments(m_lstDesignLine, src->m_lstDesignLine);
    CopySegments(m_lstGroundLine, src->m_lstGroundLine);
    CopySegments(m_lstLayer0, src->m_lstLayer0);
    CopySegments(m_lstLayer1, src->m_lstLayer1);
    CopySegments(m_lstLayer2, src->m_lstLayer2);
    CopySegments(m_lstLayer3, src->m_lstLayer3);
    ewpoint::CopyArray(m_arrGroundL, src->m_arrGroundL);
    ewpoint::CopyArray(m_arrGroundR, src->m_arrGroundR);
    ewpoint::CopyArray(m_arrDesignL, src->m_arrDesignL);
    ewpoint::CopyArray(m_arrDesignR, src->m_arrDesignR);
    ewpoint::CopyArray(m_arrGroundPreClearL, src->m_arrGroundPreClearL);
    ewpoint::CopyArray(m_arrGroundPreClearR, src->m_arrGroundPreClearR);

    m_lstPay.RemoveAll();
    for (CAPay* p : src->m_lstPay) {
        auto* c = new CAPay;
        c->CopyFrom(p);
        m_lstPay.AddTail(c);
    }

    m_arrLayerCut0 = src->m_arrLayerCut0;
    m_arrLayerFill0 = src->m_arrLayerFill0;
    m_arrLayerCut1 = src->m_arrLayerCut1;
    m_arrLayerFill1 = src->m_arrLayerFill1;
    m_arrLayerCut2 = src->m_arrLayerCut2;
    m_arrLayerFill2 = src->m_arrLayerFill2;
    m_arrLayerCut3 = src->m_arrLayerCut3;
    m_arrLayerFill3 = src->m_arrLayerFill3;

    m_dDitchElevL = src->m_dDitchElevL;
    m_dDitchElevR = src->m_dDitchElevR;
    m_dClearThickness = src->m_dClearThickness;
    m_ptClearCentre.CopyFrom(&src->m_ptClearCentre);
    m_bClearCutPart = src->m_bClearCutPart;
    m_dGroundElevPreClear = src->m_dGroundElevPreClear;
    m_dClearWidth = src->m_dClearWidth;
    m_dClearArea = src->m_dClearArea;
    m_arrClearBounds = src->m_arrClearBounds;

    delete m_pTemplate;
    // Cleared before the allocation: if new throws, the destructor must not find the deleted
    // pointer.
    m_pTemplate = nullptr;
    if (src->m_pTemplate) {
        m_pTemplate = new CTManage;
        *m_pTemplate = *src->m_pTemplate;
    }
    // Both stations now point at the same section list; the destructor leaves it alone.
    m_pTemplateList = src->m_pTemplateList;
    m_bManualSlopeLenL = src->m_bManualSlopeLenL;
    m_bManualSlopeLenR = src->m_bManualSlopeLenR;
    m_dSlopeLenL = src->m_dSlopeLenL;
    m_dSlopeLenR = src->m_dSlopeLenR;
    m_dSlopeAreaL = src->m_dSlopeAreaL;
    m_dSlopeAreaR = src->m_dSlopeAreaR;
}

void CAPile::Serialize(CArchive& ar) {
    using ewarc::ReadDoubles;
    using ewarc::WriteDoubles;
    if (ar.IsStoring()) {
        ar << m_strStation << m_dChainage << m_dGroundElev << m_dDesignElev;
        ar << m_strTemplateId;
        ar << m_dCutArea << m_dFillArea << m_dCutAreaAdd << m_dFillAreaDeduct << m_dCutVolume << m_dFillVolume
           << m_dDistance;
        ar << m_bDesignFromTemplate << m_bApplySuperelev << m_bManualDistance;
        ar << m_dWidenL << m_dWidenR << m_dCrossSlopeL << m_dCrossSlopeR << m_dTplCrossSlopeL << m_dTplCrossSlopeR;
        ar << m_nRotateMode << m_nSuperelevSide;
        WriteDoubles(ar, m_arrLayerCut0);
        WriteDoubles(ar, m_arrLayerFill0);
        WriteDoubles(ar, m_arrLayerCut1);
        WriteDoubles(ar, m_arrLayerFill1);
        ar << m_dDitchElevL << m_dDitchElevR;
        // Layer set 3 is written before set 2, and the reader depends on that order.
        WriteDoubles(ar, m_arrLayerCut3);
        WriteDoubles(ar, m_arrLayerFill3);
        WriteDoubles(ar, m_arrLayerCut2);
        WriteDoubles(ar, m_arrLayerFill2);
        ar << m_dClearThickness;
        ar << m_bClearCutPart << m_dGroundElevPreClear << m_dClearWidth << m_dClearArea;
        WriteDoubles(ar, m_arrClearBounds);
        // The byte tells the reader whether a template follows.
        ar << BYTE(m_pTemplate ? 1 : 0);
        if (m_pTemplate) m_pTemplate->Serialize(ar);
        ar << m_bManualSlopeLenL << m_bManualSlopeLenR << m_dSlopeLenL << m_dSlopeLenR << m_dSlopeAreaL
           << m_dSlopeAreaR;
    } else {
        const int v = g_nDocVersionRead;
        // Versions 512 to 515 dropped the non-motor lane layers.
        const bool layer2 = v == 511 || v >= 516;
        // ReadDoubles appends, so without clearing, a second load would add to the old values.
        // This also empties the arrays that the file's version lacks.
        m_arrLayerCut0.clear();
        m_arrLayerFill0.clear();
        m_arrLayerCut1.clear();
        m_arrLayerFill1.clear();
        m_arrLayerCut2.clear();
        m_arrLayerFill2.clear();
        m_arrLayerCut3.clear();
        m_arrLayerFill3.clear();
        m_arrClearBounds.clear();
        ar >> m_strStation >> m_dChainage >> m_dGroundElev >> m_dDesignElev;
        ar >> m_strTemplateId;
        ar >> m_dCutArea >> m_dFillArea >> m_dCutAreaAdd >> m_dFillAreaDeduct >> m_dCutVolume >> m_dFillVolume >>
            m_dDistance;
        ar >> m_bDesignFromTemplate >> m_bApplySuperelev >> m_bManualDistance;
        ar >> m_dWidenL;
        // Scalars missing from an older file keep their present values, in a new station the class
        // defaults: 0 for m_dWidenR, EW_UNSET for the ditch elevations.
        if (v >= 501) ar >> m_dWidenR;
        ar >> m_dCrossSlopeL;
        if (v >= 529) ar >> m_dCrossSlopeR >> m_dTplCrossSlopeL >> m_dTplCrossSlopeR;
        ar >> m_nRotateMode >> m_nSuperelevSide;
        ReadDoubles(ar, m_arrLayerCut0);
        ReadDoubles(ar, m_arrLayerFill0);
        ReadDoubles(ar, m_arrLayerCut1);
        ReadDoubles(ar, m_arrLayerFill1);
        if (v >= 379) ar >> m_dDitchElevL >> m_dDitchElevR;
        if (v >= 386) {
            ReadDoubles(ar, m_arrLayerCut3);
            ReadDoubles(ar, m_arrLayerFill3);
        }
        // Version 511 has these arrays. In 515 the next value is already m_dClearThickness, and
        // taking part of it for a count would misplace everything after it.
        if (layer2) {
            ReadDoubles(ar, m_arrLayerCut2);
            ReadDoubles(ar, m_arrLayerFill2);
        }
        if (v >= 514) ar >> m_dClearThickness;
        if (v >= 517) {
            ar >> m_bClearCutPart >> m_dGroundElevPreClear >> m_dClearWidth >> m_dClearArea;
            ReadDoubles(ar, m_arrClearBounds);
        }
        if (v >= 530) {
            // Any template from before the load goes first, so a zero byte leaves the station
            // without one. Below version 530 the pointer is not touched.
            delete m_pTemplate;
            m_pTemplate = nullptr;
            BYTE has;
            ar >> has;
            if (has) {
                m_pTemplate = new CTManage;
                m_pTemplate->Serialize(ar);
            }
        }
        if (v >= 604) {
            ar >> m_bManualSlopeLenL >> m_bManualSlopeLenR >> m_dSlopeLenL >> m_dSlopeLenR >> m_dSlopeAreaL >>
                m_dSlopeAreaR;
        }
    }

    ewarc::SerializeList(ar, m_arrGroundL);
    ewarc::SerializeList(ar, m_arrGroundR);
    ewarc::SerializeList(ar, m_lstDesignLine);
    ewarc::SerializeList(ar, m_lstGroundLine);
    ewarc::SerializeList(ar, m_lstPay);
    ewarc::SerializeList(ar, m_arrDesignL);
    ewarc::SerializeList(ar, m_arrDesignR);
    m_soil.Serialize(ar);

    // Writing writes every gated part.
    const bool all = ar.IsStoring();
    // This is the version of the document read and says nothing about a write, hence the test of
    // all in front of it.
    const int v = g_nDocVersionRead;
    if (all || v >= 384) {
        ewarc::SerializeList(ar, m_lstLayer0);
        ewarc::SerializeList(ar, m_lstLayer1);
    }
    if (all || v >= 386) ewarc::SerializeList(ar, m_lstLayer3);
    // Must agree with layer2 above, since the quantities and the polylines of this layer set occur
    // in the same versions.
    if (all || v == 511 || v >= 516) ewarc::SerializeList(ar, m_lstLayer2);
    if (all || v >= 517) {
        ewarc::SerializeList(ar, m_arrGroundPreClearL);
        ewarc::SerializeList(ar, m_arrGroundPreClearR);
    }
}

void CAPile::SyncPayList(int count) {
    int pos = 0;
    // Before step i, positions 0 to i - 2 hold periods 1 to i - 1. With count 3, periods 1, 3, 2
    // become 1, 2, 3 by one move, and 2, 5 become 1, 2, 3, 5 by two insertions. A count of 0
    // changes nothing.
    for (int i = 1; i <= count; ++i, ++pos) {
        if (pos < m_lstPay.GetCount()) {
            int have = m_lstPay.GetAt(pos)->m_nPeriod;
            if (have == i) continue;
            // Out of order or duplicated: bring record i here when the
            // station has it further on (an ordered list never does).
            int found = -1;
            // Earlier positions are settled, so only later ones are searched. A surplus duplicate
            // is pushed back, not deleted: with count 2, periods 1, 1, 2 become 1, 2, 1.
            for (int j = pos + 1; j < m_lstPay.GetCount(); ++j) {
                if (m_lstPay.GetAt(j)->m_nPeriod == i) {
                    found = j;
                    break;
                }
            }
            if (found >= 0) {
                // Detach hands over the record before InsertAt runs. As found lies beyond pos,
                // taking it out does not shift pos.
                m_lstPay.InsertAt(pos, m_lstPay.Detach(found));
                continue;
            }
        }
        // Also reached when the list ends before pos, where the insertion appends. The new
        // record's centre elevation is EW_UNSET, so it has no measurement line yet.
        auto* p = new CAPay;
        p->m_nPeriod = i;
        m_lstPay.InsertAt(pos, p);
    }
}
