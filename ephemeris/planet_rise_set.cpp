#include "ephemeris/planet_rise_set.h"

#include <cmath>
#include <numbers>

#include "ephemeris/angle_reduction.h"

namespace ephemeris {
namespace {

// The clock time for the hour angle offset offsetHours: the sidereal time of the event, less
// Greenwich sidereal time at 0 h UT of the day (6.697374558 h + 0.06570982442 h per day since
// J2000.0), as solar hours (1.002737909 sidereal hours each) in the zone.
double EventTime(double offsetHours, double longitude, double zone, double ra, double jd) {
    double t = (ra - longitude) / 15 + offsetHours;
    if (t > 24) {
        t -= 24;
    }
    if (t < 0) {
        t += 24;
    }
    t = t - 6.697374558;
    t = t - 0.06570982442 * (jd - 2451545);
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
        std::tan(latitude * std::numbers::pi / 180) * std::tan(dec * std::numbers::pi / 180);
    if (std::fabs(q) > 1) {
        const double marker = dec * latitude >= 0 ? kNeverSets : kNeverRises;
        rise = marker;
        set = marker;
        return;
    }
    const double arcHours = std::acos(q) * 12 / std::numbers::pi;
    rise = EventTime(arcHours, longitude, zone, ra, jd);
    set = EventTime(-arcHours, longitude, zone, ra, jd);
}

}  // namespace ephemeris
