// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_model.h"

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "read_int_field.h"
#include "sidereal_time_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace chart {

namespace {

constexpr double kMaxPixel = 1e6;

double ReadPlanetLine(const std::string& line, char separator) {
    std::string text = line;
    std::replace(text.begin(), text.end(), separator, '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("Ungültige Zeile in der Planetenliste: " + line);
    }
    return value;
}

// Azimuth from south towards west, degrees in [0, 360), of a body at hour angle H and
// declination delta (radians) seen from the latitude (degrees), in the Moon's term order:
// sin h = sin φ sin δ + cos φ cos δ cos H, sin A = cos δ sin H / cos h,
// cos A = (sin φ cos δ cos H - cos φ sin δ) / cos h, then "arcsin A if cos A > 0, else
// 180 - arcsin A". The planet list's azimuth (AzimuthOn in ephemeris/planet_azimuths.cpp)
// follows the same rule with its own term order; the two differ in the last bits for some
// inputs, so each keeps its own.
double MoonAzimuth(double hourAngle, double declination, double latitude) {
    const double phi = ephemeris::DegreesToRadiansPiFirst(latitude);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double sinDec = std::sin(declination);
    const double cosDec = std::cos(declination);
    const double cosH = std::cos(hourAngle);
    const double sinAltitude = ephemeris::ClampUnit(sinPhi * sinDec + cosPhi * cosDec * cosH);
    const double cosAltitude = std::cos(std::asin(sinAltitude));
    const double sinA = ephemeris::ClampUnit(cosDec * std::sin(hourAngle) / cosAltitude);
    const double cosA = (sinPhi * cosDec * cosH - cosPhi * sinDec) / cosAltitude;
    const double arc = std::asin(sinA) * ephemeris::kDegreesPerRadian;
    double azimuth = cosA > 0 ? arc : 180 - arc;
    if (azimuth < 0) {
        azimuth += 360;
    }
    return azimuth;
}

}  // namespace

std::vector<Opposition> FindOppositions(
    const std::array<double, ephemeris::kListedBodyCount>& angles, const ChartGeometry& g) {
    const auto end = [&](std::size_t n) {
        const int number = ephemeris::ListNumber(ephemeris::kChartBodies[n].body);
        return g.at(angles[n], g.Ri - 8 * number - 20);
    };
    std::vector<Opposition> oppositions;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        for (std::size_t k = i + 1; k < angles.size(); ++k) {
            double d = angles[i] - angles[k];
            if (d > 360) {
                d -= 360;
            }
            if (d < 0) {
                d += 360;
            }
            if (d > 170 && d < 190) {
                oppositions.push_back({ephemeris::kChartBodies[i].body,
                                       ephemeris::kChartBodies[k].body, end(i), end(k)});
            }
        }
    }
    return oppositions;
}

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
            return g.Ri - 20 - 12 * (ephemeris::ListNumber(body) - 2);
    }
}

}  // namespace

int RoundToPixel(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::nearbyint(std::clamp(value, -kMaxPixel, kMaxPixel)));
}

ChartGeometry ChartGeometry::ForArea(QSize size) {
    ChartGeometry g;
    g.area = size;
    g.cx = size.width() / 2;
    g.cy = size.height() / 2;
    g.R = std::min(g.cx, g.cy) - 20;
    g.Rm = RoundToPixel(0.75 * g.R);
    g.Ri = RoundToPixel(0.5 * g.R);
    return g;
}

QPoint ChartGeometry::at(double theta, double r) const {
    const double radians = ephemeris::DegreesToRadiansPiFirst(theta);
    return {cx + RoundToPixel(r * std::sin(radians)), cy - RoundToPixel(r * std::cos(radians))};
}

ChartAngles ClassicAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                          char decimalSeparator) {
    ephemeris::ChartEphemeris e = ephemeris::ComputeChartEphemeris(birth, site, decimalSeparator);
    ChartAngles angles;
    angles.dateJd = e.dateJd;
    angles.march21Jd = e.march21Jd;
    angles.momentJd = e.momentJd;
    angles.siderealHours = e.siderealHours;
    angles.planetLines = std::move(e.planetLines);
    angles.moon = e.moon;

    const double S = 15 * e.siderealHours;
    // The Sun's longitude is estimated from the days since 21 March.
    angles.sunAngle = S - (e.momentJd - e.march21Jd) * 360 / 365.25;
    const double raRadians = ephemeris::DegreesToRadiansPiFirst(e.moon.ra);
    const double decRadians = ephemeris::DegreesToRadiansPiFirst(e.moon.dec);
    double hourAngle = ephemeris::DegreesToRadiansPiFirst(S) - raRadians;
    if (hourAngle < 0) {
        hourAngle += 2 * ephemeris::kPi;
    }
    angles.moonAngle = MoonAzimuth(hourAngle, decRadians, site.latitude);
    angles.nodeAngle = S - e.moon.node;
    return angles;
}

ClockOffset ReadingOffset(const ClockReading& reading, const ephemeris::Site& site,
                          const ephemeris::BirthMoment& birth) {
    if (reading.clock && !reading.zone.isEmpty()) {
        return ClockOffsetAt(reading.zone, site.longitude, birth);
    }
    return {site.zone, reading.zone.isEmpty() ? OffsetKind::Fixed : OffsetKind::Standard};
}

QString OffsetText(const ClockOffset& offset) {
    const long minutes = std::lround(std::fabs(offset.hours) * 60);
    QString text = QStringLiteral("UTC") + (offset.hours < 0 && minutes > 0 ? u'-' : u'+') +
                   QString::number(minutes / 60);
    if (minutes % 60 != 0) {
        text += QStringLiteral(":%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    switch (offset.kind) {
        case OffsetKind::Standard:
            return text + QStringLiteral(", Normalzeit");
        case OffsetKind::Daylight:
            return text + QStringLiteral(", Sommerzeit");
        case OffsetKind::LocalMean:
            return text + QStringLiteral(", mittlere Ortszeit");
        case OffsetKind::Fixed:
            break;
    }
    return text + QStringLiteral(", feste Zonenzeit");
}

ChartModel ComputeChart(const ChartInputs& inputs, const ephemeris::Site& site,
                        const QLocale& locale, AngleSource angles, const ClockReading& reading) {
    ChartModel model;
    const ChartGeometry& g = model.geometry = ChartGeometry::ForArea(inputs.size);

    const auto& fields = inputs.fields;
    const ephemeris::BirthMoment birth{ReadIntField(fields[2]), ReadIntField(fields[1]),
                                       ReadIntField(fields[0]), ReadIntField(fields[3]),
                                       ReadIntField(fields[4])};
    model.offset = ReadingOffset(reading, site, birth);
    model.site = site;
    model.site.zone = model.offset.hours;
    model.reading = reading;
    const char separator = PlanetListSeparator(locale);
    model.ephemeris = angles(birth, model.site, separator);
    const ChartAngles& e = model.ephemeris;
    model.lstText = FormatSiderealTime(e.siderealHours, locale);
    const double S = model.siderealAngle = 15 * e.siderealHours;
    model.ariesTip = g.at(S, g.R + 16);

    using ephemeris::ChartBody;
    using ephemeris::IndexOf;
    model.bodyAngles[IndexOf(ChartBody::Sonne)] = e.sunAngle;
    for (std::size_t k = 0; k < ephemeris::kPlanets.size(); ++k) {
        model.bodyAngles[IndexOf(ephemeris::ChartPlanet(k))] =
            ReadPlanetLine(e.planetLines.at(k), separator);
    }
    model.bodyAngles[IndexOf(ChartBody::Mond)] = e.moonAngle;
    model.nodeAngle = e.nodeAngle;

    model.oppositions = FindOppositions(model.bodyAngles, g);
    for (const ephemeris::ChartBodyRow& row : ephemeris::kChartBodies) {
        model.iconCentres[IndexOf(row.body)] = g.at(model.angle(row.body), IconRadius(row.body, g));
    }

    model.placeLine = inputs.place;
    model.dateLine = fields[0] + u'.' + fields[1] + u'.' + fields[2] + QStringLiteral("; ") +
                     fields[3] + QStringLiteral(" Uhr ") + fields[4];
    if (e.sky) {
        model.dateLine += QStringLiteral(" (") + OffsetText(model.offset) + u')';
    }
    return model;
}

}  // namespace chart
