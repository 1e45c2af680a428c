// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_position.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/orbits.h"
#include "ephemeris/planet_magnitude.h"
#include "ephemeris/planet_perturbations.h"
#include "ephemeris/planet_rise_set.h"

ephemeris::PlanetMoment ephemeris::EvaluatePlanetMoment(double jd) {
    PlanetMoment m{};
    m.jd = jd;
    m.T = (jd - 2451545) / 36525;
    m.earth = EvaluateOrbitPoint(Body::Erde, m.T);
    m.precession = 0.01396 * (2451545 - jd) / 365.25;
    m.sunLongitude = m.earth.argumentOfLatitude + 180;
    m.sunLongitude += m.precession;
    const double sunRad = DegreesToRadians(m.sunLongitude);
    m.cosSunLongitude = std::cos(sunRad);
    m.sinSunLongitude = std::sin(sunRad);
    const double obliquity = DegreesToRadians(23.4393 - 0.013 * m.T);
    m.cosObliquity = std::cos(obliquity);
    m.sinObliquity = std::sin(obliquity);
    m.harmonics = EvaluatePerturbationHarmonics(jd);
    return m;
}

// Heliocentric position from the mean orbits of the planet and of Earth, precession of 50.256"
// per Julian year from J2000.0, geocentric ecliptic and then equatorial coordinates by rotation
// through the mean obliquity 23.4393° - 0.013° T.
bool ephemeris::PlanetPlace(Body body, const PlanetMoment& moment, double& ra, double& dec,
                            PlanetEphemeris& record) {
    const BodyRow& row = RowOf(body);
    const OrbitPoint planet = EvaluateOrbitPoint(body, moment.T);
    const double earthRadius = moment.earth.radius;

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
    l += moment.precession;

    double radiusCorrection = 0;
    double longitudeCorrection = 0;
    if (row.perturbations) {
        EvaluatePerturbations(*row.perturbations, moment.harmonics, radiusCorrection,
                              longitudeCorrection);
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
    const double cosB = std::cos(bRad);
    const double x = r * cosB * std::cos(lRad) + earthRadius * moment.cosSunLongitude;
    const double y = r * cosB * std::sin(lRad) + earthRadius * moment.sinSunLongitude;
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

    const double yEquatorial = y * moment.cosObliquity - z * moment.sinObliquity;
    const double zEquatorial = y * moment.sinObliquity + z * moment.cosObliquity;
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
    const PlanetMoment moment = EvaluatePlanetMoment(jd);
    if (!PlanetPlace(body, moment, ra, dec, record)) {
        return;
    }
    double magnitude =
        EvaluateMagnitude(*RowOf(body).magnitude, record.HelioRadius, record.GeoDistance,
                          moment.earth.radius, moment.T, dec, ra);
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
