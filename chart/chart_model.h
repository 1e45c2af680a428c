// SPDX-License-Identifier: GPL-3.0-or-later
// The chart model: everything one chart shows, computed from the five field texts, the place
// text, the chart area's size and a site, before anything is drawn.
#pragma once

#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/site.h"

#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace chart {

// A pixel offset: rounded to the nearest pixel, halves to the even neighbour (the default
// floating-point rounding mode). Far-out values are clipped to a million pixels, far beyond
// any surface, and a NaN goes to 0, so the canvas only ever receives sane coordinates.
int RoundToPixel(double value);

// The wheel's centre and its three radii, pixels, from the chart area's size.
struct ChartGeometry {
    QSize area;  // the chart area
    int cx = 0;
    int cy = 0;
    int R = 0;   // the zodiac ring's outer edge
    int Rm = 0;  // the houses' outer edge
    int Ri = 0;  // the inner disc

    static ChartGeometry ForArea(QSize size);
    // The point at wheel angle theta (degrees clockwise from the top) and radius r (pixels).
    QPoint at(double theta, double r) const;
};

// What the chart reads: the texts of E2 to E6 (day, month, year, hour, minute) and of the
// place box, as typed, and the chart area's size.
struct ChartInputs {
    std::array<QString, 5> fields;
    QString place;
    QSize size;
};

// A line between two bodies roughly opposite each other; bodies are numbered 1 (Sun) to
// 9 (Moon) with the planets Merkur to Neptun as 2 to 8.
struct Opposition {
    int first = 0;
    int second = 0;
    QPoint from;
    QPoint to;
};

// The bodies of the icons ho1 to ho10, as the chart's users know them.
inline constexpr std::array<const char*, 10> kIconBodyNames{
    "Sonne", "Merkur", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptun", "Mond", "Knoten"};

struct ChartModel {
    ChartGeometry geometry;
    ephemeris::Site site;
    ephemeris::ChartEphemeris ephemeris;  // planet lines with the locale's separator
    QString lstText;                      // the sidereal time as L33 shows it
    double siderealAngle = 0;             // S = 15 x sidereal time, degrees
    // Wheel angles (degrees clockwise from the top) of the bodies 1 (Sun) to 9 (Moon); the
    // planets' as read back from their lines.
    std::array<double, 9> bodyAngles{};
    double nodeAngle = 0;  // the Moon's ascending node
    std::vector<Opposition> oppositions;
    std::array<QPoint, 10> iconCentres{};  // ho1 (Sun) to ho10 (node)
    QPoint ariesTip;                       // where the sign Aries begins, beyond the rim
    QString dateLine;                      // the fields as typed: "27.12.1571; 15 Uhr 0"
    QString placeLine;

    double sunAngle() const { return bodyAngles[0]; }
    double moonAngle() const { return bodyAngles[8]; }
};

// The whole chart for the inputs at the site; the locale shapes the sidereal-time text and
// the planet lines' decimal separator. Throws std::runtime_error if a planet line cannot be
// read back.
ChartModel ComputeChart(const ChartInputs& inputs, const ephemeris::Site& site,
                        const QLocale& locale);

}  // namespace chart
