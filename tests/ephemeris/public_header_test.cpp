// SPDX-License-Identifier: GPL-3.0-or-later
// Outside code sees the core through one header only.
#include "ephemeris/ephemeris.h"

#include <gtest/gtest.h>

#include "default_chart.h"

// Computes the default chart through the public header and compares its March 21 date, sidereal
// time, planet lines and Moon with the stored values, the Moon's to 5e-5 and the times to 1e-6.
TEST(PublicHeader, DefaultChart) {
    const ephemeris::ChartEphemeris chart =
        ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite);
    EXPECT_NEAR(chart.march21Jd, kDefaultMarch21Jd, 1e-6);
    EXPECT_NEAR(chart.siderealHours, kDefaultSiderealHours, 1e-6);
    EXPECT_EQ(chart.planetLines, kDefaultPlanetLines);
    EXPECT_NEAR(chart.moon.ra, kDefaultMoonRa, 5e-5);
    EXPECT_NEAR(chart.moon.dec, kDefaultMoonDec, 5e-5);
    EXPECT_NEAR(chart.moon.node, kDefaultMoonNode, 5e-5);
}
