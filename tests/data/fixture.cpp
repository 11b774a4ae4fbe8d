/*
 * Builds a repeatable contract section: template copies, one sub-item, its alignment and curves,
 * stations with ground points, and measurement lines per period. BuildSection drives the helpers
 * in a fixed order, because later steps read what earlier ones made: design lines need the
 * stations and templates, and measurement lines need the design lines. A single Random runs
 * through all stations, so adding, removing or reordering one draw changes the data that follows
 * it. Terrain is free of random numbers and serves both the vertical alignment and the ground
 * elevations, which keeps road and land close together.
 */
#include "fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/archive.h"
#include "framework/format.h"
#include "geometry/calc.h"
#include "geometry/tmanage.h"

namespace ewfixture {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// splitmix64: the same numbers on every platform and library.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    // The state advances by a constant and the result is mixed from a copy; unsigned arithmetic
    // wraps by definition, so overflow is harmless.
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double's mantissa and give a fraction from 0 to just below 1.
    // Uniform(-0.15, 0.15) with a fraction of 0.75 gives 0.075.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) * 0x1.0p-53; }
    // Both ends are included: Between(30, 60) takes the remainder by 31. hi must not be below lo,
    // or the divisor can become zero.
    int Between(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }

private:
    uint64_t m_state;
};

double Mm(double v) { return fmt_c::RoundDecimal(v, 3); }

// The smooth lie of the land along the road.
double Terrain(double x) {
    // The amplitudes add up to 11.1, so the result stays between 108.9 and 131.1.
    return 120.0 + 8.0 * std::sin(kTwoPi * x / 1700.0) + 2.5 * std::sin(kTwoPi * x / 430.0 + 1.1) +
           0.6 * std::sin(kTwoPi * x / 97.0 + 0.3);
}

// y of a polyline at x (the first segment that spans x), or false.
bool LineY(const CCLimitLineList& line, double x, double& y) {
    for (const CCLimitLine* s : line) {
        const double x1 = std::min(s->m_ptStart.m_dX, s->m_ptEnd.m_dX);
        const double x2 = std::max(s->m_ptStart.m_dX, s->m_ptEnd.m_dX);
        // Both ends count as inside, so at a shared vertex the earlier segment supplies y.
        if (x < x1 || x > x2) continue;
        // A vertical segment has no single y; its end point is taken, which also avoids dividing
        // by zero.
        if (x2 - x1 < 1e-9) {
            y = s->m_ptEnd.m_dY;
        } else {
            // Measured from the start point, so segments running right to left work too: from (0,
            // 0) to (-3.5, -0.07), x = -1.75 gives t = 0.5 and y = -0.035.
            const double t = (x - s->m_ptStart.m_dX) / (s->m_ptEnd.m_dX - s->m_ptStart.m_dX);
            y = s->m_ptStart.m_dY + t * (s->m_ptEnd.m_dY - s->m_ptStart.m_dY);
        }
        return true;
    }
    return false;
}

// After a failed read the output list may be partly filled, so the caller must discard it.
bool ReadLibrary(const CString& path, CTypedObList<CTManage>& out) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, nullptr)) return false;
    try {
        CArchive ar(bytes);
        out.Serialize(ar);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void AddVerticalAlignment(CAProject& item, double length) {
    const double bias[] = {1.6, -1.4, 0.8, -2.1, 1.9, -0.7};
    const double step = 400.0;
    // At least two points, with the last one moved to the exact end: a length of 900 gives 4
    // points at 0, 400, 800 and 900.
    const int n = std::max(2, int(std::ceil(length / step)) + 1);
    for (int i = 0; i < n; ++i) {
        const double x = i == n - 1 ? length : i * step;
        auto* p = new CJPPoint;
        p->m_strStation = StationName(x);
        // A positive bias lifts the road above the terrain and a negative one sinks it, so the
        // section gets both fill and cut.
        p->m_dElevation = Mm(Terrain(x) + bias[i % 6]);
        // The first and last points have no grade on one side and therefore no vertical curve.
        p->m_dRadius = i == 0 || i == n - 1 ? 0 : 4000;
        item.m_jpManage.m_arrPoint.AddTail(p);
    }
    item.m_jpManage.Calculate();
}

// A horizontal curve in every 2 km: superelevation of 6 % over a run-in of
// 80 m, the inner side widened by 0.6 m, turning left and right in turn.
void AddCurves(CAProject& item, double length) {
    CAMPManage& mp = item.m_mpManage;
    // A curve is added only if it ends within the road: a length of 2000 gets one, since the
    // second would end at 3300.
    for (int block = 0; block * 2000.0 + 1300.0 <= length; ++block) {
        const double b = block * 2000.0;
        const bool left = block % 2 == 0;
        const double at[] = {b + 760, b + 840, b + 1220, b + 1300};
        const double superelev[] = {0, 0.06, 0.06, 0};
        const double widen[] = {0, 0.6, 0.6, 0};
        for (int i = 0; i < 4; ++i) {
            const CString st = StationName(at[i]);
            CAMainPoint* s = mp.InsertPoint(st, CAMPManage::kSuperelev);
            s->m_bTurnLeft = left ? 1 : 0;
            s->m_dSuperelev = superelev[i];
            CAMainPoint* w = mp.InsertPoint(st, left ? CAMPManage::kWidenL : CAMPManage::kWidenR);
            (left ? w->m_dWidenL : w->m_dWidenR) = widen[i];
        }
        // The curve's start carries the radius that follows it and its end the radius that
        // precedes it.
        for (int i : {0, 3}) {
            CAMainPoint* c = mp.InsertPoint(StationName(at[i]), CAMPManage::kCurve);
            c->m_bTurnLeft = left ? 1 : 0;
            (i == 0 ? c->m_dRadiusAfter : c->m_dRadiusBefore) = 400;
        }
    }
}

// Ground points of one side: outward at irregular spacing, following the
// station's cross fall with a ripple.
void AddGround(CAPile& s, Random& rnd, int count, int sign, double crossFall) {
    // Offsets are passed as positive distances; the side is told by the sign of the index, which
    // counts outward from 1. Each statement draws at most one random number, so the sequence does
    // not depend on the order in which operands are evaluated.
    double off = 0;
    const double phase = rnd.Uniform(0, kTwoPi);
    for (int i = 1; i <= count; ++i) {
        off += rnd.Uniform(0.8, 3.0);
        const double h = sign * crossFall * off + 0.4 * std::sin(off / 5.0 + phase) + rnd.Uniform(-0.05, 0.05);
        s.SetGroundPoint(sign * i, Mm(off), Mm(h), TRUE);
    }
}

void SetRockStretch(CAESClass& soil) {
    // The shares of cut add up to 1, as do the two of fill below; the table must have an entry for
    // each of the kCutClasses.
    const double cut[] = {0, 0.3, 0.2, 0.3, 0.2, 0};
    for (int i = 0; i < CAESClass::kCutClasses; ++i) soil.m_arrCut.GetAt(i)->m_dRatio = cut[i];
    soil.m_arrFill.GetAt(0)->m_dRatio = 0.6;
    soil.m_arrFill.GetAt(1)->m_dRatio = 0.4;
}

// The surface after a share f of the work: between the ground and the
// finished earthwork (the design line, under the pavement the top of the
// subgrade below the structure layers) across the roadbed, the ground
// beyond it.
void AddMeasurementLine(CAPile& s, CAPay& rec, double f, double pavementDepth) {
    const CCLimitLineList& design = s.m_lstDesignLine;
    // The station's own BuildSection must have run before; without a design line the record is
    // left as it is.
    if (design.IsEmpty()) return;
    const double xl = design.GetHead()->m_ptStart.m_dX;
    const double xr = design.GetTail()->m_ptEnd.m_dX;
    // Extent of the kind 1 segments, under which the pavement depth is taken off. Starting from 0
    // keeps the centre line inside it.
    double pl = 0, pr = 0;
    for (const CCLimitLine* seg : design) {
        if (seg->m_nKind != 1) continue;
        pl = std::min({pl, seg->m_ptStart.m_dX, seg->m_ptEnd.m_dX});
        pr = std::max({pr, seg->m_ptStart.m_dX, seg->m_ptEnd.m_dX});
    }
    // With ground at -1.2, design at 0, a pavement depth of 0.6 and f = 1/3, the target is -0.6
    // and the surface -1.2 + 0.6 / 3 = -1.0. At f = 1 the target itself is reached.
    auto surface = [&](double x) {
        double g = 0, d = 0;
        LineY(s.m_lstGroundLine, x, g);
        if (x < xl || x > xr || !LineY(design, x, d)) return g;
        if (x >= pl && x <= pr) d -= pavementDepth;
        return g + f * (d - g);
    };
    const double E = Mm(surface(0));
    rec.m_dCenterElev = E;
    for (int sign : {-1, 1}) {
        std::vector<double> xs;
        // Goes 3 m past the design line's edge, where surface() returns the plain ground, so the
        // measured line ends on it.
        const double reach = (sign < 0 ? -xl : xr) + 3.0;
        // The surface can bend at design vertices and at ground points, so both are sampled.
        // Points within 0.5 mm of the centre are skipped because the centre has its own field.
        for (const CCLimitLine* seg : design)
            for (const CCPoint* p : {&seg->m_ptStart, &seg->m_ptEnd})
                if (sign * p->m_dX > 0.0005) xs.push_back(std::fabs(p->m_dX));
        for (const CAPileSubNode* p : sign < 0 ? s.m_arrGroundL : s.m_arrGroundR)
            if (std::fabs(p->m_dOffset) < reach) xs.push_back(std::fabs(p->m_dOffset));
        xs.push_back(reach);
        std::sort(xs.begin(), xs.end());
        // Neighbouring segments share their ends, so offsets within 1 cm of the last one kept are
        // dropped: 3.5, 3.5, 3.504, 4.25 leaves 3.5 and 4.25.
        std::vector<double> kept;
        for (double x : xs)
            if (kept.empty() || x - kept.back() > 0.01) kept.push_back(Mm(x));
        int index = 0;
        // Heights are stored relative to the rounded centre value E, and the index grows only for
        // kept offsets, so the numbering has no gaps.
        for (double x : kept) rec.SetPoint(sign * ++index, x, Mm(surface(sign * x) - E), TRUE);
    }
}

}  // namespace

CString ShippedLibraryPath() { return CString(EW_FIXTURE_TEMPLATES); }

CString StationName(double chainage) {
    // The metres are not padded and only a full ".000" is cut: 1020 gives "K1+20" and 20.5 gives
    // "K0+20.500".
    const int km = int(chainage / 1000);
    CString s = fmt_c::Format("K%d", km) + fmt_c::Format("+%.3f", chainage - km * 1000.0);
    if (s.size() > 4 && s.substr(s.size() - 4) == ".000") s.resize(s.size() - 4);
    return s;
}

CAProject* BuildSection(CAProjectParent& section, const Options& opt) {
    CTypedObList<CTManage> library;
    if (!ReadLibrary(opt.libraryPath.IsEmpty() ? ShippedLibraryPath() : opt.libraryPath, library)) return nullptr;
    CString templateId;
    int n = 0;
    for (const CTManage* lib : library) {
        auto* copy = new CTManage;
        *copy = *lib;
        // Numbered identifiers replace the library's own, so repeated builds agree. If several
        // templates share the wanted name, the first one is used.
        copy->m_strId = fmt_c::Format("ewfixture-template-%04d", ++n);
        if (lib->m_strName == opt.templateName && templateId.IsEmpty()) templateId = copy->m_strId;
        section.m_lstTemplate.AddTail(copy);
    }
    if (templateId.IsEmpty()) {
        // Takes the copies out again, so that the section is empty on failure; no sub-item has
        // been created yet.
        section.m_lstTemplate.RemoveAll();
        return nullptr;
    }

    section.m_strName = "第1合同段";
    auto* item = new CAProject;
    section.m_lstProject.AddTail(item);
    section.SetBackPointers();
    item->m_strName = "路基土石方";
    item->m_strProjectName = "县道改建工程";
    item->m_strSectionName = section.m_strName;
    item->m_strCompiler = "李明";
    item->m_strReviewer = "王强";
    item->m_strChecker = "赵磊";
    item->m_strUnit = "第一工程处";
    item->m_date = SYSTEMTIME{};
    item->m_date.wYear = 2024;
    item->m_date.wMonth = 5;
    item->m_date.wDay = 20;
    item->m_strTemplateId = templateId;

    // Distance from the first to the last station: 101 stations at 20 m span 2000 m.
    const double length = (opt.stations - 1) * opt.spacing;
    AddVerticalAlignment(*item, length);
    AddCurves(*item, length);
    // The periods are listed before any station is added: the loop further down reads each
    // station's m_lstPay by period number, and this function never appends to that list itself.
    for (int k = 1; k <= opt.periods; ++k) {
        auto* info = new CAPayInfo;
        info->m_nNumber = k;
        info->m_strName = fmt_c::Format("第%d次计量", k);
        item->m_lstPayInfo.AddTail(info);
    }

    Random rnd(opt.seed);
    for (int i = 0; i < opt.stations; ++i) {
        const double x = i * opt.spacing;
        CAPile* s = item->AddStation(StationName(x));
        s->m_strTemplateId = templateId;
        s->m_dGroundElev = Mm(Terrain(x) + rnd.Uniform(-0.15, 0.15));
        const int points = rnd.Between(opt.groundPointsMin, opt.groundPointsMax);
        const double crossFall = rnd.Uniform(-0.15, 0.15);
        // An odd count gives the right side the extra point: 45 becomes 22 and 23.
        AddGround(*s, rnd, points / 2, -1, -crossFall);
        AddGround(*s, rnd, points - points / 2, 1, crossFall);
        if (x >= 0.45 * length && x <= 0.65 * length) SetRockStretch(s->m_soil);
        // A broken chainage: the distance to the previous station was
        // measured short.
        if (i == opt.stations * 3 / 4 && i > 0) {
            s->m_bManualDistance = 1;
            s->m_dDistance = opt.spacing - 0.5;
        }
    }

    // The measurement lines follow the built design line; each period
    // takes a further share of the work over a longer stretch.
    double pavementDepth = 0;
    // Layer thicknesses are summed by magnitude, so their sign does not matter.
    for (const CTCpt1Layer* layer : item->FindTemplate(templateId)->m_lstLayerMain)
        pavementDepth += std::fabs(layer->m_dThick);
    for (CAPile* s : item->m_lstPile) {
        // Creates the design line that the clearing bounds and measurement lines below read.
        s->BuildSection();
        const CCLimitLineList& d = s->m_lstDesignLine;
        if (!d.IsEmpty()) {
            s->m_arrClearBounds = {Mm(d.GetHead()->m_ptStart.m_dX - 1.0), Mm(d.GetTail()->m_ptEnd.m_dX + 1.0)};
        }
        for (int k = 1; k <= opt.periods; ++k) {
            CAPay* rec = s->m_lstPay.GetAt(k - 1);
            rec->m_soil.CopyFrom(&s->m_soil);
            // With three periods the reach is 0.67, 0.83 and 1 of the length and the share of work
            // 1/3, 2/3 and 1. On 2000 m the first period thus stops at about 1333, and stations
            // beyond get no line for it.
            const double reach = std::min(1.0, 0.5 + 0.5 * k / opt.periods);
            if (s->m_dChainage <= reach * length) AddMeasurementLine(*s, *rec, double(k) / opt.periods, pavementDepth);
        }
    }

    // Comes last because the recalculation needs the stations, soils and measurement lines
    // complete.
    if (opt.calculate) {
        item->Calculate(0);
        item->BuildProfileLines();
    }
    return item;
}

}  // namespace ewfixture
