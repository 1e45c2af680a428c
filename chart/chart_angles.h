// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's angle sources: what the wheel is drawn from, as one ephemeris gives it.
#pragma once

#include "ephemeris/chart_bodies.h"
#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/planet_position.h"
#include "ephemeris/site.h"
#include "sky/sky_of_date.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace chart {

// A planet as the classic ephemeris gives it (PlanetPosition at the birth moment and site):
// its record, and its rising and setting in local clock hours, -2 if it stays up all day and -1
// if it stays down.
struct ClassicPlanet {
    ephemeris::PlanetEphemeris record{};
    double rise = 0;
    double set = 0;
};

// The seven planets' records, by ephemeris::PlanetIndex: the classic ephemeris' or the sky's
// apparent places of date (sky/sky_of_date.h).
using ClassicPlanets = std::array<ClassicPlanet, 7>;
using SkyPlanets = std::array<sky::ApparentPlace, 7>;

// What the wheel is drawn from, as one ephemeris gives it: the chart's own (ClassicAngles) or
// the real sky of the date (SkyAngles). The model, the drawing and the outputs take the chart
// from this value and never ask which one made it.
struct ChartAngles {
    double dateJd = 0;         // Julian day (UT) of the local midnight that begins the date
    double march21Jd = 0;      // the same for 21 March of the birth year
    double momentJd = 0;       // the birth moment, UT
    double siderealHours = 0;  // local sidereal time, hours, 0 to 24: the ring turns by 15 x it
    std::vector<std::string> planetLines;  // Merkur to Neptun: azimuths as LB1's lines
    // Wheel angles of the ten bodies, degrees clockwise from the top, by chart body; the
    // planets' as read back from their lines.
    ephemeris::WheelAngles wheel{};
    // The Moon: the classic ephemeris gives all seven results; the sky of the date its
    // apparent right ascension and declination of date, distance and node, the rest 0.
    ephemeris::MoonResults moon;
    std::variant<ClassicPlanets, SkyPlanets> planets;
    // The site's latitude as the source took it, degrees: the classic chart's absolute value,
    // the sky's north positive.
    double latitude = 0;
    std::optional<double> deltaTSeconds;  // TT - UT, where the source used it
    bool skyOfDate = false;  // the real sky of the date: its caption shows the clock's offset
};

// Where the angles come from: the chart's ephemeris for a birth at a site, the planet lines
// with the given decimal separator.
using AngleSource = ChartAngles (*)(const ephemeris::BirthMoment& birth,
                                    const ephemeris::Site& site, char decimalSeparator);

// The classic chart: the planets' azimuth list and its sidereal time, the Sun estimated from
// the days since 21 March, the Moon by its azimuth and the mean node
// (ephemeris/classic_wheel.h), each planet's record. Throws std::runtime_error if a planet
// line cannot be read back.
ChartAngles ClassicAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                          char decimalSeparator);

// The real sky of the date (sky/sky_of_date.h): the planets and the Moon at their apparent
// topocentric azimuth, the Sun and the node at the local apparent sidereal angle less their
// apparent longitude, a southern place as itself. Throws NoSkyOfDate outside the years the
// sky is computed for.
ChartAngles SkyAngles(const ephemeris::BirthMoment& birth, const ephemeris::Site& site,
                      char decimalSeparator);

struct NoSkyOfDate : std::runtime_error {
    NoSkyOfDate();
};

}  // namespace chart
