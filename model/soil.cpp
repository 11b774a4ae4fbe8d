/*
 * Builds, copies, saves and loads a soil and rock classification and splits cut and fill volumes
 * over its classes. A new classification starts from the two default tables, and loading pads both
 * arrays to full length, so calculations can index every position. Distribute derives the
 * quantities from the current ratios, so it must run again after a ratio or a volume changes.
 */
#include "model/soil.h"

#include "model/modelarchive.h"

IMPLEMENT_SERIAL(CASoil, CObject, 2)
IMPLEMENT_SERIAL(CAESClass, CObject, 2)

namespace {
struct DefaultClass { const char* name; int kind; double ratio; };
constexpr DefaultClass kCut[CAESClass::kCutClasses] = {
    {"松土", 0, 0}, {"普通土", 0, 1.0}, {"硬土", 0, 0}, {"软石", 1, 0}, {"次坚石", 1, 0}, {"坚石", 1, 0}};
constexpr DefaultClass kFill[CAESClass::kFillClasses] = {{"土", 0, 1.0}, {"石", 1, 0}};

// A classification read from a file must hold every class the calculation
// indexes. Missing positions get their default class; when the file gave
// some classes of the array, the added ones take no share of the volume.
void PadClasses(CTypedObArray<CASoil>& arr, int want, CASoil* (*make)(int)) {
    // Taken before the loop, because the first added class would already make an empty array look
    // filled.
    bool hadSome = arr.GetCount() > 0;
    // With four cut classes read, positions 4 and 5 are added at ratio 0 and the sum of the ratios
    // stays as read. An empty cut array gets all six defaults, where 普通土 takes the whole volume.
    for (int i = arr.GetCount(); i < want; ++i) {
        CASoil* s = make(i);
        if (hadSome) s->m_dRatio = 0;
        arr.AddTail(s);
    }
}
}  // namespace

void CASoil::CopyFrom(const CASoil* src) {
    if (!src || src == this) return;
    m_strName = src->m_strName;
    m_dRatio = src->m_dRatio;
    m_dQuantity = src->m_dQuantity;
    m_nKind = src->m_nKind;
}

void CASoil::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_dRatio << m_dQuantity << m_nKind;
    } else {
        ar >> m_strName >> m_dRatio >> m_dQuantity >> m_nKind;
    }
}

CASoil* CAESClass::NewDefaultCut(int i) { return new CASoil(kCut[i].name, kCut[i].kind, kCut[i].ratio); }
CASoil* CAESClass::NewDefaultFill(int i) { return new CASoil(kFill[i].name, kFill[i].kind, kFill[i].ratio); }

CAESClass::CAESClass() {
    for (int i = 0; i < kCutClasses; ++i) m_arrCut.AddTail(NewDefaultCut(i));
    for (int i = 0; i < kFillClasses; ++i) m_arrFill.AddTail(NewDefaultFill(i));
}

void CAESClass::CopyFrom(const CAESClass* src) {
    if (!src || src == this) return;
    // The arrays are emptied before the source is read, so without the self test above a copy onto
    // itself would lose its classes.
    m_arrCut.RemoveAll();
    m_arrFill.RemoveAll();
    for (CASoil* s : src->m_arrCut) {
        auto* c = new CASoil;
        c->CopyFrom(s);
        m_arrCut.AddTail(c);
    }
    for (CASoil* s : src->m_arrFill) {
        auto* c = new CASoil;
        c->CopyFrom(s);
        m_arrFill.AddTail(c);
    }
}

void CAESClass::Distribute(double cutVolume, double fillVolume) {
    // A volume of 200 at ratio 0.25 gives 50. Ratios are not normalised, so the quantities add up
    // to the volume only when the ratios add up to 1.
    for (CASoil* s : m_arrCut) s->m_dQuantity = cutVolume * s->m_dRatio;
    for (CASoil* s : m_arrFill) s->m_dQuantity = fillVolume * s->m_dRatio;
}

void CAESClass::ClearQuantities() {
    for (CASoil* s : m_arrCut) s->m_dQuantity = 0;
    for (CASoil* s : m_arrFill) s->m_dQuantity = 0;
}

void CAESClass::Serialize(CArchive& ar) {
    ewarc::SerializeList(ar, m_arrCut);
    ewarc::SerializeList(ar, m_arrFill);
    if (ar.IsLoading()) {
        PadClasses(m_arrCut, kCutClasses, &CAESClass::NewDefaultCut);
        PadClasses(m_arrFill, kFillClasses, &CAESClass::NewDefaultFill);
    }
}
