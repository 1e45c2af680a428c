// SPDX-License-Identifier: GPL-3.0-or-later
// Reduction of angles and times into one turn in a single step. Each function gives exactly the
// value of the repeated addition or subtraction it stands for (every such step is exact in double
// arithmetic, and so is std::fmod), including that loop's bounds, but it also ends for values
// where a loop would take minutes or, once a step no longer changes the value, run forever.
#pragma once

#include <algorithm>
#include <cmath>

namespace ephemeris {

// "While value > period, subtract period": a positive exact multiple of the period stays at the
// period, values up to the period are left alone.
inline double ReduceFromAbove(double value, double period) {
    if (!(value > period)) {
        return value;
    }
    const double rest = std::fmod(value, period);
    return rest == 0 ? period : rest;
}

// "While value < 0, add period": a negative exact multiple of the period gives 0, values of 0 and
// more are left alone.
inline double ReduceFromBelow(double value, double period) {
    if (!(value < 0)) {
        return value;
    }
    const double rest = std::fmod(value, period);
    // fmod of a negative multiple is -0; the loop would end on +0.
    return rest < 0 ? rest + period : 0.0;
}

// The degree reduction of the Moon's elements: down from above 360, then up from below 0. The
// result lies in [0, 360]; 720 gives 360, -360 gives 0.
inline double ReduceTurnDegrees(double degrees) {
    return ReduceFromBelow(ReduceFromAbove(degrees, 360.0), 360.0);
}

// Limits a sine or cosine, which rounding can carry a little beyond ±1, to the domain of arcsin
// and arccos; a NaN, which no finite input produces, gives 0.
inline double ClampUnit(double x) {
    return std::isnan(x) ? 0 : std::clamp(x, -1.0, 1.0);
}

}  // namespace ephemeris
