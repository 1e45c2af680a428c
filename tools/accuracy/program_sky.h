// SPDX-License-Identifier: GPL-3.0-or-later
// Where the chart puts each body for one birth moment and place: the ephemeris called with the
// values the chart passes, and the wheel angles built as the chart builds them.
#pragma once

#include <cstdint>

#include "bodies.h"

namespace accuracy {

// A birth as the chart's fields and site values hold it: local clock time in the place's
// standard time, latitude north positive, longitude east positive, zone in hours east of
// Greenwich.
struct Birth {
    std::int32_t year, month, day, hour, minute;
    double latitude, longitude, zone;
};

struct ProgramSky {
    double momentJd = 0;  // the birth moment, Universal Time
    SkyPlaces bodies;
};

// The classic chart: takes the site as choosing the place does (the latitude's absolute value)
// and computes the chart's bodies. Planets and Moon: apparent right ascension and declination
// and the azimuth; Sun and node: ecliptic longitude and the sidereal angle less that longitude.
ProgramSky ComputeProgramSky(const Birth& birth);

// The chart of the sky of the date (--sky): the place as itself; planets and Moon: apparent
// right ascension and declination of date and the topocentric azimuth, the planets through
// their five-decimal lines as the chart reads them; Sun and node: apparent longitude of date
// and the apparent sidereal angle less it. Throws std::runtime_error outside the sky's years.
ProgramSky ComputeSkyChart(const Birth& birth);

}  // namespace accuracy
