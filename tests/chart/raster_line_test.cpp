// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap canvas's own line routine against the routine it replaced, which divided at
// every pixel: the same pixels on random lines on and off the image, points and dotted lines.
// Its wide line for screens scaled by a factor against the one-pixel line it widens. And against
// the toolkit's aliased lines, which the canvas draws where it cannot write the pixels itself:
// the same pixels on horizontal, vertical and diagonal lines, the rule of the difference on
// others and on dotted lines.
#include "chart/raster_line.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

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

namespace {

// The one-pixel line as the canvas asks the toolkit's raster painter for it where it cannot
// write the pixels itself: aliased, one pixel wide, a square cap for a solid line and a flat
// one for a dotted line.
QImage ToolkitLine(QSize size, int x1, int y1, int x2, int y2, bool dotted) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor(Qt::black)};
    pen.setWidth(1);
    pen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(dotted ? Qt::FlatCap : Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(x1, y1, x2, y2);
    return image;
}

QImage OwnLine(QSize size, int x1, int y1, int x2, int y2, bool dotted) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    chart::RasterLine(image, x1, y1, x2, y2, 0x000000, dotted);
    return image;
}

// The inked minor positions of a line along its major axis, from its start: one per step.
std::vector<int> MinorPositions(const QImage& image, int x1, int y1, int x2, int y2) {
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    const int majorStep = (steep ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    std::vector<int> positions;
    for (int s = 0; s <= length; ++s) {
        const int m = (steep ? y1 : x1) + s * majorStep;
        int found = -1;
        int count = 0;
        for (int n = 0; n < (steep ? image.width() : image.height()); ++n) {
            if ((image.pixel(steep ? n : m, steep ? m : n) & 0xFFFFFF) == 0) {
                found = n;
                ++count;
            }
        }
        positions.push_back(count == 1 ? found : -1 - count);
    }
    return positions;
}

}  // namespace

// Horizontal, vertical and diagonal solid lines are the toolkit's pixel for pixel, also where
// they reach out of the image.
TEST(RasterLine, AxisAndDiagonalLinesAreTheToolkits) {
    const QSize size(90, 70);
    for (int length = 0; length <= 120; length += 7) {
        for (const auto [dx, dy] :
             {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {-1, 0}, {0, -1}}) {
            for (const QPoint start : {QPoint(40, 30), QPoint(-20, 5), QPoint(85, 66)}) {
                const int x2 = start.x() + dx * length;
                const int y2 = start.y() + dy * length;
                ASSERT_TRUE(OwnLine(size, start.x(), start.y(), x2, y2, false) ==
                            ToolkitLine(size, start.x(), start.y(), x2, y2, false))
                    << start.x() << "," << start.y() << " to " << x2 << "," << y2;
            }
        }
    }
}

// Other lines differ on purpose: the canvas rounds the exact position on the minor axis half up
// at every step, the toolkit's walk does not. Both put one pixel on each step from end to end,
// the same end pixels, and never more than a pixel apart.
TEST(RasterLine, OtherLinesStayWithinAPixelOfTheToolkits) {
    std::mt19937 random(33);
    std::uniform_int_distribution<int> coordinate(0, 199);
    const QSize size(200, 200);
    int differing = 0;
    for (int i = 0; i < 3000; ++i) {
        const int x1 = coordinate(random), y1 = coordinate(random);
        const int x2 = coordinate(random), y2 = coordinate(random);
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
        const std::vector<int> own =
            MinorPositions(OwnLine(size, x1, y1, x2, y2, false), x1, y1, x2, y2);
        const std::vector<int> toolkit =
            MinorPositions(ToolkitLine(size, x1, y1, x2, y2, false), x1, y1, x2, y2);
        ASSERT_EQ(own.size(), toolkit.size());
        ASSERT_EQ(own.front(), toolkit.front());
        ASSERT_EQ(own.back(), toolkit.back());
        for (std::size_t s = 0; s < own.size(); ++s) {
            ASSERT_GE(own[s], 0) << "step " << s;
            ASSERT_GE(toolkit[s], 0) << "step " << s;
            ASSERT_LE(std::abs(own[s] - toolkit[s]), 1) << "step " << s;
        }
        differing += own != toolkit;
    }
    // The rule is a real difference, not a rare one.
    EXPECT_GT(differing, 1000);
}

// A dotted line inks every third step of its solid line from the start, 0, 3, 6 ..., up to and
// with the end. The toolkit's dotted line follows its own solid line but leaves out the end
// pixel of larger coordinate on the longer axis, and its dots start at the first pixel it
// draws: 0, 3, 6 ... short of the end on a line that runs forward, 1, 4, 7 ... up to the end on
// one that runs back. A point it draws.
TEST(RasterLine, DotsAreEveryThirdStepOfTheSolidLine) {
    std::mt19937 random(1582);
    std::uniform_int_distribution<int> coordinate(0, 199);
    const QSize size(200, 200);
    for (int i = 0; i < 1000; ++i) {
        const int x1 = coordinate(random), y1 = coordinate(random);
        int x2 = coordinate(random), y2 = coordinate(random);
        if (i % 50 == 0) {  // a point
            x2 = x1;
            y2 = y1;
        } else if (i % 4 == 0) {  // horizontal or vertical
            (i % 8 == 0 ? x2 : y2) = i % 8 == 0 ? x1 : y1;
        }
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
        for (const bool own : {true, false}) {
            const auto draw = own ? OwnLine : ToolkitLine;
            const std::vector<int> solid =
                MinorPositions(draw(size, x1, y1, x2, y2, false), x1, y1, x2, y2);
            const QImage dotted = draw(size, x1, y1, x2, y2, true);
            const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
            const int majorStep = (steep ? y2 >= y1 : x2 >= x1) ? 1 : -1;
            QImage expected(size, QImage::Format_RGB32);
            expected.fill(Qt::white);
            const int steps =
                int(solid.size()) - (!own && majorStep > 0 && solid.size() > 1 ? 1 : 0);
            for (int s = own || majorStep > 0 ? 0 : 1; s < steps; s += 3) {
                const int m = (steep ? y1 : x1) + s * majorStep;
                expected.setPixel(steep ? solid[s] : m, steep ? m : solid[s], 0xFF000000U);
            }
            ASSERT_TRUE(dotted == expected) << (own ? "own" : "toolkit");
        }
    }
}
