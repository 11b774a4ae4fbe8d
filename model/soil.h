// Soil and rock classes: six cut classes and two fill classes, each with a
// ratio and the quantity that falls into it.
#pragma once

#include "framework/collections.h"
#include "framework/cstring.h"

class CASoil : public CObject {
    DECLARE_SERIAL(CASoil)
public:
    CASoil() = default;
    CASoil(const char* name, int kind, double ratio) : m_strName(name), m_dRatio(ratio), m_nKind(kind) {}

    CString m_strName;
    double m_dRatio = 0;      // share of the volume, 0 to 1
    double m_dQuantity = 0;   // cubic metres
    int32_t m_nKind = 0;      // 0 soil, 1 rock

    void CopyFrom(const CASoil* src);
    void Serialize(CArchive& ar) override;
};

class CAESClass : public CObject {
    DECLARE_SERIAL(CAESClass)
public:
    // Cut classes in order: 松土 普通土 硬土 软石 次坚石 坚石; fill: 土 石.
    static constexpr int kCutClasses = 6;
    static constexpr int kFillClasses = 2;

    CAESClass();
    ~CAESClass() override = default;
    CAESClass(const CAESClass&) = delete;
    CAESClass& operator=(const CAESClass&) = delete;

    CTypedObArray<CASoil> m_arrFill;
    CTypedObArray<CASoil> m_arrCut;

    void CopyFrom(const CAESClass* src);
    // Quantity of each class = volume × its ratio, unrounded.
    void Distribute(double cutVolume, double fillVolume);
    // Every quantity to 0.
    void ClearQuantities();
    void Serialize(CArchive& ar) override;

    // The default class of a position (0-based) of either array.
    static CASoil* NewDefaultCut(int index);
    static CASoil* NewDefaultFill(int index);
};
