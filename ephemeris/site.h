// SPDX-License-Identifier: GPL-3.0-or-later
// The place of birth: the site value passed through the computations, and the program-wide
// site values that choosing a place writes.
#pragma once

namespace ephemeris {

// A place of birth as every computation takes it.
struct Site {
    // Absolute value of the place's latitude, degrees: a southern place is taken with the
    // latitude of its northern mirror point.
    double latitude = 0;
    // Longitude, degrees, east positive.
    double longitude = 0;
    // Standard time-zone offset, hours east of Greenwich.
    double zone = 0;
    // The place lies south of the equator. The classic chart takes it at its northern mirror
    // point (latitude above); the sky of the date takes it as itself.
    bool south = false;

    // The latitude with its sign, degrees, north positive.
    double signedLatitude() const { return south ? -latitude : latitude; }
};

// The selected place, program-wide, as in Site; 0 at start. Written only when a place is
// chosen; read by JulianDay(year, month, day) and by the chart's entry point, which hand a
// Site inward.
extern double SiteLatitude;
extern double SiteLongitude;
extern double SiteTimeZone;
extern bool SiteSouth;

// The program-wide values as one site.
Site CurrentSite();

}  // namespace ephemeris
