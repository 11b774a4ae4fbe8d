// Helpers shared by the design-line builds of the template components
// (pavement, slope, ditch, layers). Internal to the library.
#pragma once

#include "framework/collections.h"
#include "geometry/calc.h"
#include "geometry/ccpoint.h"

namespace tbuild {

// Segment kinds of a built design line.
enum { kindPavement = 1, kindSlope = 2, kindDitch = 3 };

// Rounding slack of coordinates that CCalc rounds to 3 decimals.
constexpr double kRoundSlack = 0.0005;

inline bool IsVerticalSlope(double k) { return k == CC_VERTICAL_SLOPE || k == -CC_VERTICAL_SLOPE; }

// Appends a heap copy of seg with the given kind; returns it.
CCLimitLine* Append(CObList* list, const CCLimitLine& seg, int kind);

// A step of an additional structure from p: mode 1 a horizontal run,
// mode 2 a height, any other mode a length along the slope.
CCLimitLine StepSegment(CCPoint p, double slope, double amount, int mode);

inline const CCLimitLine* Seg(const CObList& ground, int i) { return static_cast<const CCLimitLine*>(ground.GetAt(i)); }

// The first ground segment whose end x reaches x, else the last one; null
// for an empty ground line.
const CCLimitLine* SegReaching(const CObList& ground, double x);
// The first ground segment whose x range contains x (start <= x <= end).
const CCLimitLine* SegContaining(const CObList& ground, double x);

// The crossing of seg with the ground that lies nearest to seg's start
// (a crossing at the start itself is skipped when skipStart). Nearest,
// not first in list order: on undulating ground a segment meets the
// ground where it first reaches it from its start, whichever side it is on.
bool NearestCrossing(const CCLimitLine& seg, const CObList& ground, bool skipStart, CCPoint& out);

// Where the infinite line of slope k through p meets the line of ground
// segment g (for a vertical k, at p.x). False when they are parallel.
bool MeetLine(const CCLimitLine& g, double k, CCPoint p, CCPoint& out);

// Walks the ground outward from p (sigma -1 left, +1 right), nearest
// segment first, for the first point where the line of slope k through p
// meets a segment within its x and height range, at p.x or outward.
bool NearestOutwardMeet(const CObList& ground, CCPoint p, double k, double sigma, CCPoint& out);

// Appends a vertical segment from p down or up to the ground at p.x and
// moves p there. False when no ground segment covers p.x.
bool CloseToGround(CObList* list, CCPoint& p, const CObList& ground, int kind);

}  // namespace tbuild
