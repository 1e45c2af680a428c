// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_azimuths.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "by_name.h"
#include "default_chart.h"
#include "ephemeris/chart_ephemeris.h"

using namespace ephemeris;

namespace {

// Checks the planets' azimuth lines from the whole chart down to single numbers:
// ComputeChartEphemeris fills the list, ListPlanetAzimuths and AddPlanetAzimuth append to a
// vector, and HorizonAzimuth and FormatAzimuth give the angle and its text. The appended lines are
// compared with the default chart's, so the literal arguments 15, 48.75, 8.87 and 1 must keep
// describing the same case as kDefaultBirth and kDefaultSite. Azimuths count from south through
// west: 0 is south, 90 west, 180 north and 270 east.
constexpr double kPi = std::numbers::pi;

// The text counts as a number only if from_chars consumes all of it. "90,00000" stops at the comma
// and gives NaN, which the callers' isfinite check then rejects. A failed conversion leaves value
// at its initial NaN.
double Parse(const std::string& line) {
    double value = std::nan("");
    const auto result = std::from_chars(line.data(), line.data() + line.size(), value);
    return result.ptr == line.data() + line.size() ? value : std::nan("");
}

// The horizon rule seen from a latitude in degrees.
double AzimuthFrom(double latitude, double siderealHours, double raRadians, double decRadians) {
    const double phi = latitude * kPi / 180;
    return HorizonAzimuth(siderealHours, std::sin(phi), std::cos(phi), raRadians, decRadians);
}

TEST(PlanetAzimuths, DefaultChart) {
    const ephemeris::ChartEphemeris chart =
        ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite);
    EXPECT_NEAR(chart.momentJd, kDefaultMomentJd, 1e-6);
    EXPECT_NEAR(chart.dateJd, kDefaultDateJd, 1e-6);
    EXPECT_NEAR(chart.siderealHours, kDefaultSiderealHours, 1e-6);
    EXPECT_EQ(chart.planetLines, kDefaultPlanetLines);
}

TEST(PlanetAzimuths, DecimalSeparatorIsTheCallers) {
    std::vector<std::string> expected = kDefaultPlanetLines;
    for (std::string& line : expected) {
        // Only the first point is replaced. A line without one would make find return npos and
        // replace throw std::out_of_range.
        line.replace(line.find('.'), 1, ",");
    }
    EXPECT_EQ(ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite, ',').planetLines,
              expected);
}

TEST(PlanetAzimuths, AppendsSevenLinesPerCall) {
    ephemeris::ChartEphemeris chart = ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite);
    // The vector already holds the chart's seven lines and is not cleared by the call, so the new
    // ones start at index 7.
    ListPlanetAzimuths(chart.planetLines, chart.momentJd, 15, chart.dateJd, 48.75, 8.87, 1);
    // A fatal assertion, because begin() + 7 below is valid only if the lines are there.
    ASSERT_EQ(chart.planetLines.size(), 14U);
    EXPECT_EQ(std::vector<std::string>(chart.planetLines.begin() + 7, chart.planetLines.end()),
              kDefaultPlanetLines);
}

// The named step gives the default chart's line of each planet; a name outside the list is Venus.
TEST(PlanetAzimuths, NamedStepGivesTheListsLine) {
    const ephemeris::ChartEphemeris chart =
        ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite);
    const char* const names[] = {"Merkur", "Venus",  "Mars",   "Jupiter",
                                 "Saturn", "Uranus", "Neptun", "merkur"};
    std::vector<std::string> lines;
    for (const char* name : names) {
        AddPlanetAzimuth(lines, name, chart.momentJd, 15, chart.dateJd, 48.75, 8.87, 1, '.');
    }
    std::vector<std::string> expected = kDefaultPlanetLines;
    // Index 1 is Venus, the line expected for the lower-case "merkur" at the end of names.
    expected.push_back(kDefaultPlanetLines[1]);
    EXPECT_EQ(lines, expected);
}

// At the default place these two moments put Mars where rounding gives sin A = ±1.0000000000000002.
TEST(PlanetAzimuths, SineOfAzimuthPastOneGivesAFiniteAzimuth) {
    struct Case {
        ephemeris::BirthMoment birth;
        const char* mars;
    };
    for (const Case& c :
         {Case{{1966, 7, 12, 15, 39}, "90.00000"}, Case{{2011, 5, 1, 5, 41}, "270.00000"}}) {
        const ephemeris::ChartEphemeris chart =
            ephemeris::ComputeChartEphemeris(c.birth, kDefaultSite);
        // Stops before index 2, the line of Mars, is read from a list that is too short.
        ASSERT_EQ(chart.planetLines.size(), 7U);
        EXPECT_EQ(chart.planetLines[2], c.mars) << c.birth.year;
        for (const std::string& line : chart.planetLines) {
            EXPECT_TRUE(std::isfinite(Parse(line))) << line;
        }
    }
}

TEST(HorizonAzimuth, MeridianAndPrimeVertical) {
    struct Case {
        double siderealHours, raRadians, decRadians, latitude, expected;
    };
    const Case cases[] = {
        {6, kPi / 2, 10 * kPi / 180, 48.75, 0},    // on the meridian south of the zenith
        {6, kPi / 2, 70 * kPi / 180, 48.75, 180},  // on the meridian north of the zenith
        {6, 0, 0, 0, 90},                          // cos A = 0, sin A = 1: west
        {18, 0, 0, 0, 270},                        // cos A = 0, sin A = -1: east
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AzimuthFrom(c.latitude, c.siderealHours, c.raRadians, c.decRadians), c.expected,
                    1e-9)
            << c.siderealHours << ' ' << c.decRadians;
    }
}

TEST(HorizonAzimuth, NegativeHourAngleTakesOneTurn) {
    // θ = 0 h and α = 23 h give H = -23π/12, the same as π/12.
    EXPECT_NEAR(AzimuthFrom(48.75, 0, 23 * kPi / 12, 0.3), AzimuthFrom(48.75, 1, 0, 0.3), 1e-9);
}

TEST(HorizonAzimuth, AtTheZenithStaysFinite) {
    for (const double latitude : {90.0, 48.75, 0.0}) {
        for (const double hours : {0.0, 3.0, 12.0}) {
            const double azimuth =
                AzimuthFrom(latitude, hours, hours * kPi / 12, latitude * kPi / 180);
            EXPECT_TRUE(std::isfinite(azimuth)) << latitude << ' ' << hours;
            EXPECT_GE(azimuth, 0);
            EXPECT_LE(azimuth, 360);
        }
    }
}

TEST(FormatAzimuth, FiveDecimalsAndTheGivenSeparator) {
    struct Case {
        double azimuth;
        char separator;
        const char* expected;
    };
    for (const Case& c : {Case{123.45678, ',', "123,45678"}, Case{123.45678, '.', "123.45678"},
                          Case{0, ',', "0,00000"}, Case{359.999994, '.', "359.99999"}}) {
        EXPECT_EQ(ephemeris::FormatAzimuth(c.azimuth, c.separator), c.expected);
    }
}

// A line reads back to the value FormatAzimuth wrote, in the separator it was written with;
// what is not one whole number is refused with the line in the message.
TEST(ReadPlanetLine, ReadsItsLinesBackAndRefusesTheRest) {
    for (const char separator : {'.', ','}) {
        for (const double azimuth : {0.0, 37.45912, 359.99999}) {
            const std::string line = ephemeris::FormatAzimuth(azimuth, separator);
            EXPECT_EQ(ephemeris::ReadPlanetLine(line, separator),
                      std::stod(ephemeris::FormatAzimuth(azimuth, '.')))
                << line;
        }
    }
    for (const char* line : {"", "abc", "12,5x", "1 2", "12,5"}) {
        try {
            ephemeris::ReadPlanetLine(line, '.');
            ADD_FAILURE() << "read " << line;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(line), std::string::npos) << line;
        }
    }
}

// The program runs under the user's C locale; a German one must not turn the point into a comma.
TEST(FormatAzimuth, IgnoresTheCLocale) {
    // setlocale with a null pointer only queries. The name is copied because a later setlocale
    // call may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool german = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        // A refused name returns null and leaves the locale as it was, so the skip below has
        // nothing to restore.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            german = true;
            break;
        }
    }
    if (!german) {
        GTEST_SKIP() << "no German locale installed";
    }
    const std::string text = ephemeris::FormatAzimuth(1234.5, '.');
    // Restored before the check, so that later tests in the same process do not run under the
    // German locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "1234.50000");
}

}  // namespace
