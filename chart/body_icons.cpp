// SPDX-License-Identifier: GPL-3.0-or-later
#include "body_icons.h"

#include <QCoreApplication>
#include <QResource>
#include <QtEndian>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace chart {

namespace {

// BITMAPFILEHEADER (14 bytes) and BITMAPINFOHEADER (40 bytes), little-endian.
constexpr qsizetype kFileHeaderBytes = 14;
constexpr qsizetype kInfoHeaderBytes = 40;
// Far beyond any icon, and small enough that no size below overflows.
constexpr std::int32_t kLargestSide = 1 << 14;

template <typename T>
T ReadLittleEndian(QByteArrayView file, qsizetype offset) {
    return qFromLittleEndian<T>(file.data() + offset);
}

}  // namespace

QImage DecodeBmp24(QByteArrayView file) {
    if (file.size() < kFileHeaderBytes + kInfoHeaderBytes || file[0] != 'B' || file[1] != 'M' ||
        ReadLittleEndian<std::uint32_t>(file, 14) != kInfoHeaderBytes ||
        ReadLittleEndian<std::uint16_t>(file, 26) != 1 ||   // planes
        ReadLittleEndian<std::uint16_t>(file, 28) != 24 ||  // bits per pixel
        ReadLittleEndian<std::uint32_t>(file, 30) != 0) {   // no compression
        return {};
    }
    const std::uint32_t pixelsOffset = ReadLittleEndian<std::uint32_t>(file, 10);
    const std::int32_t width = ReadLittleEndian<std::int32_t>(file, 18);
    const std::int32_t storedHeight = ReadLittleEndian<std::int32_t>(file, 22);
    // A positive height stores the rows bottom-up, a negative one top-down.
    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = bottomUp ? storedHeight : -std::int64_t{storedHeight};
    if (width <= 0 || width > kLargestSide || height <= 0 || height > kLargestSide ||
        pixelsOffset < kFileHeaderBytes + kInfoHeaderBytes) {
        return {};
    }
    const qsizetype rowBytes = (qsizetype{width} * 3 + 3) / 4 * 4;
    if (pixelsOffset + rowBytes * height > file.size()) {
        return {};
    }
    QImage image(width, int(height), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const auto* first = reinterpret_cast<const uchar*>(file.data()) + pixelsOffset;
    uchar* const bits = image.bits();
    for (std::int64_t y = 0; y < height; ++y) {
        const uchar* in = first + rowBytes * (bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(bits + y * image.bytesPerLine());
        for (std::int32_t x = 0; x < width; ++x, in += 3) {
            out[x] = qRgb(in[2], in[1], in[0]);
        }
    }
    return image;
}

void LoadBodyIcon(const QString& name, QImage& image) {
    // Straight from the resource's bytes (stored uncompressed): a file or an image reader
    // over them would cost more than the decoding itself.
    const QResource resource(QStringLiteral(":/icons/%1.bmp").arg(name.toLower()));
    if (!resource.isValid()) {
        // The toolkit's own words, in German where its translation is installed.
        throw std::runtime_error(
            QStringLiteral("Das Symbol \"%1\" kann nicht geladen werden: %2")
                .arg(name, QCoreApplication::translate("QImageReader", "File not found"))
                .toStdString());
    }
    QImage decoded = DecodeBmp24(
        QByteArrayView(reinterpret_cast<const char*>(resource.data()), resource.size()));
    if (decoded.isNull()) {
        throw std::runtime_error(
            QStringLiteral("Das Symbol \"%1\" kann nicht geladen werden: %2")
                .arg(name, QCoreApplication::translate("QImageReader", "Unable to read image data"))
                .toStdString());
    }
    image = std::move(decoded);
}

}  // namespace chart
