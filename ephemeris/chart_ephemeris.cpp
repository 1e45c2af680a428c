// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/chart_ephemeris.h"

#include "ephemeris/calendar.h"
#include "ephemeris/moon.h"
#include "ephemeris/planet_azimuths.h"

namespace ephemeris {

// Turns a birth date, clock time and site into the chart's time arguments, then feeds the birth
// moment to the planet list and the Moon. The Julian days come first because both later steps
// depend on them.
BirthDays BirthJulianDays(const BirthMoment& birth, double zoneHours) {
    BirthDays days;
    days.dateJd = JulianDayInZone(birth.year, birth.month, birth.day, zoneHours);
    // dateJd already contains the zone, so only the clock time is added: 18:30 adds 0.75 + 0.02083
    // days. The decimal divisors prevent integer division.
    days.momentJd = days.dateJd + birth.hour / 24.0 + birth.minute / 1440.0;
    days.march21Jd = JulianDayInZone(birth.year, 3, 21, zoneHours);
    return days;
}

ChartEphemeris ComputeChartEphemeris(const BirthMoment& birth, const Site& site,
                                     char decimalSeparator) {
    ChartEphemeris out;
    const BirthDays days = BirthJulianDays(birth, site.zone);
    out.dateJd = days.dateJd;
    out.momentJd = days.momentJd;
    out.march21Jd = days.march21Jd;
    out.siderealHours =
        ListPlanetAzimuths(out.planetLines, out.momentJd, birth.hour + birth.minute / 60.0,
                           out.dateJd, site.latitude, site.longitude, site.zone, decimalSeparator);
    MoonResults& moon = out.moon;
    MoonPosition(out.momentJd, moon.ra, moon.dec, moon.illuminatedFraction, moon.distanceKm,
                 moon.node, moon.perigee, moon.longitude);
    return out;
}

}  // namespace ephemeris
