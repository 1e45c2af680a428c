// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/wheel_angles.h"

#include <cmath>

namespace sky {

namespace {

// Turns a computed sky into wheel angles: the planets and the Moon pass their azimuth through
// unchanged, while the Sun and the node are the sidereal angle less their longitude, brought back
// into one turn.
double FullCircle(double degrees) {
    const double reduced = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its first argument, so 15 - 280 = -265 comes out as 95.
    return reduced < 0 ? reduced + 360 : reduced;
}

}  // namespace

ephemeris::WheelAngles WheelAnglesOf(const SkyOfDate& sky) {
    using ephemeris::ChartBody;
    using ephemeris::IndexOf;
    ephemeris::WheelAngles wheel{};
    const double siderealAngle = 15 * sky.siderealHours;
    wheel[IndexOf(ChartBody::Sonne)] = FullCircle(siderealAngle - sky.sunLongitude);
    for (const ephemeris::Body planet : ephemeris::kPlanets) {
        wheel[IndexOf(ephemeris::ChartPlanet(planet))] =
            sky.planets[ephemeris::PlanetIndex(planet)].azimuth;
    }
    wheel[IndexOf(ChartBody::Mond)] = sky.moon.azimuth;
    wheel[IndexOf(ChartBody::Knoten)] = FullCircle(siderealAngle - sky.nodeLongitude);
    return wheel;
}

}  // namespace sky
