// Program start up to the first painted chart area: the window built with both place lists,
// the default place applied, shown, and events processed until the chart area's first paint.
// The first run also reads the place list from the resources; later runs find it read.
// Runs offscreen unless QT_QPA_PLATFORM names another platform.
#include "app/horoskop_application.h"
#include "app/tfphase.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QRegularExpression>

namespace {

// Resident memory of the process in kB.
double ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("VmRSS:\\s*(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

void StartUp() {
    Tfphase window;
    window.show();
    while (window.horoszeichnenRuns() == 0) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    benchmark::DoNotOptimize(window.L33->text());
}

void BM_FirstStartUp(benchmark::State& state) {
    for (auto _ : state) {
        StartUp();
    }
    state.counters["rss_kB"] = ResidentKilobytes();
}
BENCHMARK(BM_FirstStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        StartUp();
    }
    state.counters["rss_kB"] = ResidentKilobytes();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    HoroskopApplication application(argc, argv);
    HoroskopApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
