// The ephemeris of one chart as the chart drawing asks for it: the birth date and clock time at
// a site, the two Julian days, the planet azimuth lines and the Moon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ephemeris/ephemeris.h"

struct ChartInput {
    std::int32_t year, month, day, hour, minute;
    double latitude, longitude, zone;
};

struct ChartEphemeris {
    double dateJd = 0;
    double march21Jd = 0;
    double momentJd = 0;
    double siderealHours = 0;
    std::vector<std::string> lines;
    double moonRa = 0, moonDec = 0, moonFraction = 0, moonDistanceKm = 0, moonNode = 0,
           moonPerigee = 0, moonLongitude = 0;
};

// The default chart: 27 December 1571, 15:00, at Weil der Stadt.
inline constexpr ChartInput kDefaultChart{1571, 12, 27, 15, 0, 48.75, 8.87, 1};

inline ChartEphemeris ComputeChart(const ChartInput& in, char decimalSeparator = '.') {
    SiteLatitude = in.latitude;
    SiteLongitude = in.longitude;
    SiteTimeZone = in.zone;
    ChartEphemeris out;
    out.dateJd = JulianDay(in.year, in.month, in.day);
    out.march21Jd = JulianDay(in.year, 3, 21);
    out.momentJd = out.dateJd + in.hour / 24.0 + in.minute / 1440.0;
    out.siderealHours =
        ListPlanetAzimuths(out.lines, out.momentJd, in.hour + in.minute / 60.0, out.dateJd,
                           in.latitude, in.longitude, in.zone, decimalSeparator);
    MoonPosition(out.momentJd, out.moonRa, out.moonDec, out.moonFraction, out.moonDistanceKm,
                 out.moonNode, out.moonPerigee, out.moonLongitude);
    return out;
}
