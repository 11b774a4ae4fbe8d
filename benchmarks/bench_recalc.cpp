// Recalculation of a sub-item of works built by the fixture: 60 ground
// points per station, the two-lane highway template (four structure layers
// under the main road and four under the shoulders) and ten measurement
// periods. Level 0 rebuilds every section and its areas, level 2 only the
// volumes, period quantities and totals. "per_station" should stay flat
// from 1,000 to 10,000 stations.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "fixture.h"
#include "model/project.h"

namespace {

struct Built {
    CAProjectParent section;
    CAProject* item = nullptr;
};

CAProject* SubItem(int stations) {
    static std::map<int, std::unique_ptr<Built>> cache;
    std::unique_ptr<Built>& b = cache[stations];
    if (!b) {
        b = std::make_unique<Built>();
        ewfixture::Options opt;
        opt.stations = stations;
        opt.groundPointsMin = opt.groundPointsMax = 60;
        opt.periods = 10;
        b->item = ewfixture::BuildSection(b->section, opt);
    }
    return b->item;
}

void Recalculate(benchmark::State& state, int level) {
    const int n = int(state.range(0));
    CAProject* item = SubItem(n);
    if (!item) {
        state.SkipWithError("the fixture needs template_vx.dat (build target template_data)");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(item->Calculate(level));
    state.counters["stations"] = n;
    state.counters["per_station"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RecalcLevel0(benchmark::State& state) { Recalculate(state, 0); }
void BM_RecalcLevel1(benchmark::State& state) { Recalculate(state, 1); }
void BM_RecalcLevel2(benchmark::State& state) { Recalculate(state, 2); }

}  // namespace

BENCHMARK(BM_RecalcLevel0)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcLevel1)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcLevel2)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
