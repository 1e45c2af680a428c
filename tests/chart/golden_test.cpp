// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's SVG and JSON of the charts in golden/charts.txt byte for byte as they were
// made, its PNG pixel for pixel, with the same physical pixel size and in a file no larger
// (scripts/make-golden-charts.sh remakes them when an output is meant to change).
#include "render_process.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct GoldenChart {
    QString name;
    QStringList arguments;
};

std::vector<GoldenChart> GoldenCharts() {
    std::vector<GoldenChart> charts;
    const QString list = QString::fromUtf8(ReadAll(QStringLiteral(HOROSKOP_GOLDEN "/charts.txt")));
    for (const QString& line : list.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#')) {
            QStringList fields = line.split(u'\t');
            charts.push_back({fields.takeFirst(), fields});
        }
    }
    return charts;
}

TEST(GoldenCharts, RendererOutputsAreUnchanged) {
    const std::vector<GoldenChart> charts = GoldenCharts();
    ASSERT_GE(charts.size(), 10U);
    QTemporaryDir dir;
    for (const GoldenChart& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        const QString png = dir.filePath(chart.name + QStringLiteral(".png"));
        const QString svg = dir.filePath(chart.name + QStringLiteral(".svg"));
        const RunResult result =
            RunRender(chart.arguments + QStringList{QStringLiteral("--png=") + png,
                                                    QStringLiteral("--svg=") + svg,
                                                    QStringLiteral("--json")});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QString golden = QStringLiteral(HOROSKOP_GOLDEN "/") + chart.name;
        EXPECT_EQ(result.out, ReadAll(golden + QStringLiteral(".json")));
        const QByteArray pngBytes = ReadAll(png);
        const QByteArray goldenPng = ReadAll(golden + QStringLiteral(".png"));
        const QImage picture = QImage::fromData(pngBytes, "png");
        const QImage goldenPicture = QImage::fromData(goldenPng, "png");
        ASSERT_FALSE(goldenPicture.isNull());
        // Whole pictures, without printing megabytes of difference.
        EXPECT_TRUE(picture == goldenPicture) << "PNG pixels differ";
        EXPECT_EQ(picture.format(), goldenPicture.format());
        EXPECT_EQ(picture.dotsPerMeterX(), goldenPicture.dotsPerMeterX());
        EXPECT_EQ(picture.dotsPerMeterY(), goldenPicture.dotsPerMeterY());
        EXPECT_LE(pngBytes.size(), goldenPng.size());
        EXPECT_TRUE(ReadAll(svg) == ReadAll(golden + QStringLiteral(".svg"))) << "SVG differs";
    }
}

// Beside the byte comparison, which a careless re-blessing would accept: what the default
// chart must show, from its drawing rules (radii, colours, caption places).
QJsonObject GoldenJson(const char* name) {
    return QJsonDocument::fromJson(ReadAll(QStringLiteral(HOROSKOP_GOLDEN "/%1.json").arg(name)))
        .object();
}

int PixelsNear(const QImage& image, QPoint centre, int reach, QRgb colour) {
    int count = 0;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y) {
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(GoldenCharts, DefaultChartShowsItsRingsNumbersAndCaptions) {
    const QImage png = QImage(QStringLiteral(HOROSKOP_GOLDEN "/default.png"))
                           .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(709, 602));
    const QJsonObject json = GoldenJson("default");
    const QJsonObject g = json["geometry"].toObject();
    ASSERT_EQ(g, (QJsonObject{{"cx", 354}, {"cy", 301}, {"R", 281}, {"Rm", 211}, {"Ri", 140}}));
    constexpr double kRadian = 3.14159265358979323846 / 180;
    const double S = json["sidereal_angle"].toDouble();
    // The zodiac ring is light cyan in the middle of each sign, near its outer edge; wheel
    // angles count clockwise from the top.
    for (int k = 0; k < 12; ++k) {
        const double theta = (S + 15 + 30 * k) * kRadian;
        const QPoint at(354 + int(std::lround(274 * std::sin(theta))),
                        301 - int(std::lround(274 * std::cos(theta))));
        EXPECT_EQ(png.pixel(at), qRgb(192, 255, 255)) << "sign " << k;
    }
    // The house ring is light yellow outside its numbers, and each number, j + 1 at
    // (cx - dx, cy + dy) and j + 7 at (cx + dx, cy - dy) for psi = 30 j + 15 and radius 175.5,
    // is red.
    for (int j = 0; j < 6; ++j) {
        const double psi = (30 * j + 15) * kRadian;
        const int dx = int(std::lround(175.5 * std::cos(psi)));
        const int dy = int(std::lround(175.5 * std::sin(psi)));
        const int ringX = int(std::lround(204 * std::cos(psi)));
        const int ringY = int(std::lround(204 * std::sin(psi)));
        for (const int side : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "house " << (side > 0 ? j + 1 : j + 7));
            EXPECT_GT(PixelsNear(png, {354 - side * dx, 301 + side * dy}, 10, qRgb(255, 0, 0)), 15);
            EXPECT_EQ(png.pixel(354 - side * ringX, 301 + side * ringY), qRgb(255, 255, 192));
        }
    }
    // The captions: the date line from (20, 542), the place line from (20, 562), black on
    // white, nothing to the left of them.
    EXPECT_EQ(json["captions"].toArray(),
              (QJsonArray{"27.12.1571; 15 Uhr 0", "Weil der Stadt, D"}));
    for (const int top : {542, 562}) {
        int black = 0;
        for (int y = top; y < top + 14; ++y) {
            for (int x = 0; x < 200; ++x) {
                const bool dark = qGray(png.pixel(x, y)) < 64;
                black += dark ? 1 : 0;
                EXPECT_FALSE(dark && x < 20) << x << "," << y;
            }
        }
        EXPECT_GT(black, 60) << "caption at " << top;
    }
}

// Rise and set: hours of the day, or at the pole -2 (always above the horizon) for a planet
// north of the equator and -1 (always below) for one south of it.
TEST(GoldenCharts, RiseAndSetAreHoursOrThePolesMarks) {
    for (const QJsonValue planet : GoldenJson("default")["planets"].toArray()) {
        for (const char* key : {"rise", "set"}) {
            const double hours = planet[QLatin1String(key)].toDouble(-100);
            EXPECT_TRUE(hours >= 0 && hours < 24) << key << " " << hours;
        }
    }
    const QJsonObject pole = GoldenJson("calendar-change-north-pole");
    EXPECT_EQ(pole["site"].toObject()["latitude"].toDouble(), 90);
    for (const QJsonValue planet : pole["planets"].toArray()) {
        const double dec = planet["DecDegrees"].toDouble() + planet["DecMinutes"].toDouble() / 60;
        const double mark = dec > 0 ? -2 : -1;
        EXPECT_EQ(planet["rise"].toDouble(), mark) << planet["name"].toString().toStdString();
        EXPECT_EQ(planet["set"].toDouble(), mark) << planet["name"].toString().toStdString();
    }
}

TEST(GoldenCharts, PolesAndDateLineAreAccepted) {
    for (const auto& [lat, lon] : {std::pair{"90", "180"}, {"-90", "-180"}, {"90", "-180"}}) {
        const RunResult result =
            RunRender({"--day=27", "--month=12", "--year=1571", "--hour=15", "--minute=0",
                       QStringLiteral("--lat=%1").arg(lat), QStringLiteral("--lon=%1").arg(lon),
                       "--zone=12", "--json"});
        EXPECT_EQ(result.exitCode, 0) << lat << " " << lon;
        const QJsonObject site = QJsonDocument::fromJson(result.out).object()["site"].toObject();
        EXPECT_EQ(site["latitude"].toDouble(), 90);
        EXPECT_EQ(site["longitude"].toDouble(), QByteArray(lon).toDouble());
    }
}

}  // namespace
