// Static plane-geometry routines: intersections, y at x and x at y,
// distances, segments laid out along a slope, rotation, and the cut and fill
// areas between two polylines. Computed coordinates are rounded to 3
// decimals where noted.
#pragma once

#include <memory>
#include <span>

#include "geometry/ccpoint.h"

// A reference line read once for many CCalc::Area calls against it (a
// station's ground line against its design line and every layer outline).
// It holds copies: the segments may change or go afterwards.
class CCAreaReference {
public:
    CCAreaReference();
    explicit CCAreaReference(const CObList& ref);
    CCAreaReference(const CCAreaReference&) = delete;
    CCAreaReference& operator=(const CCAreaReference&) = delete;
    ~CCAreaReference();

    // Reads another line, keeping the room of the last one.
    void Set(const CObList& ref);
    void Set(std::span<CObject* const> ref);

private:
    friend class CCalc;
    struct Data;
    std::unique_ptr<Data> m_data;
};

class CCalc {
public:
    CCalc() = default;
    CCalc(const CCalc&) {}
    CCalc& operator=(const CCalc&) { return *this; }
    virtual ~CCalc() = default;

    // The lines meet (slopes differ by more than 0.001); out is rounded.
    static bool Intersection(CCLine a, CCLine b, CCPoint& out);
    static bool IsParallel(double k1, double k2);
    // The segments meet on the millimetre grid.
    static bool Intersection2(CCLimitLine s1, CCLimitLine s2, CCPoint& out);
    // y at x, rounded; 0 on a vertical line.
    static double GetLLineY(CCLine line, double x);
    // x at y, rounded; 0 on a horizontal or vertical line.
    static double GetLLineX(CCLine line, double y);
    static double Distance(CCPoint p1, CCPoint p2);
    static double GetDistance(CCPoint p1, CCPoint p2);
    // From p along slope k: a signed length along the segment, a height
    // difference, or a horizontal run.
    static CCLimitLine GetCLimitLine(CCPoint p, double k, double length);
    static CCLimitLine GetCLimitLine2(CCPoint p, double k, double height);
    static CCLimitLine GetCLimitLine3(CCPoint p, double k, double run);
    // The segment turned clockwise about its start by angle degrees.
    static CCLimitLine RoundLine(CCLimitLine seg, double angle);

    // Area between `line` and `ref`: total, where `line` lies below (cut)
    // and above (fill). Strips, when asked for, are appended as CCArea to
    // `strips`. False (and zeros) when the lines are empty, broken, or
    // `ref` does not cover `line`.
    static bool Area(const CObList& line, const CObList& ref, double& total, double& below,
                     double& above, CObList* strips = nullptr);
    // The same against a reference read beforehand, for a line given as
    // its segments in order.
    static bool Area(std::span<CObject* const> line, const CCAreaReference& ref, double& total,
                     double& below, double& above, CObList* strips = nullptr);
};
