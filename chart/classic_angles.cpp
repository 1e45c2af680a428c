// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel's angles from the chart's own ephemeris.
#include "chart_angles.h"
#include "ephemeris/classic_wheel.h"

#include <utility>

namespace chart {

ChartAngles ClassicAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                          char decimalSeparator) {
    ephemeris::ChartEphemeris e = ephemeris::ComputeChartEphemeris(birth, site, decimalSeparator);
    ChartAngles angles;
    // This has to run while e still holds its planet lines, which are moved out of it further
    // down; the separator must be the one they were written with.
    angles.wheel = ephemeris::ClassicWheelAngles(e, site.latitude, decimalSeparator);
    angles.dateJd = e.dateJd;
    angles.march21Jd = e.march21Jd;
    angles.momentJd = e.momentJd;
    angles.siderealHours = e.siderealHours;
    angles.planetLines = std::move(e.planetLines);
    angles.moon = e.moon;
    angles.latitude = site.latitude;
    ClassicPlanets planets;
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        // Each record goes to its planet's index, whatever order the loop runs in.
        ClassicPlanet& planet = planets[ephemeris::PlanetIndex(body)];
        // The call requires these two, but their values are dropped; the rise, the set and the
        // record are what is kept.
        double ra = 0;
        double dec = 0;
        ephemeris::PlanetPosition(body, planet.rise, planet.set, e.momentJd, ra, dec, site.latitude,
                                  site.longitude, site.zone, planet.record);
    }
    // This makes the variant hold the classic records. The flag skyOfDate keeps its default of
    // false, so ComputeChart adds no offset to the date line.
    angles.planets = planets;
    return angles;
}

}  // namespace chart
