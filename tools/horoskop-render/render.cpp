#include "render.h"

#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "chart/sidereal_time_text.h"
#include "chart/svg_picture.h"
#include "chart_json.h"
#include "ephemeris/site.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace render {

namespace {

chart::ChartReport ComputeChart(chart::ChartHost& host) {
    chart::ChartReport report;
    // The values depend only on the chart area's size, which the host gives; drawn on a
    // single pixel, the chart costs next to nothing beyond them.
    QImage surface(1, 1, QImage::Format_RGB32);
    QPainter painter(&surface);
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
