/*
 * Constructs, copies, stores and mirrors cross-section templates. The constructor binds the six
 * side components to their template and fixes their sides; assignment copies only their values, so
 * both ties survive a copy. Reading depends on order: the layout version comes first and is kept
 * both in the template and in a process-wide static, because the components and the layers that
 * follow are decoded by it.
 */
#include "geometry/tmanage.h"

#include <cmath>

#include "framework/archive.h"

IMPLEMENT_SERIAL(CTManage, CObject, 2)

CTypedObList<CTManage> CTManage::m_lstTManage;
CRule CTManage::m_rule;
int32_t CTManage::m_nVersionRead2 = 0;

namespace {

// Replaces the layers of dst with deep copies. RemoveAll deletes the old layers, so a list copied
// onto itself has to return first, or its source would be gone.
void CopyLayers(CObList& dst, const CObList& src) {
    if (&dst == &src) return;
    dst.RemoveAll();
    for (CObject* obj : src)
        if (auto* layer = DynamicDowncast<CTCpt1Layer>(obj)) dst.AddTail(new CTCpt1Layer(*layer));
}

}  // namespace

CTManage::CTManage() {
    BindComponents();
    m_cpt1L.m_bLeft = m_cpt2L.m_bLeft = m_cpt3L.m_bLeft = 1;
    m_cpt1R.m_bLeft = m_cpt2R.m_bLeft = m_cpt3R.m_bLeft = 0;
}

// The default constructor must run first: the assignment leaves each component's side alone and so
// relies on it being set already.
CTManage::CTManage(const CTManage& o) : CTManage() { *this = o; }

void CTManage::BindComponents() {
    for (CTBaseCpt* cpt : {static_cast<CTBaseCpt*>(&m_cpt1L), static_cast<CTBaseCpt*>(&m_cpt1R),
                           static_cast<CTBaseCpt*>(&m_cpt2L), static_cast<CTBaseCpt*>(&m_cpt2R),
                           static_cast<CTBaseCpt*>(&m_cpt3L), static_cast<CTBaseCpt*>(&m_cpt3R)})
        cpt->m_pManage = this;
}

// The inputs given by SetAdded are not copied; the target keeps its own. The rule pointer is
// shared, not cloned.
CTManage& CTManage::operator=(const CTManage& o) {
    if (this == &o) return *this;
    m_nVersionRead = o.m_nVersionRead;
    m_nVersion = o.m_nVersion;
    m_strName = o.m_strName;
    m_cpt1L = o.m_cpt1L;
    m_cpt1R = o.m_cpt1R;
    m_cpt2L = o.m_cpt2L;
    m_cpt2R = o.m_cpt2R;
    m_cpt3L = o.m_cpt3L;
    m_cpt3R = o.m_cpt3R;
    m_dMedianHeight = o.m_dMedianHeight;
    m_dMedianWidthL = o.m_dMedianWidthL;
    m_dMedianWidthR = o.m_dMedianWidthR;
    m_strId = o.m_strId;
    CopyLayers(m_lstLayerMain, o.m_lstLayerMain);
    CopyLayers(m_lstLayerAux, o.m_lstLayerAux);
    CopyLayers(m_lstLayerNonMotor, o.m_lstLayerNonMotor);
    CopyLayers(m_lstLayerWalk, o.m_lstLayerWalk);
    m_pRule = o.m_pRule;
    m_bySideFill = o.m_bySideFill;
    m_byPreviewType = o.m_byPreviewType;
    // The component assignments keep side and owner; bind again anyway so
    // that no copy can ever point at its source.
    BindComponents();
    return *this;
}

void CTManage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The layout written is always the newest one.
        ar << kVersion << m_strName << m_strId << m_dMedianHeight << m_dMedianWidthL << m_dMedianWidthR
           << m_byPreviewType;
    } else {
        int32_t ver = 0;
        ar >> ver;
        // A layout this program does not know cannot be read field by field.
        if (ver < kOldestVersion || ver > kVersion)
            CArchive::Throw(CArchiveException::badSchema, "unknown template version");
        // Both must be set before the components and layers below are read, since their fields
        // depend on the layout version.
        m_nVersionRead = ver;
        m_nVersionRead2 = ver;
        ar >> m_strName >> m_strId >> m_dMedianHeight >> m_dMedianWidthL;
        // A version 101 file with a median width of 3.0 gives 1.5 on each side.
        if (ver >= 102) {
            ar >> m_dMedianWidthR;
        } else {
            // Older files hold the whole median width.
            m_dMedianWidthL /= 2.0;
            m_dMedianWidthR = m_dMedianWidthL;
        }
        if (ver >= 110) ar >> m_byPreviewType;
        // Files before 104 hold no sidewalk layers and files before 108 no non-motor layers, so
        // without this a reused template would keep its old ones.
        m_lstLayerMain.RemoveAll();
        m_lstLayerAux.RemoveAll();
        m_lstLayerWalk.RemoveAll();
        m_lstLayerNonMotor.RemoveAll();
    }
    // This order is the file format, the same for storing and loading; the sidewalk layers come
    // before the non-motor ones.
    m_cpt1L.Serialize(ar);
    m_cpt1R.Serialize(ar);
    m_cpt2L.Serialize(ar);
    m_cpt2R.Serialize(ar);
    m_cpt3L.Serialize(ar);
    m_cpt3R.Serialize(ar);
    SerializeOwnedList(m_lstLayerMain, ar);
    SerializeOwnedList(m_lstLayerAux, ar);
    if (ar.IsStoring() || m_nVersionRead >= 104) SerializeOwnedList(m_lstLayerWalk, ar);
    if (ar.IsStoring() || m_nVersionRead >= 108) SerializeOwnedList(m_lstLayerNonMotor, ar);
}

void CTManage::SetAdded(double widenL, double widenR, double slopeL, double slopeR, int rotate, int superSide) {
    m_dAddWidenL = widenL;
    m_dAddWidenR = widenR;
    m_dAddSlopeL = slopeL;
    m_dAddSlopeR = slopeR;
    m_nAddRotate = rotate;
    m_nAddSuperSide = superSide;
}

bool CTManage::IsType(int type) const {
    if (type != 1) return true;
    auto zero = [](double v) { return std::fabs(v) <= 1e-6; };
    // Values typed or computed to within 1e-6 of zero count as absent; one larger value on either
    // half rules the highway type out.
    for (const CTCpt1* half : {&m_cpt1L, &m_cpt1R}) {
        if (!zero(half->m_dNonMotorSlope) || !zero(half->m_dNonMotorWidth) || !zero(half->m_dMedian2Width) ||
            !zero(half->m_dMedian2InnerHeight) || !zero(half->m_dMedian2OuterHeight) || !zero(half->m_dMedian2Slope))
            return false;
    }
    return true;
}

// The right half keeps its own side flag, so the copied widths and slopes need no change of sign.
void CTManage::MirrorCpt1() {
    m_cpt1R = m_cpt1L;
    for (CObList* list : {static_cast<CObList*>(&m_lstLayerMain), static_cast<CObList*>(&m_lstLayerAux),
                          static_cast<CObList*>(&m_lstLayerNonMotor), static_cast<CObList*>(&m_lstLayerWalk)}) {
        for (CObject* obj : *list) {
            // The cast is unchecked: these lists may hold nothing but CTCpt1Layer objects.
            auto* layer = static_cast<CTCpt1Layer*>(obj);
            layer->m_dTopWidthR = layer->m_dTopWidthL;
            layer->m_dOutSlopeR = layer->m_dOutSlopeL;
            layer->m_dInSlopeR = layer->m_dInSlopeL;
            layer->m_dOffsetR = layer->m_dOffsetL;
        }
    }
}
