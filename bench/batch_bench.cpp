// SPDX-License-Identifier: GPL-3.0-or-later
// The time per chart of horoskop-render: one process per chart without pictures, as a script
// without --batch would run it, against one --batch run of 30,000 charts; and batches on one core
// and on eight, without pictures and with a PNG each, with their peak memory. Every row reports the
// wall-clock time of one chart. The end lines give the ratios of the medians: separate runs
// against the batch (50 or more: a batch saves the process start, the toolkit and the place
// list for each chart) and eight cores against one (6 or more without pictures).
//
// A batch without lines measures the start, which every batch pays once and which takes the
// more of eight cores' time the faster the charts are; the ratio is printed with it taken off
// as well (which takes off a little too much: on many cores the font check of the start runs
// beside the first charts). What the machine itself gives on eight cores is measured beside: the
// same charts as eight separate batches, an eighth each, one process pinned to each core. Their
// time against one core's is the most eight cores can give in that run; the batch's against theirs
// shows what the program itself loses (about 1 or less: nothing). The pictures go to the temporary
// folder (TMPDIR), each file made durable as a user's batch makes it.
//
// With HOROSKOP_PEER_RENDER naming another build of the renderer (the one before a change),
// its batches run in the same rounds, interleaved, and the ratios to it are printed too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBatchCharts = 30000;  // enough that the process start is a small part
constexpr int kPictureCharts = 300;
constexpr int kParts = 8;  // separate batches, one for each core

// A varied chart: another date, hour and place for each number.
QString ChartLine(int n, const QString& png = {}) {
    static const char* const kPlaces[] = {"Weil der Stadt, D", "Bonn, D", "München, D",
                                          "Hamburg, D"};
    QString line =
        QStringLiteral(R"({"day":%1,"month":%2,"year":%3,"hour":%4,"minute":%5,"place":"%6")")
            .arg(1 + n % 28)
            .arg(1 + n % 12)
            .arg(1500 + n % 600)
            .arg(n % 24)
            .arg(n % 60)
            .arg(QString::fromUtf8(kPlaces[n % 4]));
    if (!png.isEmpty()) {
        line += QStringLiteral(R"(,"png":"%1")").arg(png);
    }
    return line + u'}';
}

bool RunRenderer(const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral(HOROSKOP_RENDER), arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The processors this process may use from the first-th on, `count` of them.
cpu_set_t Processors(int first, int count) {
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE && seen < first + count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            if (seen >= first) {
                CPU_SET(cpu, &chosen);
            }
            ++seen;
        }
    }
    return chosen;
}

// Starts a renderer's batch on the processors, its output to /dev/null; the child's id.
pid_t StartBatch(const QByteArray& renderer, const QByteArray& batch, const cpu_set_t& on) {
    const pid_t child = fork();
    if (child == 0) {
        sched_setaffinity(0, sizeof on, &on);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(renderer.constData(), renderer.constData(), "--batch", batch.constData(), nullptr);
        _exit(127);
    }
    return child;
}

// Waits for the batch; its peak resident memory in kB, or -1 when it failed.
long WaitForBatch(pid_t child) {
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

// Runs a renderer's batch on the first `cores` processors this process may use. Returns the
// peak resident memory in kB, or -1 when the run failed.
long RunBatchOn(const QByteArray& renderer, const QByteArray& batch, int cores) {
    return WaitForBatch(StartBatch(renderer, batch, Processors(0, cores)));
}

int AvailableCores() {
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    return CPU_COUNT(&allowed);
}

// The batches, written once: charts without pictures, the same in eighths, and charts with a
// PNG each.
struct Batches {
    QTemporaryDir folder;
    QByteArray plain;
    QByteArray empty;
    std::vector<QByteArray> parts;
    QByteArray pictures;

    Batches() {
        QFile emptyFile(folder.filePath(QStringLiteral("empty.jsonl")));
        if (!emptyFile.open(QIODevice::WriteOnly)) {
            return;
        }
        empty = QFile::encodeName(emptyFile.fileName());
        QFile plainFile(folder.filePath(QStringLiteral("plain.jsonl")));
        QFile picturesFile(folder.filePath(QStringLiteral("pictures.jsonl")));
        if (!plainFile.open(QIODevice::WriteOnly) || !picturesFile.open(QIODevice::WriteOnly)) {
            return;
        }
        for (int part = 0; part < kParts; ++part) {
            QFile partFile(folder.filePath(QStringLiteral("part%1.jsonl").arg(part)));
            if (!partFile.open(QIODevice::WriteOnly)) {
                return;
            }
            for (int n = part; n < kBatchCharts; n += kParts) {
                partFile.write(ChartLine(n).toUtf8() + '\n');
            }
            parts.push_back(QFile::encodeName(partFile.fileName()));
        }
        for (int n = 0; n < kBatchCharts; ++n) {
            plainFile.write(ChartLine(n).toUtf8() + '\n');
        }
        // Twenty files, each written again and again, as a batch that renews its pictures.
        for (int n = 0; n < kPictureCharts; ++n) {
            picturesFile.write(
                ChartLine(n, folder.filePath(QStringLiteral("chart%1.png").arg(n % 20))).toUtf8() +
                '\n');
        }
        plain = QFile::encodeName(plainFile.fileName());
        pictures = QFile::encodeName(picturesFile.fileName());
    }
};

Batches& TheBatches() {
    static Batches batches;
    return batches;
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
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!RunRenderer({"--batch", QFile::decodeName(TheBatches().plain)})) {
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

// One batch on range(0) cores, range(1) 1 with a PNG for each chart; of this build or, with
// "Peer" in the name, of HOROSKOP_PEER_RENDER.
void RunBatchRow(benchmark::State& state, const QByteArray& renderer) {
    const int cores = int(state.range(0));
    const bool pictures = state.range(1) != 0;
    if (cores > AvailableCores()) {
        state.SkipWithError("fewer cores than the row needs");
        return;
    }
    const QByteArray& batch = pictures ? TheBatches().pictures : TheBatches().plain;
    const int charts = pictures ? kPictureCharts : kBatchCharts;
    long peakKb = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        peakKb = RunBatchOn(renderer, batch, cores);
        if (peakKb < 0) {
            state.SkipWithError("the batch failed");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9 / charts);
    }
    state.counters["peak_MB"] = double(peakKb) / 1024;
}

// A batch without lines on one core: the start and end of the process, which every batch pays
// once, however many cores it has. The row's time is that of the whole run.
void BM_BatchStart(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (RunBatchOn(HOROSKOP_RENDER, TheBatches().empty, 1) < 0) {
            state.SkipWithError("the batch failed");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}

// The charts without pictures as eight separate batches at once, each on a core of its own.
void BM_SeparateBatches(benchmark::State& state) {
    if (kParts > AvailableCores()) {
        state.SkipWithError("fewer cores than the row needs");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::vector<pid_t> children;
        for (int part = 0; part < kParts; ++part) {
            children.push_back(
                StartBatch(HOROSKOP_RENDER, TheBatches().parts.at(part), Processors(part, 1)));
        }
        bool failed = false;
        for (const pid_t child : children) {
            failed = WaitForBatch(child) < 0 || failed;
        }
        if (failed) {
            state.SkipWithError("a batch failed");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9 / kBatchCharts);
    }
}

void BM_Batch(benchmark::State& state) {
    RunBatchRow(state, HOROSKOP_RENDER);
}
void BM_BatchPeer(benchmark::State& state) {
    RunBatchRow(state, qgetenv("HOROSKOP_PEER_RENDER"));
}

// Keeps the medians, to print their ratios after the table.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name +
                        (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) const {
        const auto found = medians.find(name);
        return found == medians.end() ? 0 : found->second;
    }
    std::map<std::string, double> medians;
};

void PrintRatio(const char* what, double numerator, double denominator) {
    if (numerator > 0 && denominator > 0) {
        std::printf("%s: %.2f\n", what, numerator / denominator);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The rounds of all rows in a random order, so that a busy spell of the machine falls on
    // every row alike rather than on the one that runs then; a later option can turn it off.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving.data());
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    const bool peer = !qgetenv("HOROSKOP_PEER_RENDER").isEmpty();
    // This build and its peer beside each other for each kind of batch.
    for (const auto& [cores, pictures] : {std::pair{1, 0}, {8, 0}, {1, 1}, {8, 1}}) {
        const auto add = [&](const char* name, void (*row)(benchmark::State&)) {
            benchmark::RegisterBenchmark(name, row)
                ->Args({cores, pictures})
                ->ArgNames({"cores", "png"})
                ->Iterations(1)
                ->Repetitions(5)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        };
        add("BM_Batch", BM_Batch);
        if (peer) {
            add("BM_BatchPeer", BM_BatchPeer);
        }
        if (cores == 1 && pictures == 0) {
            benchmark::RegisterBenchmark("BM_BatchStart", BM_BatchStart)
                ->Iterations(1)
                ->Repetitions(5)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
        if (cores == 8 && pictures == 0) {
            benchmark::RegisterBenchmark("BM_SeparateBatches", BM_SeparateBatches)
                ->ArgName("cores")
                ->Arg(kParts)
                ->Iterations(1)
                ->Repetitions(5)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("separate runs per batch chart", reporter.median("BM_SeparateRunPerChart"),
               reporter.median("BM_BatchPerChart"));
    PrintRatio("8 cores against 1 without pictures", reporter.median("BM_Batch/cores:1/png:0"),
               reporter.median("BM_Batch/cores:8/png:0"));
    // The charts alone: each batch's time less its start, which bounds the ratio above.
    const double start = reporter.median("BM_BatchStart");
    if (start > 0) {
        PrintRatio("8 cores against 1 without pictures, the start taken off",
                   reporter.median("BM_Batch/cores:1/png:0") * kBatchCharts - start,
                   reporter.median("BM_Batch/cores:8/png:0") * kBatchCharts - start);
    }
    PrintRatio("8 separate batches against 1 core (what the machine gives)",
               reporter.median("BM_Batch/cores:1/png:0"),
               reporter.median("BM_SeparateBatches/cores:8"));
    PrintRatio("one batch on 8 cores against 8 separate batches",
               reporter.median("BM_Batch/cores:8/png:0"),
               reporter.median("BM_SeparateBatches/cores:8"));
    for (const char* args :
         {"/cores:1/png:0", "/cores:8/png:0", "/cores:1/png:1", "/cores:8/png:1"}) {
        PrintRatio((std::string("peer against this build") + args).c_str(),
                   reporter.median(std::string("BM_BatchPeer") + args),
                   reporter.median(std::string("BM_Batch") + args));
    }
    benchmark::Shutdown();
}
