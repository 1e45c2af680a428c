// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_model.h"

#include "read_int_field.h"
#include "sidereal_time_text.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Where each body's icon is centred: the Sun on Ri - 14, the planet with list number n on
// Ri - 20 - 12 (n - 2), the Moon on Ri - 85 and the node on Ri - 90.
int IconRadius(ephemeris::ChartBody body, const ChartGeometry& g) {
    using ephemeris::ChartBody;
    switch (body) {
        case ChartBody::Sonne:
            return g.Ri - 14;
        case ChartBody::Mond:
            return g.Ri - 85;
        case ChartBody::Knoten:
            return g.Ri - 90;
        default:
            // With Ri 90, list number 2 lies at radius 70 and number 3 at 58. On a smaller area
            // the fixed steps can make a radius negative; at() then puts the icon on the opposite
            // side of the centre.
            return g.Ri - 20 - 12 * (ephemeris::ListNumber(body) - 2);
    }
}

}  // namespace

places::ClockOffset ReadingOffset(const ClockReading& reading, const ephemeris::Site& site,
                                  const ephemeris::BirthMoment& birth) {
    // The clock's rule needs a zone to look up: with clock set but the zone empty, the site's own
    // offset is used as below.
    if (reading.clock && !reading.zone.isEmpty()) {
        return places::ClockOffsetAt(reading.zone, site.longitude, birth);
    }
    // Here a zone name changes only the kind, and so the caption's wording; the hours are the
    // site's either way.
    return {site.zone,
            reading.zone.isEmpty() ? places::OffsetKind::Fixed : places::OffsetKind::Standard};
}

QString OffsetText(const places::ClockOffset& offset) {
    // The size is rounded to whole minutes first and the sign added apart: -4.5 hours become 270
    // minutes and "UTC-4:30". A negative offset that rounds to 0 minutes is shown as "UTC+0".
    const long minutes = std::lround(std::fabs(offset.hours) * 60);
    QString text = QStringLiteral("UTC") + (offset.hours < 0 && minutes > 0 ? u'-' : u'+') +
                   QString::number(minutes / 60);
    // Whole hours go without minutes; others are padded to two digits, so 65 minutes read "1:05".
    if (minutes % 60 != 0) {
        text += QStringLiteral(":%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    switch (offset.kind) {
        case places::OffsetKind::Standard:
            return text + QStringLiteral(", Normalzeit");
        case places::OffsetKind::Daylight:
            return text + QStringLiteral(", Sommerzeit");
        case places::OffsetKind::LocalMean:
            return text + QStringLiteral(", mittlere Ortszeit");
        case places::OffsetKind::Fixed:
            break;
    }
    return text + QStringLiteral(", feste Zonenzeit");
}

ChartModel ComputeChart(const ChartInputs& inputs, const ephemeris::Site& site,
                        const QLocale& locale, AngleSource angles, const ClockReading& reading) {
    ChartModel model;
    const ChartGeometry& g = model.geometry = ChartGeometry::ForArea(inputs.size);

    const auto& fields = inputs.fields;
    // The fields run day, month, year, while the birth moment takes the year first, hence the
    // indices 2, 1, 0.
    const ephemeris::BirthMoment birth{ReadIntField(fields[2]), ReadIntField(fields[1]),
                                       ReadIntField(fields[0]), ReadIntField(fields[3]),
                                       ReadIntField(fields[4])};
    // The offset is worked out from the caller's site before the model's copy gets it as its zone.
    // The angle source is then given that copy, so both steps must come before the call to angles.
    model.offset = ReadingOffset(reading, site, birth);
    model.site = site;
    model.site.zone = model.offset.hours;
    model.reading = reading;
    const char separator = PlanetListSeparator(locale);
    model.ephemeris = angles(birth, model.site, separator);
    const ChartAngles& e = model.ephemeris;
    model.lstText = FormatSiderealTime(e.siderealHours, locale);
    // The sky turns 15 degrees an hour: a sidereal time of 6 hours gives S = 90, which puts the
    // Aries tip to the right of the centre.
    const double S = model.siderealAngle = 15 * e.siderealHours;
    model.ariesTip = g.at(S, g.R + 16);

    // The oppositions are sought among the listed bodies, Sonne to Mond.
    std::array<double, ephemeris::kListedBodyCount> listed{};
    // Copying from the front relies on the listed bodies coming first in the wheel's order; the
    // node is left out.
    std::copy_n(e.wheel.begin(), listed.size(), listed.begin());
    model.oppositions = FindOppositions(listed, g);
    for (const ephemeris::ChartBodyRow& row : ephemeris::kChartBodies) {
        model.iconCentres[ephemeris::IndexOf(row.body)] =
            g.at(model.angle(row.body), IconRadius(row.body, g));
    }

    model.placeLine = inputs.place;
    // The line joins the texts as typed, not the numbers read from them, so the caption shows the
    // user's own entry.
    model.dateLine = fields[0] + u'.' + fields[1] + u'.' + fields[2] + QStringLiteral("; ") +
                     fields[3] + QStringLiteral(" Uhr ") + fields[4];
    if (e.skyOfDate) {
        model.dateLine += QStringLiteral(" (") + OffsetText(model.offset) + u')';
    }
    return model;
}

}  // namespace chart
