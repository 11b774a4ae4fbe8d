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
class CCopiedLine;
class CTManage;
using CTManageList = CTypedObList<CTManage>;

// Appends the valid points of src to dst (the points themselves, not
// copies), in index order or (forward FALSE) reverse index order; sorted
// inserts each before the first point of strictly greater |offset|. Without
// keepOrder the whole of dst is reversed afterwards.
void CollectValidPoints(const CAPileSubNodeArray& src, std::vector<CAPileSubNode*>& dst, BOOL keepOrder,
                        BOOL forward, BOOL sorted);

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

    // ---- section build ----
    // Rebuilds the ground, design, structure-layer and measurement
    // polylines from the points, with the widening, cross slopes and slope
    // lengths. FALSE when the station's design line could not be built: in
    // template mode its template is missing (its design points are then
    // kept) or the template build failed.
    BOOL BuildSection();
    // The station's own template or the section's one with exactly this
    // identifier; none for an empty identifier.
    CTManage* FindTemplate(const CString& id) const;
    // Appends copies of the ground line between two offsets (either order),
    // clipped at them. FALSE when there is no ground line.
    BOOL GetGroundSegments(double from, double to, CObList* out) const;

    // ---- areas ----
    // Cut and fill areas of the design line and of every measurement line.
    // line selects which strips go to `strips`: 0 or 1 the design line,
    // n >= 2 the line of period n - 1. FALSE when the design section cannot
    // be closed or a layer outline is malformed.
    BOOL CalcAreas(CObList* strips, int line);
    // Widths of structure layer n of a kind; outputs of a missing layer
    // stay as the caller set them.
    BOOL GetLayerWidths(int n, int kind, double& topL, double& bottomL, double& meanL, double& topR,
                        double& bottomR, double& meanR, CString* name) const;

    // ---- point editing ----
    // Lines: 0 ground, 1 design, n >= 2 the measurement line of period
    // n - 1. A design line built from the template refuses insert, delete,
    // empty slots and clearing; a measurement line without a centre
    // elevation refuses insert, delete and empty slots.
    // The valid point of the line within 0.5 of pos nearest to it.
    BOOL HitTest(const CCPoint& pos, int line, int& index, int& lineFound);
    // Signed index of the new point (x < 0 left), 0 when refused.
    int InsertPoint(const CCPoint& pos, int line);
    // remove FALSE only marks the point invalid; it keeps its index.
    BOOL DeletePoint(int index, int line, BOOL remove);
    // An invalid point in front of the entry at index.
    BOOL InsertEmptyPoint(int index, int line);
    // Both sides and the centre elevation become copies of the copied
    // line's; a pasted design line is manual. Rebuilds the section.
    BOOL PasteLine(const CCopiedLine* copied, int line);
    // Deletes the left (side <= 0) and right (side >= 0) points.
    BOOL ClearPoints(int side, int line);
    // The target side becomes a copy of the other; rebuilds the section.
    void MirrorLine(BOOL leftToRight, int line);

    // ---- measurement lines ----
    // Extends the line of the period-th record on the left (side <= 0) and
    // right (side >= 0) to the design line, else to the ground line, with
    // vertices at ground crossings. FALSE, nothing changed, when the record
    // is missing or unset or the line met nothing on any side. The caller
    // rebuilds the section.
    BOOL ExtendMeasureLine(int period, int side, double slopeL, double slopeR);
    // The period's centre elevation from the ground centre and the period's
    // fill or cut thickness.
    BOOL CalcMeasureElevation(int period, BOOL reset);

    // ---- topsoil clearing ----
    // Lowers the ground line by t under the road: in fill only (mode 0) or
    // in cut as well (mode 1, there at most down to the reference). Keeps
    // the line from before the first clearing; records the boundaries.
    // Refused (FALSE, nothing changed) on a cleared station without cont,
    // without a design line or pavement, or without ground points.
    BOOL ApplyClearing(double t, BOOL cont, int mode);
    // Back to the line from before the first clearing; the caller rebuilds.
    BOOL RestoreClearing();
    // Along a run of ground points (signed offsets, elevations, clearing
    // depths), the first place where the ground lies t above a reference
    // segment; pos receives the pair's first index. (-10000, -10000) when
    // there is none.
    static CCPoint FindClearingLimit(const CObList& refs, const std::vector<CAPileSubNode*>& run, BOOL forward,
                                     double t, int& pos);

    // Afterwards records 1 to count stand at positions 0 to count-1: gaps
    // are filled with new records, a misplaced record is moved into its
    // place; records numbered beyond the count stay after them.
    void SyncPayList(int count);
};
