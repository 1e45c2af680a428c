// SPDX-License-Identifier: GPL-3.0-or-later
// The chart drawn from the real sky of the date: the same model, from the sky's angles.
#include "chart/chart_model.h"
#include "default_chart.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <variant>

namespace {

chart::ChartInputs Inputs(const char* day, const char* month, const char* year, const char* hour,
                          const char* minute) {
    return {{QString::fromLatin1(day), QString::fromLatin1(month), QString::fromLatin1(year),
             QString::fromLatin1(hour), QString::fromLatin1(minute)},
            QStringLiteral("Ort"),
            QSize(709, 602)};
}

// Meeus, Astronomical Algorithms (2nd ed.), example 13.b: Venus from Washington on 1987
// April 10 at 19h21m UT stands at azimuth 68.0337 from the south towards the west. The chart
// turns the sky's place into Venus's line and angle, as the classic chart does its own.
TEST(SkyChart, PlanetLinesAreTheSkysAzimuths) {
    const ephemeris::Site washington{38.921389, -77.065556, 0};
    const chart::ChartModel model = chart::ComputeChart(Inputs("10", "4", "1987", "19", "21"),
                                                        washington, QLocale::c(), chart::SkyAngles);
    ASSERT_TRUE(model.ephemeris.skyOfDate);
    const auto sky = sky::ComputeSkyOfDate(model.ephemeris.momentJd, {38.921389, -77.065556});
    ASSERT_TRUE(sky.has_value());
    EXPECT_EQ(model.ephemeris.deltaTSeconds, sky->deltaTSeconds);
    const auto& places = std::get<chart::SkyPlanets>(model.ephemeris.planets);
    EXPECT_NEAR(model.ephemeris.wheel[2], 68.0337, 0.002);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_NEAR(model.ephemeris.wheel[k + 1], sky->planets[k].azimuth, 5e-6) << k;
        EXPECT_EQ(places[k].azimuth, sky->planets[k].azimuth) << k;
    }
    // The apparent sidereal time at Greenwich, 8h34m56.8579s (example 12.b: the mean
    // 8h34m57.0896s and the equation of the equinoxes -0.2317s), less the longitude.
    EXPECT_NEAR(model.ephemeris.siderealHours, 8 + 34 / 60.0 + 56.8579 / 3600 - 77.065556 / 15,
                0.01 / 3600);
    EXPECT_DOUBLE_EQ(model.siderealAngle, 15 * sky->siderealHours);
    EXPECT_NEAR(std::remainder(model.sunAngle() - (model.siderealAngle - sky->sunLongitude), 360),
                0, 1e-9);
    EXPECT_GE(model.sunAngle(), 0);
    EXPECT_LT(model.sunAngle(), 360);
    EXPECT_DOUBLE_EQ(model.moonAngle(), sky->moon.azimuth);
    EXPECT_NEAR(std::remainder(model.angle(ephemeris::ChartBody::Knoten) -
                                   (model.siderealAngle - sky->nodeLongitude),
                               360),
                0, 1e-9);
    EXPECT_EQ(model.ephemeris.planetLines.size(), 7U);
}

// The classic chart takes a southern place at its northern mirror point; the sky of the date
// takes it as itself.
TEST(SkyChart, SouthernPlaceWithItsSignedLatitude) {
    const chart::ChartInputs inputs = Inputs("27", "12", "1971", "15", "0");
    const ephemeris::Site sydney{33.866667, 151.2, 10, true};
    const ephemeris::Site mirror{33.866667, 151.2, 10, false};
    const auto classicSouth = chart::ComputeChart(inputs, sydney, QLocale::c());
    const auto classicMirror = chart::ComputeChart(inputs, mirror, QLocale::c());
    EXPECT_EQ(classicSouth.ephemeris.wheel, classicMirror.ephemeris.wheel);

    const auto skySouth = chart::ComputeChart(inputs, sydney, QLocale::c(), chart::SkyAngles);
    const auto skyMirror = chart::ComputeChart(inputs, mirror, QLocale::c(), chart::SkyAngles);
    EXPECT_EQ(skySouth.siderealAngle, skyMirror.siderealAngle);
    EXPECT_EQ(skySouth.sunAngle(), skyMirror.sunAngle());
    for (std::size_t n = 1; n < 9; ++n) {
        EXPECT_GT(std::fabs(skySouth.ephemeris.wheel[n] - skyMirror.ephemeris.wheel[n]), 1e-3) << n;
    }
}

// The default chart of 1571 stands some degrees from its sky: the sky of the date is another
// chart, drawn with the same geometry.
TEST(SkyChart, DefaultChartFromItsSky) {
    const chart::ChartInputs inputs = Inputs("27", "12", "1571", "15", "0");
    const auto classic = chart::ComputeChart(inputs, kDefaultSite, QLocale::c());
    const auto sky = chart::ComputeChart(inputs, kDefaultSite, QLocale::c(), chart::SkyAngles);
    EXPECT_FALSE(classic.ephemeris.skyOfDate);
    EXPECT_FALSE(classic.ephemeris.deltaTSeconds.has_value());
    EXPECT_EQ(sky.geometry.R, classic.geometry.R);
    EXPECT_EQ(sky.ephemeris.momentJd, classic.ephemeris.momentJd);
    EXPECT_GT(std::fabs(sky.ephemeris.wheel[1] - classic.ephemeris.wheel[1]), 2);
}

// The sky's years hold on the clock of the fields, 1 January 1000, 0:00 (Julian calendar) to
// 31 December 3000, 23:59, in the zones furthest east and west, after the fields' roll-over;
// the classic chart takes every one of them.
TEST(SkyChart, TheSkysYearsOnTheLocalClock) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        const char* hour;
        const char* minute;
        bool drawn;
    };
    const Case kCases[] = {
        {"1", "1", "1000", "0", "0", true},   {"31", "12", "999", "23", "59", false},
        {"31", "12", "999", "24", "0", true}, {"31", "12", "3000", "23", "59", true},
        {"1", "1", "3001", "0", "0", false},  {"31", "12", "3000", "23", "60", false},
        {"1", "1", "500", "0", "0", false},   {"19", "12", "999", "12", "0", false},
        {"8", "1", "3000", "12", "0", true},
    };
    for (const double zone : {-12.0, 14.0}) {
        const ephemeris::Site site{48.75, 8.87, zone};
        for (const Case& c : kCases) {
            const chart::ChartInputs inputs = Inputs(c.day, c.month, c.year, c.hour, c.minute);
            const std::string name = std::string(c.year) + "-" + c.month + "-" + c.day + " " +
                                     c.hour + ":" + c.minute + " zone " + std::to_string(zone);
            if (c.drawn) {
                EXPECT_NO_THROW(chart::ComputeChart(inputs, site, QLocale::c(), chart::SkyAngles))
                    << name;
            } else {
                EXPECT_THROW(chart::ComputeChart(inputs, site, QLocale::c(), chart::SkyAngles),
                             chart::NoSkyOfDate)
                    << name;
            }
            EXPECT_NO_THROW(chart::ComputeChart(inputs, site, QLocale::c())) << name;
        }
    }
}

}  // namespace
