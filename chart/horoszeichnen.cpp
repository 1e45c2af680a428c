// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoszeichnen.h"

#include "body_icons.h"
#include "ephemeris/angles.h"

#include <cmath>

namespace chart {

namespace {

using ephemeris::kPi;

void TextCentred(Canvas& canvas, int x, int y, const QString& text) {
    canvas.textOut(x - canvas.textWidth(text) / 2, y - canvas.textHeight(text) / 2, text);
}

// One diameter from a pair of rounded offsets: (cx - dx, cy + dy) to (cx + dx, cy - dy).
void Diameter(Canvas& canvas, const ChartGeometry& g, int dx, int dy) {
    canvas.line(g.cx - dx, g.cy + dy, g.cx + dx, g.cy - dy);
}

void StampBodyIcon(Canvas& canvas, QImage& holder, QPoint centre, const QString& name) {
    LoadBodyIcon(name, holder);
    canvas.setCopyMode(Canvas::CopyMode::SrcAnd);
    canvas.draw(centre.x() - holder.width() / 2, centre.y() - holder.height() / 2, holder);
    canvas.setCopyMode(Canvas::CopyMode::SrcCopy);
}

void DrawWheel(Canvas& canvas, const ChartGeometry& g, double S) {
    const int cx = g.cx;
    const int cy = g.cy;

    canvas.setBrushClear();

    // The rim: 90 diameters every 2 degrees, of which only the ticks outside R stay visible
    // once the disc below covers them.
    const QRect disc(cx - g.R, cy - g.R, 2 * g.R, 2 * g.R);
    for (int i = 0; i <= 89; ++i) {
        const double phi = (i / 90.0) * kPi;
        const int dx = RoundToPixel(std::cos(phi) * (g.R + 8));
        const int dy = RoundToPixel(std::sin(phi) * (g.R + 8));
        canvas.lineUnderCircle(cx - dx, cy + dy, cx + dx, cy - dy, disc);
    }

    canvas.setBrushColor(0xFFFFC0);
    canvas.ellipse(cx - g.R, cy - g.R, cx + g.R, cy + g.R);

    // The zodiac ring, turned by the sidereal angle.
    canvas.setFontName(QStringLiteral("Wingdings"));
    canvas.setFontSize(32);
    for (int i = 0; i <= 5; ++i) {
        const double a = (i / 6.0) * kPi + ephemeris::DegreesToRadiansPiFirst(S);
        Diameter(canvas, g, RoundToPixel(std::sin(a) * g.R), RoundToPixel(std::cos(a) * g.R));
        const double b = (-i / 6.0) * kPi + ephemeris::DegreesToRadiansPiFirst(S - 15);
        const double rs = (g.Rm + g.R) / 2.0;
        const int dx = RoundToPixel(std::sin(b) * rs);
        const int dy = RoundToPixel(std::cos(b) * rs);
        TextCentred(canvas, cx + dx, cy - dy, QString(QChar(char16_t(94 + i))));
        TextCentred(canvas, cx - dx, cy + dy, QString(QChar(char16_t(100 + i))));
    }

    canvas.setBrushColor(0xC0FFFF);
    canvas.ellipse(cx - g.Rm, cy - g.Rm, cx + g.Rm, cy + g.Rm);

    // The twelve fixed houses with their numbers.
    canvas.setFontSize(28);
    canvas.setFontName(QStringLiteral("Verdana"));
    canvas.setFontColor(0x0000FF);
    for (int j = 0; j <= 5; ++j) {
        const double phi = ephemeris::DegreesToRadiansPiFirst(30.0 * j);
        Diameter(canvas, g, RoundToPixel(std::cos(phi) * g.Rm), RoundToPixel(std::sin(phi) * g.Rm));
        const double psi = ephemeris::DegreesToRadiansPiFirst(30.0 * j + 15);
        const double rh = (g.Rm + g.Ri) / 2.0;
        const int dx = RoundToPixel(std::cos(psi) * rh);
        const int dy = RoundToPixel(std::sin(psi) * rh);
        TextCentred(canvas, cx - dx, cy + dy, QString::number(j + 1));
        TextCentred(canvas, cx + dx, cy - dy, QString::number(j + 7));
    }

    canvas.setFontColor(0xFF0000);
    canvas.setFontName(QStringLiteral("Wingdings"));
    canvas.setFontSize(12);
    canvas.setBrushColor(0xFFFFFF);
    canvas.ellipse(cx - g.Ri, cy - g.Ri, cx + g.Ri, cy + g.Ri);

    canvas.setPenColor(0xC0C0C0);
    canvas.setPenStyle(PenStyle::Dot);
    for (int j = 0; j <= 5; ++j) {
        const double phi = ephemeris::DegreesToRadiansPiFirst(30.0 * j);
        Diameter(canvas, g, RoundToPixel(std::cos(phi) * g.Ri), RoundToPixel(std::sin(phi) * g.Ri));
    }
}

}  // namespace

ChartInputs ReadChartInputs(const ChartHost& host) {
    return {{host.fieldText(Field::Day), host.fieldText(Field::Month), host.fieldText(Field::Year),
             host.fieldText(Field::Hour), host.fieldText(Field::Minute)},
            host.placeText(),
            host.paintBoxSize()};
}

void DrawChart(Canvas& canvas, const ChartModel& model, QImage& iconHolder) {
    const ChartGeometry& g = model.geometry;
    const int cx = g.cx;
    const int cy = g.cy;

    DrawWheel(canvas, g, model.siderealAngle);

    // The Aries pointer, where the sign Aries begins.
    canvas.setPenStyle(PenStyle::Solid);
    canvas.setPenColor(0xFF0000);
    canvas.line(cx, cy, model.ariesTip.x(), model.ariesTip.y());
    TextCentred(canvas, model.ariesTip.x(), model.ariesTip.y(), QStringLiteral("^"));

    // The horizon, east on the left.
    canvas.setFontSize(16);
    canvas.setFontName(QStringLiteral("Verdana"));
    canvas.line(cx - g.R - 10, cy, cx + g.R + 10, cy);
    canvas.textOut(cx - g.R - 46, cy - 15, QStringLiteral("AC"));

    canvas.setBrushClear();
    canvas.setFontSize(11);
    canvas.setBrushColor(0xFFFFFF);
    canvas.setPenColor(0x00FF00);

    for (const Opposition& line : model.oppositions) {
        canvas.line(line.from.x(), line.from.y(), line.to.x(), line.to.y());
    }
    for (const ephemeris::ChartBodyRow& row : ephemeris::kChartBodies) {
        StampBodyIcon(canvas, iconHolder, model.iconCentres[ephemeris::IndexOf(row.body)],
                      QLatin1String(row.icon));
    }

    // The captions: the fields as typed, and the place box's text.
    canvas.setFontColor(0x000000);
    canvas.setFontSize(10);
    canvas.textOut(20, 2 * cy - 40, model.placeLine);
    canvas.textOut(20, 2 * cy - 60, model.dateLine);
}

ChartModel horoszeichnen(Canvas& canvas, ChartHost& host) {
    ChartModel model = ComputeChart(ReadChartInputs(host), ephemeris::CurrentSite(), host.locale());
    host.planetList() = model.ephemeris.planetLines;
    host.setSiderealTimeText(model.lstText);
    DrawChart(canvas, model, host.iconHolder());
    return model;
}

}  // namespace chart
