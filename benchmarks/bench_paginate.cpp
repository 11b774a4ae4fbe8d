// Filling a table sheet the way the quantity reports do (head rows with
// merged texts, two rows per station with the station merged over both,
// a total row) and laying it out on a drawing context: column widths,
// measuring every cell, row heights and the cut into grid pages.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QGuiApplication>

#include "framework/dc.h"
#include "framework/format.h"
#include "sheets/paperkinds.h"

namespace {

constexpr int kCols = 12;

void MakeForm(CPaper& sheet) {
    sheet.SetPaperRect(CRect(0, 16838, 11906, 0));
    CPaperGrid& g = sheet.m_grid;
    for (int c = 0; c < kCols; ++c) {
        auto* col = new CPaperCol;
        col->m_nWidth = c == 0 ? 1400 : 850;
        g.m_arrCol.AddTail(col);
    }
    const char* heads[] = {"桩号", "挖方面积|(m²)", "填方面积|(m²)", "距离|(m)", "挖方|(m³)", "填方|(m³)"};
    for (int i = 0; i < 6; ++i) {
        auto* item = new CPaperHeadItem;
        item->m_strText = heads[i];
        item->m_nCol = i == 0 ? 0 : 1 + (i - 1) * 2;
        item->m_nColSpan = i == 0 ? 1 : 2;
        item->m_nRowSpan = i == 0 ? 2 : 1;
        g.m_lstHeadItem.AddTail(item);
    }
    auto* total = new CPaperHeadItem;
    total->m_strText = "编制: [编制人]  复核: [复核人]";
    total->m_nColSpan = kCols;
    g.m_lstTailItem.AddTail(total);
    g.SetCols(kCols);
    g.m_nFixedRows = 2;
    g.m_nFixedTailRows = 1;
}

void Fill(CPaper& sheet, int contentRows) {
    CPaperGrid& g = sheet.m_grid;
    g.SetRows(2 + contentRows + 1);
    for (int i = 0; i < contentRows; ++i) {
        const int r = 2 + i;
        if (i % 2 == 0) {
            g.SetTextMatrix(r, 0, fmt_c::Format("K%d+%03d", i / 100, (i * 10) % 1000).c_str());
            g.SpanCells(r, 2, 0, 1);
            g.SetRowInfo(r, g.GetTextMatrix(r, 0), 1);
        }
        for (int c = 1; c < kCols; ++c) g.SetTextMatrix(r, c, fmt_c::Format("%.3f", (i * 7 + c) * 1.25).c_str());
    }
    g.SetRowSymbol(2 + contentRows - 1, 3);
}

void BM_LayOutTableSheet(benchmark::State& state) {
    const int rows = int(state.range(0));
    CImageDC dc(16, 16);
    CPaper sheet;
    MakeForm(sheet);
    Fill(sheet, rows);
    for (auto _ : state) {
        sheet.InitPaper(&dc);
        benchmark::DoNotOptimize(sheet.m_grid.m_nPages);
    }
    state.counters["grid_pages"] = sheet.m_grid.m_nPages;
    state.counters["sheet_pages"] = sheet.GetPages();
}
BENCHMARK(BM_LayOutTableSheet)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_FillAndLayOutTableSheet(benchmark::State& state) {
    const int rows = int(state.range(0));
    CImageDC dc(16, 16);
    CPaper sheet;
    MakeForm(sheet);
    for (auto _ : state) {
        Fill(sheet, rows);
        sheet.InitPaper(&dc);
        benchmark::DoNotOptimize(sheet.m_grid.m_nPages);
    }
    state.counters["grid_pages"] = sheet.m_grid.m_nPages;
}
BENCHMARK(BM_FillAndLayOutTableSheet)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Fonts need a GUI application; no display is used.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
