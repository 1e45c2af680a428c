// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/angle_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using ephemeris::ReduceFromAbove;
using ephemeris::ReduceFromBelow;
using ephemeris::ReduceTurnDegrees;

// Checks that the one-step reductions give the same doubles as plain loops that subtract or add
// one period at a time. The two loops are the reference, and ModerateValues supplies inputs small
// enough for them to finish. Fixed cases then pin which end of the range a whole multiple lands
// on, while huge inputs, which the loops could not finish, are checked for range only.
double LoopFromAbove(double value, double period) {
    while (value > period) {
        value -= period;
    }
    return value;
}

// A zero of either sign comes back unchanged, while -1e-300 + 24 rounds to exactly 24, so the
// period itself is a possible result.
double LoopFromBelow(double value, double period) {
    while (value < 0) {
        value += period;
    }
    return value;
}

// Values a loop can still reduce in reasonable time: random reals, exact multiples and their
// neighbours.
std::vector<double> ModerateValues(double period) {
    std::vector<double> values;
    std::mt19937_64 random(20240527);
    // At period 24 the largest of these takes about 8300 loop steps, so a much wider range would
    // slow the reference loops.
    std::uniform_real_distribution<double> wide(-2e5, 2e5);
    std::uniform_real_distribution<double> narrow(-3 * period, 3 * period);
    for (int n = 0; n < 2000; ++n) {
        values.push_back(wide(random));
        values.push_back(narrow(random));
    }
    for (int k = -500; k <= 500; ++k) {
        const double multiple = k * period;
        values.push_back(multiple);
        values.push_back(std::nextafter(multiple, -1e300));
        values.push_back(std::nextafter(multiple, 1e300));
    }
    values.push_back(-1e-300);
    values.push_back(1e-300);
    return values;
}

TEST(AngleReduction, OneStepFormsEqualTheLoopsBitForBit) {
    for (const double period : {24.0, 360.0}) {
        for (const double value : ModerateValues(period)) {
            const double above = ReduceFromAbove(value, period);
            const double below = ReduceFromBelow(value, period);
            ASSERT_EQ(above, LoopFromAbove(value, period)) << value;
            ASSERT_EQ(below, LoopFromBelow(value, period)) << value;
            // ASSERT_EQ takes 0.0 and -0.0 as equal, so the sign bit needs a check of its own.
            ASSERT_EQ(std::signbit(below), std::signbit(LoopFromBelow(value, period))) << value;
        }
    }
}

TEST(AngleReduction, TurnKeepsItsBounds) {
    struct Case {
        double degrees;
        double expected;
    };
    // 720 stops at 360, because a value equal to the period is not reduced further, but -360 and
    // -720 climb to 0.
    for (const Case& c :
         {Case{720, 360}, Case{360, 360}, Case{0, 0}, Case{-360, 0}, Case{-0.5, 359.5},
          Case{360.5, 0.5}, Case{-720, 0}, Case{1080.25, 0.25}}) {
        EXPECT_EQ(ReduceTurnDegrees(c.degrees), c.expected) << c.degrees;
        EXPECT_FALSE(std::signbit(ReduceTurnDegrees(c.degrees))) << c.degrees;
    }
}

TEST(AngleReduction, EndsWhereAStepNoLongerChangesTheValue) {
    // 1e30 - 360 == 1e30: a loop would never end.
    for (const double value :
         {1e30, -1e30, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()}) {
        const double turn = ReduceTurnDegrees(value);
        EXPECT_GE(turn, 0);
        EXPECT_LE(turn, 360);
        const double hours = ReduceFromAbove(ReduceFromBelow(value, 24), 24);
        EXPECT_GE(hours, 0);
        EXPECT_LE(hours, 24);
    }
}

}  // namespace
