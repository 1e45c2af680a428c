// SPDX-License-Identifier: GPL-3.0-or-later
// Delta T against published values: for 1000 to 1700 the table of Morrison and Stephenson
// (2004) that Espenak and Meeus (2006) reproduce to a few seconds; from 1800 the US Naval
// Observatory's values for the IERS (historic_deltat.data to 1972, deltat.data from 1973,
// maia.usno.navy.mil/ser7/, TT - UT1 on 1 January unless a month is given); for 2027 the
// USNO's prediction (deltat.preds).
#include <gtest/gtest.h>

#include <cmath>

#include "sky/delta_t.h"

namespace {

struct Published {
    double year;
    double seconds;
    double tolerance;
};

TEST(DeltaT, MatchesPublishedValues) {
    // Before 1955 the polynomials, within what they differ from the observed values (Espenak
    // and Meeus fitted the older years to another compilation); from 1955 the measured values.
    const Published kTable[] = {
        {1000, 1570, 5},         {1500, 200, 5},         {1600, 120, 1},
        {1700, 9, 0.5},          {1800, 12.60, 1.5},     {1810, 11.20, 1.5},
        {1820, 11.13, 1},        {1830, 7.95, 0.45},     {1840, 6.22, 0.9},
        {1850, 6.55, 0.7},       {1860, 7.35, 0.4},      {1870, 1.04, 0.3},
        {1880, -5.36, 0.45},     {1890, -5.86, 0.4},     {1900, -2.70, 0.2},
        {1910, 10.38, 0.1},      {1920, 21.41, 0.3},     {1930, 24.02, 0.2},
        {1940, 24.35, 0.1},      {1950, 29.15, 0.1},     {1960, 33.150, 0.01},
        {1965.5, 36.147, 0.01},                           // 1 July
        {1970, 40.182, 0.01},    {1975.5, 45.982, 0.02},  // 1 July
        {1980, 50.5387, 0.01},   {1990, 56.8553, 0.01},  {2000, 63.8285, 0.01},
        {2010, 66.0699, 0.01},   {2020, 69.3613, 0.01},  {2024, 69.1752, 0.01},
        {2025.5, 69.1406, 0.02},  // 1 July
        {2026, 69.1099, 0.01},   {2027, 69.14, 0.05},
    };
    for (const Published& row : kTable) {
        // 1 January 0 h of the year, as a decimal year of Julian years from J2000.0.
        EXPECT_NEAR(sky::DeltaTSeconds(row.year), row.seconds, row.tolerance) << row.year;
    }
}

// No step anywhere in the sky's years: swept in steps of a thousandth of a year (at most
// 0.008 s of Delta T's change), the pieces join within their authors' rounding: 0.25 s where
// the polynomials of the sixteenth and seventeenth centuries meet (uncertain by 20 s), 0.09 s
// from 1750 on.
TEST(DeltaT, NoStepAcrossTheSkysYears) {
    constexpr double kStep = 1e-3;
    for (int i = 0; i < 2000 / kStep; ++i) {
        const double year = 1000 + i * kStep;
        const double bound = year < 1750 ? 0.3 : 0.1;
        const double step = sky::DeltaTSeconds(year + kStep) - sky::DeltaTSeconds(year);
        if (!(std::fabs(step) <= bound)) {
            ADD_FAILURE() << "Delta T steps by " << step << " s at " << year;
            return;
        }
    }
}

// Beyond the measurements the prediction leaves them and meets the outlook of 2050 in value
// and slope (seconds per year, by differences a hundredth of a year either side).
TEST(DeltaT, PredictionJoinsSmoothly) {
    for (const double year : {2026.0, 2050.0}) {
        const double before = (sky::DeltaTSeconds(year) - sky::DeltaTSeconds(year - 0.01)) / 0.01;
        const double after = (sky::DeltaTSeconds(year + 0.01) - sky::DeltaTSeconds(year)) / 0.01;
        EXPECT_NEAR(before, after, 0.01) << year;
    }
}

TEST(DeltaT, DecimalYearCountsJulianYearsFromJ2000) {
    EXPECT_DOUBLE_EQ(sky::DecimalYear(2451545.0), 2000);
    EXPECT_DOUBLE_EQ(sky::DecimalYear(2451545.0 - 36525), 1900);
}

}  // namespace
