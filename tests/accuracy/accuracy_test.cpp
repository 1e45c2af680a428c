// SPDX-License-Identifier: GPL-3.0-or-later
// The two sides of the accuracy comparison: the chart's side against the default chart's worked
// figures, the reference's conventions against the chart's where both should agree (around the
// year 2000, when the chart's planets need no precession), and the measures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "program_sky.h"
#include "reference_sky.h"
#include "statistics.h"

namespace {

using namespace accuracy;

constexpr Birth kDefaultChart{1571, 12, 27, 15, 0, 48.75, 8.87, 1};

// 27 December 1571, 15:00 at Weil der Stadt: the chart's wheel angles and Moon.
TEST(AccuracySky, ProgramSideGivesTheDefaultChartsAngles) {
    const ProgramSky sky = ComputeProgramSky(kDefaultChart);
    EXPECT_NEAR(sky.momentJd, 2295226.083333, 1e-6);
    const double planetLines[kPlanetCount] = {37.45912, 26.07763, 120.02725, 322.21712,
                                              84.14405, 35.05828, 228.81614};
    for (std::size_t k = 0; k < kPlanetCount; ++k) {
        EXPECT_DOUBLE_EQ(sky.bodies[IndexOf(ephemeris::ChartPlanet(k))].wheelAngle, planetLines[k])
            << kBodyNames[IndexOf(ephemeris::ChartPlanet(k))];
    }
    EXPECT_NEAR(sky.bodies[IndexOf(ChartBody::Sonne)].wheelAngle, 46.391, 5e-4);
    EXPECT_NEAR(sky.bodies[IndexOf(ChartBody::Mond)].wheelAngle, 252.428, 5e-4);
    EXPECT_NEAR(sky.bodies[IndexOf(ChartBody::Knoten)].wheelAngle, 201.211, 5e-4);
    EXPECT_NEAR(sky.bodies[IndexOf(ChartBody::Mond)].position.longitude, 62.8658, 5e-5);
    EXPECT_NEAR(sky.bodies[IndexOf(ChartBody::Mond)].position.latitude, 16.6021, 5e-5);
    EXPECT_NEAR(sky.bodies[IndexOf(ChartBody::Knoten)].position.longitude, 122.7572, 5e-5);
}

TEST(AccuracySky, SouthernPlaceIsItsNorthernMirror) {
    Birth south = kDefaultChart;
    south.latitude = -kDefaultChart.latitude;
    const ProgramSky mirrored = ComputeProgramSky(south);
    const ProgramSky north = ComputeProgramSky(kDefaultChart);
    for (std::size_t n = 0; n < kBodyCount; ++n) {
        EXPECT_EQ(mirrored.bodies[n].wheelAngle, north.bodies[n].wheelAngle) << kBodyNames[n];
    }
}

// Around 2000 the chart's planets stand within a degree or so of the sky, so the reference's
// azimuths must count from the same zero in the same sense, and its sidereal angle less the
// longitude must land where the chart puts the Sun and the node.
TEST(AccuracySky, ReferenceAgreesWithTheChartAround2000) {
    struct Limit {
        std::size_t body;
        double degrees;
    };
    const Limit limits[] = {{IndexOf(ChartBody::Sonne), 5},     {IndexOf(ChartBody::Merkur), 1.5},
                            {IndexOf(ChartBody::Venus), 1.5},   {IndexOf(ChartBody::Mars), 1.5},
                            {IndexOf(ChartBody::Jupiter), 1.5}, {IndexOf(ChartBody::Saturn), 2},
                            {IndexOf(ChartBody::Uranus), 1.5},  {IndexOf(ChartBody::Neptun), 1.5},
                            {IndexOf(ChartBody::Mond), 3},      {IndexOf(ChartBody::Knoten), 2.5}};
    const Birth births[] = {{2000, 1, 1, 12, 0, 48.75, 8.87, 1},
                            {2001, 7, 14, 3, 30, 40.716667, -74, -5},
                            {1999, 10, 2, 21, 45, -33.866667, 151.2, 10}};
    for (const Birth& birth : births) {
        const ProgramSky ours = ComputeProgramSky(birth);
        const ReferenceSky theirs =
            ComputeReferenceSky(ours.momentJd, std::fabs(birth.latitude), birth.longitude);
        for (const Limit& limit : limits) {
            const double difference = WrapDifference(ours.bodies[limit.body].wheelAngle -
                                                     theirs.bodies[limit.body].wheelAngle);
            EXPECT_LT(std::fabs(difference), limit.degrees)
                << kBodyNames[limit.body] << " on " << birth.year << "-" << birth.month;
        }
    }
}

// The sky chart against the reference seen from the same place, a southern one as itself:
// within the hundredth of a degree the sky chart is made for, and not the mirror point's.
TEST(AccuracySky, SkyChartStandsWhereTheReferenceHasTheSky) {
    const Birth births[] = {{1571, 12, 27, 15, 0, 48.75, 8.87, 1},
                            {1820, 6, 1, 6, 15, -34.6, -58.383333, -3},
                            {2001, 7, 14, 3, 30, -33.866667, 151.2, 10}};
    for (const Birth& birth : births) {
        const ProgramSky ours = ComputeSkyChart(birth);
        const ReferenceSky theirs =
            ComputeReferenceSky(ours.momentJd, birth.latitude, birth.longitude);
        const ReferenceSky mirror =
            ComputeReferenceSky(ours.momentJd, std::fabs(birth.latitude), birth.longitude);
        for (std::size_t n = 0; n < kBodyCount; ++n) {
            const BodyPlace& reference =
                n == IndexOf(ChartBody::Knoten) ? theirs.meanNode : theirs.bodies[n];
            EXPECT_LT(std::fabs(WrapDifference(ours.bodies[n].wheelAngle - reference.wheelAngle)),
                      0.03)
                << kBodyNames[n] << " in " << birth.year;
            if (birth.latitude < 0 && !OnEcliptic(n)) {
                EXPECT_GT(std::fabs(WrapDifference(ours.bodies[n].wheelAngle -
                                                   mirror.bodies[n].wheelAngle)),
                          0.1)
                    << kBodyNames[n] << " in " << birth.year;
            }
        }
    }
}

TEST(AccuracyMeasures, AngularDistance) {
    struct Case {
        SpherePoint a, b;
        double degrees;
    };
    const Case cases[] = {
        {{0, 0}, {90, 0}, 90},
        {{350, 10}, {10, 10}, 19.6931038797},  // across 0 h (haversine)
        {{123, 89}, {303, 89}, 2},             // over the pole
        {{0, 0}, {180, 0}, 180},
        {{40, -20}, {40, -20.000001}, 0.000001},  // tiny distances keep their digits
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngularDistance(c.a, c.b), c.degrees, 1e-9)
            << c.a.longitude << "," << c.a.latitude << " to " << c.b.longitude << ","
            << c.b.latitude;
    }
}

TEST(AccuracyMeasures, WrapDifference) {
    const double cases[][2] = {{190, -170}, {-190, 170},   {180, 180},      {-180, 180},
                               {540, 180},  {359.5, -0.5}, {-720.25, -0.25}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(WrapDifference(c[0]), c[1]) << c[0];
    }
}

TEST(AccuracyMeasures, Quantile) {
    const std::vector<double> values{4, 1, 3, 2};
    EXPECT_DOUBLE_EQ(Quantile(values, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Quantile(values, 1), 4);
    EXPECT_DOUBLE_EQ(Quantile(values, 0), 1);
    EXPECT_NEAR(Quantile(values, 0.95), 3.85, 1e-12);
    EXPECT_DOUBLE_EQ(Quantile({7}, 0.95), 7);
}

}  // namespace
