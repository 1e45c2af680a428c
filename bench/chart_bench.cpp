// One full refresh as the window does it: the ephemeris and the whole drawing into a new
// 709 x 602 bitmap, the icons decoded afresh at every stamp; and the SVG recording.
#include "chart/canvas.h"
#include "chart/chart_host.h"
#include "chart/horoszeichnen.h"
#include "chart/svg_picture.h"
#include "ephemeris/ephemeris.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QPainter>
#include <array>

namespace {

class BenchHost final : public chart::ChartHost {
  public:
    std::array<QString, 5> fields{"27", "12", "1571", "15", "0"};
    std::vector<std::string> lines;
    QString siderealTime;
    QImage icon;

    QSize paintBoxSize() const override { return {709, 602}; }
    QString fieldText(chart::Field field) const override { return fields.at(int(field)); }
    QString placeText() const override { return QStringLiteral("Weil der Stadt, D"); }
    std::vector<std::string>& planetList() override { return lines; }
    void setSiderealTimeText(const QString& text) override { siderealTime = text; }
    QImage& iconHolder() override { return icon; }
};

void BM_Refresh(benchmark::State& state) {
    SiteLatitude = 48.75;
    SiteLongitude = 8.87;
    SiteTimeZone = 1;
    BenchHost host;
    for (auto _ : state) {
        QImage bitmap(host.paintBoxSize(), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        QPainter painter(&bitmap);
        chart::Canvas canvas(painter);
        chart::horoszeichnen(canvas, host);
        painter.end();
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond);

void BM_RecordSvg(benchmark::State& state) {
    SiteLatitude = 48.75;
    SiteLongitude = 8.87;
    SiteTimeZone = 1;
    BenchHost host;
    for (auto _ : state) {
        const QByteArray svg = chart::RecordChartSvg(host, QSize(18759, 15928));
        benchmark::DoNotOptimize(svg.constData());
    }
}
BENCHMARK(BM_RecordSvg)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
