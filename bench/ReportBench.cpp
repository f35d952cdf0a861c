// The parameter table: building it from the model, writing it as a workbook, laying out its
// print, and opening its window (the creation of the window measured apart from its filling).
//   QT_QPA_PLATFORM=offscreen ./build/bench/qad-bench-report --benchmark_repetitions=5

#include "DataDefine.h"
#include "DataViewDlg.h"
#include "ExcelExport.h"
#include "KTV_Data.h"
#include "ParameterTable.h"
#include "PrintLayout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
std::unique_ptr<CKTV_Data> FreshModel()
{
    InitData();
    auto model = std::make_unique<CKTV_Data>();
    model->LoadPresetImage(g_CurrentPreset, 0);
    return model;
}

void BuildTable(benchmark::State& state)
{
    const auto model = FreshModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildParameterTable(*model));
}
BENCHMARK(BuildTable)->Unit(benchmark::kMicrosecond);

void WriteWorkbook(benchmark::State& state)
{
    const auto model = FreshModel();
    const ParameterTable table = BuildParameterTable(*model);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.xlsx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteParameterWorkbook(path, table, QStringLiteral("CHS")));
}
BENCHMARK(WriteWorkbook)->Unit(benchmark::kMillisecond);

void LayOutPrintA4(benchmark::State& state)
{
    const auto model = FreshModel();
    const ParameterTable table = BuildParameterTable(*model);
    PrintTable print;
    print.screenWidths.assign(7, 100);
    print.alignments.assign(7, Qt::AlignHCenter);
    print.titles.assign(table.titles.begin(), table.titles.end());
    for (const auto& row : table.rows)
        print.rows.emplace_back(row.begin(), row.end());
    const QFont font(QStringLiteral("Liberation Sans"), 8);
    const QFontMetrics metrics(font);
    PrintRequest request;
    request.page = QRect(0, 0, 4961, 7016); // A4 at 600 dpi
    request.margins = QMargins(236, 236, 236, 236);
    request.header = QStringLiteral("This is the report of the file\nMultiline!\n");
    request.footer = QStringLiteral("Just a huar for the footers\neventually multiline too ..");
    request.pageFormat = QStringLiteral("Page %d of %d");
    request.bodyTextHeight = metrics.height();
    request.measure = [&](PrintFont, const QString& text, int width) {
        return metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text).size();
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(LayOutPrint(request, print));
}
BENCHMARK(LayOutPrintA4)->Unit(benchmark::kMicrosecond);

void CreateWindow(benchmark::State& state)
{
    for (auto _ : state)
    {
        CDataViewDlg dialog;
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(CreateWindow)->Unit(benchmark::kMillisecond);

// What opening adds to the creation: the table built and the list filled.
void OpenWindow(benchmark::State& state)
{
    const auto model = FreshModel();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto dialog = std::make_unique<CDataViewDlg>();
        dialog->m_pData = model.get();
        state.ResumeTiming();
        dialog->OnInitDialog();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond);

// Shown and painted once, with the model's table and, for comparison, with no model (an empty
// table): the difference is what the table adds to opening the window.
void ShowAndPaint(benchmark::State& state)
{
    const auto model = FreshModel();
    const bool withTable = state.range(0) != 0;
    for (auto _ : state)
    {
        CDataViewDlg dialog;
        dialog.m_pData = withTable ? model.get() : nullptr;
        dialog.show();
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(ShowAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
