// SPDX-License-Identifier: GPL-3.0-or-later
// Whole charts for extreme and random 32-bit date and time fields: every computation ends and
// gives finite values in their ranges.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "ephemeris/chart_ephemeris.h"

namespace {

// Feeds whole birth moments into ComputeChartEphemeris and checks the results for finiteness and
// range, not for exact values. One test combines boundary values in the date fields, the other
// draws all five fields at random, and both rotate through three sites. Each chart goes to
// ExpectSound, whose fatal assertions end only that call, so the tests ask for a fatal failure
// after it and stop at the first bad chart.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// 214749 x 10000 and 21474837 x 100 lie just past the 32-bit maximum of 2147483647, so these
// entries reach the point where a date key of year x 10000 + month x 100 + day would wrap in 32
// bits.
const std::vector<std::int32_t> kFieldValues{
    kMin, kMin + 1, kMin / 2, -21474837, -214749, -4713,    -1,      0,           1,        2,   3,
    12,   13,       31,       1582,      214749,  21474837, 1 << 30, kMax - 4711, kMax - 1, kMax};

const ephemeris::Site kPlaces[] = {{48.75, 8.87, 1}, {90, -179.5, -12}, {0, 179.9, 14}};

void ExpectSound(const ephemeris::BirthMoment& in, const ephemeris::Site& site) {
    const ephemeris::ChartEphemeris c = ephemeris::ComputeChartEphemeris(in, site);
    const auto where = [&] {
        return ::testing::Message() << in.year << '-' << in.month << '-' << in.day << ' ' << in.hour
                                    << ':' << in.minute << " at " << site.latitude;
    };
    ASSERT_TRUE(std::isfinite(c.dateJd) && std::isfinite(c.march21Jd) && std::isfinite(c.momentJd))
        << where();
    ASSERT_GE(c.siderealHours, 0) << where();
    ASSERT_LE(c.siderealHours, 24) << where();
    ASSERT_EQ(c.planetLines.size(), 7U) << where();
    for (const std::string& line : c.planetLines) {
        // An empty line would pass the end pointer check below, since its start and end coincide;
        // azimuth then keeps this NaN, which fails the range check.
        double azimuth = std::nan("");
        const auto result = std::from_chars(line.data(), line.data() + line.size(), azimuth);
        ASSERT_EQ(result.ptr, line.data() + line.size()) << line << ' ' << where();
        ASSERT_GE(azimuth, 0) << where();
        ASSERT_LE(azimuth, 360) << where();
    }
    ASSERT_GE(c.moon.ra, 0) << where();
    ASSERT_LE(c.moon.ra, 360) << where();
    ASSERT_GE(c.moon.dec, -90) << where();
    ASSERT_LE(c.moon.dec, 90) << where();
    ASSERT_GE(c.moon.node, 0) << where();
    ASSERT_LE(c.moon.node, 360) << where();
    // The longitude gets no range check because MoonPosition delivers it unreduced, so it can lie
    // below 0.
    ASSERT_TRUE(std::isfinite(c.moon.illuminatedFraction) && std::isfinite(c.moon.distanceKm) &&
                std::isfinite(c.moon.perigee) && std::isfinite(c.moon.longitude))
        << where();
}

TEST(ExtremeInputs, EveryDateFieldCombination) {
    std::size_t n = 0;
    for (const std::int32_t year : kFieldValues) {
        for (const std::int32_t month : kFieldValues) {
            for (const std::int32_t day : kFieldValues) {
                ephemeris::BirthMoment in;
                in.year = year;
                in.month = month;
                in.day = day;
                // Hour and minute come from the running count instead of two more loops, which
                // keeps the run at 21 x 21 x 21 = 9261 charts.
                in.hour = kFieldValues[n % kFieldValues.size()];
                in.minute = kFieldValues[(n / 7) % kFieldValues.size()];
                ExpectSound(in, kPlaces[n % 3]);
                ++n;
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

TEST(ExtremeInputs, RandomFields) {
    // The fixed seed lets a failing chart come up again on the next run.
    std::mt19937 random(1571);
    std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
    for (int n = 0; n < 2000; ++n) {
        ephemeris::BirthMoment in;
        in.year = any(random);
        in.month = any(random);
        in.day = any(random);
        in.hour = any(random);
        in.minute = any(random);
        ExpectSound(in, kPlaces[n % 3]);
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
