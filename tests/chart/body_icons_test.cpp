// SPDX-License-Identifier: GPL-3.0-or-later
// The icons' own BMP decoder against the toolkit's image reader: the same pixels for the ten
// built-in icons and for BMP files of every row padding, bottom-up and top-down.
#include "chart/body_icons.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QResource>
#include <QtEndian>

namespace {

// Whatever format the reader yields is converted to RGB32, the format the decoder's images are
// expected to have; a failed read stays a null image.
QImage ToolkitRead(const QByteArray& bmp) {
    QBuffer buffer;
    buffer.setData(bmp);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "bmp").read().convertToFormat(QImage::Format_RGB32);
}

void ExpectSameAsToolkit(const QImage& ours, const QImage& toolkit) {
    // Two null images compare equal, so a file the toolkit can't read must end the comparison
    // here. The ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(toolkit.isNull());
    EXPECT_EQ(ours.format(), QImage::Format_RGB32);
    EXPECT_EQ(ours, toolkit);
    // QImage's equality leaves the resolution out, so it is compared separately.
    EXPECT_EQ(ours.dotsPerMeterX(), toolkit.dotsPerMeterX());
    EXPECT_EQ(ours.dotsPerMeterY(), toolkit.dotsPerMeterY());
}

TEST(BodyIcons, EachIconAsTheToolkitDecodesIt) {
    for (int n = 1; n <= 10; ++n) {
        const QString name = QStringLiteral("ho%1").arg(n);
        SCOPED_TRACE(name.toStdString());
        const QResource resource(QStringLiteral(":/icons/%1.bmp").arg(name));
        ASSERT_TRUE(resource.isValid());
        QImage icon;
        // The name goes in as "HO1" while the resource is "ho1.bmp", so the loader must find an
        // icon whatever the case of its name.
        chart::LoadBodyIcon(name.toUpper(), icon);
        ExpectSameAsToolkit(icon,
                            ToolkitRead(QByteArray(reinterpret_cast<const char*>(resource.data()),
                                                   qsizetype(resource.size()))));
    }
}

// The toolkit's writer makes 24-bit BMP files of RGB32 images.
QByteArray WriteBmp(QSize size, QRandomGenerator& random) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, random.generate() | 0xFF000000U);
        }
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bmp;
}

// The same file with its rows top-down and a negative height.
QByteArray TopDown(const QByteArray& bmp) {
    const int width = qFromLittleEndian<qint32>(bmp.constData() + 18);
    const int height = qFromLittleEndian<qint32>(bmp.constData() + 22);
    const int offset = qFromLittleEndian<qint32>(bmp.constData() + 10);
    // Rows are padded to a multiple of four bytes: width 5 has 15 bytes of pixels and takes 16,
    // width 4 fills its 12 exactly.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray flipped = bmp;
    qToLittleEndian<qint32>(-height, flipped.data() + 22);
    for (int y = 0; y < height; ++y) {
        // Whole rows move, padding included; of three rows the first and last change places and
        // the middle one stays.
        std::copy_n(bmp.constData() + offset + (height - 1 - y) * rowBytes, rowBytes,
                    flipped.data() + offset + y * rowBytes);
    }
    return flipped;
}

TEST(BodyIcons, BmpFilesOfEveryRowPadding) {
    QRandomGenerator random(1571);
    // The padding is the width modulo 4, so widths 1 to 4 already give 1, 2, 3 and 0 bytes.
    for (int width = 1; width <= 9; ++width) {
        for (int height = 1; height <= 3; ++height) {
            SCOPED_TRACE(width * 10 + height);
            const QByteArray bmp = WriteBmp(QSize(width, height), random);
            // TopDown counts three bytes a pixel, so any other depth would make its rows wrong.
            ASSERT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
            ExpectSameAsToolkit(chart::DecodeBmp24(bmp), ToolkitRead(bmp));
            ExpectSameAsToolkit(chart::DecodeBmp24(TopDown(bmp)), ToolkitRead(TopDown(bmp)));
        }
    }
}

TEST(BodyIcons, DamagedOrOtherBmpFilesAreRefused) {
    QRandomGenerator random(1582);
    const QByteArray bmp = WriteBmp(QSize(5, 4), random);
    // At width 5 the file's last byte is padding, and even a file short of just that byte must be
    // refused.
    for (qsizetype size = 0; size < bmp.size(); ++size) {
        EXPECT_TRUE(chart::DecodeBmp24(bmp.left(size)).isNull()) << size;
    }
    // The type of the value sets how many bytes are overwritten, hence the casts in the calls.
    const auto changed = [&](int offset, auto value) {
        QByteArray copy = bmp;
        qToLittleEndian(value, copy.data() + offset);
        return copy;
    };
    EXPECT_TRUE(chart::DecodeBmp24(changed(0, quint16(0x4D4D))).isNull());     // not "BM"
    EXPECT_TRUE(chart::DecodeBmp24(changed(28, quint16(32))).isNull());        // 32 bits
    EXPECT_TRUE(chart::DecodeBmp24(changed(30, quint32(1))).isNull());         // compressed
    EXPECT_TRUE(chart::DecodeBmp24(changed(18, qint32(0))).isNull());          // no width
    // INT32_MIN has no positive counterpart in 32 bits, so it can't be negated into a row count.
    EXPECT_TRUE(chart::DecodeBmp24(changed(22, qint32(INT32_MIN))).isNull());  // no height
    EXPECT_TRUE(chart::DecodeBmp24(changed(18, qint32(1 << 20))).isNull());    // beyond the data
    // Adding the 64 bytes of pixels to this offset in 32 bits would wrap round to 48, which looks
    // like a place inside the file.
    EXPECT_TRUE(chart::DecodeBmp24(changed(10, quint32(0xFFFFFFF0))).isNull());
}

}  // namespace
