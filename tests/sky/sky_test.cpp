// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of date against worked examples of J. Meeus, Astronomical Algorithms, 2nd ed.
// (Willmann-Bell, 1998), which follow other theories (VSOP87 in full, ELP-2000/82, IAU 1980
// nutation); the tolerances cover the difference between the theories, well below the 0.005
// degrees the chart needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "ephemeris/bodies.h"
#include "sky/delta_t.h"
#include "sky/sky_of_date.h"

namespace {

constexpr double kArcsecond = 1.0 / 3600;
constexpr std::size_t kVenus = ephemeris::PlanetIndex(ephemeris::Body::Venus);

// The Universal Time whose Terrestrial Time is ttJd, as the examples are given in TT.
double UniversalAt(double ttJd) {
    double ut = ttJd;
    for (int pass = 0; pass < 3; ++pass) {
        ut = ttJd - sky::DeltaTSeconds(sky::DecimalYear(ut)) / 86400;
    }
    return ut;
}

sky::SkyOfDate SkyAt(double universalJd, sky::Observer observer = {}) {
    const auto sky = sky::ComputeSkyOfDate(universalJd, observer);
    EXPECT_TRUE(sky.has_value());
    return sky.value_or(sky::SkyOfDate{});
}

double Hms(double h, double m, double s) {
    return h + m / 60 + s / 3600;
}

double Dms(double d, double m, double s) {
    return std::copysign(std::fabs(d) + m / 60 + s / 3600, d);
}

// Example 33.a: Venus, 1992 December 20, 0 h TD: alpha 21h04m41.454s, delta -18 53'16.84",
// distance 0.910947 AU.
TEST(SkyOfDate, VenusApparentPlace) {
    const sky::ApparentPlace venus = SkyAt(UniversalAt(2448976.5)).planets[kVenus];
    EXPECT_NEAR(venus.ra, 15 * Hms(21, 4, 41.454), 1 * kArcsecond);
    EXPECT_NEAR(venus.dec, Dms(-18, 53, 16.84), 1 * kArcsecond);
    EXPECT_NEAR(venus.distanceAu, 0.910947, 1e-5);
}

// Example 25.b: the Sun, 1992 October 13, 0 h TD: apparent longitude 199 54'21.818",
// alpha 13h13m30.749s, delta -7 47'01.74". The Sun's place is the Earth's, which comes from
// the planetary theory's Earth-Moon barycentre (at most 9" off from 1800 to 2100, by its
// authors): 5" here.
TEST(SkyOfDate, SunApparentPlace) {
    const sky::SkyOfDate sky = SkyAt(UniversalAt(2448908.5));
    EXPECT_NEAR(sky.sunLongitude, Dms(199, 54, 21.818), 5 * kArcsecond);
    EXPECT_NEAR(sky.sun.ra, 15 * Hms(13, 13, 30.749), 5 * kArcsecond);
    EXPECT_NEAR(sky.sun.dec, Dms(-7, 47, 1.74), 5 * kArcsecond);
}

// Example 47.a: the Moon, 1992 April 12, 0 h TD: alpha 134.688470, delta 13.768368, distance
// 368409.7 km; the mean node 274.400656 plus the nutation in longitude 0.004610.
TEST(SkyOfDate, MoonApparentPlaceAndMeanNode) {
    const sky::SkyOfDate sky = SkyAt(UniversalAt(2448724.5));
    EXPECT_NEAR(sky.moon.ra, 134.688470, 2 * kArcsecond);
    EXPECT_NEAR(sky.moon.dec, 13.768368, 2 * kArcsecond);
    EXPECT_NEAR(sky.moon.distanceAu * 149597870.7, 368409.7, 1);
    EXPECT_NEAR(sky.nodeLongitude, 274.400656 + 0.004610, 1 * kArcsecond);
}

// Example 12.a: 1987 April 10, 0 h UT at Greenwich: apparent sidereal time 13h10m46.1351s.
// Example 13.b: Venus from Washington (38 55'17" N, 77 03'56" W) at 19h21m UT that day stands
// at azimuth 68.0337 from the south towards the west and altitude 15.1249; seen from the
// place rather than the Earth's centre it stands lower by its parallax, some 8".
TEST(SkyOfDate, SiderealTimeAndHorizon) {
    EXPECT_NEAR(SkyAt(2446895.5).siderealHours, Hms(13, 10, 46.1351), 0.01 / 3600);
    const sky::Observer washington{Dms(38, 55, 17), -Dms(77, 3, 56)};
    const sky::ApparentPlace venus =
        SkyAt(2446895.5 + Hms(19, 21, 0) / 24, washington).planets[kVenus];
    EXPECT_NEAR(venus.azimuth, 68.0337, 5 * kArcsecond);
    EXPECT_NEAR(venus.altitude, 15.1249 - 8 * kArcsecond, 3 * kArcsecond);
}

// A southern place is seen from the south: the same moment from Sydney and from its northern
// mirror point puts the bodies elsewhere, and the altitude follows the signed latitude.
TEST(SkyOfDate, SouthernPlaceAsItself) {
    const double moment = 2460310.5;
    const sky::SkyOfDate south = SkyAt(moment, {-33.866667, 151.2});
    const sky::SkyOfDate mirror = SkyAt(moment, {33.866667, 151.2});
    double largestDifference = 0;
    for (std::size_t k = 0; k < south.planets.size(); ++k) {
        const sky::ApparentPlace& p = south.planets[k];
        largestDifference =
            std::max(largestDifference, std::fabs(p.altitude - mirror.planets[k].altitude));
        // Geocentric altitude from the hour angle and the signed latitude; the planets'
        // parallax is a few arcseconds.
        const double phi = -33.866667 * M_PI / 180;
        const double hourAngle = (15 * south.siderealHours - p.ra) * M_PI / 180;
        const double dec = p.dec * M_PI / 180;
        const double altitude = std::asin(std::sin(phi) * std::sin(dec) +
                                          std::cos(phi) * std::cos(dec) * std::cos(hourAngle)) *
                                180 / M_PI;
        EXPECT_NEAR(p.altitude, altitude, 30 * kArcsecond) << k;
    }
    EXPECT_GT(largestDifference, 10);
}

// The Moon is seen where it was one light time (1.2 to 1.4 s) before the moment: its
// geocentric place of the moment moved back along its velocity by that time, which differs
// from where the theory puts it then by millimetres, turned onto the true equator of date by
// the full IAU 2006/2000A matrix, whose nutation the sky's shorter IAU 2000B follows to a
// milliarcsecond today and 0.06" a thousand years away. The light time moves the Moon by 0.4"
// to 0.8".
TEST(SkyOfDate, MoonOneLightTimeBefore) {
    for (const double universalJd : {2448724.5, 2460310.5, 2451545.3, 2086400.2, 2816900.7}) {
        const sky::SkyOfDate sky = SkyAt(universalJd);
        const double terrestrialJd = universalJd + sky.deltaTSeconds / 86400;
        double pv[2][3];
        eraMoon98(terrestrialJd, 0, pv);
        const double lightDays = eraPm(pv[0]) * ERFA_AULT / ERFA_DAYSEC;
        double seen[3];
        for (int i = 0; i < 3; ++i) {
            seen[i] = pv[0][i] - pv[1][i] * lightDays;
        }
        double npb[3][3], ofDate[3];
        eraPnm06a(terrestrialJd, 0, npb);
        eraRxp(npb, seen, ofDate);
        double ra = 0, dec = 0;
        eraC2s(ofDate, &ra, &dec);
        const double raOff = std::remainder(sky.moon.ra - eraAnp(ra) * 180 / M_PI, 360);
        EXPECT_NEAR(raOff * std::cos(dec), 0, 0.1 * kArcsecond) << universalJd;
        EXPECT_NEAR(sky.moon.dec, dec * 180 / M_PI, 0.1 * kArcsecond) << universalJd;
    }
}

// The sky's years on the local clock, against the calendar as ERFA counts it (proleptic
// Gregorian: 1 January 1000 of the Julian calendar is its 6 January), to the minute.
TEST(SkyOfDate, TheSkysYearsToTheMinute) {
    constexpr double kMinute = 1.0 / 1440;
    double first0 = 0, first1 = 0, end0 = 0, end1 = 0;
    ASSERT_EQ(eraCal2jd(1000, 1, 6, &first0, &first1), 0);
    ASSERT_EQ(eraCal2jd(3001, 1, 1, &end0, &end1), 0);
    const double first = first0 + first1;
    const double end = end0 + end1;
    EXPECT_TRUE(sky::WithinSkyYears(first));
    EXPECT_FALSE(sky::WithinSkyYears(first - kMinute));
    EXPECT_TRUE(sky::WithinSkyYears(end - kMinute));
    EXPECT_FALSE(sky::WithinSkyYears(end));
    // An offset in hours that is no binary fraction, added to a moment and taken off again.
    EXPECT_TRUE(sky::WithinSkyYears(first - 14.0 / 24 + 14.0 / 24));
    EXPECT_FALSE(sky::WithinSkyYears(end + 12.0 / 24 - 12.0 / 24));
    EXPECT_FALSE(sky::WithinSkyYears(NAN));
}

// The sky answers for every moment that a clock 14 hours east or west of Universal Time shows
// within the years, all bodies computed, and for nothing a day beyond.
TEST(SkyOfDate, ComputedThroughoutTheYearsOnEveryClock) {
    constexpr double kReach = 14.0 / 24;
    for (const double universalJd :
         {sky::kFirstLocalJd - kReach, sky::kEndLocalJd + kReach - 1.0 / 1440}) {
        const auto sky = sky::ComputeSkyOfDate(universalJd, {48.75, 8.87});
        ASSERT_TRUE(sky.has_value()) << universalJd;
        for (const sky::ApparentPlace& planet : sky->planets) {
            EXPECT_GT(planet.distanceAu, 0.2) << universalJd;
        }
    }
    EXPECT_FALSE(sky::ComputeSkyOfDate(sky::kFirstLocalJd - kReach - 1, {}).has_value());
    EXPECT_FALSE(sky::ComputeSkyOfDate(sky::kEndLocalJd + kReach + 1, {}).has_value());
    EXPECT_FALSE(sky::ComputeSkyOfDate(NAN, {}).has_value());
    EXPECT_TRUE(sky::ComputeSkyOfDate(2451545.0 - 450 * 365.25, {}).has_value());
}

}  // namespace
