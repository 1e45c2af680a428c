// SPDX-License-Identifier: GPL-3.0-or-later
// The chart model: everything one chart shows, computed from the five field texts, the place
// text, the chart area's size and a site, before anything is drawn.
#pragma once

#include "chart_angles.h"
#include "chart_geometry.h"
#include "ephemeris/chart_bodies.h"
#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/site.h"
#include "oppositions.h"
#include "places/clock_offset.h"

#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace chart {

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
// (places::ClockOffsetAt, local mean time at the site's longitude), or the site's own zone,
// standard time for a named zone read by the classic rule and a fixed offset without one.
places::ClockOffset ReadingOffset(const ClockReading& reading, const ephemeris::Site& site,
                                  const ephemeris::BirthMoment& birth);

// "UTC+2, Sommerzeit", "UTC+0:35, mittlere Ortszeit", "UTC-4:30, Normalzeit", "UTC+1, feste
// Zonenzeit": the offset to the minute and how it came about.
QString OffsetText(const places::ClockOffset& offset);

struct ChartModel {
    ChartGeometry geometry;
    ephemeris::Site site;        // its zone the offset the hour fields were read with
    ClockReading reading;        // how the hour fields were read
    places::ClockOffset offset;  // the offset they gave and how it came about
    ChartAngles ephemeris;       // planet lines with the locale's separator
    QString lstText;             // the sidereal time as L33 shows it
    double siderealAngle = 0;    // S = 15 x sidereal time, degrees
    std::vector<Opposition> oppositions;
    std::array<QPoint, ephemeris::kChartBodyCount> iconCentres{};  // by chart body
    QPoint ariesTip;  // where the sign Aries begins, beyond the rim
    // The fields as typed, "27.12.1571; 15 Uhr 0", in the sky of the date with the offset:
    // "27.12.1571; 15 Uhr 0 (UTC+0:35, mittlere Ortszeit)".
    QString dateLine;
    QString placeLine;

    // The wheel angle of any of the ten bodies, as its source gave it (ChartAngles::wheel).
    double angle(ephemeris::ChartBody body) const {
        return ephemeris.wheel[ephemeris::IndexOf(body)];
    }
    double sunAngle() const { return angle(ephemeris::ChartBody::Sonne); }
    double moonAngle() const { return angle(ephemeris::ChartBody::Mond); }
};

// The whole chart for the inputs at the site, the hour read as the reading says, from the
// angles of the given source; the locale shapes the sidereal-time text and the planet lines'
// decimal separator. Throws what the source throws.
ChartModel ComputeChart(const ChartInputs& inputs, const ephemeris::Site& site,
                        const QLocale& locale, AngleSource angles = ClassicAngles,
                        const ClockReading& reading = {});

}  // namespace chart
