// Degree and radian conversion and the degree-argument sine and cosine used throughout the
// ephemeris.
#pragma once

#include <cmath>

namespace ephemeris {
// π/180 and 180/π, written to extended precision so the nearest double is taken.
inline constexpr double kRadiansPerDegree = 0.017453292519943295769;
inline constexpr double kDegreesPerRadian = 57.295779513082320877;
}  // namespace ephemeris

// The angle in radians; the product is rounded to double.
inline double DegreesToRadians(double degrees) {
    return degrees * ephemeris::kRadiansPerDegree;
}

// Sine and cosine of an angle in degrees; any finite angle, no prior reduction.
inline double SinDeg(double x) {
    return std::sin(x * ephemeris::kRadiansPerDegree);
}
inline double CosDeg(double x) {
    return std::cos(x * ephemeris::kRadiansPerDegree);
}
