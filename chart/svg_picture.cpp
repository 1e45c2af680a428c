#include "svg_picture.h"

#include "canvas.h"
#include "horoszeichnen.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cmath>
#include <stdexcept>

namespace chart {

namespace {

long long RoundedRatio(long long pixels, double millimetres, int screenPixels) {
    if (screenPixels <= 0 || !std::isfinite(millimetres)) {
        return 0;
    }
    return std::llround(double(pixels) * std::llround(millimetres * 100) / screenPixels);
}

QString Millimetres(int hundredths) {
    return QString::number(hundredths / 100.0, 'f', 2);
}

}  // namespace

QSize FrameHundredthsMm(QSize pixels, QSizeF screenMillimetres, QSize screenPixels) {
    return {int(RoundedRatio(pixels.width(), screenMillimetres.width(), screenPixels.width())),
            int(RoundedRatio(pixels.height(), screenMillimetres.height(), screenPixels.height()))};
}

QByteArray RecordChartSvg(ChartHost& host, QSize frameHundredthsMm) {
    const QSize size = host.paintBoxSize();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // At the default 72 dpi the point-size fonts would shrink.
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Horoskop"));

    QPainter painter;
    if (!painter.begin(&generator)) {
        throw std::runtime_error("Das Diagramm kann nicht aufgezeichnet werden");
    }
    Canvas canvas(painter);
    canvas.setFontName(QStringLiteral("Verdana"));
    canvas.setFontSize(10);
    canvas.setBrushColor(0xFFFFFF);
    canvas.setPenColor(0xFFFFFF);
    // A white ground one pixel beyond every edge.
    canvas.rectangle(-1, -1, size.width() + 1, size.height() + 1);
    canvas.setPenColor(0x000000);
    canvas.setBrushClear();
    horoszeichnen(canvas, host);
    painter.end();

    // The generator writes whole millimetres from the size and resolution; the frame is exact.
    QString svg = QString::fromUtf8(buffer.data());
    static const QRegularExpression kFrame(
        QStringLiteral(R"(width="[0-9.]+mm" height="[0-9.]+mm")"));
    const QRegularExpressionMatch frame = kFrame.match(svg);
    if (frame.hasMatch()) {
        svg.replace(frame.capturedStart(), frame.capturedLength(),
                    QStringLiteral(R"(width="%1mm" height="%2mm")")
                        .arg(Millimetres(frameHundredthsMm.width()),
                             Millimetres(frameHundredthsMm.height())));
    }
    return svg.toUtf8();
}

}  // namespace chart
