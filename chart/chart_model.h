// SPDX-License-Identifier: GPL-3.0-or-later
// The chart model: everything one chart shows, computed from the five field texts, the place
// text, the chart area's size and a site, before anything is drawn.
#pragma once

#include "ephemeris/chart_bodies.h"
#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/site.h"
#include "places/clock_offset.h"
#include "sky/sky_of_date.h"

#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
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

// How the hour fields are read: as standard time at the site's offset, the classic chart's
// rule, or as the clock showed it in a zone of the system's time-zone data.
struct ClockReading {
    bool clock = false;  // the hour is the clock's; otherwise standard time at the site's zone
    QString zone;        // the clock's IANA zone; empty: the site's zone as a fixed offset
};

// The offset the hour fields give at the site: the clock's in the reading's zone
// (ClockOffsetAt, local mean time at the site's longitude), or the site's own zone, standard
// time for a named zone read by the classic rule and a fixed offset without one.
ClockOffset ReadingOffset(const ClockReading& reading, const ephemeris::Site& site,
                          const ephemeris::BirthMoment& birth);

// "UTC+2, Sommerzeit", "UTC+0:35, mittlere Ortszeit", "UTC-4:30, Normalzeit", "UTC+1, feste
// Zonenzeit": the offset to the minute and how it came about.
QString OffsetText(const ClockOffset& offset);

// A line between two bodies of the angle list roughly opposite each other.
struct Opposition {
    ephemeris::ChartBody first = ephemeris::ChartBody::Sonne;
    ephemeris::ChartBody second = ephemeris::ChartBody::Sonne;
    QPoint from;
    QPoint to;
};

// Pairs of listed bodies (Sonne, Merkur to Neptun, Mond) whose wheel angles lie more than 170
// and less than 190 degrees apart, the difference taken once into 0 to 360; with their lines
// from radius Ri - 8 n - 20 of the body with list number n.
std::vector<Opposition> FindOppositions(
    const std::array<double, ephemeris::kListedBodyCount>& angles, const ChartGeometry& g);

// What the wheel is drawn from, as one ephemeris gives it: the chart's own (ClassicAngles) or
// the real sky of the date (SkyAngles). The model, the drawing and the outputs take the chart
// from this value and never ask which one made it.
struct ChartAngles {
    double dateJd = 0;         // Julian day (UT) of the local midnight that begins the date
    double march21Jd = 0;      // the same for 21 March of the birth year
    double momentJd = 0;       // the birth moment, UT
    double siderealHours = 0;  // local sidereal time, hours, 0 to 24: the ring turns by 15 x it
    std::vector<std::string> planetLines;  // Merkur to Neptun: azimuths as LB1's lines
    // Wheel angles, degrees clockwise from the top (the planets' come from their lines).
    double sunAngle = 0;
    double moonAngle = 0;
    double nodeAngle = 0;
    // The Moon: the classic ephemeris gives all seven results; the sky of the date its
    // apparent right ascension and declination of date, distance and node, the rest 0.
    ephemeris::MoonResults moon;
    std::optional<sky::SkyOfDate> sky;  // the sky of the date, when it gave the angles
};

// Where the angles come from: the chart's ephemeris for a birth at a site, the planet lines
// with the given decimal separator.
using AngleSource = ChartAngles (*)(const ephemeris::BirthMoment& birth,
                                    const ephemeris::Site& site, char decimalSeparator);

// The classic chart: the planets' azimuth list and its sidereal time, the Sun estimated from
// the days since 21 March, the Moon by its azimuth and the mean node.
ChartAngles ClassicAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                          char decimalSeparator);

// The real sky of the date (sky/sky_of_date.h): the planets and the Moon at their apparent
// topocentric azimuth, the Sun and the node at the local apparent sidereal angle less their
// apparent longitude, a southern place as itself. Throws NoSkyOfDate outside the years the
// sky is computed for.
ChartAngles SkyAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                      char decimalSeparator);

struct NoSkyOfDate : std::runtime_error {
    NoSkyOfDate();
};

struct ChartModel {
    ChartGeometry geometry;
    ephemeris::Site site;      // its zone the offset the hour fields were read with
    ClockReading reading;      // how the hour fields were read
    ClockOffset offset;        // the offset they gave and how it came about
    ChartAngles ephemeris;     // planet lines with the locale's separator
    QString lstText;           // the sidereal time as L33 shows it
    double siderealAngle = 0;  // S = 15 x sidereal time, degrees
    // Wheel angles (degrees clockwise from the top) of the listed bodies Sonne to Mond, by
    // chart body; the planets' as read back from their lines.
    std::array<double, ephemeris::kListedBodyCount> bodyAngles{};
    double nodeAngle = 0;  // the Moon's ascending node
    std::vector<Opposition> oppositions;
    std::array<QPoint, ephemeris::kChartBodyCount> iconCentres{};  // by chart body
    QPoint ariesTip;  // where the sign Aries begins, beyond the rim
    // The fields as typed, "27.12.1571; 15 Uhr 0", in the sky of the date with the offset:
    // "27.12.1571; 15 Uhr 0 (UTC+0:35, mittlere Ortszeit)".
    QString dateLine;
    QString placeLine;

    // The wheel angle of any of the ten bodies.
    double angle(ephemeris::ChartBody body) const {
        return body == ephemeris::ChartBody::Knoten ? nodeAngle
                                                    : bodyAngles[ephemeris::IndexOf(body)];
    }
    double sunAngle() const { return angle(ephemeris::ChartBody::Sonne); }
    double moonAngle() const { return angle(ephemeris::ChartBody::Mond); }
};

// The whole chart for the inputs at the site, the hour read as the reading says, from the
// angles of the given source; the locale shapes the sidereal-time text and the planet lines'
// decimal separator. Throws std::runtime_error if a planet line cannot be read back, and what
// the source throws.
ChartModel ComputeChart(const ChartInputs& inputs, const ephemeris::Site& site,
                        const QLocale& locale, AngleSource angles = ClassicAngles,
                        const ClockReading& reading = {});

}  // namespace chart
