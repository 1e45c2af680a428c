// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_sky.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ephemeris/angles.h"
#include "ephemeris/ephemeris.h"
#include "sky/sky_of_date.h"
#include "sky/wheel_angles.h"

namespace accuracy {

namespace {

double ReadAzimuthLine(const std::string& line) {
    double value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size()) {
        throw std::runtime_error("unreadable planet line: " + line);
    }
    return value;
}

}  // namespace

ProgramSky ComputeProgramSky(const Birth& birth) {
    // The site as choosing the place sets it: the latitude's absolute value.
    const ephemeris::Site site{std::fabs(birth.latitude), birth.longitude, birth.zone};
    const ephemeris::ChartEphemeris chart = ephemeris::ComputeChartEphemeris(
        {birth.year, birth.month, birth.day, birth.hour, birth.minute}, site);

    ProgramSky sky;
    sky.momentJd = chart.momentJd;
    const double march21Jd = chart.march21Jd;

    // The planets' wheel angles are the azimuth lines, read back with their five decimals.
    const std::vector<std::string>& lines = chart.planetLines;
    const double siderealHours = chart.siderealHours;
    const double siderealAngle = 15 * siderealHours;
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        double rise = 0;
        double set = 0;
        ephemeris::PlanetEphemeris record{};
        BodyPlace& planet = sky.bodies[IndexOf(ephemeris::ChartPlanet(k))];
        ephemeris::PlanetPosition(ephemeris::kPlanets[k], rise, set, sky.momentJd,
                                  planet.position.longitude, planet.position.latitude,
                                  site.latitude, site.longitude, site.zone, record);
        planet.wheelAngle = ReadAzimuthLine(lines.at(k));
    }

    // Of the Moon's results the chart uses right ascension, declination and the mean node.
    const double ra = chart.moon.ra;
    const double dec = chart.moon.dec;
    const double node = chart.moon.node;
    // The same horizon rule the chart applies to the Moon, with the hour angle from S.
    sky.bodies[IndexOf(ChartBody::Mond)] = {
        {ra, dec},
        ephemeris::HorizonAzimuth(siderealHours, ephemeris::DegreesToRadians(ra),
                                  ephemeris::DegreesToRadians(dec), site.latitude)};

    // The Sun's longitude is estimated at 360 degrees per 365.25 days since 21 March.
    const double sunLongitude = (sky.momentJd - march21Jd) * 360 / 365.25;
    sky.bodies[IndexOf(ChartBody::Sonne)] = {{sunLongitude, 0}, siderealAngle - sunLongitude};
    sky.bodies[IndexOf(ChartBody::Knoten)] = {{node, 0}, siderealAngle - node};
    return sky;
}

ProgramSky ComputeSkyChart(const Birth& birth) {
    const ephemeris::BirthDays days = ephemeris::BirthJulianDays(
        {birth.year, birth.month, birth.day, birth.hour, birth.minute}, birth.zone);
    const auto ofDate = sky::ComputeSkyOfDate(days.momentJd, {birth.latitude, birth.longitude});
    if (!ofDate) {
        throw std::runtime_error("no sky of the date for the year " + std::to_string(birth.year));
    }
    const sky::WheelAngles wheel = sky::WheelAnglesOf(*ofDate);
    ProgramSky chart;
    chart.momentJd = days.momentJd;
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        const sky::ApparentPlace& place = ofDate->planets[k];
        chart.bodies[IndexOf(ephemeris::ChartPlanet(k))] = {
            {place.ra, place.dec},
            ReadAzimuthLine(ephemeris::FormatAzimuth(wheel.planets[k], '.'))};
    }
    chart.bodies[IndexOf(ChartBody::Mond)] = {{ofDate->moon.ra, ofDate->moon.dec}, wheel.moon};
    chart.bodies[IndexOf(ChartBody::Sonne)] = {{ofDate->sunLongitude, 0}, wheel.sun};
    chart.bodies[IndexOf(ChartBody::Knoten)] = {{ofDate->nodeLongitude, 0}, wheel.node};
    return chart;
}

}  // namespace accuracy
