// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render: draws the chart without the window, to PNG and SVG files or standard
// output, and prints what it computed as JSON; one chart per run or a batch of many. Fields
// are read exactly as the window reads them.
#include "batch.h"
#include "chart/font_check.h"
#include "chart/quiet_start.h"
#include "chart_json.h"
#include "failure.h"
#include "file_name.h"
#include "order.h"
#include "place_index.h"
#include "process_outputs.h"
#include "render.h"

#include <fcntl.h>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>

namespace {

// The message is shown as given: a failure's message has its control characters escaped.
void Complain(const QString& message) {
    std::fprintf(stderr, "horoskop-render: %s\n", message.toLocal8Bit().constData());
}

// Thrown when the chart's font is missing: the run ends with its message and nothing written.
struct MissingFont {};

// The chart's font checked on a thread of its own, as it takes a third of a batch's start:
// meanwhile the batch gets ready and its first charts are computed, and nothing is written
// before the check has passed. Where no thread can be started, the first wait checks.
class FontCheck {
  public:
    FontCheck()
        : found_(
              std::async(std::launch::async | std::launch::deferred, chart::HasChartFont).share()) {
    }

    // Waits for the check; throws MissingFont when the font is missing.
    void require() const {
        if (!found_.get()) {
            throw MissingFont{};
        }
    }

  private:
    std::shared_future<bool> found_;  // the last copy waits for the thread
};

int RunBatch(const QString& batch) {
    const FontCheck fontCheck;
    try {
        const int fd = batch == QLatin1String("-")
                           ? STDIN_FILENO
                           : ::open(render::FileNameBytes(batch).constData(), O_RDONLY | O_CLOEXEC);
        QFile input;
        if (fd < 0 || !input.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            render::Fail(QStringLiteral("cannot read \"%1\": %2")
                             .arg(render::Excerpt(batch, render::kPathExcerptLength),
                                  fd < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                         : input.errorString()));
        }
        // Its answers go to standard output: without it, no line's files are written.
        render::RequireStandardOutput();
        render::HoldAsInput(input.handle());
        return render::RunBatch(input.handle(), [&] { fontCheck.require(); });
    } catch (...) {
        // A missing font is named first, as the check comes before everything else.
        fontCheck.require();
        throw;
    }
}

int Run(const render::Arguments& arguments) {
    switch (arguments.command) {
        case render::Command::Help:
            render::WriteStandardOutput(render::HelpText().toLocal8Bit());
            return render::kSucceeded;
        case render::Command::Version:
            render::WriteStandardOutput("horoskop-render " HOROSKOP_VERSION "\n");
            return render::kSucceeded;
        case render::Command::Batch:
            return RunBatch(arguments.batch);
        case render::Command::Places:
            render::WriteStandardOutput(render::PlaceListing(arguments.placeText));
            return render::kSucceeded;
        case render::Command::Chart:
            break;
    }
    if (!chart::HasChartFont()) {
        throw MissingFont{};
    }
    if (arguments.json) {
        render::RequireStandardOutput();
    }
    render::RenderedChart chart = render::RenderChart(arguments.order);
    render::WriteChart(chart);
    // Before the files are put in place: an answer that cannot be written replaces none.
    if (arguments.json) {
        // The toolkit's indented form of the batch's line.
        render::WriteStandardOutput(
            QJsonDocument::fromJson(render::ChartJson(chart.model, chart.separator))
                .toJson(QJsonDocument::Indented));
    }
    render::ReplaceChartFiles(chart);
    return render::kSucceeded;
}

}  // namespace

int main(int argc, char* argv[]) {
    render::PrepareOutputs();
    // Drawing needs no display, whatever platform the environment names; the layout is made
    // for 96 dpi.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    chart::DropRuntimeFolderNotice();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("horoskop-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(HOROSKOP_VERSION));
    try {
        // The application object has taken its own options out of argv; file names stay bytes.
        const render::Arguments arguments =
            render::ReadArguments(render::ArgumentTexts(argc, argv));
        return Run(arguments);
    } catch (const MissingFont&) {
        Complain(QStringLiteral(
            "the chart's font \"DejaVu Sans\" with the zodiac signs U+2648 to U+2653 is "
            "missing; install the package fonts-dejavu-core"));
        return render::kFailed;
    } catch (...) {
        const render::Failure failure = render::CurrentFailure();
        Complain(failure.message);
        return failure.status;
    }
}
