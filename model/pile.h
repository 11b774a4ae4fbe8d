// A station of a sub-item of works (also the record of a geology note):
// its lines as left and right point arrays, one measurement record per
// period, the polylines built from them, areas, volumes, classes,
// superelevation and widening, topsoil clearing and slope values.
#pragma once

#include <vector>

#include "framework/collections.h"
#include "framework/cstring.h"
#include "geometry/ccpoint.h"
#include "model/parsestation.h"
#include "model/pay.h"
#include "model/pilesubnode.h"
#include "model/soil.h"

class CAProject;
class CTManage;
using CTManageList = CTypedObList<CTManage>;

class CAPile : public CObject {
    DECLARE_SERIAL(CAPile)
public:
    CAPile() = default;
    ~CAPile() override;
    CAPile(const CAPile&) = delete;
    CAPile& operator=(const CAPile&) = delete;

    double m_dDitchElevL = EW_UNSET;   // ditch-bottom elevations
    double m_dDitchElevR = EW_UNSET;
    CString m_strStation;              // as typed, e.g. K1+234.5
    double m_dChainage = 0;            // ParseStation of the text
    double m_dGroundElev = 0;
    double m_dDesignElev = 0;
    CAPileSubNodeArray m_arrGroundL;
    CAPileSubNodeArray m_arrGroundR;
    CAPileSubNodeArray m_arrDesignL;   // entered by hand
    CAPileSubNodeArray m_arrDesignR;
    CTypedObList<CAPay> m_lstPay;      // one per period, in period order
    CCLimitLineList m_lstDesignLine;   // built by the section build
    CCLimitLineList m_lstGroundLine;
    CCLimitLineList m_lstLayer0;       // main road layers
    CCLimitLineList m_lstLayer1;       // auxiliary road layers
    CCLimitLineList m_lstLayer2;       // non-motor lane layers
    std::vector<double> m_arrLayerCut2;
    std::vector<double> m_arrLayerFill2;
    CCLimitLineList m_lstLayer3;       // sidewalk layers
    std::vector<double> m_arrLayerCut3;
    std::vector<double> m_arrLayerFill3;
    CString m_strTemplateId;           // a geology note keeps its text here
    double m_dCutArea = 0;             // Aw
    double m_dFillArea = 0;            // At
    double m_dCutAreaAdd = 0;
    double m_dFillAreaDeduct = 0;
    std::vector<double> m_arrLayerCut0;
    std::vector<double> m_arrLayerFill0;
    std::vector<double> m_arrLayerCut1;
    std::vector<double> m_arrLayerFill1;
    double m_dCutAreaGross = 0;        // not stored
    double m_dFillAreaGross = 0;       // not stored
    double m_dCutVolume = 0;           // to the previous station
    double m_dFillVolume = 0;
    CAESClass m_soil;
    BYTE m_bManualDistance = 0;
    double m_dDistance = 0;
    BYTE m_bDesignFromTemplate = 1;
    BYTE m_bApplySuperelev = 1;
    double m_dWidenL = 0;
    double m_dWidenR = 0;
    double m_dCrossSlopeL = 0;
    double m_dCrossSlopeR = 0;
    double m_dTplCrossSlopeL = 0;
    double m_dTplCrossSlopeR = 0;
    int32_t m_nRotateMode = 0;
    int32_t m_nSuperelevSide = 0;      // 1, -1, 0 none
    double m_dClearThickness = 0;      // 0 = not cleared
    CAPileSubNode m_ptClearCentre;     // working point of the clearing; not stored
    int32_t m_bClearCutPart = 0;
    double m_dGroundElevPreClear = 0;
    CAPileSubNodeArray m_arrGroundPreClearL;
    CAPileSubNodeArray m_arrGroundPreClearR;
    double m_dClearWidth = 0;
    double m_dClearArea = 0;
    std::vector<double> m_arrClearBounds;   // pairs (left, right), signed
    CAProject* m_pProject = nullptr;        // owner; not stored
    CTManage* m_pTemplate = nullptr;        // own template, owned
    CTManageList* m_pTemplateList = nullptr;   // the section's templates; not stored
    BYTE m_bManualSlopeLenL = 0;
    BYTE m_bManualSlopeLenR = 0;
    double m_dSlopeLenL = 0;
    double m_dSlopeLenR = 0;
    double m_dSlopeAreaL = 0;
    double m_dSlopeAreaR = 0;

    // Deep copy; the owner is left to the caller.
    void CopyFrom(const CAPile* src);
    void Serialize(CArchive& ar) override;

    CAPileSubNode* GetGroundPoint(int index) const { return ewpoint::Get(m_arrGroundL, m_arrGroundR, index); }
    CAPileSubNode* GetDesignPoint(int index) const { return ewpoint::Get(m_arrDesignL, m_arrDesignR, index); }
    void SetGroundPoint(int index, double offset, double height, BOOL valid) {
        ewpoint::Set(m_arrGroundL, m_arrGroundR, index, offset, height, valid);
    }
    void SetDesignPoint(int index, double offset, double height, BOOL valid) {
        ewpoint::Set(m_arrDesignL, m_arrDesignR, index, offset, height, valid);
    }

    // Afterwards records 1 to count stand at positions 0 to count-1: gaps
    // are filled with new records, a misplaced record is moved into its
    // place; records numbered beyond the count stay after them.
    void SyncPayList(int count);
};
