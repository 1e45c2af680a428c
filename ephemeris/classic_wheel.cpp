// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/classic_wheel.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/planet_azimuths.h"

namespace ephemeris {

double ClassicSunLongitude(double momentJd, double march21Jd) {
    return (momentJd - march21Jd) * 360 / 365.25;
}

// sin h = sin φ sin δ + cos φ cos δ cos H, sin A = cos δ sin H / cos h,
// cos A = (sin φ cos δ cos H - cos φ sin δ) / cos h, then "arcsin A if cos A > 0, else
// 180 - arcsin A". The planet list's azimuth (AzimuthOn in ephemeris/planet_azimuths.cpp)
// follows the same rule with its own term order; the two differ in the last bits for some
// inputs, so each keeps its own.
double MoonAzimuth(double hourAngle, double declination, double latitude) {
    const double phi = DegreesToRadiansPiFirst(latitude);
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double sinDec = std::sin(declination);
    const double cosDec = std::cos(declination);
    const double cosH = std::cos(hourAngle);
    const double sinAltitude = ClampUnit(sinPhi * sinDec + cosPhi * cosDec * cosH);
    const double cosAltitude = std::cos(std::asin(sinAltitude));
    const double sinA = ClampUnit(cosDec * std::sin(hourAngle) / cosAltitude);
    const double cosA = (sinPhi * cosDec * cosH - cosPhi * sinDec) / cosAltitude;
    const double arc = std::asin(sinA) * kDegreesPerRadian;
    double azimuth = cosA > 0 ? arc : 180 - arc;
    if (azimuth < 0) {
        azimuth += 360;
    }
    return azimuth;
}

WheelAngles ClassicWheelAngles(const ChartEphemeris& chart, double latitude,
                               char decimalSeparator) {
    WheelAngles wheel{};
    const double S = 15 * chart.siderealHours;
    wheel[IndexOf(ChartBody::Sonne)] = S - ClassicSunLongitude(chart.momentJd, chart.march21Jd);
    for (const Body planet : kPlanets) {
        wheel[IndexOf(ChartPlanet(planet))] =
            ReadPlanetLine(chart.planetLines.at(PlanetIndex(planet)), decimalSeparator);
    }
    const double raRadians = DegreesToRadiansPiFirst(chart.moon.ra);
    const double decRadians = DegreesToRadiansPiFirst(chart.moon.dec);
    double hourAngle = DegreesToRadiansPiFirst(S) - raRadians;
    if (hourAngle < 0) {
        hourAngle += 2 * kPi;
    }
    wheel[IndexOf(ChartBody::Mond)] = MoonAzimuth(hourAngle, decRadians, latitude);
    wheel[IndexOf(ChartBody::Knoten)] = S - chart.moon.node;
    return wheel;
}

}  // namespace ephemeris
