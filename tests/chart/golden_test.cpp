// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's SVG and JSON of the charts in golden/charts.txt byte for byte as they were
// made, its PNG pixel for pixel, with the same physical pixel size and in a file no larger
// (scripts/make-golden-charts.sh remakes them when an output is meant to change).
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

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
        QProcess process;
        process.start(QStringLiteral(HOROSKOP_RENDER),
                      chart.arguments + QStringList{QStringLiteral("--png=") + png,
                                                    QStringLiteral("--svg=") + svg,
                                                    QStringLiteral("--json")});
        ASSERT_TRUE(process.waitForFinished(30000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString golden = QStringLiteral(HOROSKOP_GOLDEN "/") + chart.name;
        EXPECT_EQ(process.readAllStandardOutput(), ReadAll(golden + QStringLiteral(".json")));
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

}  // namespace
