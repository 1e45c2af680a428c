// SPDX-License-Identifier: GPL-3.0-or-later
// Delta T against the values it was fitted to and the observed ones: for 1000 to 1600 the
// table of Morrison and Stephenson (2004) that Espenak and Meeus (2006) reproduce to a few
// seconds; from 1700 the observed values in Meeus, Astronomical Algorithms (2nd ed., 1998),
// table 10.A, and for 2000.0 the IERS's 63.83 s.
#include <gtest/gtest.h>

#include "sky/delta_t.h"

namespace {

struct Published {
    double year;
    double seconds;
    double tolerance;
};

TEST(DeltaT, MatchesPublishedValues) {
    const Published kTable[] = {
        {1000, 1570, 5},   {1500, 200, 5},     {1600, 120, 1},    {1700, 9, 0.5},
        {1800, 13.7, 0.3}, {1900, -2.7, 0.2},  {1950, 29.1, 0.2}, {1980, 50.5, 0.2},
        {1990, 56.9, 0.2}, {2000, 63.83, 0.1},
    };
    for (const Published& row : kTable) {
        EXPECT_NEAR(sky::DeltaTSeconds(row.year), row.seconds, row.tolerance) << row.year;
    }
}

// The pieces join: no step of more than the model's rounding at any boundary.
TEST(DeltaT, PiecesJoin) {
    for (const double year : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0,
                              1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
        EXPECT_NEAR(sky::DeltaTSeconds(year - 1e-9), sky::DeltaTSeconds(year), 4) << year;
    }
}

TEST(DeltaT, DecimalYearCountsJulianYearsFromJ2000) {
    EXPECT_DOUBLE_EQ(sky::DecimalYear(2451545.0), 2000);
    EXPECT_DOUBLE_EQ(sky::DecimalYear(2451545.0 - 36525), 1900);
}

}  // namespace
