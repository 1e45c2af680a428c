// SPDX-License-Identifier: GPL-3.0-or-later
// Program start up to the first painted chart.
//
// BM_ProcessStartUp starts a fresh process and times it from the start to its first painted
// window: "horoskop" does what the program's main does (the application, the window with both
// place lists, the default place, show, the font check) and stops once the expose that
// painted the chart area has been handled; "ellipse_window", the floor beside it, is a plain
// Qt Widgets window that paints one ellipse; "text_window" paints one line of text as well,
// and so shows what the font system's start costs, which every window with text pays;
// "window_texts" paints the texts that horoskop shows at its start, each in its font and at its
// size, on one widget of the window's size and with nothing else: what showing these texts
// costs whatever draws them, so that what horoskop pays beyond it is its widgets and its
// chart's drawing. All run from this same program, so that they load the same libraries. Run
// it on an X server of its own, for example
//     Xvfb :113 & QT_QPA_PLATFORM=xcb DISPLAY=:113 startup_bench
//
// BM_StartUpRounds starts the four in turn, round after round (the order turning each round,
// so that none always follows another), and reports the median of each and horoskop's ratio to
// the text window: "text_ratio", the median of the rounds' ratios, with "text_ratio_q1" and
// "text_ratio_q3" as its scatter; "ellipse_ratio" likewise; "texts_ratio" is the window's
// texts alone against the text window, "texts_ratio_q1" and "texts_ratio_q3" its scatter, and
// "beyond_texts_ratio" horoskop against its texts alone. On a shared machine pin it to cores
// of its own, for example
//     taskset -c 4,5 startup_bench --benchmark_filter=Rounds
//
// BM_FirstStartUp and BM_StartUp build the window within this process: the first also reads
// the place list from the resources, later runs find it read.
// Runs offscreen unless QT_QPA_PLATFORM names another platform.
#include "app/horoskop_application.h"
#include "app/tfphase.h"
#include "chart/canvas.h"
#include "chart/font_check.h"
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildOption = "--start-up-child=";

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

// The children report their first paint with one byte on standard output, as soon as the
// expose that brought it has been handled: the window painted and its picture handed to the
// display. What follows in the same pass of the event loop (a second expose, say) comes after.
template <typename Application>
class ReportingApplication : public Application {
  public:
    ReportingApplication(int& argc, char** argv, std::function<bool()> painted)
        : Application(argc, argv), painted_(std::move(painted)) {}

    bool notify(QObject* receiver, QEvent* event) override {
        const bool result = Application::notify(receiver, event);
        if (!reported && event->type() == QEvent::Expose && painted_()) {
            reported = true;
            std::fputc('1', stdout);
            std::fflush(stdout);
        }
        return result;
    }

    bool reported = false;

  private:
    std::function<bool()> painted_;
};

template <typename Application>
void RunUntilReported(ReportingApplication<Application>& application) {
    while (!application.reported) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

int ChartChild(int argc, char** argv) {
    const Tfphase* shown = nullptr;
    ReportingApplication<HoroskopApplication> application(
        argc, argv, [&] { return shown != nullptr && shown->horoszeichnenRuns() > 0; });
    Tfphase window;
    shown = &window;
    window.show();
    benchmark::DoNotOptimize(chart::HasChartFont());
    RunUntilReported(application);
    return 0;
}

class EllipseWindow : public QWidget {
  public:
    explicit EllipseWindow(bool withText) : withText_(withText) {}
    bool painted = false;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setBrush(QColor(255, 255, 192));
        painter.drawEllipse(rect().adjusted(20, 20, -20, -20));
        if (withText_) {
            painter.drawText(QPoint(20, 20), QStringLiteral("Weil der Stadt, D"));
        }
        painted = true;
    }

  private:
    bool withText_;
};

int EllipseChild(int argc, char** argv, bool withText) {
    const EllipseWindow* shown = nullptr;
    ReportingApplication<QApplication> application(
        argc, argv, [&] { return shown != nullptr && shown->painted; });
    EllipseWindow window(withText);
    shown = &window;
    window.resize(709, 602);
    window.show();
    RunUntilReported(application);
    return 0;
}

// The texts horoskop shows when it starts, in the fonts and at the sizes it shows them in, at
// places of their own: the menu, the labels, the fields, the button and the place box in the
// application's font, the memo in its font, and in the chart area, through the chart's canvas,
// the captions, "AC", the pointer's sign, the twelve signs and the twelve house numbers.
class TextsWindow : public QWidget {
  public:
    bool painted = false;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(240, 240, 240));
        const QString controls[] = {
            QStringLiteral("Ende"),
            QStringLiteral("Kopieren"),
            QStringLiteral("Geburtsdaten"),
            QStringLiteral("Tag"),
            QStringLiteral("Monat"),
            QStringLiteral("Jahr"),
            QStringLiteral("h"),
            QStringLiteral("min"),
            QStringLiteral("Geburtsort"),
            QStringLiteral("Sternzeit"),
            QStringLiteral("21:35:52"),
            QStringLiteral("27"),
            QStringLiteral("12"),
            QStringLiteral("1571"),
            QStringLiteral("15"),
            QStringLiteral("0"),
            QStringLiteral("Berechnung"),
            QStringLiteral("Weil der Stadt, D"),
        };
        int y = 16;
        for (const QString& text : controls) {
            painter.drawText(QPoint(16, y), text);
            y += 15;
        }
        painter.setFont(chart::ChartFont(12));
        for (const QString& line : MemoText().split(u'\n')) {
            painter.drawText(QPoint(16, y), line);
            y += 15;
        }

        // The chart area's white ground is the chart's drawing, not text: the backing store
        // takes it, as it takes the rest of the window's ground.
        const QPoint chartArea(217, 22);
        painter.fillRect(QRect(chartArea, QSize(709, 602)), Qt::white);
        chart::Canvas canvas(painter);
        const auto textOut = [&](int x, int y, const QString& text) {
            canvas.textOut(chartArea.x() + x, chartArea.y() + y, text);
        };
        canvas.setFontName(QStringLiteral("Wingdings"));
        canvas.setFontSize(32);
        for (int sign = 0; sign < 12; ++sign) {
            textOut(20 + 55 * sign, 20, QString(QChar(char16_t(94 + sign))));
        }
        canvas.setFontSize(12);
        textOut(20, 200, QStringLiteral("^"));
        canvas.setFontName(QStringLiteral("Verdana"));
        canvas.setFontSize(28);
        for (int house = 1; house <= 12; ++house) {
            textOut(20 + 55 * (house - 1), 100, QString::number(house));
        }
        canvas.setFontSize(16);
        textOut(20, 300, QStringLiteral("AC"));
        canvas.setFontSize(10);
        textOut(20, 540, QStringLiteral("Weil der Stadt, D"));
        textOut(20, 560, QStringLiteral("27.12.1571; 15 Uhr 0"));
        painted = true;
    }
};

int TextsChild(int argc, char** argv) {
    const TextsWindow* shown = nullptr;
    ReportingApplication<HoroskopApplication> application(
        argc, argv, [&] { return shown != nullptr && shown->painted; });
    TextsWindow window;
    shown = &window;
    // The window's size: its client area and the menu bar.
    window.resize(926, 624);
    window.show();
    RunUntilReported(application);
    return 0;
}

// Starts this program again as the given child and returns the seconds until it reports its
// first paint, or a negative number when it failed.
double TimeChild(const std::string& child) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string option = kChildOption + child;
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, option.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char byte = 0;
    ssize_t got = -1;
    if (spawned == 0) {
        do {
            got = read(pipeEnds[0], &byte, 1);
        } while (got < 0 && errno == EINTR);
    }
    const auto end = std::chrono::steady_clock::now();
    close(pipeEnds[0]);
    int status = 0;
    if (spawned == 0) {
        waitpid(pid, &status, 0);
    }
    if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(end - start).count();
}

// The children, in the order of a round's times: the program, then its floors.
constexpr std::array<const char*, 4> kChildren = {"horoskop", "text_window", "ellipse_window",
                                                  "window_texts"};

void BM_ProcessStartUp(benchmark::State& state, const std::string& child) {
    for (auto _ : state) {
        const double seconds = TimeChild(child);
        if (seconds < 0) {
            state.SkipWithError("the child did not report its first paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
// The value at the fraction q (0 to 1) of the sorted values, between neighbours as needed.
double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}

void BM_StartUpRounds(benchmark::State& state) {
    std::array<std::vector<double>, 4> seconds;
    std::vector<double> textRatios;
    std::vector<double> ellipseRatios;
    std::vector<double> textsRatios;
    std::vector<double> beyondTextsRatios;
    std::size_t round = 0;
    for (auto _ : state) {
        std::array<double, 4> times{};
        for (std::size_t i = 0; i < kChildren.size(); ++i) {
            const std::size_t child = (round + i) % kChildren.size();
            times[child] = TimeChild(kChildren[child]);
            if (times[child] < 0) {
                state.SkipWithError("a child did not report its first paint");
                return;
            }
        }
        for (std::size_t child = 0; child < kChildren.size(); ++child) {
            seconds[child].push_back(times[child]);
        }
        textRatios.push_back(times[0] / times[1]);
        ellipseRatios.push_back(times[0] / times[2]);
        textsRatios.push_back(times[3] / times[1]);
        beyondTextsRatios.push_back(times[0] / times[3]);
        state.SetIterationTime(times[0]);
        ++round;
    }
    state.counters["horoskop_ms"] = 1e3 * Quantile(seconds[0], 0.5);
    state.counters["text_ms"] = 1e3 * Quantile(seconds[1], 0.5);
    state.counters["ellipse_ms"] = 1e3 * Quantile(seconds[2], 0.5);
    state.counters["texts_ms"] = 1e3 * Quantile(seconds[3], 0.5);
    state.counters["text_ratio"] = Quantile(textRatios, 0.5);
    state.counters["text_ratio_q1"] = Quantile(textRatios, 0.25);
    state.counters["text_ratio_q3"] = Quantile(textRatios, 0.75);
    state.counters["ellipse_ratio"] = Quantile(ellipseRatios, 0.5);
    state.counters["texts_ratio"] = Quantile(textsRatios, 0.5);
    state.counters["texts_ratio_q1"] = Quantile(textsRatios, 0.25);
    state.counters["texts_ratio_q3"] = Quantile(textsRatios, 0.75);
    state.counters["beyond_texts_ratio"] = Quantile(beyondTextsRatios, 0.5);
}
BENCHMARK(BM_StartUpRounds)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// BM_ProcessStartUp/CHILD for each child, registered before main as the BENCHMARK macros do.
const bool kProcessStartUpsRegistered = [] {
    for (const char* child : kChildren) {
        benchmark::RegisterBenchmark(("BM_ProcessStartUp/" + std::string(child)).c_str(),
                                     BM_ProcessStartUp, std::string(child))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        const std::string child = argv[1] + std::strlen(kChildOption);
        int childArgc = 1;
        if (child == "horoskop") {
            return ChartChild(childArgc, argv);
        }
        if (child == "window_texts") {
            return TextsChild(childArgc, argv);
        }
        return EllipseChild(childArgc, argv, child == "text_window");
    }
    HoroskopApplication application(argc, argv);
    HoroskopApplication::setQuitOnLastWindowClosed(false);
    return RunBenchmarks(argc, argv);
}
