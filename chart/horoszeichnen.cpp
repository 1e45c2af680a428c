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

// The square box of the disc of radius r.
QRect DiscBox(const ChartGeometry& g, int r) {
    return {g.cx - r, g.cy - r, 2 * r, 2 * r};
}

// One diameter from a pair of rounded offsets: (cx - dx, cy + dy) to (cx + dx, cy - dy); with
// the box of a filled circle that a later step draws over it (and that nothing before reads).
void Diameter(Canvas& canvas, const ChartGeometry& g, int dx, int dy,
              const QRect& coveringCircle = QRect()) {
    canvas.lineUnderCircle(g.cx - dx, g.cy + dy, g.cx + dx, g.cy - dy, coveringCircle);
}

// Colours, 0x00BBGGRR.
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kLightCyan = 0xFFFFC0;
constexpr TColor kLightYellow = 0xC0FFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kLime = 0x00FF00;

void SetPen(Canvas& canvas, TColor color, PenStyle style) {
    canvas.setPenColor(color);
    canvas.setPenStyle(style);
}

void SetFont(Canvas& canvas, const QString& name, int points, TColor color) {
    canvas.setFontName(name);
    canvas.setFontSize(points);
    canvas.setFontColor(color);
}

// Each step below sets the pen, brush and font it uses and draws one step of the chart, in
// drawing order: later steps cover earlier ones.

// The graduated rim: 90 diameters every 2 degrees in black, of which only the ticks between R
// and R + 8 stay visible once the outer disc covers the rest.
void DrawRim(Canvas& canvas, const ChartGeometry& g) {
    canvas.setBrushClear();
    SetPen(canvas, kBlack, PenStyle::Solid);
    const QRect disc = DiscBox(g, g.R);
    for (int i = 0; i <= 89; ++i) {
        const double phi = (i / 90.0) * kPi;
        const int dx = RoundToPixel(std::cos(phi) * (g.R + 8));
        const int dy = RoundToPixel(std::sin(phi) * (g.R + 8));
        canvas.lineUnderCircle(g.cx - dx, g.cy + dy, g.cx + dx, g.cy - dy, disc);
    }
}

// A disc of radius r, filled with the colour and outlined in black, around the disc of radius
// inner that a later step draws (0 for none).
void DrawDisc(Canvas& canvas, const ChartGeometry& g, int r, TColor fill, int inner) {
    canvas.setBrushColor(fill);
    SetPen(canvas, kBlack, PenStyle::Solid);
    canvas.ellipseAroundCircle(g.cx - r, g.cy - r, g.cx + r, g.cy + r,
                               inner > 0 ? DiscBox(g, inner) : QRect());
}

// The zodiac ring turned by the sidereal angle S: six boundary diameters and the twelve signs
// in black on light-cyan boxes, Aries beginning at wheel angle S. The house ring drawn after
// them covers the diameters within it.
void DrawZodiacRing(Canvas& canvas, const ChartGeometry& g, double S) {
    canvas.setBrushColor(kLightCyan);
    SetPen(canvas, kBlack, PenStyle::Solid);
    SetFont(canvas, QStringLiteral("Wingdings"), 32, kBlack);
    const QRect houseRing = DiscBox(g, g.Rm);
    for (int i = 0; i <= 5; ++i) {
        const double a = (i / 6.0) * kPi + ephemeris::DegreesToRadiansPiFirst(S);
        Diameter(canvas, g, RoundToPixel(std::sin(a) * g.R), RoundToPixel(std::cos(a) * g.R),
                 houseRing);
        const double b = (-i / 6.0) * kPi + ephemeris::DegreesToRadiansPiFirst(S - 15);
        const double rs = (g.Rm + g.R) / 2.0;
        const int dx = RoundToPixel(std::sin(b) * rs);
        const int dy = RoundToPixel(std::cos(b) * rs);
        TextCentred(canvas, g.cx + dx, g.cy - dy, QString(QChar(char16_t(94 + i))));
        TextCentred(canvas, g.cx - dx, g.cy + dy, QString(QChar(char16_t(100 + i))));
    }
}

// The twelve fixed houses: six black diameters and the numbers 1 to 12 in red on light-yellow
// boxes. The inner disc drawn after them covers the diameters within it.
void DrawHouses(Canvas& canvas, const ChartGeometry& g) {
    canvas.setBrushColor(kLightYellow);
    SetPen(canvas, kBlack, PenStyle::Solid);
    SetFont(canvas, QStringLiteral("Verdana"), 28, kRed);
    const QRect innerDisc = DiscBox(g, g.Ri);
    for (int j = 0; j <= 5; ++j) {
        const double phi = ephemeris::DegreesToRadiansPiFirst(30.0 * j);
        Diameter(canvas, g, RoundToPixel(std::cos(phi) * g.Rm), RoundToPixel(std::sin(phi) * g.Rm),
                 innerDisc);
        const double psi = ephemeris::DegreesToRadiansPiFirst(30.0 * j + 15);
        const double rh = (g.Rm + g.Ri) / 2.0;
        const int dx = RoundToPixel(std::cos(psi) * rh);
        const int dy = RoundToPixel(std::sin(psi) * rh);
        TextCentred(canvas, g.cx - dx, g.cy + dy, QString::number(j + 1));
        TextCentred(canvas, g.cx + dx, g.cy - dy, QString::number(j + 7));
    }
}

// The house lines continued across the inner disc, dotted silver.
void DrawInnerDiameters(Canvas& canvas, const ChartGeometry& g) {
    SetPen(canvas, kSilver, PenStyle::Dot);
    for (int j = 0; j <= 5; ++j) {
        const double phi = ephemeris::DegreesToRadiansPiFirst(30.0 * j);
        Diameter(canvas, g, RoundToPixel(std::cos(phi) * g.Ri), RoundToPixel(std::sin(phi) * g.Ri));
    }
}

// The Aries pointer: a blue line from the centre to where the sign Aries begins, with the
// Aries glyph in blue on a white box on its tip.
void DrawAriesPointer(Canvas& canvas, const ChartGeometry& g, QPoint tip) {
    canvas.setBrushColor(kWhite);
    SetPen(canvas, kBlue, PenStyle::Solid);
    SetFont(canvas, QStringLiteral("Wingdings"), 12, kBlue);
    canvas.line(g.cx, g.cy, tip.x(), tip.y());
    TextCentred(canvas, tip.x(), tip.y(), QStringLiteral("^"));
}

// The horizon in blue, east on the left, where "AC" stands on a white box.
void DrawHorizon(Canvas& canvas, const ChartGeometry& g) {
    canvas.setBrushColor(kWhite);
    SetPen(canvas, kBlue, PenStyle::Solid);
    SetFont(canvas, QStringLiteral("Verdana"), 16, kBlue);
    canvas.line(g.cx - g.R - 10, g.cy, g.cx + g.R + 10, g.cy);
    canvas.textOut(g.cx - g.R - 46, g.cy - 15, QStringLiteral("AC"));
}

// The lines between bodies roughly opposite each other, lime green.
void DrawOppositions(Canvas& canvas, const std::vector<Opposition>& oppositions) {
    SetPen(canvas, kLime, PenStyle::Solid);
    for (const Opposition& line : oppositions) {
        canvas.line(line.from.x(), line.from.y(), line.to.x(), line.to.y());
    }
}

// One icon, decoded afresh into the holder, centred on the point and ANDed onto the surface.
void StampBodyIcon(Canvas& canvas, QImage& holder, QPoint centre, const QString& name) {
    LoadBodyIcon(name, holder);
    canvas.setCopyMode(Canvas::CopyMode::SrcAnd);
    canvas.draw(centre.x() - holder.width() / 2, centre.y() - holder.height() / 2, holder);
    canvas.setCopyMode(Canvas::CopyMode::SrcCopy);
}

// The ten icons, Sonne to Knoten.
void DrawBodyIcons(Canvas& canvas, const ChartModel& model, QImage& holder) {
    for (const ephemeris::ChartBodyRow& row : ephemeris::kChartBodies) {
        StampBodyIcon(canvas, holder, model.iconCentres[ephemeris::IndexOf(row.body)],
                      QLatin1String(row.icon));
    }
}

// The captions in black on white boxes: the date line as typed above the place line.
void DrawCaptions(Canvas& canvas, const ChartModel& model) {
    canvas.setBrushColor(kWhite);
    SetFont(canvas, QStringLiteral("Verdana"), 10, kBlack);
    const int bottom = 2 * model.geometry.cy;
    canvas.textOut(20, bottom - 40, model.placeLine);
    canvas.textOut(20, bottom - 60, model.dateLine);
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
    DrawRim(canvas, g);
    DrawDisc(canvas, g, g.R, kLightCyan, g.Rm);  // the outer disc
    DrawZodiacRing(canvas, g, model.siderealAngle);
    DrawDisc(canvas, g, g.Rm, kLightYellow, g.Ri);  // the house ring
    DrawHouses(canvas, g);
    DrawDisc(canvas, g, g.Ri, kWhite, 0);  // the inner disc
    DrawInnerDiameters(canvas, g);
    DrawAriesPointer(canvas, g, model.ariesTip);
    DrawHorizon(canvas, g);
    DrawOppositions(canvas, model.oppositions);
    DrawBodyIcons(canvas, model, iconHolder);
    DrawCaptions(canvas, model);
}

ChartModel horoszeichnen(Canvas& canvas, ChartHost& host) {
    ChartModel model = ComputeChart(ReadChartInputs(host), ephemeris::CurrentSite(), host.locale(),
                                    host.angleSource(), host.clockReading());
    host.planetList() = model.ephemeris.planetLines;
    host.setSiderealTimeText(model.lstText);
    DrawChart(canvas, model, host.iconHolder());
    return model;
}

}  // namespace chart
