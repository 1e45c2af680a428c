// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_position.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/orbits.h"
#include "ephemeris/planet_magnitude.h"
#include "ephemeris/planet_perturbations.h"
#include "ephemeris/planet_rise_set.h"

// Heliocentric position from the mean orbits of the planet and of Earth, precession of 50.256"
// per Julian year from J2000.0, geocentric ecliptic and then equatorial coordinates by rotation
// through the mean obliquity 23.4393° - 0.013° T.
bool ephemeris::PlanetPlace(Body body, double jd, const OrbitPoint& earth, double& ra, double& dec,
                            PlanetEphemeris& record) {
    const double T = (jd - 2451545) / 36525;
    const BodyRow& row = RowOf(body);
    const OrbitPoint planet = EvaluateOrbitPoint(body, T);
    const double earthRadius = earth.radius;

    const double u = DegreesToRadians(planet.argumentOfLatitude);
    const double sinU = std::sin(u);
    const double cosU = std::cos(u);
    const double inclination = DegreesToRadians(planet.i);
    double l = planet.node + std::atan(sinU * std::cos(inclination) / cosU) * kDegreesPerRadian;
    if (cosU < 0) {
        l += 180;
    }
    if (l < 0) {
        l += 360;
    }
    const double b = std::asin(ClampUnit(sinU * std::sin(inclination))) * kDegreesPerRadian;
    record.HelioLatitude = b;

    double sunLongitude = earth.argumentOfLatitude + 180;
    const double precession = 0.01396 * (2451545 - jd) / 365.25;
    l += precession;
    sunLongitude += precession;

    double radiusCorrection = 0;
    double longitudeCorrection = 0;
    if (row.perturbations) {
        EvaluatePerturbations(*row.perturbations, jd, radiusCorrection, longitudeCorrection);
    }
    l = l + longitudeCorrection / 60;
    const double r = planet.radius + radiusCorrection / 1000;
    if (l < 0) {
        l += 360;
    }
    if (l > 360) {
        l -= 360;
    }
    record.HelioLongitude = l;
    record.HelioRadius = r;
    if (body == Body::Erde) {
        return false;
    }

    const double lRad = DegreesToRadians(l);
    const double bRad = DegreesToRadians(b);
    const double sunRad = DegreesToRadians(sunLongitude);
    const double cosB = std::cos(bRad);
    const double x = r * cosB * std::cos(lRad) + earthRadius * std::cos(sunRad);
    const double y = r * cosB * std::sin(lRad) + earthRadius * std::sin(sunRad);
    const double z = r * std::sin(bRad);
    const double distance = std::sqrt(std::fabs(x * x + y * y + z * z));
    record.GeoDistance = distance;

    double lambda = std::atan(y / x) * kDegreesPerRadian;
    if (x < 0) {
        lambda += 180;
    }
    if (lambda < 0) {
        lambda += 360;
    }
    record.GeoLongitude = lambda;
    record.GeoLatitude = std::asin(ClampUnit(z / distance)) * kDegreesPerRadian;

    const double obliquity = DegreesToRadians(23.4393 - 0.013 * T);
    const double cosObliquity = std::cos(obliquity);
    const double sinObliquity = std::sin(obliquity);
    const double yEquatorial = y * cosObliquity - z * sinObliquity;
    const double zEquatorial = y * sinObliquity + z * cosObliquity;
    double alpha = std::atan(yEquatorial / x) * kDegreesPerRadian;
    if (x < 0) {
        alpha += 180;
    }
    if (alpha < 0) {
        alpha += 360;
    }
    const double declination = std::asin(ClampUnit(zEquatorial / distance)) * kDegreesPerRadian;
    ra = alpha;
    dec = declination;

    const double hours = alpha / 15;
    record.RaHours = std::trunc(hours);
    record.RaMinutes = (hours - std::trunc(hours)) * 60;
    record.DecDegrees = std::trunc(declination);
    record.DecMinutes = (declination - std::trunc(declination)) * 60;
    record.ApparentDiameter = planet.D0 / distance;
    return true;
}

void ephemeris::PlanetPosition(Body body, double& rise, double& set, double jd, double& ra,
                               double& dec, double latitude, double longitude, double zone,
                               PlanetEphemeris& record) {
    const double T = (jd - 2451545) / 36525;
    const OrbitPoint earth = EvaluateOrbitPoint(Body::Erde, T);
    if (!PlanetPlace(body, jd, earth, ra, dec, record)) {
        return;
    }
    double magnitude = EvaluateMagnitude(*RowOf(body).magnitude, record.HelioRadius,
                                         record.GeoDistance, earth.radius, T, dec, ra);
    if (magnitude < 0) {
        magnitude -= 0.05;
    }
    record.Magnitude = magnitude;
    RiseAndSetTimes(latitude, longitude, zone, ra, dec, jd, rise, set);
}

void PlanetPosition(const std::string& name, double& rise, double& set, double jd, double& ra,
                    double& dec, double latitude, double longitude, double zone,
                    PlanetEphemeris& record) {
    ephemeris::PlanetPosition(ephemeris::BodyNamed(name).value_or(ephemeris::Body::Venus), rise,
                              set, jd, ra, dec, latitude, longitude, zone, record);
}
