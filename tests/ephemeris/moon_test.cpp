// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/moon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "default_chart.h"
#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/nutation.h"

using namespace ephemeris;

namespace {

// Compares the Moon computation with worked numbers stage by stage: the arguments, the series
// sums, nutation and phase angle, then the finished position, so that a failure shows the stage
// where the values first part. MoonAt collects the output parameters of MoonPosition in one struct
// for the tests that start from a Julian day. Further tests cover the epoch itself, a longitude
// below zero, the default chart through ComputeChartEphemeris, and dates so distant that only
// ranges can be checked.
MoonResults MoonAt(double jd) {
    MoonResults m{};
    MoonPosition(jd, m.ra, m.dec, m.illuminatedFraction, m.distanceKm, m.node, m.perigee,
                 m.longitude);
    return m;
}

// A worked value and the number of decimals it is given to.
struct Value {
    double value;
    // Sets the tolerance of the comparison, so raising it without supplying more digits in value
    // makes the test fail.
    int decimals;
};

// Allows half a unit in the last given decimal, so 6 decimals accept a difference of 5e-7. The
// extra 1e-12 leaves room for floating-point rounding, which matters most for T with its 12
// decimals.
void ExpectValue(double actual, Value expected, const char* what, double jd) {
    EXPECT_NEAR(actual, expected.value, 0.5 * std::pow(10.0, -expected.decimals) + 1e-12)
        << what << " at jd " << jd;
}

struct WorkedExample {
    double jd;
    // T counts Julian centuries of 36525 days from J2000.0: (2448724.5 - 2451545) / 36525 =
    // -0.077221 in the first example.
    Value T, meanLongitude, elongation, sunAnomaly, moonAnomaly, latitudeArgument, eccentricity;
    // The units show in the first example. sumL is in millionths of a degree and deltaPsi in arc
    // seconds: 134.2901863 - 1.1281896 + 16.482898 / 3600 = 133.166575, the longitude. sumR is in
    // thousandths of a kilometre: 385000.56 - 16590.88 = 368409.68, the distance.
    Value sumL, sumB, sumR, deltaPsi, deltaEpsilon, phaseAngle;
    Value ra, dec, fraction, distanceKm, node, perigee, longitude;
};

// 1992 April 12.0, J2000.0, and 27 December 1571 0 h UT, far enough back for thousands of
// reduction steps per element.
const WorkedExample kExamples[] = {
    {2448724.5,         {-0.077221081451, 12}, {134.2901863, 7}, {113.8423086, 7}, {97.6435136, 7},
     {5.1508393, 7},    {219.8897262, 7},      {1.000194244, 9}, {-1128189.56, 2}, {-3229395.91, 2},
     {-16590875.47, 2}, {16.482898, 6},        {1.223239, 6},    {68.883350, 6},   {134.687711, 6},
     {13.768301, 6},    {0.680134, 6},         {368409.68, 2},   {274.400650, 6},  {129.139542, 6},
     {133.166575, 6}},
    {2451545.0,        {0, 12},         {218.3164591, 7}, {297.8502042, 7}, {357.5291092, 7},
     {134.9634114, 7}, {93.2720993, 7}, {1, 9},           {5002660.00, 2},  {5171350.53, 2},
     {17444255.51, 2}, {-14.031357, 6}, {-5.761368, 6},   {-122.787434, 6}, {222.444082, 6},
     {-10.897562, 6},  {0.229238, 6},   {402444.82, 2},   {125.044550, 6},  {83.353243, 6},
     {223.315222, 6}},
    {2295225.5,        {-4.279794661191, 12}, {50.5828342, 7},  {126.0135280, 7}, {8.9830496, 7},
     {101.9610439, 7}, {287.7949022, 7},      {1.010632420, 9}, {6134323.97, 2},  {-4787305.43, 2},
     {9052249.71, 2},  {-14.233930, 6},       {-5.462289, 6},   {48.149875, 6},   {55.549280, 6},
     {14.805457, 6},   {0.833592, 6},         {394052.81, 2},   {122.788124, 6},  {308.621985, 6},
     {56.713204, 6}},
};

TEST(MoonPosition, WorkedExamples) {
    for (const WorkedExample& x : kExamples) {
        const ephemeris::LunarArguments a = ephemeris::EvaluateLunarArguments(x.jd);
        ExpectValue(a.T, x.T, "T", x.jd);
        ExpectValue(a.meanLongitude, x.meanLongitude, "L'", x.jd);
        ExpectValue(a.elongation, x.elongation, "D", x.jd);
        ExpectValue(a.sunAnomaly, x.sunAnomaly, "M", x.jd);
        ExpectValue(a.moonAnomaly, x.moonAnomaly, "M'", x.jd);
        ExpectValue(a.latitudeArgument, x.latitudeArgument, "F", x.jd);
        ExpectValue(a.eccentricity, x.eccentricity, "E", x.jd);

        // The sums are built from the arguments just checked, so if both groups fail, look at the
        // arguments first.
        const ephemeris::LunarSums s = ephemeris::EvaluateLunarSums(a);
        ExpectValue(s.longitude, x.sumL, "sum l", x.jd);
        ExpectValue(s.latitude, x.sumB, "sum b", x.jd);
        ExpectValue(s.distance, x.sumR, "sum r", x.jd);

        double deltaPsi = 0;
        double deltaEpsilon = 0;
        Nutation(x.jd, deltaPsi, deltaEpsilon);
        ExpectValue(deltaPsi, x.deltaPsi, "delta psi", x.jd);
        ExpectValue(deltaEpsilon, x.deltaEpsilon, "delta epsilon", x.jd);
        ExpectValue(ephemeris::LunarPhaseAngle(a), x.phaseAngle, "phase angle", x.jd);

        // MoonPosition starts again from the Julian day and takes none of the intermediate results
        // above, so this also checks how it joins the stages.
        const MoonResults m = MoonAt(x.jd);
        ExpectValue(m.ra, x.ra, "ra", x.jd);
        ExpectValue(m.dec, x.dec, "dec", x.jd);
        ExpectValue(m.illuminatedFraction, x.fraction, "fraction", x.jd);
        ExpectValue(m.distanceKm, x.distanceKm, "distance", x.jd);
        ExpectValue(m.node, x.node, "node", x.jd);
        ExpectValue(m.perigee, x.perigee, "perigee", x.jd);
        ExpectValue(m.longitude, x.longitude, "longitude", x.jd);
    }
}

// T is 0 at this date, so every term with a power of T vanishes and only the constant is left.
// That is why exact equality can be asked for here.
TEST(MoonPosition, AtJ2000ThePolynomialsGiveTheirConstants) {
    const MoonResults m = MoonAt(2451545.0);
    EXPECT_EQ(m.node, 125.04455);
    EXPECT_EQ(m.perigee, 83.353243);
    EXPECT_EQ(ephemeris::EvaluateLunarArguments(2451545.0).eccentricity, 1);
}

TEST(MoonPosition, LongitudeBelowZeroIsDeliveredUnreduced) {
    const double jd = 2451556.0;
    ExpectValue(ephemeris::EvaluateLunarArguments(jd).meanLongitude, {3.2568204, 7}, "L'", jd);
    // The mean longitude of 3.26 is already reduced, and the periodic terms then take it below
    // zero to -3.68. Adding a turn to the longitude would break this expectation, while the right
    // ascension is expected within the turn, at 358.30.
    const MoonResults m = MoonAt(jd);
    ExpectValue(m.longitude, {-3.681729, 6}, "longitude", jd);
    ExpectValue(m.ra, {358.297571, 6}, "ra", jd);
    ExpectValue(m.dec, {-5.323228, 6}, "dec", jd);
}

TEST(MoonChart, DefaultChart) {
    const ephemeris::MoonResults moon =
        ephemeris::ComputeChartEphemeris(kDefaultBirth, kDefaultSite).moon;
    // 5e-5 is half a unit in the fourth decimal.
    EXPECT_NEAR(moon.ra, kDefaultMoonRa, 5e-5);
    EXPECT_NEAR(moon.dec, kDefaultMoonDec, 5e-5);
    EXPECT_NEAR(moon.node, kDefaultMoonNode, 5e-5);
}

// From about year 287 million a step of 360 no longer changes the fast elements.
TEST(MoonPosition, FarFutureEndsWithResultsInRange) {
    // 1.05e11 days are about 287 million years, close to where the steps stop having an effect;
    // the other two dates lie far beyond it on either side of the epoch.
    for (const double jd : {1.05e11, 1e12, -1e12}) {
        const MoonResults m = MoonAt(jd);
        EXPECT_GE(m.ra, 0) << jd;
        EXPECT_LE(m.ra, 360) << jd;
        EXPECT_GE(m.dec, -90) << jd;
        EXPECT_LE(m.dec, 90) << jd;
        EXPECT_GE(m.node, 0) << jd;
        EXPECT_LE(m.node, 360) << jd;
        EXPECT_GE(m.perigee, 0) << jd;
        EXPECT_LE(m.perigee, 360) << jd;
        EXPECT_TRUE(std::isfinite(m.illuminatedFraction) && std::isfinite(m.distanceKm) &&
                    std::isfinite(m.longitude))
            << jd;
    }
}

}  // namespace
