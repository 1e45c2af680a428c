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
    double t = (ra - longitude) / 15 + offsetHours;
    if (t > 24) {
        t -= 24;
    }
    if (t < 0) {
        t += 24;
    }
    t = t - 6.697374558;
    t = t - kSiderealGainHoursPerDay * (jd - 2451545);
    t = ReduceFromAbove(t, 24.0);
    t = t / 1.002737909 - 12 + zone;
    return ReduceFromBelow(t, 24.0);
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
