// CCalc::Area on station-sized lines: a design line of n segments against
// an undulating ground line of about twice as many, with and without the
// strips the cross-section editor asks for.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/calc.h"

namespace {

void MakeLines(int segments, CCLimitLineList& line, CCLimitLineList& ground) {
    // Ground from -60 to 60 m, a vertex every 60/segments m.
    const int groundSegments = 2 * segments;
    const double gx0 = -60, gstep = 120.0 / groundSegments;
    auto groundY = [](double x) { return std::round((1.5 * std::sin(x / 7) + 0.4 * std::cos(x / 2.3)) * 1000) / 1000; };
    for (int i = 0; i < groundSegments; ++i) {
        const double x0 = gx0 + i * gstep, x1 = gx0 + (i + 1) * gstep;
        ground.AddTail(new CCLimitLine(CCPoint(x0, groundY(x0)), CCPoint(x1, groundY(x1))));
    }
    // Design line from -50 to 50 m: a cambered road with zigzag side slopes
    // that cross the ground many times.
    const double step = 100.0 / segments;
    auto designY = [](double x, int i) { return 0.3 - 0.02 * std::fabs(x) + ((i % 2) ? 1.2 : -1.2); };
    for (int i = 0; i < segments; ++i) {
        const double x0 = -50 + i * step, x1 = -50 + (i + 1) * step;
        line.AddTail(new CCLimitLine(CCPoint(x0, designY(x0, i)), CCPoint(x1, designY(x1, i + 1))));
    }
}

void BM_Area(benchmark::State& state) {
    CCLimitLineList line, ground;
    MakeLines(int(state.range(0)), line, ground);
    const bool withStrips = state.range(1) != 0;
    for (auto _ : state) {
        double total, below, above;
        CObList strips;
        const bool ok = CCalc::Area(line, ground, total, below, above, withStrips ? &strips : nullptr);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(withStrips ? "with strips" : "areas only");
}

}  // namespace

BENCHMARK(BM_Area)->ArgsProduct({{30, 300, 3000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
