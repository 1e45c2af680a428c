// SPDX-License-Identifier: GPL-3.0-or-later
// The classic chart's wheel, which the chart and the accuracy tool both take.
#include "ephemeris/classic_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "default_chart.h"
#include "ephemeris/angles.h"

namespace {

using ephemeris::ChartBody;
using ephemeris::IndexOf;
using ephemeris::kPi;

// On the meridian the Moon stands south (0) or north (180) of the zenith; on the celestial
// equator seen from the equator, six hours west (90) or east (270).
TEST(MoonAzimuth, MeridianAndPrimeVertical) {
    struct Case {
        double hourAngle, declination, latitude, expected;
    };
    for (const Case& c : {Case{0, 10 * kPi / 180, 48.75, 0}, Case{0, 70 * kPi / 180, 48.75, 180},
                          Case{kPi / 2, 0, 0, 90}, Case{3 * kPi / 2, 0, 0, 270}}) {
        EXPECT_NEAR(ephemeris::MoonAzimuth(c.hourAngle, c.declination, c.latitude), c.expected,
                    1e-9)
            << c.hourAngle << ' ' << c.declination;
    }
}

TEST(MoonAzimuth, AtTheZenithStaysWithinTheCircle) {
    for (const double latitude : {90.0, 48.75, 0.0}) {
        for (const double hourAngle : {0.0, 1e-12, kPi}) {
            const double azimuth =
                ephemeris::MoonAzimuth(hourAngle, latitude * kPi / 180, latitude);
            EXPECT_TRUE(std::isfinite(azimuth)) << latitude << ' ' << hourAngle;
            EXPECT_GE(azimuth, 0);
            EXPECT_LT(azimuth, 360);
        }
    }
}

// The default chart's wheel as the program has always drawn it: the planets at their lines,
// the Sun, the Moon and the node where the chart puts them, whichever separator the lines
// were written with.
TEST(ClassicWheelAngles, DefaultChart) {
    for (const char separator : {'.', ','}) {
        const ephemeris::ChartEphemeris chart =
            ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite, separator);
        const ephemeris::WheelAngles wheel =
            ephemeris::ClassicWheelAngles(chart, kDefaultSite.latitude, separator);
        for (std::size_t k = 0; k < ephemeris::kPlanets.size(); ++k) {
            EXPECT_EQ(wheel[IndexOf(ephemeris::ChartPlanet(k))], std::stod(kDefaultPlanetLines[k]))
                << k;
        }
        EXPECT_NEAR(wheel[IndexOf(ChartBody::Sonne)], 46.391, 1e-3);
        EXPECT_NEAR(wheel[IndexOf(ChartBody::Mond)], 252.428, 1e-3);
        EXPECT_NEAR(wheel[IndexOf(ChartBody::Knoten)], 201.211, 1e-3);
        EXPECT_NEAR(ephemeris::ClassicSunLongitude(chart.momentJd, chart.march21Jd),
                    (kDefaultMomentJd - kDefaultMarch21Jd) * 360 / 365.25, 1e-5);
    }
}

}  // namespace
