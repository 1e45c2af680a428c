// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render: draws the chart without the window, to PNG and SVG files or standard
// output, and prints what it computed as JSON; one chart per run or a batch of many. Fields
// are read exactly as the window reads them.
#include "batch.h"
#include "chart/font_check.h"
#include "chart/quiet_start.h"
#include "order.h"
#include "render.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <cstdio>
#include <exception>

namespace {

constexpr int kFailed = 1;
constexpr int kBadInput = 2;

void Complain(const QString& message) {
    std::fprintf(stderr, "horoskop-render: %s\n",
                 render::EscapeControls(message).toLocal8Bit().constData());
}

int Run(const render::Arguments& arguments) {
    switch (arguments.command) {
        case render::Command::Help:
            render::WriteStandardOutput(render::HelpText().toLocal8Bit());
            return 0;
        case render::Command::Version:
            render::WriteStandardOutput("horoskop-render " HOROSKOP_VERSION "\n");
            return 0;
        case render::Command::Batch: {
            QFile input;
            const bool opened =
                arguments.batch == QLatin1String("-")
                    ? input.open(stdin, QIODevice::ReadOnly)
                    : (input.setFileName(arguments.batch), input.open(QIODevice::ReadOnly));
            if (!opened) {
                render::Fail(QStringLiteral("cannot read \"%1\": %2")
                                 .arg(arguments.batch, input.errorString()));
            }
            return render::RunBatch(input);
        }
        case render::Command::Chart:
            break;
    }
    render::RenderedChart chart = render::RenderChart(arguments.order);
    const QJsonObject json = render::FinishChart(chart);
    if (arguments.json) {
        render::WriteStandardOutput(QJsonDocument(json).toJson(QJsonDocument::Indented));
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Drawing needs no display, whatever platform the environment names; the layout is made
    // for 96 dpi.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    chart::DropRuntimeFolderNotice();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("horoskop-render"));
    QGuiApplication::setApplicationVersion(QStringLiteral(HOROSKOP_VERSION));
    try {
        const render::Arguments arguments = render::ReadArguments(QGuiApplication::arguments());
        if (arguments.command != render::Command::Help &&
            arguments.command != render::Command::Version) {
            if (!chart::HasChartFont()) {
                Complain(QStringLiteral(
                    "the chart's font \"DejaVu Sans\" with the zodiac signs U+2648 to U+2653 is "
                    "missing; install the package fonts-dejavu-core"));
                return kFailed;
            }
        }
        return Run(arguments);
    } catch (const render::BadInput& bad) {
        Complain(bad.message);
        return kBadInput;
    } catch (const render::WriteFailure& failure) {
        Complain(failure.message);
        return failure.exitStatus;
    } catch (const std::exception& error) {
        Complain(QString::fromLocal8Bit(error.what()));
        return kFailed;
    }
}
