// SPDX-License-Identifier: GPL-3.0-or-later
// Degree and radian conversion and the degree-argument sine and cosine used throughout the
// program.
#pragma once

#include <cmath>
#include <numbers>

namespace ephemeris {
inline constexpr double kPi = std::numbers::pi;
// π/180 and 180/π, written to extended precision so the nearest double is taken.
inline constexpr double kRadiansPerDegree = 0.017453292519943295769;
inline constexpr double kDegreesPerRadian = 57.295779513082320877;

// The angle in radians; the product is rounded to double.
inline double DegreesToRadians(double degrees) {
    return degrees * kRadiansPerDegree;
}

// The angle in radians as degrees × π / 180, rounded twice; it can differ from
// DegreesToRadians in the last bit. The chart, the horizon azimuth and the rise and set times
// convert this way, and their results are kept as they have always been.
inline double DegreesToRadiansPiFirst(double degrees) {
    return degrees * kPi / 180;
}

// Sine and cosine of an angle in degrees; any finite angle, no prior reduction.
inline double SinDeg(double x) {
    return std::sin(x * kRadiansPerDegree);
}
inline double CosDeg(double x) {
    return std::cos(x * kRadiansPerDegree);
}
}  // namespace ephemeris
