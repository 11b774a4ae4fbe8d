// Components of a cross-section template: pavement half, structure layer,
// side slope, side ditch and the steps of their additional structure.
// Lengths are metres. Slopes: cross slopes are fractions (typed in
// percent); ratio slopes a:b are stored as a / b with CC_VERTICAL_SLOPE for
// b = 0; step slopes are stored as shown, a positive one descending outward.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/object.h"
#include "framework/types.h"
#include "geometry/ccpoint.h"

class CTManage;
class CTPointsInfo;

// One step of an additional structure.
class CTCptLine : public CObject {
    DECLARE_SERIAL(CTCptLine)
public:
    // How m_dAmount is measured.
    enum { modeLength = 0, modeWidth = 1, modeHeight = 2 };

    CTCptLine() = default;
    CTCptLine(double amount, double slope, int32_t mode) : m_dAmount(amount), m_dSlope(slope), m_nMode(mode) {}
    CTCptLine(const CTCptLine& o) : CObject(), m_dAmount(o.m_dAmount), m_dSlope(o.m_dSlope), m_nMode(o.m_nMode) {}
    CTCptLine& operator=(const CTCptLine& o);
    ~CTCptLine() override = default;
    void Serialize(CArchive& ar) override;

    double m_dAmount = 0.0;
    double m_dSlope = 0.0;
    int32_t m_nMode = modeLength;
};

using CTCptLineList = CTypedObList<CTCptLine>;

// Deletes the steps of `dst` and appends copies of those of `src`.
void CopyCptLines(CObList& dst, const CObList& src);

// Stores or loads an owned list of steps, layers or templates. A null
// element read from a file is an archive error: the builds and lookups
// walk these lists and cannot use one.
void SerializeOwnedList(CObList& list, CArchive& ar);

// Side, owner and tag shared by the pavement half, slope and ditch. The
// owner is the template that holds the component by value; it is set by
// that template and never stored or copied.
class CTBaseCpt : public CObject {
    DECLARE_SERIAL(CTBaseCpt)
public:
    CTBaseCpt() = default;
    CTBaseCpt(const CTBaseCpt&) = delete;
    CTBaseCpt& operator=(const CTBaseCpt&) = delete;
    ~CTBaseCpt() override = default;
    void Serialize(CArchive& ar) override;

    // Layout version of the owning template being read (the newest for a
    // component without owner).
    int32_t ReadVersion() const;
    // -1 on the left (outward is toward -x), +1 on the right.
    double Sigma() const { return m_bLeft ? -1.0 : 1.0; }

    int32_t m_nTag = 0;
    BYTE m_bLeft = 1;
    CTManage* m_pManage = nullptr;
};

// Pavement half, from the centre outward: main road, side median 1,
// auxiliary road, side median 2, non-motor lane, sidewalk (shoulder).
class CTCpt1 : public CTBaseCpt {
    DECLARE_SERIAL(CTCpt1)
public:
    CTCpt1() = default;
    // Values and steps; side, owner and tag stay.
    CTCpt1& operator=(const CTCpt1& o);
    ~CTCpt1() override = default;
    void Serialize(CArchive& ar) override;

    // Builds the half from `start` into `list` (appended, kind 1). `end`
    // receives the outer end; `correction` how far superelevation lowered
    // the main road's outer end on the inner half under rotation about the
    // inner edge (0 otherwise); `info`, when given, the working points of
    // the structure layers. False only for a null list.
    bool GetLineList(CObList* list, CCPoint start, CCPoint& end, double& correction, CTPointsInfo* info);

    double m_dMainSlope = 0.0;
    double m_dMainWidth = 0.0;
    double m_dAuxSlope = 0.0;
    double m_dAuxWidth = 0.0;
    double m_dMedian1Width = 0.0;
    double m_dMedian1InnerHeight = 0.0;
    double m_dNonMotorSlope = 0.0;
    double m_dNonMotorWidth = 0.0;
    double m_dMedian2Width = 0.0;
    double m_dMedian2InnerHeight = 0.0;
    double m_dMedian2OuterHeight = 0.0;
    double m_dMedian2Slope = 0.0;
    double m_dWalkSlope = 0.0;
    double m_dWalkWidth = 0.0;
    double m_dWalkHeight = 0.0;
    double m_dMedian1OuterHeight = 0.0;
    CTCptLineList m_lstCptLine;
    double m_dMedian1Slope = 0.0;
    double m_dMedian1InnerSlope = 0.0;
    double m_dMedian1OuterSlope = 0.0;
    double m_dMedian2InnerSlope = 0.0;
    double m_dMedian2OuterSlope = 0.0;
};

// One structure layer; each side has its own widths, offsets and slopes.
class CTCpt1Layer : public CObject {
    DECLARE_SERIAL(CTCpt1Layer)
public:
    CTCpt1Layer() = default;
    CTCpt1Layer(const CTCpt1Layer& o) : CObject() { *this = o; }
    CTCpt1Layer& operator=(const CTCpt1Layer& o);
    ~CTCpt1Layer() override = default;
    // Gated by CTManage::m_nVersionRead2.
    void Serialize(CArchive& ar) override;

    double m_dThick = 0.0;
    double m_dOutSlopeL = 0.0;
    double m_dTopWidthL = 0.0;
    double m_dTopWidthR = 0.0;
    CString m_strName;
    double m_dInSlopeL = 0.0;
    double m_dOffsetL = 0.0;
    double m_dOffsetR = 0.0;
    double m_dOutSlopeR = 0.0;
    double m_dInSlopeR = 0.0;
};

using CTCpt1LayerList = CTypedObList<CTCpt1Layer>;

// Side slope: the main slope of the fill and of the cut case, each with
// its own steps.
class CTCpt2 : public CTBaseCpt {
    DECLARE_SERIAL(CTCpt2)
public:
    CTCpt2() = default;
    CTCpt2& operator=(const CTCpt2& o);
    ~CTCpt2() override = default;
    void Serialize(CArchive& ar) override;

    // Builds the slope from `start` outward to `ground` (appended, kind 2);
    // `end` receives where it ends. False for a null list or when a
    // closing segment finds no ground under it.
    bool GetLineList(CObList* list, const CObList& ground, CCPoint start, CCPoint& end);

    double m_dFillSlope = CC_VERTICAL_SLOPE;
    double m_dCutSlope = CC_VERTICAL_SLOPE;
    CTCptLineList m_lstCut;
    CTCptLineList m_lstFill;
};

// Side ditch (边沟), with berm, outer side and end set-out steps.
class CTCpt3 : public CTBaseCpt {
    DECLARE_SERIAL(CTCpt3)
public:
    enum { includeAuto = -1, includeNo = 0, includeYes = 1 };

    CTCpt3() = default;
    CTCpt3& operator=(const CTCpt3& o);
    ~CTCpt3() override = default;
    void Serialize(CArchive& ar) override;

    // Builds the ditch from `start` (the toe of the fill slope when `fill`,
    // the pavement edge in cut) into `list`, which in fill ends with the
    // slope's segments that a ditch-bottom elevation may cut back or
    // extend. `ditchElev` is -10000.0 when unset. False for a null list or
    // when a closing segment finds no ground under it.
    bool GetLineList(CObList* list, bool fill, CCPoint start, CCPoint& end, const CObList& ground,
                     double ditchElev);

    double m_dInSlope = 0.0;
    double m_dOutSlope = 0.0;
    double m_dWidth = 0.0;
    double m_dDepth = 0.0;
    double m_dBermSlope = 0.0;
    double m_dBermWidth = 0.0;
    int32_t m_nInclude = includeNo;
    CTCptLineList m_lstCut;
    CTCptLineList m_lstFill;
    int32_t m_nBottomMode = 0;
    int32_t m_nOuterMode = 0;
    double m_dBankSlope = 0.0;
    double m_dBankWidth = 0.0;
    double m_dPlatformSlope = 0.0;
    double m_dPlatformWidth = 0.0;
};

// A component with a step list it does not own; stored, if ever, as its
// base part. Nothing in the system creates one.
class CTCptOther : public CTBaseCpt {
public:
    CTCptOther() = default;
    ~CTCptOther() override { m_lstCptLine.DetachAll(); }
    const CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CTBaseCpt); }

    CObList m_lstCptLine;
};
