/*
 * Finds where lines and segments meet, and lays out new segments from a point along a slope. A
 * slope of plus or minus CC_VERTICAL_SLOPE marks a vertical line, so the routines branch on it
 * before doing arithmetic with the slope. Intersection2 uses Intersection for two slanted segments
 * and GetLLineY when one is vertical; RoundLine turns an angle into a slope and signed length for
 * GetCLimitLine. No state is kept between calls.
 */
#include "geometry/calc.h"

#include <cmath>
#include <numbers>

#include "geometry/round3.h"

namespace {

using geom_round::Millimetres;
using geom_round::Round3;

// The bounds may come in either order and both count as inside: 5 lies between 9 and 3.
bool Between(int64_t v, int64_t a, int64_t b) {
    return (a <= b) ? (a <= v && v <= b) : (b <= v && v <= a);
}

}  // namespace

// The tolerance is absolute, and it also keeps the divisor in Intersection above 0.001 in size.
bool CCalc::IsParallel(double k1, double k2) { return std::fabs(k1 - k2) <= 0.001; }

bool CCalc::Intersection(CCLine a, CCLine b, CCPoint& out) {
    if (IsParallel(a.m_dK, b.m_dK)) return false;
    // Setting both line equations equal gives x: for y = x and y = -x + 4 it is 4 / 2 = 2.
    const double x = (b.m_dB - a.m_dB) / (a.m_dK - b.m_dK);
    // On a vertical line y = k·x + b cancels catastrophically: take y from
    // the other line.
    const double y = a.IsVertical() && !b.IsVertical() ? x * b.m_dK + b.m_dB : x * a.m_dK + a.m_dB;
    out.m_dX = Round3(x);
    out.m_dY = Round3(y);
    return true;
}

double CCalc::GetLLineY(CCLine line, double x) {
    if (line.m_dK > -CC_VERTICAL_SLOPE && line.m_dK < CC_VERTICAL_SLOPE)
        return Round3(line.m_dK * x + line.m_dB);
    // A caller cannot tell this 0 from a real height of 0, so it must rule out vertical lines
    // itself.
    return 0.0;
}

double CCalc::GetLLineX(CCLine line, double y) {
    if (line.m_dK != 0.0 && line.m_dK != CC_VERTICAL_SLOPE && line.m_dK != -CC_VERTICAL_SLOPE)
        return Round3((y - line.m_dB) / line.m_dK);
    return 0.0;
}

double CCalc::Distance(CCPoint p1, CCPoint p2) {
    const double dy = p1.m_dY - p2.m_dY;
    const double dx = p1.m_dX - p2.m_dX;
    return std::sqrt(dy * dy + dx * dx);
}

double CCalc::GetDistance(CCPoint p1, CCPoint p2) { return Distance(p1, p2); }

CCLimitLine CCalc::GetCLimitLine(CCPoint p, double k, double length) {
    CCPoint end;
    if (k == CC_VERTICAL_SLOPE) {
        end = CCPoint(p.m_dX, p.m_dY + length);
    } else if (k == -CC_VERTICAL_SLOPE) {
        end = CCPoint(p.m_dX, p.m_dY - length);
    } else {
        // With k = 0.75 and length 5, dx is sqrt(25 / 1.5625) = 4 and the rise 3. Squaring loses
        // the sign of length, so the next line restores it.
        double dx = std::sqrt(length * length / (k * k + 1.0));
        if (length < 0) dx = -dx;
        end = CCPoint(p.m_dX + dx, p.m_dY + dx * k);
    }
    return CCLimitLine(p, end);
}

CCLimitLine CCalc::GetCLimitLine2(CCPoint p, double k, double height) {
    CCPoint end = p;
    // A level line never gains height, so the end stays at p and the segment has no length.
    if (k == 0.0) {
    } else if (k == CC_VERTICAL_SLOPE) {
        end.m_dY = p.m_dY + height;
    } else if (k == -CC_VERTICAL_SLOPE) {
        end.m_dY = p.m_dY - height;
    } else if (k > 0) {
        end = CCPoint(p.m_dX + height / k, p.m_dY + height);
    } else {
        // A positive height means a drop here, still running to the right: k = -0.5 and height 2
        // end 4 further right and 2 lower.
        end = CCPoint(p.m_dX - height / k, p.m_dY - height);
    }
    return CCLimitLine(p, end);
}

CCLimitLine CCalc::GetCLimitLine3(CCPoint p, double k, double run) {
    if (k == CC_VERTICAL_SLOPE || k == -CC_VERTICAL_SLOPE) return CCLimitLine(p, p);
    return CCLimitLine(p, CCPoint(p.m_dX + run, p.m_dY + k * run));
}

CCLimitLine CCalc::RoundLine(CCLimitLine seg, double angle) {
    constexpr double pi = std::numbers::pi;
    const CCPoint& s = seg.m_ptStart;
    const CCPoint& e = seg.m_ptEnd;
    const double dx = e.m_dX - s.m_dX;
    double a;
    if (dx == 0.0) {
        // The slope alone cannot tell up from down.
        a = e.m_dY < s.m_dY ? 270.0 : 90.0;
    } else {
        // atan only covers directions to the right, so leftward segments get half a turn more:
        // from (0, 0) to (-1, 1) it gives -45, corrected to 135.
        a = std::atan((e.m_dY - s.m_dY) / dx) * 180.0 / pi;
        if (e.m_dX < s.m_dX) a += 180.0;
    }
    // Whole turns off first: adding 360 at a time never ends on a huge (or
    // infinite) angle, and a huge angle would swallow the direction.
    if (!(std::fabs(angle) < 720.0)) angle = std::fmod(angle, 360.0);
    a -= angle;
    while (a < 0) a += 360.0;
    while (a > 360) a -= 360.0;

    double len = Distance(s, e);
    double k;
    if (a == 90.0 || a == 270.0) {
        // Straight up or down: the tangent's sign there is a rounding accident.
        k = CC_VERTICAL_SLOPE;
        if (a == 270.0) len = -len;
    } else {
        k = std::tan(a * pi / 180.0);
        // GetCLimitLine runs to the right for a positive length, so a direction pointing left
        // needs a negative one.
        if (a > 90.0 && a < 270.0) len = -len;
    }
    return GetCLimitLine(s, k, len);
}

bool CCalc::Intersection2(CCLimitLine s1, CCLimitLine s2, CCPoint& out) {
    const bool v1 = s1.m_ptStart.m_dX == s1.m_ptEnd.m_dX;
    const bool v2 = s2.m_ptStart.m_dX == s2.m_ptEnd.m_dX;
    const CCLimitLine* vert = nullptr;
    const CCLimitLine* other = nullptr;

    if (v1 && v2) {
        if (s1.m_ptStart.m_dX != s2.m_ptStart.m_dX) return false;
        const double a1 = s1.m_ptStart.m_dY, a2 = s1.m_ptEnd.m_dY;
        const double b1 = s2.m_ptStart.m_dY, b2 = s2.m_ptEnd.m_dY;
        // A product of zero or less puts the point between the two ends, in either order: 5
        // against 3 and 9 gives -4 * 2 = -8.
        if ((a1 - b2) * (a1 - b1) <= 0) { out = s1.m_ptStart; return true; }
        if ((a2 - b2) * (a2 - b1) <= 0) { out = s1.m_ptEnd; return true; }
        vert = &s1;
        other = &s2;
    } else if (!v1 && !v2) {
        // out is written before the segments' extents are checked, so it may hold a point off the
        // segments when the result is false.
        if (!Intersection(CCLine(s1), CCLine(s2), out)) return false;
        const int64_t ix = Millimetres(out.m_dX), iy = Millimetres(out.m_dY);
        auto on = [&](const CCLimitLine& s) {
            return Between(ix, Millimetres(s.m_ptStart.m_dX), Millimetres(s.m_ptEnd.m_dX)) &&
                   Between(iy, Millimetres(s.m_ptStart.m_dY), Millimetres(s.m_ptEnd.m_dY));
        };
        return on(s1) && on(s2);
    } else {
        vert = v1 ? &s1 : &s2;
        other = v1 ? &s2 : &s1;
    }

    const double X = vert->m_ptStart.m_dX;
    const CCPoint& ns = other->m_ptStart;
    const CCPoint& ne = other->m_ptEnd;
    // A positive product means both ends lie on the same side of the vertical; an end exactly on
    // it gives 0 and passes.
    if ((X - ne.m_dX) * (X - ns.m_dX) > 0) return false;
    const double y = GetLLineY(CCLine(*other), X);
    if ((y - ne.m_dY) * (y - ns.m_dY) <= 0 &&
        (y - vert->m_ptEnd.m_dY) * (y - vert->m_ptStart.m_dY) <= 0) {
        out = CCPoint(X, y);
        return true;
    }
    return false;
}
