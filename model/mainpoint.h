// Main points of a sub-item: superelevation, left and right widening, and
// the straight-line and horizontal-curve points, each list in ascending
// chainage.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"

class CAMainPoint : public CObject {
    DECLARE_SERIAL(CAMainPoint)
public:
    CAMainPoint() = default;

    CString m_strStation;          // 主点桩号
    double m_dChainage = 0;
    double m_dRadiusBefore = 0;    // 主点前曲线半径
    double m_dRadiusAfter = 0;     // 主点后曲线半径
    BYTE m_bTurnLeft = 1;          // 1 左转, 0 右转
    double m_dWidenL = 0;          // 路面左侧加宽值
    double m_dWidenR = 0;          // 路面右侧加宽值
    int32_t m_nWidenMode = 0;      // 0 比例过渡, otherwise 高次抛物线过渡
    double m_dSuperelev = 0;       // change of cross slope, a fraction
    int32_t m_nRotateMode = 0;     // 0 内边线旋转, otherwise 中心线旋转

    void CopyFrom(const CAMainPoint* src);
    void Serialize(CArchive& ar) override;
};

class CAMPManage : public CObject {
    DECLARE_SERIAL(CAMPManage)
public:
    // List numbers of InsertPoint.
    enum { kSuperelev = 0, kWidenL = 1, kWidenR = 2, kCurve = 3 };

    CAMPManage() = default;
    ~CAMPManage() override = default;
    CAMPManage(const CAMPManage&) = delete;
    CAMPManage& operator=(const CAMPManage&) = delete;

    CTypedObList<CAMainPoint> m_lstWidenL;
    CTypedObList<CAMainPoint> m_lstWidenR;
    CTypedObList<CAMainPoint> m_lstSuperelev;
    CTypedObList<CAMainPoint> m_lstCurve;

    void CopyFrom(const CAMPManage* src);
    // The new point, or none when the list holds that chainage already or
    // the list number is unknown.
    CAMainPoint* InsertPoint(const CString& station, int list);
    // Results and side change only where a superelevation applies; the
    // caller presets them to the template's slopes and 0.
    void GetSuperelevation(const CString& station, double slopeL, double slopeR, double* resultL,
                           double* resultR, int* side) const;
    double GetWideningL(const CString& station) const;
    double GetWideningR(const CString& station) const;
    int GetRotateMode(const CString& station) const;
    void Serialize(CArchive& ar) override;

    CTypedObList<CAMainPoint>* GetList(int list);
};
