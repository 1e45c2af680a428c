// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/wheel_angles.h"

#include <cmath>

namespace sky {

namespace {

double FullCircle(double degrees) {
    const double reduced = std::fmod(degrees, 360.0);
    // std::fmod keeps the sign of its first argument, so a negative remainder is lifted by one
    // turn: a sidereal angle of 30 less a longitude of 100 gives -70, which becomes 290.
    return reduced < 0 ? reduced + 360 : reduced;
}

}  // namespace

WheelAngles WheelAnglesOf(const SkyOfDate& sky) {
    WheelAngles wheel;
    const double siderealAngle = 15 * sky.siderealHours;
    wheel.sun = FullCircle(siderealAngle - sky.sunLongitude);
    for (std::size_t k = 0; k < wheel.planets.size(); ++k) {
        wheel.planets[k] = sky.planets[k].azimuth;
    }
    wheel.moon = sky.moon.azimuth;
    wheel.node = FullCircle(siderealAngle - sky.nodeLongitude);
    return wheel;
}

}  // namespace sky
