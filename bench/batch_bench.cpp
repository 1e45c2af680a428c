// SPDX-License-Identifier: GPL-3.0-or-later
// The time per chart of horoskop-render without pictures: one process per chart, as a script
// without --batch would run it, against one --batch run of 10,000 charts. Both rows report the
// wall-clock time of one chart; the end line gives the ratio of the medians, which must be 50
// or more (a batch saves the process start, the toolkit and the place list for each chart).
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kBatchCharts = 10000;

// A varied chart: another date, hour and place for each number.
QString ChartLine(int n) {
    static const char* const kPlaces[] = {"Weil der Stadt, D", "Bonn, D", "München, D",
                                          "Hamburg, D"};
    return QStringLiteral(R"({"day":%1,"month":%2,"year":%3,"hour":%4,"minute":%5,"place":"%6"})")
        .arg(1 + n % 28)
        .arg(1 + n % 12)
        .arg(1500 + n % 600)
        .arg(n % 24)
        .arg(n % 60)
        .arg(QString::fromUtf8(kPlaces[n % 4]));
}

bool RunRenderer(const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral(HOROSKOP_RENDER), arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_SeparateRunPerChart(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        const QStringList fields{
            "--day",    QString::number(1 + n % 28),     "--month", QString::number(1 + n % 12),
            "--year",   QString::number(1500 + n % 600), "--hour",  QString::number(n % 24),
            "--minute", QString::number(n % 60),         "--place", "Bonn, D",
            "--json"};
        if (!RunRenderer(fields)) {
            state.SkipWithError("horoskop-render failed");
        }
        ++n;
    }
}
BENCHMARK(BM_SeparateRunPerChart)
    ->Iterations(40)
    ->Repetitions(5)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BatchPerChart(benchmark::State& state) {
    QTemporaryFile batch;
    if (!batch.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (int n = 0; n < kBatchCharts; ++n) {
        batch.write(ChartLine(n).toUtf8() + '\n');
    }
    batch.flush();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!RunRenderer({"--batch", batch.fileName()})) {
            state.SkipWithError("horoskop-render --batch failed");
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9 / kBatchCharts);
    }
}
BENCHMARK(BM_BatchPerChart)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Keeps the medians, to print their ratio after the table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto separate = reporter.medians.find("BM_SeparateRunPerChart");
    const auto batch = reporter.medians.find("BM_BatchPerChart");
    if (separate != reporter.medians.end() && batch != reporter.medians.end() &&
        batch->second > 0) {
        std::printf("median per chart: separate runs %.1f us, batch %.1f us, ratio %.1f\n",
                    separate->second, batch->second, separate->second / batch->second);
    }
    benchmark::Shutdown();
}
