// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's PNG files: decoded by the toolkit's reader they give back every pixel, the
// physical pixel size and the format, whatever the image's size and colours.
#include "chart/png_encoder.h"
#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "default_chart.h"
#include "scoped_site.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <stdexcept>

namespace {

QImage DefaultChartBitmap() {
    const ScopedSite site(kDefaultSite);
    chart::PlainHost host;
    host.place = QStringLiteral("Weil der Stadt, D");
    return chart::DrawChartBitmap(host);
}

// Every colour may occur, in rows of any width (odd ones leave the RGB rows unaligned).
QImage Noise(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(1571);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, random.generate() | 0xFF000000U);
        }
    }
    return image;
}

void ExpectSamePicture(const QImage& image, const QByteArray& png) {
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage decoded = QImage::fromData(png, "png");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, image.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(decoded.dotsPerMeterX(), image.dotsPerMeterX());
    EXPECT_EQ(decoded.dotsPerMeterY(), image.dotsPerMeterY());
}

TEST(PngEncoder, GivesBackEveryPixel) {
    ExpectSamePicture(DefaultChartBitmap(), chart::EncodePng(DefaultChartBitmap()));
    for (const QSize size : {QSize(1, 1), QSize(1, 300), QSize(300, 1), QSize(42, 42),
                             QSize(333, 77), QSize(2000, 400)}) {
        SCOPED_TRACE(size.width());
        const QImage image = Noise(size);
        ExpectSamePicture(image, chart::EncodePng(image));
    }
}

TEST(PngEncoder, KeepsThePhysicalPixelSize) {
    QImage image = Noise(QSize(20, 10));
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(5000);
    ExpectSamePicture(image, chart::EncodePng(image));
}

TEST(PngEncoder, OpaqueFormatsAreWrittenAsTheirColours) {
    const QImage chart = DefaultChartBitmap().copy(300, 200, 101, 99);
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_Grayscale8, QImage::Format_RGB16}) {
        SCOPED_TRACE(int(format));
        const QImage image = chart.convertToFormat(format);
        ExpectSamePicture(image, chart::EncodePng(image));
    }
}

TEST(PngEncoder, RefusesWhatItCannotWriteFaithfully) {
    EXPECT_THROW(chart::EncodePng(QImage()), std::invalid_argument);
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(Qt::transparent);
    EXPECT_THROW(chart::EncodePng(translucent), std::invalid_argument);
}

// The default chart's file is no larger than the toolkit's writer makes of the same bitmap.
TEST(PngEncoder, DefaultChartIsNoLargerThanTheToolkitsFile) {
    const QImage bitmap = DefaultChartBitmap();
    QByteArray toolkit;
    QBuffer buffer(&toolkit);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(bitmap));
    EXPECT_LE(chart::EncodePng(bitmap).size(), toolkit.size());
}

}  // namespace
