// SPDX-License-Identifier: GPL-3.0-or-later
// The opposition search on lists of wheel angles: which pairs get a line, and where it runs.
#include "chart/chart_model.h"
#include "render_process.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

using ephemeris::ChartBody;

// Sonne at `first`, Merkur at `second`, the other seven bodies a quarter turn from Sonne,
// where they oppose neither of the two nor each other.
std::array<double, ephemeris::kListedBodyCount> Angles(double first, double second) {
    std::array<double, ephemeris::kListedBodyCount> angles{};
    angles.fill(first + 90);
    angles[0] = first;
    angles[1] = second;
    return angles;
}

TEST(Oppositions, MoreThan170AndLessThan190DegreesApart) {
    const chart::ChartGeometry g = chart::ChartGeometry::ForArea({709, 602});
    struct Case {
        double first;
        double second;
        bool line;
    };
    for (const Case& c : {
             Case{0, 170, false},  // the window's ends draw nothing
             Case{0, 190, false},
             Case{190, 0, false},
             Case{170, 0, false},
             Case{0, 170.000001, true},
             Case{0, 189.999999, true},
             Case{0, 180, true},
             Case{200, 20, true},
             Case{355, 175, true},  // across 0 degrees
             Case{5, 185, true},
             Case{0, 0, false},
             Case{0, 90, false},
             // The difference is taken into 0 to 360 once: the sun's angle is not reduced.
             Case{540, 0, true},
             Case{550, 0, false},
             Case{-10, 180, false},
             Case{-10, 179, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.first << " and " << c.second);
        const std::vector<chart::Opposition> found =
            chart::FindOppositions(Angles(c.first, c.second), g);
        ASSERT_EQ(found.size(), c.line ? 1U : 0U);
        if (c.line) {
            EXPECT_EQ(found[0].first, ChartBody::Sonne);
            EXPECT_EQ(found[0].second, ChartBody::Merkur);
            // Sonne (list number 1) at radius Ri - 28, Merkur (2) at Ri - 36.
            EXPECT_EQ(found[0].from, g.at(c.first, g.Ri - 28));
            EXPECT_EQ(found[0].to, g.at(c.second, g.Ri - 36));
        }
    }
}

TEST(Oppositions, EveryPairOfTheListIsSearched) {
    const chart::ChartGeometry g = chart::ChartGeometry::ForArea({709, 602});
    // Four bodies at 0 and five at 180: each of the 4 x 5 pairs across.
    std::array<double, ephemeris::kListedBodyCount> angles{0, 180, 0, 180, 0, 180, 0, 180, 180};
    EXPECT_EQ(chart::FindOppositions(angles, g).size(), 20U);
    angles.fill(42);
    EXPECT_TRUE(chart::FindOppositions(angles, g).empty());
}

// Venus and Uranus, on radii of equal length and opposite sign, meet in the pixel (531, 141):
// a line of no length, one lime pixel in the PNG and the same pixel in the SVG.
TEST(Oppositions, LineOfNoLengthIsOnePixelInBothPictures) {
    QTemporaryDir dir;
    const QString png = dir.filePath("c.png");
    const QString svg = dir.filePath("c.svg");
    const RunResult result = RunRender(
        {"--day=2", "--month=8", "--year=-598", "--hour=21", "--minute=24", "--lat=-64.4249",
         "--lon=176.4295", "--zone=-12", "--size=1031x278", "--png=" + png, "--svg=" + svg});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QImage bitmap = QImage(png).convertToFormat(QImage::Format_RGB32);
    QImage picture(bitmap.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QSvgRenderer renderer(svg);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    EXPECT_EQ(bitmap.pixel(531, 141), qRgb(0, 255, 0));
    EXPECT_EQ(picture.pixel(531, 141), bitmap.pixel(531, 141));
}

}  // namespace
