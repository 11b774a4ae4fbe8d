// Vertical alignment: grade-change points with parabolic vertical curves.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"
#include "framework/types.h"

class CJPPoint : public CObject {
    DECLARE_SERIAL(CJPPoint)
public:
    CJPPoint() = default;

    double m_dElevation = 0;
    double m_dRadius = 0;      // vertical curve radius; 0 = no curve
    double m_dChainage = 0;    // set by CJPManage::Calculate
    double m_dCurveStart = 0;
    double m_dCurveEnd = 0;
    double m_dTangent = 0;     // T
    double m_dExternal = 0;    // E, signed like the grade difference
    double m_dGradeDiff = 0;   // w = grade after - grade before
    double m_dGrade = 0;       // grade to the next point, rise per metre
    CString m_strStation;

    void CopyFrom(const CJPPoint* src);
    void Serialize(CArchive& ar) override;
};

class CJPManage : public CObject {
    DECLARE_SERIAL(CJPManage)
public:
    CJPManage() = default;
    ~CJPManage() override = default;
    CJPManage(const CJPManage&) = delete;
    CJPManage& operator=(const CJPManage&) = delete;

    CTypedObArray<CJPPoint> m_arrPoint;

    void CopyFrom(const CJPManage* src);
    // Sorts the points by chainage (a later point of equal chainage replaces
    // an earlier one) and derives grades, tangents and curve ends.
    void Calculate();
    // TRUE and the design elevation, rounded to 3 decimals, when x lies on
    // the alignment (its last point included); FALSE, elevation untouched,
    // otherwise.
    BOOL GetDesignElevation(double x, double* elevation) const;
    void Serialize(CArchive& ar) override;
};
