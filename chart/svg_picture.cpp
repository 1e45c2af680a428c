// SPDX-License-Identifier: GPL-3.0-or-later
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

// Records a chart as SVG through one shared routine, which paints the ground, lets a callback draw
// and then corrects the physical frame in the finished text. The callback either runs the whole
// chart against a host or draws a ready model; both ways the texts are cleaned for XML before they
// reach the canvas. The frame's size is worked out separately, from the screen's measures, and
// passed in by the caller.
long long RoundedRatio(long long pixels, double millimetres, int screenPixels) {
    if (screenPixels <= 0 || !std::isfinite(millimetres)) {
        return 0;
    }
    // The product is a double, so the division keeps its fraction until the outer rounding: 960
    // pixels on a screen of 1920 pixels and 508 mm give 960 * 50800 / 1920 = 25400, or 254.00 mm.
    return std::llround(double(pixels) * std::llround(millimetres * 100) / screenPixels);
}

// QString::number ignores the locale, so the decimal sign is a point, as SVG requires.
QString Millimetres(int hundredths) {
    return QString::number(hundredths / 100.0, 'f', 2);
}

bool AllowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The host as the SVG run sees it: the typed texts made fit for XML. Replacing a character
// changes no field's value, as a field with anything but blanks and digits reads as 0 anyway.
class XmlSafeHost : public ChartHost {
  public:
    explicit XmlSafeHost(ChartHost& host) : host_(host) {}

    QSize paintBoxSize() const override { return host_.paintBoxSize(); }
    QString fieldText(Field field) const override { return XmlSafeText(host_.fieldText(field)); }
    QString placeText() const override { return XmlSafeText(host_.placeText()); }
    // Handed out by reference, so what the run writes to the list lands in the wrapped host.
    std::vector<std::string>& planetList() override { return host_.planetList(); }
    void setSiderealTimeText(const QString& text) override { host_.setSiderealTimeText(text); }
    QImage& iconHolder() override { return host_.iconHolder(); }
    QLocale locale() const override { return host_.locale(); }

  private:
    ChartHost& host_;
};

template <typename Draw>
QByteArray RecordSvg(QSize size, QSize frameHundredthsMm, Draw draw) {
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
    // Back to a black pen and no fill, or the drawing would start with the white of the ground.
    canvas.setPenColor(0x000000);
    canvas.setBrushClear();
    draw(canvas);
    // The generator writes the document to the buffer when painting ends, so this must come before
    // the buffer is read.
    painter.end();

    // The generator writes whole millimetres from the size and resolution; the frame is exact.
    QString svg = QString::fromUtf8(buffer.data());
    static const QRegularExpression kFrame(
        QStringLiteral(R"(width="[0-9.]+mm" height="[0-9.]+mm")"));
    const QRegularExpressionMatch frame = kFrame.match(svg);
    // Only the first match is replaced, and the view box stays as it is, so the drawing scales to
    // the new frame. Without a match the generator's own frame remains.
    if (frame.hasMatch()) {
        svg.replace(frame.capturedStart(), frame.capturedLength(),
                    QStringLiteral(R"(width="%1mm" height="%2mm")")
                        .arg(Millimetres(frameHundredthsMm.width()),
                             Millimetres(frameHundredthsMm.height())));
    }
    return svg.toUtf8();
}

}  // namespace

QString XmlSafeText(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A full pair encodes U+10000 to U+10FFFF, all allowed in XML, so it is copied unchecked
        // and the index moves past its second half.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe.append(ch).append(text[++i]);
        } else if (ch.isSurrogate() || !AllowedInXml(ch.unicode())) {
            safe.append(QChar::ReplacementCharacter);
        } else {
            safe.append(ch);
        }
    }
    return safe;
}

// Each side is scaled by the screen's own measure in that direction, so pixels that are not square
// keep their shape. A screen side of 0 pixels gives 0.
QSize FrameHundredthsMm(QSize pixels, QSizeF screenMillimetres, QSize screenPixels) {
    return {int(RoundedRatio(pixels.width(), screenMillimetres.width(), screenPixels.width())),
            int(RoundedRatio(pixels.height(), screenMillimetres.height(), screenPixels.height()))};
}

QByteArray RecordChartSvg(ChartHost& host, QSize frameHundredthsMm) {
    // The wrapper lives on the stack, which suffices because the callback runs before RecordSvg
    // returns.
    XmlSafeHost safeHost(host);
    return RecordSvg(host.paintBoxSize(), frameHundredthsMm,
                     [&](Canvas& canvas) { horoszeichnen(canvas, safeHost); });
}

QByteArray RecordChartSvg(const ChartModel& model, QImage& iconHolder, QSize frameHundredthsMm) {
    // The captions as the run on an XmlSafeHost makes them; the numbers are the same.
    ChartModel safe = model;
    // Only the copy is changed; the caller's model keeps its captions as typed.
    safe.dateLine = XmlSafeText(model.dateLine);
    safe.placeLine = XmlSafeText(model.placeLine);
    return RecordSvg(model.geometry.area, frameHundredthsMm,
                     [&](Canvas& canvas) { DrawChart(canvas, safe, iconHolder); });
}

}  // namespace chart
