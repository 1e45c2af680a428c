// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_position.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/orbits.h"
#include "ephemeris/planet_magnitude.h"
#include "ephemeris/planet_perturbations.h"
#include "ephemeris/planet_rise_set.h"

namespace ephemeris {

namespace {

// The quadrant fix of an arctangent: the angle (degrees, from a principal value) plus 180 where
// the arctangent's denominator is negative, then plus 360 where the sum is below 0. The sum may
// exceed 360.
double IntoQuadrant(double angle, double denominator) {
    if (denominator < 0) {
        angle += 180;
    }
    if (angle < 0) {
        angle += 360;
    }
    return angle;
}

// The planet seen from the Sun on the ecliptic, degrees and AU.
struct HeliocentricPlace {
    double longitude;  // after precession and perturbation, 0 to 360
    double latitude;
    double radius;
};

// Given the planet's orbit point and the moment; returns its heliocentric place, the longitude
// moved by the precession step and both corrections of an outer planet added.
HeliocentricPlace Heliocentric(const BodyRow& row, const OrbitPoint& planet,
                               const PlanetMoment& moment) {
    const double u = DegreesToRadians(planet.argumentOfLatitude);
    const double sinU = std::sin(u);
    const double cosU = std::cos(u);
    const double inclination = DegreesToRadians(planet.i);
    double l = IntoQuadrant(
        planet.node + std::atan(sinU * std::cos(inclination) / cosU) * kDegreesPerRadian, cosU);
    const double b = std::asin(ClampUnit(sinU * std::sin(inclination))) * kDegreesPerRadian;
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
    return {l, b, r};
}

// The planet seen from Earth on the ecliptic: rectangular coordinates (AU, x towards the
// equinox) and the spherical place, degrees.
struct GeocentricPlace {
    double x, y, z;
    double distance;   // AU
    double longitude;  // 0 <= λ < 360
    double latitude;
};

// Given the heliocentric place and the moment (Earth's radius vector, the Sun's longitude).
GeocentricPlace Geocentric(const HeliocentricPlace& helio, const PlanetMoment& moment) {
    const double earthRadius = moment.earth.radius;
    const double lRad = DegreesToRadians(helio.longitude);
    const double bRad = DegreesToRadians(helio.latitude);
    const double cosB = std::cos(bRad);
    GeocentricPlace geo{};
    geo.x = helio.radius * cosB * std::cos(lRad) + earthRadius * moment.cosSunLongitude;
    geo.y = helio.radius * cosB * std::sin(lRad) + earthRadius * moment.sinSunLongitude;
    geo.z = helio.radius * std::sin(bRad);
    geo.distance = std::sqrt(std::fabs(geo.x * geo.x + geo.y * geo.y + geo.z * geo.z));
    geo.longitude = IntoQuadrant(std::atan(geo.y / geo.x) * kDegreesPerRadian, geo.x);
    geo.latitude = std::asin(ClampUnit(geo.z / geo.distance)) * kDegreesPerRadian;
    return geo;
}

// Given the geocentric place, rotated about the x axis through the mean obliquity of the
// moment; returns right ascension ra (0 <= ra < 360) and declination dec, degrees.
void Equatorial(const GeocentricPlace& geo, const PlanetMoment& moment, double& ra, double& dec) {
    const double yEquatorial = geo.y * moment.cosObliquity - geo.z * moment.sinObliquity;
    const double zEquatorial = geo.y * moment.sinObliquity + geo.z * moment.cosObliquity;
    ra = IntoQuadrant(std::atan(yEquatorial / geo.x) * kDegreesPerRadian, geo.x);
    dec = std::asin(ClampUnit(zEquatorial / geo.distance)) * kDegreesPerRadian;
}

// Given ra and dec in degrees; writes whole hours and minutes of time, whole degrees and
// minutes of arc, each truncated toward zero, the minutes with the sign of their angle.
void Sexagesimal(double ra, double dec, PlanetEphemeris& record) {
    const double hours = ra / 15;
    record.RaHours = std::trunc(hours);
    record.RaMinutes = (hours - std::trunc(hours)) * 60;
    record.DecDegrees = std::trunc(dec);
    record.DecMinutes = (dec - std::trunc(dec)) * 60;
}

}  // namespace

PlanetMoment EvaluatePlanetMoment(double jd) {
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
bool PlanetPlace(Body body, const PlanetMoment& moment, double& ra, double& dec,
                 PlanetEphemeris& record) {
    const OrbitPoint planet = EvaluateOrbitPoint(body, moment.T);
    const HeliocentricPlace helio = Heliocentric(RowOf(body), planet, moment);
    record.HelioLatitude = helio.latitude;
    record.HelioLongitude = helio.longitude;
    record.HelioRadius = helio.radius;
    if (body == Body::Erde) {
        return false;
    }
    const GeocentricPlace geo = Geocentric(helio, moment);
    record.GeoDistance = geo.distance;
    record.GeoLongitude = geo.longitude;
    record.GeoLatitude = geo.latitude;
    Equatorial(geo, moment, ra, dec);
    Sexagesimal(ra, dec, record);
    record.ApparentDiameter = planet.D0 / geo.distance;
    return true;
}

void PlanetPosition(Body body, double& rise, double& set, double jd, double& ra, double& dec,
                    double latitude, double longitude, double zone, PlanetEphemeris& record) {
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

}  // namespace ephemeris
