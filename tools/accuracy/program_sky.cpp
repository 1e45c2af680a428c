// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_sky.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "ephemeris/classic_wheel.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/planet_azimuths.h"
#include "sky/sky_of_date.h"
#include "sky/wheel_angles.h"

namespace accuracy {

// Turns one birth into a position and a wheel angle for each body, once by the classic chart and
// once by the sky of the date. Both functions go the same way: clock time and zone give the
// moment, moment and site give the wheel angles, and the positions are then filled in by body. The
// moment is returned with them so that the reference can be computed for the same instant. The
// classic path drops the latitude's sign first, so a place at -33.9 is worked out as 33.9; the sky
// path keeps it.
ProgramSky ComputeProgramSky(const Birth& birth) {
    // The site as choosing the place sets it: the latitude's absolute value.
    const ephemeris::Site site{std::fabs(birth.latitude), birth.longitude, birth.zone};
    const ephemeris::ChartEphemeris chart = ephemeris::ComputeChartEphemeris(
        {birth.year, birth.month, birth.day, birth.hour, birth.minute}, site);

    // The chart's own wheel; the places beside it are the ones it is built from.
    const ephemeris::WheelAngles wheel = ephemeris::ClassicWheelAngles(chart, site.latitude, '.');
    ProgramSky sky;
    sky.momentJd = chart.momentJd;
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        sky.bodies[n].wheelAngle = wheel[n];
    }
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        // The call fills these along with the position; only the position is kept.
        double rise = 0;
        double set = 0;
        ephemeris::PlanetEphemeris record{};
        SpherePoint& position = sky.bodies[IndexOf(ephemeris::ChartPlanet(body))].position;
        ephemeris::PlanetPosition(body, rise, set, sky.momentJd, position.longitude,
                                  position.latitude, site.latitude, site.longitude, site.zone,
                                  record);
    }
    // Of the Moon's results the chart uses right ascension, declination and the mean node.
    sky.bodies[IndexOf(ChartBody::Mond)].position = {chart.moon.ra, chart.moon.dec};
    sky.bodies[IndexOf(ChartBody::Sonne)].position = {
        ephemeris::ClassicSunLongitude(chart.momentJd, chart.march21Jd), 0};
    sky.bodies[IndexOf(ChartBody::Knoten)].position = {chart.moon.node, 0};
    return sky;
}

ProgramSky ComputeSkyChart(const Birth& birth) {
    const ephemeris::BirthDays days = ephemeris::BirthJulianDays(
        {birth.year, birth.month, birth.day, birth.hour, birth.minute}, birth.zone);
    const auto ofDate = sky::ComputeSkyOfDate(days.momentJd, {birth.latitude, birth.longitude});
    // The result is dereferenced from here on, so an empty one has to end the computation here.
    if (!ofDate) {
        throw std::runtime_error("no sky of the date for the year " + std::to_string(birth.year));
    }
    const ephemeris::WheelAngles wheel = sky::WheelAnglesOf(*ofDate);
    ProgramSky chart;
    chart.momentJd = days.momentJd;
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        chart.bodies[n].wheelAngle = wheel[n];
    }
    for (const ephemeris::Body body : ephemeris::kPlanets) {
        // The sky's planets and the chart's bodies are numbered separately, hence the two index
        // functions.
        const sky::ApparentPlace& place = ofDate->planets[ephemeris::PlanetIndex(body)];
        BodyPlace& planet = chart.bodies[IndexOf(ephemeris::ChartPlanet(body))];
        planet.position = {place.ra, place.dec};
        // Reads the angle the loop above stored, so it must follow that loop. The detour through
        // text puts the line's rounding into the measured error.
        planet.wheelAngle =
            ephemeris::ReadPlanetLine(ephemeris::FormatAzimuth(planet.wheelAngle, '.'), '.');
    }
    chart.bodies[IndexOf(ChartBody::Mond)].position = {ofDate->moon.ra, ofDate->moon.dec};
    chart.bodies[IndexOf(ChartBody::Sonne)].position = {ofDate->sunLongitude, 0};
    chart.bodies[IndexOf(ChartBody::Knoten)].position = {ofDate->nodeLongitude, 0};
    return chart;
}

}  // namespace accuracy
