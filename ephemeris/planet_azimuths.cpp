// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_azimuths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/calendar.h"

namespace ephemeris {

AzimuthMoment EvaluateAzimuthMoment(double momentJd, double clockHours, double dateJd,
                                    double latitude, double longitude, double zone) {
    const double phi = DegreesToRadiansPiFirst(latitude);
    return {EvaluatePlanetMoment(momentJd), LocalSiderealTime(longitude, clockHours - zone, dateJd),
            std::sin(phi), std::cos(phi)};
}

// Horizontal coordinates from the hour angle H, declination δ and latitude φ, in the planet
// list's term order: sin h = cos H cos δ cos φ + sin δ sin φ, and the azimuth from
// sin A = sin H cos δ / cos h, cos A = (cos H cos δ sin φ - sin δ cos φ) / cos h, with the
// quadrant rule "arcsin A if cos A > 0, else 180 - arcsin A". The chart's Moon follows the same
// rule with its own term order (MoonAzimuth in ephemeris/classic_wheel.cpp); the two differ in the
// last bits for some inputs, so each keeps its own.
double HorizonAzimuth(double siderealHours, double sinLatitude, double cosLatitude,
                      double raRadians, double decRadians) {
    double hourAngle = siderealHours / 12 * kPi - raRadians;
    if (hourAngle < 0) {
        hourAngle += 2 * kPi;
    }
    const double sinH = std::sin(hourAngle);
    const double cosH = std::cos(hourAngle);
    const double sinDec = std::sin(decRadians);
    const double cosDec = std::cos(decRadians);
    const double sinAltitude = cosH * cosDec * cosLatitude + sinDec * sinLatitude;
    // Never 0: cos of the double nearest π/2 is 6.1e-17, so the quotients below stay finite.
    const double cosAltitude = std::cos(std::asin(ClampUnit(sinAltitude)));
    const double sinAzimuth = sinH * cosDec / cosAltitude;
    const double cosAzimuth = (cosH * cosDec * sinLatitude - sinDec * cosLatitude) / cosAltitude;
    // Near the zenith, and at ordinary places now and then, rounding carries sin A past ±1.
    const double arc = std::asin(ClampUnit(sinAzimuth)) * kDegreesPerRadian;
    double azimuth = cosAzimuth > 0 ? arc : 180 - arc;
    if (azimuth < 0) {
        azimuth += 360;
    }
    return azimuth;
}

// The line from the record's sexagesimal fields, as the printed ephemeris gives them; the
// magnitudes and rise and set times, which no line uses, are left out.
void AddPlanetAzimuth(std::vector<std::string>& lines, Body body, const AzimuthMoment& moment,
                      char decimalSeparator) {
    double ra = 0;
    double dec = 0;
    PlanetEphemeris record{};
    PlanetPlace(body, moment.planets, ra, dec, record);
    const double raRadians = (record.RaHours + record.RaMinutes / 60) / 12 * kPi;
    const double decRadians = DegreesToRadiansPiFirst(record.DecDegrees + record.DecMinutes / 60);
    lines.push_back(FormatAzimuth(HorizonAzimuth(moment.siderealHours, moment.sinLatitude,
                                                 moment.cosLatitude, raRadians, decRadians),
                                  decimalSeparator));
}

double ListPlanetAzimuths(std::vector<std::string>& lines, double momentJd, double clockHours,
                          double dateJd, double latitude, double longitude, double zone,
                          char decimalSeparator) {
    const AzimuthMoment moment =
        EvaluateAzimuthMoment(momentJd, clockHours, dateJd, latitude, longitude, zone);
    for (const Body planet : kPlanets) {
        AddPlanetAzimuth(lines, planet, moment, decimalSeparator);
    }
    return moment.siderealHours;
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

double ReadPlanetLine(const std::string& line, char decimalSeparator) {
    std::string text = line;
    std::replace(text.begin(), text.end(), decimalSeparator, '.');
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::runtime_error("Ungültige Zeile in der Planetenliste: " + line);
    }
    return value;
}

}  // namespace ephemeris
