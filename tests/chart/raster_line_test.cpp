// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap canvas's own line routine against the routine it replaced, which divided at
// every pixel: the same pixels on random lines on and off the image, points and dotted lines.
// Its wide line for screens scaled by a factor against the one-pixel line it widens.
#include "chart/raster_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>

namespace {

// The reference: the earlier routine's rule, pixel by pixel. A line walks its longer axis a
// pixel a step, the shorter axis following at b1 + floor((2 s (b2 - b1) + L) / 2L) after s of
// its L steps (halves rounded up); a dotted line sets every third step. Only the steps within
// the image are walked, and each pixel costs a division, as it did before.
void ReferenceRasterLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted) {
    std::int64_t a1 = x1;  // a along the longer axis, b along the shorter
    std::int64_t b1 = y1;
    std::int64_t a2 = x2;
    std::int64_t b2 = y2;
    const bool steep = std::abs(b2 - b1) > std::abs(a2 - a1);
    if (steep) {
        std::swap(a1, b1);
        std::swap(a2, b2);
    }
    const std::int64_t length = std::abs(a2 - a1);
    const std::int64_t along = steep ? image.height() : image.width();
    const std::int64_t across = steep ? image.width() : image.height();
    const auto floorDivide = [](std::int64_t p, std::int64_t q) {
        return p / q - ((p % q != 0 && p < 0) ? 1 : 0);
    };
    for (std::int64_t a = std::max<std::int64_t>(0, std::min(a1, a2));
         a < along && a <= std::max(a1, a2); ++a) {
        const std::int64_t s = std::abs(a - a1);
        const std::int64_t b =
            length == 0 ? b1 : b1 + floorDivide(2 * s * (b2 - b1) + length, 2 * length);
        if ((dotted && s % 3 != 0) || b < 0 || b >= across) {
            continue;
        }
        image.setPixel(int(steep ? b : a), int(steep ? a : b), 0xFF000000U | colour);
    }
}

// A coordinate on an axis of the given length: mostly near the image, sometimes far off.
int RandomCoordinate(std::mt19937& random, int length) {
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            return std::uniform_int_distribution<int>(-1000000, 1000000)(random);
        case 1:
            return std::uniform_int_distribution<int>(-3000, 3000)(random);
        default:
            return std::uniform_int_distribution<int>(-length / 2, length + length / 2)(random);
    }
}

TEST(RasterLine, SamePixelsAsTheReferenceOnRandomLines) {
    std::mt19937 random(20261221);
    constexpr int kLines = 120000;
    const QSize sizes[] = {{61, 47}, {1, 1}, {3, 200}, {200, 3}, {128, 128}};
    for (int sizeIndex = 0; sizeIndex < int(std::size(sizes)); ++sizeIndex) {
        const QSize size = sizes[sizeIndex];
        QImage actual(size, QImage::Format_RGB32);
        actual.fill(Qt::white);
        QImage expected = actual.copy();
        const int lines = sizeIndex == 0 ? kLines : kLines / 8;
        for (int i = 0; i < lines; ++i) {
            const int x1 = RandomCoordinate(random, size.width());
            const int y1 = RandomCoordinate(random, size.height());
            int x2 = RandomCoordinate(random, size.width());
            int y2 = RandomCoordinate(random, size.height());
            const int shape = std::uniform_int_distribution<int>(0, 9)(random);
            if (shape == 0) {  // a single point
                x2 = x1;
                y2 = y1;
            } else if (shape == 1) {  // horizontal, vertical or diagonal
                const int length = std::uniform_int_distribution<int>(-100, 100)(random);
                x2 = x1 + (random() % 2 == 0 ? length : 0);
                y2 = y1 + (random() % 3 == 0 ? -length : random() % 2 == 0 ? length : 0);
            }
            const bool dotted = random() % 3 == 0;
            // A colour of its own for each line, so that a pixel put by the wrong line shows.
            const QRgb colour = QRgb(i * 2654435761U) & 0xFFFFFFU;
            chart::RasterLine(actual, x1, y1, x2, y2, colour, dotted);
            ReferenceRasterLine(expected, x1, y1, x2, y2, colour, dotted);
            ASSERT_EQ(actual, expected)
                << size.width() << "x" << size.height() << " line " << i << ": (" << x1 << ", "
                << y1 << ") to (" << x2 << ", " << y2 << ")" << (dotted ? " dotted" : "");
        }
    }
}

// A line cut by the image's edge keeps the pixels it has when drawn whole.
TEST(RasterLine, ClippingDoesNotMoveThePixels) {
    QImage whole(400, 300, QImage::Format_RGB32);
    whole.fill(Qt::white);
    chart::RasterLine(whole, 7, 290, 393, 11, 0x00FF00, true);
    QImage cut(200, 150, QImage::Format_RGB32);
    cut.fill(Qt::white);
    chart::RasterLine(cut, 7 - 100, 290 - 75, 393 - 100, 11 - 75, 0x00FF00, true);
    EXPECT_EQ(cut, whole.copy(100, 75, 200, 150));
}

// A wide line is the one-pixel line's walk with width pixels across it at each step, its ends
// whole squares, the same width all along; dotted, squares of the width every three widths;
// clipped as drawn whole. Random lines, also points and lines reaching out of the image.
TEST(RasterWideLine, IsTheWalkWidenedEvenlyWithSquareEnds) {
    std::mt19937 random(1571);
    std::uniform_int_distribution<int> coordinate(-40, 240);
    constexpr QRgb kInk = 0x0000FF;
    const auto inked = [](const QImage& image, int x, int y) {
        return image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == kInk;
    };
    for (int i = 0; i < 400; ++i) {
        const int x1 = coordinate(random), y1 = coordinate(random);
        const int x2 = i % 10 == 0 ? x1 : coordinate(random), y2 = coordinate(random);
        const int width = 2 + i % 2;
        const bool dotted = i % 3 == 0;
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " " << x2 << "," << y2 << " width "
                                        << width << (dotted ? " dotted" : ""));
        // Drawn whole on an image that holds all of it, the walk beside it.
        QImage whole(400, 400, QImage::Format_RGB32);
        whole.fill(Qt::white);
        chart::RasterWideLine(whole, x1 + 80, y1 + 80, x2 + 80, y2 + 80, kInk, dotted, width);
        QImage walk(400, 400, QImage::Format_RGB32);
        walk.fill(Qt::white);
        chart::RasterLine(walk, x1 + 80, y1 + 80, x2 + 80, y2 + 80, kInk, false);
        const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
        const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        int ink = 0;
        int expected = 0;
        for (int s = 0; s <= length; ++s) {
            // The walk's pixel at this step, found on its column (or row, if steep).
            const int m = (steep ? y1 : x1) + 80 + s * ((steep ? y2 >= y1 : x2 >= x1) ? 1 : -1);
            int n = -1;
            for (int k = 0; k < 400 && n < 0; ++k) {
                n = inked(walk, steep ? k : m, steep ? m : k) ? k : -1;
            }
            ASSERT_GE(n, 0);
            if (dotted && s % (3 * width) != 0) {
                continue;
            }
            const bool square = dotted || s == 0 || s == length;
            for (int a = 0; a < (square ? width : 1); ++a) {
                for (int b = 0; b < width; ++b) {
                    EXPECT_TRUE(inked(whole, steep ? n + b : m + a, steep ? m + a : n + b))
                        << "step " << s;
                }
            }
            expected += width * (square ? width : 1);
        }
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                ink += inked(whole, x, y);
            }
        }
        // Nothing beyond those: the dots stand apart, a solid line's end squares overlap the
        // steps beside them.
        if (dotted) {
            EXPECT_EQ(ink, expected);
        } else {
            EXPECT_LE(ink, expected);
            EXPECT_GE(ink, expected - 2 * width * (width - 1));
        }
        QImage cut(200, 200, QImage::Format_RGB32);
        cut.fill(Qt::white);
        chart::RasterWideLine(cut, x1, y1, x2, y2, kInk, dotted, width);
        EXPECT_EQ(cut, whole.copy(80, 80, 200, 200));
    }
}

}  // namespace
