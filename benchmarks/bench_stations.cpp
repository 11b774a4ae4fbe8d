// Adding a batch of stations to a sub-item, as the batch page does (in
// chainage order by a spacing) and as a CSV import may (in any order),
// with two measurement periods and a vertical alignment; then finding and
// interpolating every station. The cost per station should grow like log N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "framework/format.h"
#include "model/project.h"

namespace {

CString StationName(double chainage) {
    int km = int(chainage / 1000);
    CString s = fmt_c::Format("K%d", km) + fmt_c::Format("+%.3f", chainage - km * 1000.0);
    if (s.size() > 4 && s.substr(s.size() - 4) == ".000") s.resize(s.size() - 4);
    return s;
}

void Prepare(CAProject& item, double length) {
    for (int i = 1; i <= 2; ++i) {
        auto* info = new CAPayInfo;
        info->m_nNumber = i;
        item.m_lstPayInfo.AddTail(info);
    }
    const double elev[] = {100, 112, 104, 109};
    for (int i = 0; i < 4; ++i) {
        auto* p = new CJPPoint;
        p->m_strStation = StationName(length * i / 3);
        p->m_dElevation = elev[i];
        p->m_dRadius = 8000;
        item.m_jpManage.m_arrPoint.AddTail(p);
    }
    item.m_jpManage.Calculate();
}

std::vector<CString> Names(int n, bool shuffled) {
    std::vector<CString> names;
    names.reserve(size_t(n));
    for (int i = 0; i < n; ++i) names.push_back(StationName(i * 20.0));
    if (shuffled) std::shuffle(names.begin(), names.end(), std::mt19937(42));
    return names;
}

void BM_AddStations(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool shuffled = state.range(1) != 0;
    const std::vector<CString> names = Names(n, shuffled);
    for (auto _ : state) {
        CAProject item;
        Prepare(item, n * 20.0);
        for (const CString& s : names) {
            CAPile* p = item.AddStation(s);
            if (p) p->m_dGroundElev = 100 + 0.01 * p->m_dChainage;
        }
        benchmark::DoNotOptimize(item.m_lstPile.GetCount());
    }
    state.SetComplexityN(n);
    state.SetLabel(shuffled ? "any order" : "chainage order");
}

void BM_FindAndInterpolate(benchmark::State& state) {
    const int n = int(state.range(0));
    CAProject item;
    Prepare(item, n * 20.0);
    const std::vector<CString> names = Names(n, false);
    for (const CString& s : names) item.AddStation(s);
    for (auto _ : state) {
        int found = 0;
        for (const CString& s : names) {
            CAPile* p = item.FindStation(s);
            if (p && item.InterpolateStation(p, item.m_lstPile, 0)) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_AddStations)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAndInterpolate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
