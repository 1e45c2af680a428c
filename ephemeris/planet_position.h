// SPDX-License-Identifier: GPL-3.0-or-later
// Apparent geocentric position of a planet from its mean orbit and Earth's, with precession and,
// for the outer planets, short perturbation series; plus its magnitude and rise and set times.
#pragma once

#include "ephemeris/bodies.h"
#include "ephemeris/orbits.h"
#include "ephemeris/planet_perturbations.h"

namespace ephemeris {

// The results of PlanetPosition for one planet and moment, degrees unless stated. Frames: the
// mean elements are of date; the longitudes below are taken after the precession step, which
// moves them by 50.256" per Julian year back towards the equinox of J2000.0 (the outer planets'
// corrections added after it). Right ascension and declination follow from the geocentric
// ecliptic place by the mean obliquity of date, 23.4393° - 0.013° T; latitudes are not
// precessed.
struct PlanetEphemeris {
    double HelioLongitude;    // heliocentric ecliptic longitude, 0 to 360
    double HelioRadius;       // distance from the Sun, AU
    double GeoDistance;       // distance from Earth, AU
    double GeoLongitude;      // geocentric ecliptic longitude, 0 <= λ < 360
    double GeoLatitude;       // geocentric ecliptic latitude
    double RaHours;           // whole hours of the right ascension
    double RaMinutes;         // remaining minutes of time, with fraction
    double DecDegrees;        // whole degrees of the declination, truncated toward zero
    double DecMinutes;        // remaining minutes of arc, with the declination's sign
    double ApparentDiameter;  // arcseconds
    double Magnitude;         // visual magnitude
    double HelioLatitude;     // heliocentric ecliptic latitude
};

// What the places of all planets share at one moment (Julian day jd, Universal Time): T, Earth's
// orbit point, the precession step, the Sun's geocentric longitude after it with its cosine and
// sine, the mean obliquity's cosine and sine, and the harmonics of the perturbation series.
struct PlanetMoment {
    double jd;
    double T;
    OrbitPoint earth;
    double precession;    // degrees, added to the longitudes of date
    double sunLongitude;  // degrees
    double cosSunLongitude, sinSunLongitude;
    double cosObliquity, sinObliquity;
    PerturbationHarmonics harmonics;
};

PlanetMoment EvaluatePlanetMoment(double jd);

// The place alone: ra, dec and every field of the record but the magnitude, as PlanetPosition
// writes them. For Erde only the heliocentric fields are written and the result is false.
bool PlanetPlace(Body body, const PlanetMoment& moment, double& ra, double& dec,
                 PlanetEphemeris& record);

// Position of the body at the Julian day jd (Universal Time): right ascension ra (0 <= ra < 360)
// and declination dec in degrees, the record, and the local clock times of rising and setting on
// the site (latitude, east longitude in degrees, zone in hours east of Greenwich), or -2 if the
// planet stays up all day and -1 if it stays down. For Erde only HelioLongitude, HelioRadius
// and HelioLatitude are written.
void PlanetPosition(Body body, double& rise, double& set, double jd, double& ra, double& dec,
                    double latitude, double longitude, double zone, PlanetEphemeris& record);
}  // namespace ephemeris
