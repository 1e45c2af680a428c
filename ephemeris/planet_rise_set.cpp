// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_rise_set.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"
#include "ephemeris/calendar.h"

namespace ephemeris {
namespace {

// The clock time for the hour angle offset offsetHours: the sidereal time of the event, less
// Greenwich sidereal time at 0 h UT of the day, as solar hours in the zone. The rule takes the
// sidereal time at J2000.0 and the sidereal hours per solar hour to nine decimals only
// (6.697374558 h and 1.002737909), and its times are kept so.
double EventTime(double offsetHours, double longitude, double zone, double ra, double jd) {
    // The event's sidereal time, taken once into 0 to 24 h either way.
    const double sidereal = (ra - longitude) / 15 + offsetHours;
    const double local = sidereal > 24 ? sidereal - 24 : sidereal < 0 ? sidereal + 24 : sidereal;
    const double sinceMidnight =
        ReduceFromAbove(local - 6.697374558 - kSiderealGainHoursPerDay * (jd - 2451545), 24.0);
    return ReduceFromBelow(sinceMidnight / 1.002737909 - 12 + zone, 24.0);
}

}  // namespace

void RiseAndSetTimes(double latitude, double longitude, double zone, double ra, double dec,
                     double jd, double& rise, double& set) {
    // cos of the hour angle at which the body is on the horizon is -q; acos(q) = 12 h minus
    // the semi-diurnal arc, which the -12 h of EventTime turns back.
    const double q =
        std::tan(DegreesToRadiansPiFirst(latitude)) * std::tan(DegreesToRadiansPiFirst(dec));
    if (std::fabs(q) > 1) {
        const double marker = dec * latitude >= 0 ? kNeverSets : kNeverRises;
        rise = marker;
        set = marker;
        return;
    }
    const double arcHours = std::acos(q) * 12 / kPi;
    rise = EventTime(arcHours, longitude, zone, ra, jd);
    set = EventTime(-arcHours, longitude, zone, ra, jd);
}

}  // namespace ephemeris
