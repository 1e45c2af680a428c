// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_azimuths.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/calendar.h"
#include "ephemeris/planet_position.h"

namespace ephemeris {

namespace {

// What every azimuth of one chart shares: the local sidereal time and the latitude's sine and
// cosine.
struct Horizon {
    double siderealHours;
    double sinLatitude;
    double cosLatitude;
};

Horizon HorizonAt(double siderealHours, double latitude) {
    const double phi = DegreesToRadiansPiFirst(latitude);
    return {siderealHours, std::sin(phi), std::cos(phi)};
}

// Horizontal coordinates from the hour angle H, declination δ and latitude φ:
// sin h = cos H cos δ cos φ + sin δ sin φ, and the azimuth from
// sin A = sin H cos δ / cos h, cos A = (cos H cos δ sin φ - sin δ cos φ) / cos h.
double AzimuthOn(const Horizon& horizon, double raRadians, double decRadians) {
    double hourAngle = horizon.siderealHours / 12 * kPi - raRadians;
    if (hourAngle < 0) {
        hourAngle += 2 * kPi;
    }
    const double sinH = std::sin(hourAngle);
    const double cosH = std::cos(hourAngle);
    const double sinDec = std::sin(decRadians);
    const double cosDec = std::cos(decRadians);
    const double sinPhi = horizon.sinLatitude;
    const double cosPhi = horizon.cosLatitude;
    const double sinAltitude = cosH * cosDec * cosPhi + sinDec * sinPhi;
    // Never 0: cos of the double nearest π/2 is 6.1e-17, so the quotients below stay finite.
    const double cosAltitude = std::cos(std::asin(ClampUnit(sinAltitude)));
    const double sinAzimuth = sinH * cosDec / cosAltitude;
    const double cosAzimuth = (cosH * cosDec * sinPhi - sinDec * cosPhi) / cosAltitude;
    // Near the zenith, and at ordinary places now and then, rounding carries sin A past ±1.
    const double arc = std::asin(ClampUnit(sinAzimuth)) * kDegreesPerRadian;
    double azimuth = cosAzimuth > 0 ? arc : 180 - arc;
    if (azimuth < 0) {
        azimuth += 360;
    }
    return azimuth;
}

// A planet's line from its record's sexagesimal fields, as the printed ephemeris gives them.
std::string PlanetLine(const Horizon& horizon, const PlanetEphemeris& record,
                       char decimalSeparator) {
    const double raRadians = (record.RaHours + record.RaMinutes / 60) / 12 * kPi;
    const double decRadians = DegreesToRadiansPiFirst(record.DecDegrees + record.DecMinutes / 60);
    return FormatAzimuth(AzimuthOn(horizon, raRadians, decRadians), decimalSeparator);
}

}  // namespace

double HorizonAzimuth(double siderealHours, double raRadians, double decRadians, double latitude) {
    return AzimuthOn(HorizonAt(siderealHours, latitude), raRadians, decRadians);
}

std::string FormatAzimuth(double azimuth, char decimalSeparator) {
    // Fixed point with five decimals; azimuths stay below 1000, so no thousands separator is
    // ever due.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), azimuth,
                                      std::chars_format::fixed, 5);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) {
        if (c == '.') {
            c = decimalSeparator;
        }
    }
    return text;
}

void AddPlanetAzimuth(std::vector<std::string>& lines, Body body, double momentJd,
                      double clockHours, double dateJd, double latitude, double longitude,
                      double zone, char decimalSeparator) {
    double rise = 0;
    double set = 0;
    double ra = 0;
    double dec = 0;
    PlanetEphemeris record{};
    PlanetPosition(body, rise, set, momentJd, ra, dec, latitude, longitude, zone, record);
    const Horizon horizon =
        HorizonAt(LocalSiderealTime(longitude, clockHours - zone, dateJd), latitude);
    lines.push_back(PlanetLine(horizon, record, decimalSeparator));
}

}  // namespace ephemeris

void AddPlanetAzimuth(std::vector<std::string>& lines, const std::string& name, double momentJd,
                      double clockHours, double dateJd, double latitude, double longitude,
                      double zone, char decimalSeparator) {
    ephemeris::AddPlanetAzimuth(lines, ephemeris::BodyNamed(name).value_or(ephemeris::Body::Venus),
                                momentJd, clockHours, dateJd, latitude, longitude, zone,
                                decimalSeparator);
}

double ListPlanetAzimuths(std::vector<std::string>& lines, double momentJd, double clockHours,
                          double dateJd, double latitude, double longitude, double zone,
                          char decimalSeparator) {
    // The lines of AddPlanetAzimuth for the seven planets, with what they share computed once
    // and without the magnitudes and rise and set times, which no line uses.
    const double sidereal = LocalSiderealTime(longitude, clockHours - zone, dateJd);
    const ephemeris::Horizon horizon = ephemeris::HorizonAt(sidereal, latitude);
    const ephemeris::PlanetMoment moment = ephemeris::EvaluatePlanetMoment(momentJd);
    for (const ephemeris::Body planet : ephemeris::kPlanets) {
        double ra = 0;
        double dec = 0;
        PlanetEphemeris record{};
        ephemeris::PlanetPlace(planet, moment, ra, dec, record);
        lines.push_back(ephemeris::PlanetLine(horizon, record, decimalSeparator));
    }
    return sidereal;
}
