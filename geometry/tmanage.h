// A cross-section template: pavement halves, side slopes and ditches,
// central median and structure layers; the process-wide template library
// and its file; and the build of a station's design line.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/object.h"
#include "framework/types.h"
#include "geometry/ccpoint.h"
#include "geometry/rule.h"
#include "geometry/tcpt.h"

// End points of a built design line (never stored).
class CTpEndPoints {
public:
    CTpEndPoints() = default;
    CTpEndPoints(const CTpEndPoints& o) = default;
    CTpEndPoints& operator=(const CTpEndPoints& o) = default;
    ~CTpEndPoints() = default;

    CCPoint m_ptPaveL, m_ptPaveR;
    CCPoint m_ptSlopeL, m_ptSlopeR;
    CCPoint m_ptDitchL, m_ptDitchR;
};

// Working points of one pavement half, from which the structure-layer
// outlines start (one record per half, per build).
class CTPointsInfo : public CObject {
public:
    CTPointsInfo() = default;
    CTPointsInfo(const CTPointsInfo& o) = default;
    CTPointsInfo& operator=(const CTPointsInfo& o) = default;

    CCPoint m_ptMainStart, m_ptMainEnd;
    CCPoint m_ptAuxStart, m_ptAuxEnd;
    CCPoint m_ptWalkStart, m_ptWalkEnd;
    CCPoint m_ptNonMotorStart, m_ptNonMotorEnd;
};

class CTManage : public CObject {
    DECLARE_SERIAL(CTManage)
public:
    static constexpr int32_t kVersion = 112;
    static constexpr int32_t kOldestVersion = 100;
    // Ditch-bottom elevation of a station that has none.
    static constexpr double kNoDitchElev = -10000.0;

    CTManage();
    // Deep copies; the components stay bound to this template.
    CTManage(const CTManage& o);
    CTManage& operator=(const CTManage& o);
    ~CTManage() override = default;   // the lists delete their layers

    void Serialize(CArchive& ar) override;

    // Per-station inputs of the design-line build.
    void SetAdded(double widenL, double widenR, double slopeL, double slopeR, int rotate, int superSide);
    // Type 1 (highway): no non-motor lane and no side median 2 on either
    // half. Every other type fits always.
    bool IsType(int type) const;
    // The right pavement half and the right side of every layer become
    // equal to the left.
    void MirrorCpt1();

    // Builds a station's design line: left and right halves (emptied
    // first), the structure-layer outlines of main road, auxiliary road,
    // non-motor lane and sidewalk (replaced), the end points. A null list
    // skips that half or those outlines. 0 when built; 1 when not, and then
    // every list, the end points and m_bySideFill are as before the call.
    int GetLineList(CObList* left, CObList* right, CObList* layerMain, CObList* layerAux,
                    CObList* layerNonMotor, CObList* layerWalk, const CObList& ground, CTpEndPoints& ends,
                    CCPoint center, int unused, double ditchElevL, double ditchElevR);

    // Preview ground line of the template editor: 0 all fill, 1 all cut,
    // 2 left fill right cut, 3 left cut right fill; empty for other types.
    static void GetRoadList(CObList& list, int type);
    // Appends the templates of a library file to m_lstTManage (empty path:
    // "template_vx.dat" in the current folder). False, with the list as it
    // was, when the file cannot be read or is not a whole library.
    static bool LoadData(const CString& path);
    // Writes m_lstTManage; the old file is replaced only when the new one is
    // complete. False when it could not be written.
    static bool SaveData(const CString& path);
    // The first library template with exactly this identifier, or null.
    static CTManage* GetTManage(const CString& id);
    // A fresh identifier: random UUID text (36 lower-case characters),
    // local date and time, and n when n > 0.
    static CString CreateUuid(int n);

    CString m_strName;
    CString m_strId;
    CTCpt1 m_cpt1L, m_cpt1R;
    CTCpt1LayerList m_lstLayerMain;
    CTCpt1LayerList m_lstLayerAux;
    CTCpt1LayerList m_lstLayerNonMotor;
    CTCpt1LayerList m_lstLayerWalk;
    double m_dMedianHeight = 0.0;
    double m_dMedianWidthL = 0.0;
    double m_dMedianWidthR = 0.0;
    CTCpt2 m_cpt2L, m_cpt2R;
    CTCpt3 m_cpt3L, m_cpt3R;
    CRule* m_pRule = &m_rule;
    double m_dAddWidenL = 0.0, m_dAddWidenR = 0.0;
    double m_dAddSlopeL = 0.0, m_dAddSlopeR = 0.0;
    int32_t m_nAddRotate = 0;
    int32_t m_nAddSuperSide = 0;
    int32_t m_nVersion = kVersion;
    int32_t m_nVersionRead = kVersion;
    BYTE m_bySideFill = 0;
    BYTE m_byPreviewType = 0;

    // The template library of the process. The list owns its templates:
    // RemoveAll deletes them.
    static CTypedObList<CTManage> m_lstTManage;
    // The one rule object every template points to.
    static CRule m_rule;
    // Version of the template read last; the structure layers read by it.
    static int32_t m_nVersionRead2;

private:
    void BindComponents();
};
