// SPDX-License-Identifier: GPL-3.0-or-later
// Compares a raster chart with a rendering of its vector picture, which anti-aliases edges
// and may place them half a pixel apart: both are averaged over blocks of 3 x 3 pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdlib>

// Blocks of 3 x 3 pixels whose average colours differ by more than a fifth of the range.
inline int DifferingBlocks(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y + 3 <= a.height() && y + 3 <= b.height(); y += 3) {
        for (int x = 0; x + 3 <= a.width() && x + 3 <= b.width(); x += 3) {
            std::array<int, 3> sum{};
            for (int dy = 0; dy < 3; ++dy) {
                for (int dx = 0; dx < 3; ++dx) {
                    const QRgb p = a.pixel(x + dx, y + dy);
                    const QRgb q = b.pixel(x + dx, y + dy);
                    sum[0] += qRed(p) - qRed(q);
                    sum[1] += qGreen(p) - qGreen(q);
                    sum[2] += qBlue(p) - qBlue(q);
                }
            }
            count += (std::abs(sum[0]) + std::abs(sum[1]) + std::abs(sum[2])) / 9 > 150 ? 1 : 0;
        }
    }
    return count;
}

// The icon centres of the default chart (27.12.1571, 15:00, Weil der Stadt, 709 x 602):
// Sun, Merkur to Neptun, Moon, node.
inline const std::array<QPoint, 10> kDefaultIconCentres{{{445, 214},
                                                         {427, 206},
                                                         {401, 204},
                                                         {437, 349},
                                                         {303, 235},
                                                         {426, 294},
                                                         {388, 252},
                                                         {318, 333},
                                                         {302, 318},
                                                         {336, 348}}};

// Dark pixels in the square of the given radius around a point: an icon's strokes.
inline int DarkPixelsAround(const QImage& image, QPoint centre, int radius = 5) {
    int dark = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QRgb p = image.pixel(centre.x() + dx, centre.y() + dy);
            dark += qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96 ? 1 : 0;
        }
    }
    return dark;
}
