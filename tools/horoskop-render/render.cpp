#include "render.h"

#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "chart/sidereal_time_text.h"
#include "chart/svg_picture.h"
#include "chart_json.h"
#include "ephemeris/site.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace render {

namespace {

// A surface that draws nothing: the chart's values without the cost of its pixels.
class NullEngine : public QPaintEngine {
  public:
    NullEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {}
    void drawImage(const QRectF& /*r*/, const QImage& /*pm*/, const QRectF& /*sr*/,
                   Qt::ImageConversionFlags /*flags*/) override {}
    void drawLines(const QLineF* /*lines*/, int /*lineCount*/) override {}
    void drawLines(const QLine* /*lines*/, int /*lineCount*/) override {}
    void drawEllipse(const QRectF& /*r*/) override {}
    void drawEllipse(const QRect& /*r*/) override {}
    void drawRects(const QRectF* /*rects*/, int /*rectCount*/) override {}
    void drawRects(const QRect* /*rects*/, int /*rectCount*/) override {}
    void drawPath(const QPainterPath& /*path*/) override {}
    void drawPolygon(const QPointF* /*points*/, int /*pointCount*/,
                     PolygonDrawMode /*mode*/) override {}
    void drawTextItem(const QPointF& /*p*/, const QTextItem& /*textItem*/) override {}
    Type type() const override { return User; }
};

class NullDevice : public QPaintDevice {
  public:
    explicit NullDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            case PdmWidthMM:
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
        }
        return 0;
    }

  private:
    QSize size_;
    mutable NullEngine engine_;
};

chart::ChartReport ComputeChart(chart::ChartHost& host) {
    chart::ChartReport report;
    NullDevice device(host.paintBoxSize());
    QPainter painter(&device);
    chart::Canvas canvas(painter);
    chart::horoszeichnen(canvas, host, &report);
    return report;
}

}  // namespace

RenderedChart RenderChart(const ChartOrder& order) {
    RenderedChart chart;
    if (!order.png.isEmpty()) {
        chart.png = std::make_unique<OutputFile>(order.png);
    }
    if (!order.svg.isEmpty()) {
        if (!order.png.isEmpty() && SameTarget(order.png, order.svg)) {
            Fail(QStringLiteral("the PNG and the SVG picture cannot both go to \"%1\"")
                     .arg(order.svg));
        }
        chart.svgFile = std::make_unique<OutputFile>(order.svg);
    }

    SiteLatitude = order.site.latitude;
    SiteLongitude = order.site.longitude;
    SiteTimeZone = order.site.zone;
    chart::PlainHost host;
    host.size = order.size;
    host.fields = order.fields;
    host.place = order.place;

    if (chart.png) {
        chart.bitmap = chart::DrawChartBitmap(host, &chart.report);
    } else {
        chart.report = ComputeChart(host);
    }
    if (chart.svgFile) {
        chart.svg = chart::RecordChartSvg(
            host, chart::FrameHundredthsMm(host.size, QSizeF(25.4, 25.4), QSize(96, 96)));
    }
    chart.separator = chart::PlanetListSeparator(host.locale());
    chart.site = order.site;
    return chart;
}

QJsonObject FinishChart(RenderedChart& chart) {
    if (chart.png) {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(chart.bitmap)) {
            throw WriteFailure{QStringLiteral("cannot encode the PNG picture for \"%1\": %2")
                                   .arg(chart.png->path(), writer.errorString()),
                               1};
        }
        chart.png->writeAll(encoded);
    }
    if (chart.svgFile) {
        chart.svgFile->writeAll(chart.svg);
    }
    return ChartJson(chart.report, chart.separator, chart.site);
}

}  // namespace render
