// SPDX-License-Identifier: GPL-3.0-or-later
// The default chart and the geometry of other chart areas, checked on the drawn bitmap.
#include "chart/chart_bitmap.h"
#include "chart/horoszeichnen.h"
#include "default_chart.h"
#include "default_chart_host.h"
#include "image_compare.h"
#include "scoped_site.h"

#include <gtest/gtest.h>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr QRgb kLime = qRgb(0, 255, 0);

// Each of the three channels must be below 96, so the pure blue of the horizon and the lime of the
// opposition line do not count as dark.
bool IsDark(QRgb pixel) {
    return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
}

// Projects p onto the line through a and b and clamps the position t to the segment, so a point
// past an end is measured to that end. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3,
// clamped to 1, and the distance is 5. The ends must differ, or the division has a zero divisor.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double t =
        std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Model and bitmap are made separately from one host, so a test can hold the computed numbers
// against the pixels drawn.
class DefaultChart : public ::testing::Test {
  protected:
    void SetUp() override {
        model = ModelOf(host);
        bitmap = chart::DrawChartBitmap(host);
    }
    // Declared before the host, so it is constructed first and destroyed last; the chart is
    // computed in SetUp while it exists.
    const ScopedSite site{kDefaultSite};
    DefaultChartHost host;
    chart::ChartModel model;
    QImage bitmap;
};

TEST_F(DefaultChart, GeometryAndPointer) {
    EXPECT_EQ(model.geometry.cx, 354);
    EXPECT_EQ(model.geometry.cy, 301);
    EXPECT_EQ(model.geometry.R, 281);
    EXPECT_EQ(model.geometry.Rm, 211);
    EXPECT_EQ(model.geometry.Ri, 140);
    EXPECT_NEAR(model.ephemeris.siderealHours, kDefaultSiderealHours, 1e-6);
    // The sidereal time in degrees, 15 to the hour: 21:35:52 is about 21.598 hours, which gives
    // about 323.97.
    EXPECT_NEAR(model.siderealAngle, 323.96814, 1e-5);
    EXPECT_EQ(model.ariesTip, QPoint(179, 61));
    EXPECT_NEAR(model.ephemeris.momentJd, kDefaultMomentJd, 1e-6);
    EXPECT_NEAR(model.ephemeris.march21Jd, kDefaultMarch21Jd, 1e-6);
    EXPECT_NEAR(model.sunAngle(), 46.391, 1e-3);
    EXPECT_NEAR(model.moonAngle(), 252.428, 1e-3);
    EXPECT_NEAR(model.angle(ephemeris::ChartBody::Knoten), 201.211, 1e-3);
    // The pointer is blue from the centre to its tip; the horizon runs from x = 63 to 645.
    EXPECT_EQ(bitmap.pixel(354, 301), qRgb(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(63, 301), qRgb(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(645, 301), qRgb(0, 0, 255));
    // White just outside both ends fixes the length of the horizon: 354 - 281 - 10 = 63 and 354 +
    // 281 + 10 = 645.
    EXPECT_EQ(bitmap.pixel(62, 301), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(646, 301), qRgb(255, 255, 255));
}

TEST_F(DefaultChart, OneOppositionLineSunToNeptune) {
    // An assertion that ends the test, because the next lines index the first opposition.
    ASSERT_EQ(model.oppositions.size(), 1U);
    EXPECT_EQ(std::make_pair(model.oppositions[0].first, model.oppositions[0].second),
              std::make_pair(ephemeris::ChartBody::Sonne, ephemeris::ChartBody::Neptun));
    // The line is wider (123) than high (114), so it has one pixel in each column from 312 to 435,
    // which makes the 124 steps counted on below.
    const QPointF from(435, 224);
    const QPointF to(312, 338);
    int onLine = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y) == kLime) {
                // The whole bitmap is scanned, so lime anywhere but along this segment fails too;
                // one pixel of slack allows for rounding to the grid.
                EXPECT_LE(DistanceToSegment(QPointF(x, y), from, to), 1.0) << x << "," << y;
                ++onLine;
            }
        }
    }
    // Most of the 124 pixel steps stay lime; icons darken the rest.
    EXPECT_GT(onLine, 80);
    EXPECT_EQ(bitmap.pixel(435, 224), kLime);
}

TEST_F(DefaultChart, IconCentres) {
    for (int n = 0; n < 10; ++n) {
        // Failures name the icon counting from 1, while the arrays count from 0.
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(model.iconCentres[n], kDefaultIconCentres[n]);
        EXPECT_GT(DarkPixelsAround(bitmap, kDefaultIconCentres[n]), 5);
    }
}

TEST_F(DefaultChart, TextsAndCaptions) {
    EXPECT_EQ(model.dateLine, QStringLiteral("27.12.1571; 15 Uhr 0"));
    EXPECT_EQ(model.placeLine, QStringLiteral("Weil der Stadt, D"));
    EXPECT_EQ(host.siderealTimeText, QStringLiteral("21:35:52"));
    EXPECT_EQ(host.lines, kDefaultPlanetLines);
    // "AC" in blue on its white box from (27, 286); the captions in black from x = 20.
    auto countColour = [&](QRect box, auto predicate) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                count += predicate(bitmap.pixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    };
    auto blue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80; };
    // The box ends at x = 56, short of the horizon's start at 63, so the horizon's blue cannot be
    // taken for the letters.
    EXPECT_GT(countColour(QRect(27, 286, 30, 25), blue), 30);
    EXPECT_EQ(countColour(QRect(0, 280, 26, 30), blue), 0);
    EXPECT_GT(countColour(QRect(20, 542, 120, 16), IsDark), 40);
    EXPECT_GT(countColour(QRect(20, 562, 120, 16), IsDark), 40);
    // Covers the height of both captions, so neither may begin left of its margin.
    EXPECT_EQ(countColour(QRect(0, 540, 19, 40), IsDark), 0);
}

TEST(ChartArea, TallerAndWiderAreasKeepTheWheelCentred) {
    const ScopedSite site(kDefaultSite);
    struct Case {
        QSize size;
        int cx, cy, R, Rm, Ri;
    };
    // The expected values follow from the smaller half of the area less 20: for 1000 x 500 that is
    // 250 - 20 = 230. Rm is three quarters of R and Ri half of it, with halves going to the even
    // number here: 172.5 gives 172 and 140.5 gives 140.
    for (const Case& c :
         {Case{{600, 900}, 300, 450, 280, 210, 140}, Case{{1000, 500}, 500, 250, 230, 172, 115},
          Case{{709, 602}, 354, 301, 281, 211, 140}}) {
        DefaultChartHost host;
        host.size = c.size;
        const chart::ChartModel model = ModelOf(host);
        const QImage bitmap = chart::DrawChartBitmap(host);
        EXPECT_EQ(bitmap.size(), c.size);
        EXPECT_EQ(model.geometry.cx, c.cx);
        EXPECT_EQ(model.geometry.cy, c.cy);
        EXPECT_EQ(model.geometry.R, c.R);
        EXPECT_EQ(model.geometry.Rm, c.Rm);
        EXPECT_EQ(model.geometry.Ri, c.Ri);
        // The horizon spans R + 10 either side of the centre.
        EXPECT_EQ(bitmap.pixel(c.cx - c.R - 10, c.cy), qRgb(0, 0, 255));
        EXPECT_EQ(bitmap.pixel(c.cx + c.R + 10, c.cy), qRgb(0, 0, 255));
        EXPECT_EQ(model.dateLine, QStringLiteral("27.12.1571; 15 Uhr 0"));
    }
}

// A bitmap's memory may be one kept from an earlier bitmap: bitmaps alive at once each keep
// their own pixels, and one drawn where another was shows nothing of it.
TEST(ChartArea, BitmapsAliveAtOnceKeepTheirOwnPixels) {
    const ScopedSite site(kDefaultSite);
    DefaultChartHost first;
    DefaultChartHost second;
    second.fields[0] = QStringLiteral("3");
    second.place = QStringLiteral("Prag");
    // A deep copy keeps the reference pixels in memory of their own, apart from whatever the
    // drawing reuses.
    const QImage firstAlone = chart::DrawChartBitmap(first).copy();
    const QImage secondAlone = chart::DrawChartBitmap(second).copy();
    // Were the two charts alike, the comparisons below could not tell one's pixels from the
    // other's.
    ASSERT_NE(firstAlone, secondAlone);
    // The three bitmaps of a round are released at its end; the second round swaps the charts, so
    // that reused memory can hold the other chart's pixels.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QImage a = chart::DrawChartBitmap(round == 0 ? first : second);
        const QImage b = chart::DrawChartBitmap(round == 0 ? second : first);
        const QImage c = chart::DrawChartBitmap(round == 0 ? first : second);
        // constBits does not detach the image, so the addresses compared are those of the pixels
        // as drawn.
        EXPECT_NE(a.constBits(), b.constBits());
        EXPECT_NE(b.constBits(), c.constBits());
        EXPECT_EQ(a, round == 0 ? firstAlone : secondAlone);
        EXPECT_EQ(b, round == 0 ? secondAlone : firstAlone);
        EXPECT_EQ(c, a);
    }
}

TEST(ChartLocale, PlanetLinesAreReadBackWithTheirSeparator) {
    const ScopedSite site(kDefaultSite);
    DefaultChartHost english(QLocale(QLocale::English, QLocale::UnitedStates));
    DefaultChartHost german(QLocale(QLocale::German, QLocale::Germany));
    const QImage englishChart = chart::DrawChartBitmap(english);
    const QImage germanChart = chart::DrawChartBitmap(german);
    EXPECT_EQ(german.lines[0], "37,45912");
    EXPECT_EQ(english.lines[0], "37.45912");
    // Equal wheels show that the decimal comma and the decimal point were each read back as the
    // same number.
    EXPECT_EQ(ModelOf(german).ephemeris.wheel, ModelOf(english).ephemeris.wheel);
    EXPECT_EQ(germanChart, englishChart);
    EXPECT_EQ(german.siderealTimeText, QStringLiteral("21:35:52"));
    // The American form counts twelve hours, 21 - 12 = 9, and only its beginning is compared,
    // leaving open what follows the seconds.
    EXPECT_TRUE(english.siderealTimeText.startsWith(QStringLiteral("9:35:52")));
}

}  // namespace

namespace {

// The model depends on its arguments alone: charts for many sites computed at once on several
// threads equal those computed one after the other.
TEST(ChartModel, ChartsOnSeveralThreadsEqualThoseInTurn) {
    DefaultChartHost host;
    const chart::ChartInputs inputs = chart::ReadChartInputs(host);
    std::vector<ephemeris::Site> sites;
    for (int n = 0; n < 16; ++n) {
        // The sites run from (0, -170, -11) to (82.5, 160, 11.5), all three values changing at
        // each step.
        sites.push_back({5.5 * n, -170 + 22.0 * n, -11 + 1.5 * n});
    }
    std::vector<chart::ChartModel> inTurn;
    for (const ephemeris::Site& site : sites) {
        inTurn.push_back(chart::ComputeChart(inputs, site, QLocale::c()));
    }
    // Sized beforehand, so each thread writes only its own element and the vector never
    // reallocates under them.
    std::vector<chart::ChartModel> atOnce(sites.size());
    {
        // Leaving this block destroys the jthreads, which joins them, so all the charts are
        // complete before the comparison.
        std::vector<std::jthread> threads;
        for (std::size_t n = 0; n < sites.size(); ++n) {
            // The index is captured by value because the loop goes on changing it while the
            // threads run; the inputs are shared and only read.
            threads.emplace_back(
                [&, n] { atOnce[n] = chart::ComputeChart(inputs, sites[n], QLocale::c()); });
        }
    }
    for (std::size_t n = 0; n < sites.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(atOnce[n].ephemeris.planetLines, inTurn[n].ephemeris.planetLines);
        EXPECT_EQ(atOnce[n].ephemeris.wheel, inTurn[n].ephemeris.wheel);
        EXPECT_EQ(atOnce[n].iconCentres, inTurn[n].iconCentres);
        EXPECT_EQ(atOnce[n].lstText, inTurn[n].lstText);
    }
    // Guards against a model that ignores the site, which would pass all the comparisons above.
    EXPECT_NE(inTurn[0].ephemeris.wheel, inTurn[1].ephemeris.wheel);
}

}  // namespace
