// SPDX-License-Identifier: GPL-3.0-or-later
// The real sky of a moment seen from a place on the Earth: the apparent places of the Sun, the
// seven planets Merkur to Neptun and the Moon, their altitude and azimuth, the apparent
// sidereal time and the Moon's mean ascending node, all of date.
//
// Computed with ERFA (the IAU's SOFA routines): Mercury, Venus, Mars, Neptune and the
// Earth-Moon barycentre from eraPlan94 (Simon et al. 1994), Jupiter, Saturn and Uranus from
// VSOP87 (sky/outer_planets.h), the Moon from eraMoon98 (Meeus's ELP-2000/82 in full), precession
// IAU 2006 with nutation IAU 2000B (eraPn06, eraNut00b), Greenwich apparent sidereal time IAU 2006
// (eraGst06), aberration (eraAb), the WGS84 ellipsoid (eraGd2gc), the horizon (eraHd2ae) and the
// Moon's mean node (eraFaom03, IERS Conventions 2003). Terrestrial Time is Universal Time plus
// Delta T (sky/delta_t.h).
#pragma once

#include <array>
#include <optional>

namespace sky {

// The astronomical unit in kilometres (IAU 2012).
inline constexpr double kKilometresPerAu = 149597870.7;

// A place on the Earth's surface (WGS84, at sea level).
struct Observer {
    double latitude = 0;   // degrees, north positive: a southern place as itself
    double longitude = 0;  // degrees, east positive
};

// One body as the observer sees it at the moment.
struct ApparentPlace {
    // Geocentric apparent place: light time, aberration, precession and nutation, referred to
    // the true equator and equinox of date. Degrees; right ascension 0 <= ra < 360.
    double ra = 0;
    double dec = 0;
    double distanceAu = 0;  // from the Earth's centre, astronomical units
    // Topocentric (the Moon's parallax in), no refraction: altitude above the horizon in
    // degrees, azimuth in degrees from the south point towards the west, 0 <= azimuth < 360.
    double altitude = 0;
    double azimuth = 0;
};

struct SkyOfDate {
    double universalJd = 0;    // the moment, Julian day, Universal Time (taken as UT1)
    double deltaTSeconds = 0;  // TT - UT used
    double siderealHours = 0;  // local apparent sidereal time, hours, 0 <= value < 24
    ApparentPlace sun;
    std::array<ApparentPlace, 7> planets;  // by ephemeris::PlanetIndex
    ApparentPlace moon;
    // Ecliptic longitudes on the true ecliptic and equinox of date, degrees, 0 <= value < 360:
    // the Sun's apparent longitude and the Moon's mean ascending node with nutation.
    double sunLongitude = 0;
    double nodeLongitude = 0;
};

// The sky's years, 1000 to 3000, on the local clock: from 1000 January 1, 0:00 (Julian
// calendar, as the chart counts dates before 15 October 1582) to the end of 3000 December 31
// (Gregorian), as Julian days counted on that clock.
inline constexpr int kFirstYear = 1000;
inline constexpr int kLastYear = 3000;
inline constexpr double kFirstLocalJd = 2086307.5;
inline constexpr double kEndLocalJd = 2817152.5;

// The offsets from Universal Time that a clock may show, hours either way: the zones run from
// -12 to +14, and the programs take fixed offsets from -14 to 14.
inline constexpr double kZoneReachHours = 14;

// Whether a moment lies within the sky's years on the clock of the place: localClockJd is
// the moment as a Julian day counted in the time the clock shows (Universal Time plus the
// offset in use), taken to the nearest minute, as the fields give it.
bool WithinSkyYears(double localClockJd);

// The sky at the moment universalJd (Julian day, UT) seen by the observer; nothing for a
// moment that no clock within kZoneReachHours of Universal Time shows within the sky's years,
// or not a number. eraPlan94 is used up to a year past the thousand Julian years from J2000.0
// that its authors fitted (the end of 3000 lies 358 days past them), where it stays as close
// to VSOP87 as in the decade before them (measured against libnova's; README, Accuracy).
std::optional<SkyOfDate> ComputeSkyOfDate(double universalJd, const Observer& observer);

}  // namespace sky
