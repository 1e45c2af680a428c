// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's PNG files: decoded by the toolkit's reader they give back every pixel, the
// physical pixel size and the format, whatever the image's size and colours.
#include "chart/png_encoder.h"
#include "chart/chart_bitmap.h"
#include "chart/plain_host.h"
#include "default_chart.h"
#include "scoped_site.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <stdexcept>

namespace {

QImage DefaultChartBitmap(QSize size = QSize(709, 602)) {
    const ScopedSite site(kDefaultSite);
    chart::PlainHost host;
    host.place = QStringLiteral("Weil der Stadt, D");
    host.size = size;
    return chart::DrawChartBitmap(host);
}

// Every row the one above plus one in each channel: rows that the filter Up makes alike.
QImage Ramps(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y,
                           qRgb((x * 7 + y) & 0xFF, (x * 3 + y) & 0xFF, ((x ^ 0x55) + y) & 0xFF));
        }
    }
    return image;
}

QByteArray ToolkitPng(const QImage& image) {
    QByteArray toolkit;
    QBuffer buffer(&toolkit);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
    return toolkit;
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

// The charts' files are no larger than the toolkit's writer makes of the same bitmap: the
// default chart at its own size and at a size whose file also tries the filter Up.
TEST(PngEncoder, ChartsAreNoLargerThanTheToolkitsFiles) {
    for (const QSize size : {QSize(709, 602), QSize(1500, 1200)}) {
        SCOPED_TRACE(size.width());
        const QImage bitmap = DefaultChartBitmap(size);
        const QByteArray png = chart::EncodePng(bitmap);
        ExpectSamePicture(bitmap, png);
        EXPECT_LE(png.size(), ToolkitPng(bitmap).size());
    }
}

// The rows unfiltered and compressed at the encoder's level, in a file of their own: IHDR,
// pHYs and IDAT in their frames between the signature and IEND.
qsizetype UnfilteredFileSize(const QImage& image) {
    std::vector<unsigned char> rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.push_back(0);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            rows.insert(rows.end(),
                        {uchar(qRed(pixel)), uchar(qGreen(pixel)), uchar(qBlue(pixel))});
        }
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    std::vector<unsigned char> out(libdeflate_zlib_compress_bound(compressor, rows.size()));
    const std::size_t size =
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size());
    libdeflate_free_compressor(compressor);
    return qsizetype(8 + (12 + 13) + (12 + 9) + (12 + size) + 12);
}

// Of the two compressions of a large picture the smaller is kept: for a wide, low chart the
// filter Up makes the file larger, and the unfiltered one is kept.
TEST(PngEncoder, TheFilterUpIsKeptOnlyWhereItMakesTheFileSmaller) {
    const QImage bitmap = DefaultChartBitmap(QSize(2000, 300));
    ASSERT_GT(bitmap.dotsPerMeterX(), 0);
    const QByteArray png = chart::EncodePng(bitmap);
    ExpectSamePicture(bitmap, png);
    EXPECT_LE(png.size(), UnfilteredFileSize(bitmap));
}

// A large picture whose rows the filter Up makes alike gives back its pixels, in a file far
// smaller than its unfiltered rows would make; and one workspace kept from picture to picture,
// large and small, writes each as a workspace of its own does.
TEST(PngEncoder, AKeptWorkspaceWritesEachPictureAsANewOneDoes) {
    chart::PngWorkspace workspace;
    const QImage ramps = Ramps(QSize(1200, 800));
    const QByteArray rampsPng = chart::EncodePng(ramps, workspace);
    ExpectSamePicture(ramps, rampsPng);
    EXPECT_LT(rampsPng.size(), ToolkitPng(ramps).size() / 2);
    for (const QImage& image :
         {Noise(QSize(2000, 400)), DefaultChartBitmap(), Noise(QSize(1, 1)), Ramps(QSize(800, 600)),
          DefaultChartBitmap(QSize(1500, 1200)), Noise(QSize(333, 77))}) {
        SCOPED_TRACE(image.width());
        const QByteArray png = chart::EncodePng(image, workspace);
        ExpectSamePicture(image, png);
        EXPECT_EQ(png, chart::EncodePng(image));
    }
}

}  // namespace
