// Helpers of the template tests: ground lines, segment checks and a small
// two-lane template whose numbers are easy to work by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "../common/road_template.h"
#include "framework/collections.h"
#include "geometry/ccpoint.h"
#include "geometry/tmanage.h"

namespace tpl_test {

// A polyline through the given points, left to right.
inline void MakeLine(CObList& list, std::initializer_list<std::pair<double, double>> pts) {
    list.RemoveAll();
    const std::vector<std::pair<double, double>> v(pts);
    for (size_t i = 1; i < v.size(); ++i)
        list.AddTail(new CCLimitLine(CCPoint(v[i - 1].first, v[i - 1].second), CCPoint(v[i].first, v[i].second)));
}

// A station's ground line: level at y, running out to +-999999 through
// the centre.
inline void FlatGround(CObList& list, double y) { MakeLine(list, {{-999999, y}, {0, y}, {999999, y}}); }

inline const CCLimitLine& SegAt(const CObList& list, int i) { return *static_cast<const CCLimitLine*>(list.GetAt(i)); }

inline void ExpectPoint(const CCPoint& p, double x, double y, double tol = 1e-6) {
    EXPECT_NEAR(p.m_dX, x, tol);
    EXPECT_NEAR(p.m_dY, y, tol);
}

inline void ExpectSeg(const CObList& list, int i, double x1, double y1, double x2, double y2, int kind,
                      double tol = 1e-6) {
    ASSERT_LT(i, list.GetCount());
    const CCLimitLine& s = SegAt(list, i);
    SCOPED_TRACE(testing::Message() << "segment " << i);
    ExpectPoint(s.m_ptStart, x1, y1, tol);
    ExpectPoint(s.m_ptEnd, x2, y2, tol);
    EXPECT_EQ(s.m_nKind, kind);
}

// Each segment starts where the previous one ends.
inline bool IsContinuous(const CObList& list) {
    for (int i = 1; i < list.GetCount(); ++i)
        if (SegAt(list, i).m_ptStart != SegAt(list, i - 1).m_ptEnd) return false;
    return true;
}

inline int CountKind(const CObList& list, int kind) {
    int n = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        if (SegAt(list, i).m_nKind == kind) ++n;
    return n;
}

// A trapezoid ditch 0.6 wide and 0.6 deep with 1:1 sides and a 1 m berm
// falling 2 % outward.
inline void FillDitch(CTCpt3& d) {
    d.m_nInclude = CTCpt3::includeYes;
    d.m_dInSlope = 1.0;
    d.m_dOutSlope = 1.0;
    d.m_dWidth = 0.6;
    d.m_dDepth = 0.6;
    d.m_dBermWidth = 1.0;
    d.m_dBermSlope = 0.02;
}

// The outputs of one build, with sentinels in the end points so that
// untouched members show.
struct Build {
    CObList left, right, main, aux, nonMotor, walk;
    CTpEndPoints ends;
    Build() {
        for (CCPoint* p : {&ends.m_ptPaveL, &ends.m_ptPaveR, &ends.m_ptSlopeL, &ends.m_ptSlopeR, &ends.m_ptDitchL,
                           &ends.m_ptDitchR})
            *p = CCPoint(-77, -77);
    }
    int Run(CTManage& t, const CObList& ground, double centre = 100.0, double ditchL = CTManage::kNoDitchElev,
            double ditchR = CTManage::kNoDitchElev) {
        return t.GetLineList(&left, &right, &main, &aux, &nonMotor, &walk, ground, ends, CCPoint(0, centre), 0,
                             ditchL, ditchR);
    }
};

}  // namespace tpl_test
