// SPDX-License-Identifier: GPL-3.0-or-later
// One full refresh as the window does it: the ephemeris and the whole drawing into a new
// 709 x 602 bitmap, the icons decoded afresh at every stamp; beside it its floor, creating
// and filling that bitmap and nothing else; and the SVG recording. Then the PNG file of the
// default chart's bitmap: the chart's encoder (libpng framing the rows that libdeflate
// compresses) against the toolkit's PNG writer on the same bitmap, and the same pair on the
// renderer's largest usual chart area; each of these rows reports the file's size.
#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "chart/png_encoder.h"
#include "chart/svg_picture.h"
#include "default_chart.h"
#include "run_benchmarks.h"
#include "scoped_site.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>

namespace {

// The window's default inputs at "Weil der Stadt, D".
chart::PlainHost DefaultChart() {
    chart::PlainHost host;
    host.place = QStringLiteral("Weil der Stadt, D");
    return host;
}

void BM_Refresh(benchmark::State& state) {
    const ScopedSite site(kDefaultSite);
    chart::PlainHost host = DefaultChart();
    for (auto _ : state) {
        const QImage bitmap = chart::DrawChartBitmap(host);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond);

// The least a refresh must do: a new white bitmap of the default chart area.
void BM_FillBitmap(benchmark::State& state) {
    for (auto _ : state) {
        QImage bitmap(709, 602, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_FillBitmap)->Unit(benchmark::kMicrosecond);

void BM_RecordSvg(benchmark::State& state) {
    const ScopedSite site(kDefaultSite);
    chart::PlainHost host = DefaultChart();
    for (auto _ : state) {
        const QByteArray svg = chart::RecordChartSvg(host, QSize(18759, 15928));
        benchmark::DoNotOptimize(svg.constData());
    }
}
BENCHMARK(BM_RecordSvg)->Unit(benchmark::kMicrosecond);

QImage ChartBitmap(QSize size) {
    const ScopedSite site(kDefaultSite);
    chart::PlainHost host = DefaultChart();
    host.size = size;
    return chart::DrawChartBitmap(host);
}

QByteArray QtPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

using Encoder = QByteArray (*)(const QImage&);

void BM_Png(benchmark::State& state, QSize size, Encoder encode) {
    const QImage bitmap = ChartBitmap(size);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray png = encode(bitmap);
        bytes = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK_CAPTURE(BM_Png, Encoder, QSize(709, 602), &chart::EncodePng)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Png, QtWriter, QSize(709, 602), &QtPng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Png, EncoderLarge, QSize(1500, 1200), &chart::EncodePng)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Png, QtWriterLarge, QSize(1500, 1200), &QtPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
