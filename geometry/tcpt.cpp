/*
 * Copies the template components and moves them to and from an archive. Assignment takes over the
 * dimensions and clones the step lists, but leaves side, tag and manager as they are. Storing
 * writes the newest layout; loading follows the same sequence, and the pavement half, the layer
 * and the ditch skip fields newer than the file. The file's version must therefore be set before
 * these are read. The stream holds bare values, so the order of the fields is part of the format.
 */
#include "geometry/tcpt.h"

#include "framework/archive.h"
#include "geometry/tmanage.h"

// Every component registers under its own name with the base object class
// as its base, as stored files name them.
IMPLEMENT_SERIAL(CTCptLine, CObject, 2)
IMPLEMENT_SERIAL(CTBaseCpt, CObject, 2)
IMPLEMENT_SERIAL(CTCpt1, CObject, 2)
IMPLEMENT_SERIAL(CTCpt1Layer, CObject, 2)
IMPLEMENT_SERIAL(CTCpt2, CObject, 2)
IMPLEMENT_SERIAL(CTCpt3, CObject, 2)

CTCptLine& CTCptLine::operator=(const CTCptLine& o) {
    m_dAmount = o.m_dAmount;
    m_dSlope = o.m_dSlope;
    m_nMode = o.m_nMode;
    return *this;
}

void CTCptLine::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_dSlope << m_dAmount << m_nMode;
    else
        ar >> m_dSlope >> m_dAmount >> m_nMode;
}

void CopyCptLines(CObList& dst, const CObList& src) {
    // Copying a list onto itself would otherwise empty the source before it is read. Elements of
    // another class are left out, so dst can end up shorter than src.
    if (&dst == &src) return;
    dst.RemoveAll();
    for (CObject* obj : src)
        if (auto* line = DynamicDowncast<CTCptLine>(obj)) dst.AddTail(new CTCptLine(*line));
}

void SerializeOwnedList(CObList& list, CArchive& ar) {
    list.Serialize(ar);
    // The builds dereference list elements without a test, so a null one has to stop the load
    // here.
    if (ar.IsLoading())
        for (const CObject* obj : list)
            if (!obj) CArchive::Throw(CArchiveException::badIndex, "null element in a list");
}

// ---- base part ----

void CTBaseCpt::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_bLeft << m_nTag;
    else
        ar >> m_bLeft >> m_nTag;
}

// A component without a manager is read as the current version.
int32_t CTBaseCpt::ReadVersion() const { return m_pManage ? m_pManage->m_nVersionRead : CTManage::kVersion; }

// ---- pavement half ----

CTCpt1& CTCpt1::operator=(const CTCpt1& o) {
    if (this == &o) return *this;
    m_dMainSlope = o.m_dMainSlope;
    m_dMainWidth = o.m_dMainWidth;
    m_dAuxSlope = o.m_dAuxSlope;
    m_dAuxWidth = o.m_dAuxWidth;
    m_dMedian1Width = o.m_dMedian1Width;
    m_dMedian1InnerHeight = o.m_dMedian1InnerHeight;
    m_dNonMotorSlope = o.m_dNonMotorSlope;
    m_dNonMotorWidth = o.m_dNonMotorWidth;
    m_dMedian2Width = o.m_dMedian2Width;
    m_dMedian2InnerHeight = o.m_dMedian2InnerHeight;
    m_dMedian2OuterHeight = o.m_dMedian2OuterHeight;
    m_dMedian2Slope = o.m_dMedian2Slope;
    m_dWalkSlope = o.m_dWalkSlope;
    m_dWalkWidth = o.m_dWalkWidth;
    m_dWalkHeight = o.m_dWalkHeight;
    m_dMedian1OuterHeight = o.m_dMedian1OuterHeight;
    CopyCptLines(m_lstCptLine, o.m_lstCptLine);
    m_dMedian1Slope = o.m_dMedian1Slope;
    m_dMedian1InnerSlope = o.m_dMedian1InnerSlope;
    m_dMedian1OuterSlope = o.m_dMedian1OuterSlope;
    m_dMedian2InnerSlope = o.m_dMedian2InnerSlope;
    m_dMedian2OuterSlope = o.m_dMedian2OuterSlope;
    return *this;
}

void CTCpt1::Serialize(CArchive& ar) {
    CTBaseCpt::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dMainSlope << m_dMainWidth << m_dAuxSlope << m_dAuxWidth << m_dMedian1Width
           << m_dMedian1InnerHeight << m_dWalkSlope << m_dWalkWidth << m_dMedian1OuterHeight << m_dMedian1Slope
           << m_dWalkHeight;
        ar << m_dNonMotorSlope << m_dNonMotorWidth << m_dMedian2Width << m_dMedian2InnerHeight
           << m_dMedian2OuterHeight << m_dMedian2Slope;
        ar << m_dMedian1InnerSlope << m_dMedian1OuterSlope << m_dMedian2InnerSlope << m_dMedian2OuterSlope;
        SerializeOwnedList(m_lstCptLine, ar);
        return;
    }
    const int32_t ver = ReadVersion();
    // Files before version 101 hold no step list, so steps from an earlier use of the object would
    // survive if they were not cleared here.
    m_lstCptLine.RemoveAll();
    ar >> m_dMainSlope >> m_dMainWidth >> m_dAuxSlope >> m_dAuxWidth >> m_dMedian1Width >> m_dMedian1InnerHeight >>
        m_dWalkSlope >> m_dWalkWidth;
    if (ver >= 102) {
        ar >> m_dMedian1OuterHeight;
    } else {
        // Before version 102 a single byte stood in this place. It is read and discarded to keep
        // the following fields aligned, and the outer height keeps its former value.
        BYTE dropped;
        ar >> dropped;
    }
    if (ver >= 103) ar >> m_dMedian1Slope;
    if (ver >= 105) ar >> m_dWalkHeight;
    if (ver >= 108)
        ar >> m_dNonMotorSlope >> m_dNonMotorWidth >> m_dMedian2Width >> m_dMedian2InnerHeight >>
            m_dMedian2OuterHeight >> m_dMedian2Slope;
    if (ver >= 111) ar >> m_dMedian1InnerSlope >> m_dMedian1OuterSlope >> m_dMedian2InnerSlope >> m_dMedian2OuterSlope;
    // The list comes last in the stream although its version limit is the lowest: the checks
    // follow position, not age. A version 104 file supplies the outer height and the top slope of
    // the first median, skips the other late fields and then reads the steps.
    if (ver >= 101) SerializeOwnedList(m_lstCptLine, ar);
}

// ---- structure layer ----

CTCpt1Layer& CTCpt1Layer::operator=(const CTCpt1Layer& o) {
    m_dThick = o.m_dThick;
    m_dOutSlopeL = o.m_dOutSlopeL;
    m_dTopWidthL = o.m_dTopWidthL;
    m_dTopWidthR = o.m_dTopWidthR;
    m_strName = o.m_strName;
    m_dInSlopeL = o.m_dInSlopeL;
    m_dOffsetL = o.m_dOffsetL;
    m_dOffsetR = o.m_dOffsetR;
    m_dOutSlopeR = o.m_dOutSlopeR;
    m_dInSlopeR = o.m_dInSlopeR;
    return *this;
}

void CTCpt1Layer::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dTopWidthL << m_dTopWidthR << m_dOutSlopeL << m_dThick << m_strName << m_dInSlopeL << m_dOffsetL
           << m_dOffsetR << m_dOutSlopeR << m_dInSlopeR;
        return;
    }
    // Layers take the version from a static member instead of ReadVersion(), and their data has no
    // side or tag in front.
    const int32_t ver = CTManage::m_nVersionRead2;
    ar >> m_dTopWidthL >> m_dTopWidthR >> m_dOutSlopeL >> m_dThick;
    if (ver >= 102) ar >> m_strName >> m_dInSlopeL >> m_dOffsetL;
    // From 102 to 105 one offset served both sides, so 0.3 on the left becomes 0.3 on the right
    // too. Below 102 both offsets keep what the object held.
    if (ver >= 106)
        ar >> m_dOffsetR;
    else if (ver >= 102)
        m_dOffsetR = m_dOffsetL;
    if (ver >= 109) {
        ar >> m_dOutSlopeR >> m_dInSlopeR;
    } else {
        // Before version 109 the two sides shared their slopes. These lines must come after the
        // left values have been read.
        m_dOutSlopeR = m_dOutSlopeL;
        m_dInSlopeR = m_dInSlopeL;
    }
}

// ---- side slope ----

CTCpt2& CTCpt2::operator=(const CTCpt2& o) {
    if (this == &o) return *this;
    m_dFillSlope = o.m_dFillSlope;
    m_dCutSlope = o.m_dCutSlope;
    CopyCptLines(m_lstCut, o.m_lstCut);
    CopyCptLines(m_lstFill, o.m_lstFill);
    return *this;
}

void CTCpt2::Serialize(CArchive& ar) {
    CTBaseCpt::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dFillSlope << m_dCutSlope;
    } else {
        ar >> m_dFillSlope >> m_dCutSlope;
        m_lstCut.RemoveAll();
        m_lstFill.RemoveAll();
    }
    // Used in both directions, cut list first. Both lists hold the same class, so swapping them
    // would exchange cut and fill steps without an error.
    SerializeOwnedList(m_lstCut, ar);
    SerializeOwnedList(m_lstFill, ar);
}

// ---- side ditch ----

CTCpt3& CTCpt3::operator=(const CTCpt3& o) {
    if (this == &o) return *this;
    m_dInSlope = o.m_dInSlope;
    m_dOutSlope = o.m_dOutSlope;
    m_dWidth = o.m_dWidth;
    m_dDepth = o.m_dDepth;
    m_dBermSlope = o.m_dBermSlope;
    m_dBermWidth = o.m_dBermWidth;
    m_nInclude = o.m_nInclude;
    // On a cut side the slope build also walks this list, as set-out steps beyond the point where
    // the slope meets the ground.
    CopyCptLines(m_lstCut, o.m_lstCut);
    CopyCptLines(m_lstFill, o.m_lstFill);
    m_nBottomMode = o.m_nBottomMode;
    m_nOuterMode = o.m_nOuterMode;
    m_dBankSlope = o.m_dBankSlope;
    m_dBankWidth = o.m_dBankWidth;
    m_dPlatformSlope = o.m_dPlatformSlope;
    m_dPlatformWidth = o.m_dPlatformWidth;
    return *this;
}

void CTCpt3::Serialize(CArchive& ar) {
    CTBaseCpt::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dInSlope << m_dWidth << m_dDepth << m_nInclude << m_dOutSlope << m_dBermSlope << m_dBermWidth
           << m_nBottomMode << m_nOuterMode << m_dBankSlope << m_dBankWidth << m_dPlatformSlope << m_dPlatformWidth;
    } else {
        const int32_t ver = ReadVersion();
        ar >> m_dInSlope >> m_dWidth >> m_dDepth >> m_nInclude >> m_dOutSlope >> m_dBermSlope >> m_dBermWidth;
        if (ver >= 107) ar >> m_nBottomMode;
        // These five values came in together. A version 110 file supplies the bottom mode but not
        // these, which then keep the values the object had before loading.
        if (ver >= 112) ar >> m_nOuterMode >> m_dBankSlope >> m_dBankWidth >> m_dPlatformSlope >> m_dPlatformWidth;
        m_lstCut.RemoveAll();
        m_lstFill.RemoveAll();
    }
    SerializeOwnedList(m_lstCut, ar);
    SerializeOwnedList(m_lstFill, ar);
}
