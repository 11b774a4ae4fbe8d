// Writing and reading a project document; both should grow linearly with
// the number of stations.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "fixture.h"
#include "model/ewdoc.h"

namespace {

// One built document per station count, reused by both benchmarks.
CEwDoc& DocumentOf(int stations) {
    // Keyed by station count and kept until the program ends, so building a document falls outside
    // the timed loops and both benchmarks measure the same content. The unique_ptr keeps each
    // document at a fixed address.
    static std::map<int, std::unique_ptr<CEwDoc>> docs;
    auto& slot = docs[stations];
    if (!slot) {
        slot = std::make_unique<CEwDoc>();
        ewfixture::Options o;
        o.stations = stations;
        o.periods = 10;
        ewfixture::BuildSection(slot->m_parent, o);
    }
    return *slot;
}

void BM_WriteDocument(benchmark::State& state) {
    CEwDoc& doc = DocumentOf(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        // A new archive per pass keeps bytes the size of one document instead of a growing total.
        CArchive ar;
        doc.Serialize(ar);
        bytes = ar.Buffer().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = double(bytes) / 1e6;
    // The library scales the station count by the passes, divides by the elapsed time and inverts
    // the result: 1000 stations at 5 ms a pass give 5 µs each.
    state.counters["us_per_station"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_ReadDocument(benchmark::State& state) {
    CEwDoc& doc = DocumentOf(int(state.range(0)));
    CArchive out;
    // Written once, before the loop, so the timing covers the reading and the life of the target
    // document, not the writing.
    doc.Serialize(out);
    for (auto _ : state) {
        CEwDoc back;
        CArchive ar(out.Buffer());
        back.Serialize(ar);
        benchmark::DoNotOptimize(back.m_parent.m_lstProject.GetCount());
    }
    state.counters["us_per_station"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_WriteDocument)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
