// SPDX-License-Identifier: GPL-3.0-or-later
// One horoskop-render run that writes the default chart as a PNG, against its floor: this
// program started again as the least offscreen Qt program that writes a PNG of the same size
// (the application, a white 709 x 602 bitmap, the toolkit's PNG writer). Both rows time the
// whole process; the ratio of their medians must stay at most 1.1.
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

namespace {

constexpr const char* kFloorOption = "--write-white-png=";

// The floor: what every program that writes a PNG of the chart's size pays.
int WriteWhitePng(int argc, char** argv, const char* path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImage image(709, 602, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image.save(QString::fromLocal8Bit(path), "PNG") ? 0 : 1;
}

void RunProcess(benchmark::State& state, const QString& program, const QStringList& arguments) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}

void BM_RenderPng(benchmark::State& state) {
    QTemporaryDir dir;
    RunProcess(state, QStringLiteral(HOROSKOP_RENDER),
               {"--day", "27", "--month", "12", "--year", "1571", "--hour", "15", "--minute", "0",
                "--place", "Weil der Stadt, D", "--png", dir.filePath("chart.png")});
}
BENCHMARK(BM_RenderPng)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MinimalQtPng(benchmark::State& state) {
    QTemporaryDir dir;
    RunProcess(state, QCoreApplication::applicationFilePath(),
               {QString::fromLatin1(kFloorOption) + dir.filePath("white.png")});
}
BENCHMARK(BM_MinimalQtPng)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kFloorOption, std::strlen(kFloorOption)) == 0) {
        int childArgc = 1;
        return WriteWhitePng(childArgc, argv, argv[1] + std::strlen(kFloorOption));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
