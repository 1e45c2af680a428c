// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "scoped_site.h"

using namespace ephemeris;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil), in
// 64-bit integers: an independent count for far-off Gregorian dates.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TEST(CalendarTest, JulianDayOfDates) {
    struct Case {
        std::int32_t year, month, day;
        double zone;
        double expected;
    };
    const Case cases[] = {
        {2000, 1, 1, 0, 2451544.5},
        {2000, 1, 1, 1, 2451544.5 - 1.0 / 24},
        {2000, 1, 1, -5, 2451544.5 + 5.0 / 24},
        {1582, 10, 4, 0, 2299159.5},   // last Julian day
        {1582, 10, 15, 0, 2299160.5},  // first Gregorian day
        {1582, 10, 10, 0, 2299165.5},  // days that never were count as Julian
        {1582, 10, 20, 0, 2299165.5},
        {1900, 2, 28, 0, 2415078.5},  // 1900 has no 29 February
        {1900, 3, 1, 0, 2415079.5},
        {1600, 3, 1, 0, 2305507.5},
        {2023, 13, 1, 0, 2460310.5},  // month 13 is January of the next year
        {2024, 1, 1, 0, 2460310.5},
        {2024, 0, 15, 0, 2460293.5},              // month 0 is December of the year before
        {2024, 3, 0, 0, 2460369.5},               // day 0 is 29 February 2024
        {1571, 12, 27, 1, 2295225.5 - 1.0 / 24},  // the default chart at Weil der Stadt
        {1571, 3, 21, 1, 2294944.5 - 1.0 / 24},
        {-4712, 3, 1, 0, 59.5},   // the earliest date computed correctly
        {-4712, 2, 28, 0, 58.5},  // one day late, as the formula has it
    };
    for (const Case& c : cases) {
        const ScopedSite site({0, 0, c.zone});
        EXPECT_DOUBLE_EQ(JulianDay(c.year, c.month, c.day), c.expected)
            << c.year << '-' << c.month << '-' << c.day << " zone " << c.zone;
    }
}

// Far-off Gregorian dates: a 32-bit date key wraps from year 214749 on and the shifted year near
// the top of the range; both must keep the Gregorian count.
TEST(CalendarTest, FarGregorianDatesMatchAnIndependentDayCount) {
    struct Date {
        std::int32_t year, month, day;
    };
    const Date dates[] = {{214748, 12, 31}, {214749, 1, 1},       {214749, 3, 1},
                          {1000000, 7, 15}, {kMax - 4712, 2, 28}, {kMax - 4711, 3, 1},
                          {kMax, 12, 31},   {kMax, 1, 1}};
    for (const Date& d : dates) {
        const double expected =
            static_cast<double>(DaysFromCivil(d.year, d.month, d.day)) + 2440587.5;
        EXPECT_EQ(JulianDay(d.year, d.month, d.day), expected) << d.year << '-' << d.month;
    }
}

// Far-off Julian dates keep the 1461-day four-year cycle, also where Y × 10000 leaves 32 bits.
TEST(CalendarTest, FarJulianDatesKeepTheFourYearCycle) {
    for (const std::int32_t year : {-214749, -214752, -1000000, kMin, kMin + 4711}) {
        EXPECT_EQ(JulianDay(year + 400, 3, 1) - JulianDay(year, 3, 1), 146100) << year;
        EXPECT_EQ(JulianDay(year + 4, 1, 10) - JulianDay(year, 1, 10), 1461) << year;
    }
    // Where the key Y × 10000 would wrap, a year is still a year (truncation toward zero makes
    // the day count of years before -4712 uneven, so 365 or 366).
    const double step = JulianDay(-214748, 3, 1) - JulianDay(-214749, 3, 1);
    EXPECT_TRUE(step == 365 || step == 366) << step;
}

// Month and day fields far outside their ranges: consecutive values move by one month or one
// day, across the values where the 32-bit key Y × 10000 + M × 100 + D would wrap.
TEST(CalendarTest, FarMonthsAndDaysDoNotFlipTheCalendar) {
    for (std::int32_t month = 21274830; month < 21274845; ++month) {
        const double step = JulianDay(2000, month + 1, 1) - JulianDay(2000, month, 1);
        EXPECT_TRUE(step == 30 || step == 31) << month << ": " << step;
    }
    const double lastMonthStep = JulianDay(2000, kMax, 1) - JulianDay(2000, kMax - 1, 1);
    EXPECT_TRUE(lastMonthStep == 30 || lastMonthStep == 31) << lastMonthStep;
    for (std::int32_t day = 2127483540; day < 2127483555; ++day) {
        EXPECT_EQ(JulianDay(2000, 1, day + 1) - JulianDay(2000, 1, day), 1) << day;
    }
    EXPECT_EQ(JulianDay(2000, 1, kMax) - JulianDay(2000, 1, kMax - 1), 1);
    EXPECT_EQ(JulianDay(2000, 1, kMin + 1) - JulianDay(2000, 1, kMin), 1);
}

TEST(LocalSiderealTime, Examples) {
    struct Case {
        double longitude, hours, julianDay, expected, tolerance;
    };
    const Case cases[] = {
        {0, 0, 2451545.0, 6.6973745583, 1e-12},
        {0, 0, 2446895.5, 13.1795463, 1e-7},                // 10 April 1987, 13 h 10 min 46.37 s
        {0, 19.35, 2446895.5, 8.5825249, 1e-7},             // 8 h 34 min 57.09 s
        {8.87, 14, 2295225.5 - 1.0 / 24, 21.597876, 1e-6},  // the default chart
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LocalSiderealTime(c.longitude, c.hours, c.julianDay), c.expected, c.tolerance)
            << c.julianDay << " + " << c.hours << " h";
    }
}

// Longitudes for which the unreduced time is exactly 0, -24, 24 or 48 hours at J2000.0.
TEST(LocalSiderealTime, ExactBoundsAreKept) {
    struct Case {
        double longitude, expected;
    };
    for (const Case& c : {Case{-100.4606183745, 0}, Case{-460.46061837449997, 0},
                          Case{259.53938162550003, 24}, Case{619.53938162550003, 24}}) {
        const double theta = LocalSiderealTime(c.longitude, 0, 2451545.0);
        EXPECT_EQ(theta, c.expected) << c.longitude;
        EXPECT_FALSE(std::signbit(theta)) << c.longitude;
    }
}

TEST(LocalSiderealTime, FarDatesStayInRange) {
    for (const double jd : {-1e12, -7.8e11, 1e12, 8.5e11}) {
        const double theta = LocalSiderealTime(8.87, 14, jd);
        EXPECT_GE(theta, 0) << jd;
        EXPECT_LE(theta, 24) << jd;
    }
}

}  // namespace
