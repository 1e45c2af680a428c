// SPDX-License-Identifier: GPL-3.0-or-later
#include "render.h"

#include "chart/chart_bitmap.h"
#include "chart/png_encoder.h"
#include "chart/sidereal_time_text.h"
#include "chart/svg_picture.h"

#include <exception>
#include <utility>

namespace render {

// Turns an order into pictures in two stages joined by RenderedChart. RenderChart opens the
// outputs, computes one model and draws the bitmap and the SVG from it; WriteChart then takes both
// out of the struct, encodes and writes them. The remaining functions hand the PNG and SVG outputs
// as a pair to OutputFile, after WriteChart has succeeded. With a PictureMemory, one chart must
// pass through WriteChart before the next is drawn in the same memory.
RenderedChart RenderChart(const ChartOrder& order, FifoReader fifo, PictureMemory* memory) {
    RenderedChart chart;
    if (!order.png.isEmpty()) {
        chart.png = std::make_unique<OutputFile>(order.png, fifo);
    }
    if (!order.svg.isEmpty()) {
        chart.svgFile = std::make_unique<OutputFile>(order.svg, fifo);
        // An order for the SVG alone leaves chart.png null, so there is nothing to compare.
        if (chart.png && chart.png->sameTarget(*chart.svgFile)) {
            Fail(QStringLiteral("the PNG and the SVG picture cannot both go to \"%1\"")
                     .arg(Excerpt(order.svg, kPathExcerptLength)));
        }
    }

    const QLocale locale = QLocale::system();
    try {
        chart.model = chart::ComputeChart(
            {order.fields, order.place, order.size}, order.site, locale,
            order.sky ? chart::SkyAngles : chart::ClassicAngles, {order.clock, order.tz});
    } catch (const chart::NoSkyOfDate&) {
        Fail(QStringLiteral("the sky of the date is computed for the years %1 to %2 only")
                 .arg(sky::kFirstYear)
                 .arg(sky::kLastYear));
    }
    // Both drawings get the same holder; without a PNG it is still a null image when the SVG is
    // recorded.
    QImage iconHolder;
    if (chart.png && memory != nullptr) {
        chart::DrawChartBitmap(chart.model, iconHolder, memory->bitmap);
        // QImage shares its pixels: while this second reference lives, painting into
        // memory->bitmap would first copy them.
        chart.bitmap = memory->bitmap;
    } else if (chart.png) {
        chart.bitmap = chart::DrawChartBitmap(chart.model, iconHolder);
    }
    if (chart.svgFile) {
        chart.svg = chart::RecordChartSvg(
            chart.model, iconHolder,
            chart::FrameHundredthsMm(order.size, QSizeF(25.4, 25.4), QSize(96, 96)));
    }
    chart.separator = chart::PlanetListSeparator(locale);
    return chart;
}

void WriteChart(RenderedChart& chart, PictureMemory* memory,
                const std::function<void(OutputFile&)>& written) {
    // The bitmap shares its memory with the next chart's: it goes however this ends.
    const QImage bitmap = std::exchange(chart.bitmap, QImage());
    const QByteArray svg = std::exchange(chart.svg, QByteArray());
    if (chart.png) {
        QByteArray encoded;
        try {
            encoded = memory != nullptr ? chart::EncodePng(bitmap, memory->png)
                                        : chart::EncodePng(bitmap);
        } catch (const std::exception& error) {
            // Only encoding errors are reworded here; write() and sync() stand outside the try, so
            // theirs pass unchanged.
            throw WriteFailure{QStringLiteral("cannot encode the PNG picture for \"%1\": %2")
                                   .arg(Excerpt(chart.png->path(), kPathExcerptLength),
                                        QString::fromUtf8(error.what())),
                               kFailed};
        }
        chart.png->write(encoded);
        // An empty std::function tests false, which selects the immediate sync.
        written ? written(*chart.png) : chart.png->sync();
    }
    if (chart.svgFile) {
        chart.svgFile->write(svg);
        written ? written(*chart.svgFile) : chart.svgFile->sync();
    }
}

void ReplaceChartFiles(RenderedChart& chart, FolderSync sync) {
    // Either pointer is null when that picture was not ordered.
    OutputFile::replaceAll({chart.png.get(), chart.svgFile.get()}, sync);
}

void SyncChartFolders(RenderedChart& chart, FoldersSynced& synced) {
    OutputFile::syncFolders({chart.png.get(), chart.svgFile.get()}, synced);
}

void SettleChartFiles(RenderedChart& chart) {
    OutputFile::settleAll({chart.png.get(), chart.svgFile.get()});
}

void PutBackChartFiles(RenderedChart& chart) {
    OutputFile::putBackAll({chart.png.get(), chart.svgFile.get()});
}

}  // namespace render
