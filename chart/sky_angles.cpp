// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel's angles from the real sky of the date.
#include "chart_angles.h"
#include "ephemeris/planet_azimuths.h"
#include "sky/wheel_angles.h"

#include <string>
#include <utility>

namespace chart {

// Computes the sky for a birth moment and site and fills the chart's angles from it. The birth
// data become Julian days first, as the sky is asked for by the day of the moment; the wheel's
// angles are then derived from that sky, and the Moon's data are taken from it directly. Without a
// sky for the moment, NoSkyOfDate leaves the function before anything is filled in.
NoSkyOfDate::NoSkyOfDate()
    : std::runtime_error("Der Himmel des Datums wird nur für die Jahre " +
                         std::to_string(sky::kFirstYear) + " bis " +
                         std::to_string(sky::kLastYear) + " berechnet.") {}

ChartAngles SkyAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                      char decimalSeparator) {
    const ephemeris::BirthDays days = ephemeris::BirthJulianDays(birth, site.zone);
    // The years hold on the clock that gave the fields: the moment plus the offset in use.
    if (!sky::WithinSkyYears(days.momentJd + site.zone / 24)) {
        throw NoSkyOfDate();
    }
    const auto sky = sky::ComputeSkyOfDate(days.momentJd, {site.signedLatitude(), site.longitude});
    if (!sky) {
        throw NoSkyOfDate();
    }
    ChartAngles angles;
    angles.dateJd = days.dateJd;
    angles.march21Jd = days.march21Jd;
    angles.momentJd = days.momentJd;
    angles.siderealHours = sky->siderealHours;
    // The same wheel, the planets through their lines as in the classic chart.
    angles.wheel = sky::WheelAnglesOf(*sky);
    for (const ephemeris::Body planet : ephemeris::kPlanets) {
        double& angle = angles.wheel[ephemeris::IndexOf(ephemeris::ChartPlanet(planet))];
        std::string line = ephemeris::FormatAzimuth(angle, decimalSeparator);
        angle = ephemeris::ReadPlanetLine(line, decimalSeparator);
        angles.planetLines.push_back(std::move(line));
    }
    angles.moon.ra = sky->moon.ra;
    angles.moon.dec = sky->moon.dec;
    angles.moon.distanceKm = sky->moon.distanceAu * sky::kKilometresPerAu;
    angles.moon.node = sky->nodeLongitude;
    angles.planets = sky->planets;
    angles.latitude = site.signedLatitude();
    angles.deltaTSeconds = sky->deltaTSeconds;
    angles.skyOfDate = true;
    return angles;
}

}  // namespace chart
