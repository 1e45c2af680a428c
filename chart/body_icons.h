// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in icons of the Sun, the planets, the Moon and its node ("ho1" to "ho10").
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace chart {

// Decodes the built-in icon of the given name afresh and makes it the holder's picture, as an
// opaque RGB32 bitmap. Throws std::runtime_error when the icon is missing or undecodable.
void LoadBodyIcon(const QString& name, QImage& image);

// An uncompressed 24-bit BMP file, the form the icons are stored in, as an RGB32 bitmap with
// the pixels the toolkit's reader gives; a null image for any other or a damaged file.
QImage DecodeBmp24(QByteArrayView file);

}  // namespace chart
