// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap canvas's own ellipse against the toolkit's raster painter: the same pixels for
// every circle a chart area of up to 1200 pixels a side draws, windows onto the largest ones,
// and boxes of any shape, partly off the image, with and without a brush. A disc that leaves
// out what the circle drawn over it covers gives the same pixels once the circle is there.
#include "chart/raster_ellipse.h"
#include "chart/canvas.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QPen>
#include <random>

namespace {

constexpr QRgb kPen = qRgb(0, 0, 0);
constexpr QRgb kBrush = qRgb(255, 255, 192);

// The image under the painter as the canvas sets it up: aliased, a solid one-pixel pen with
// a square cap, a solid brush or none.
QImage ToolkitEllipse(QSize size, const QRect& box, bool filled) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor(kPen)};
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(filled ? QBrush(QColor(kBrush)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(box);
    return image;
}

QImage OwnEllipse(QSize size, const QRect& box, bool filled) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    chart::RasterEllipse(image, box, kPen,
                         filled ? std::optional<QRgb>(kBrush) : std::optional<QRgb>());
    return image;
}

void ExpectSame(QSize size, const QRect& box, bool filled) {
    const QImage expected = ToolkitEllipse(size, box, filled);
    // Compared whole, so that a failure does not print the images.
    ASSERT_TRUE(OwnEllipse(size, box, filled) == expected)
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
        << (filled ? " filled" : "") << " in " << size.width() << "x" << size.height();
}

// The chart's discs: the box (c - r, c - r) to (c + r, c + r) without its right and bottom
// edge, so of odd side 2r - 1. A chart area of up to 1200 a side has radii up to 580.
TEST(RasterEllipse, EveryCircleOfTheUsualChartAreas) {
    for (int r = 1; r <= 580; ++r) {
        const QSize size(2 * r + 2, 2 * r + 2);
        ExpectSame(size, QRect(1, 1, 2 * r - 1, 2 * r - 1), true);
    }
}

// Larger circles, up to the 4980 of a 10000-pixel area, seen through windows of the image
// placed on the rim all around: on the axes, between them and at the diagonals.
TEST(RasterEllipse, WindowsOntoTheLargestCircles) {
    const QSize window(160, 160);
    for (int r = 581; r <= 4980; r += r < 1000 ? 37 : 211) {
        for (const int radius : {r, 4980}) {
            for (int step = 0; step < 16; ++step) {
                const double angle = step * 3.14159265358979 / 8 + 0.05;
                const int rimX = radius + int(std::lround(std::sin(angle) * (radius - 1)));
                const int rimY = radius - int(std::lround(std::cos(angle) * (radius - 1)));
                const QRect box(window.width() / 2 - rimX, window.height() / 2 - rimY,
                                2 * radius - 1, 2 * radius - 1);
                ExpectSame(window, box, true);
            }
        }
    }
}

TEST(RasterEllipse, BoxesOfAnyShapeOnAndOffTheImage) {
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> side(1, 90);
    std::uniform_int_distribution<int> offset(-60, 100);
    for (int i = 0; i < 4000; ++i) {
        const QRect box(offset(random), offset(random), side(random), side(random));
        ExpectSame(QSize(97, 83), box, i % 3 != 0);
    }
    for (int width = 1; width <= 40; ++width) {
        for (int height = 1; height <= 40; ++height) {
            ExpectSame(QSize(44, 44), QRect(2, 2, width, height), (width + height) % 2 == 0);
        }
    }
}

// A disc of radius r + 2 around one of radius r, drawn through the canvas as the chart draws
// its discs, seen through an image of the given size whose top-left corner lies at the
// offset from the discs' box.
QImage TwoDiscs(QSize size, QPoint offset, int r, bool hole) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    chart::Canvas canvas(painter);
    const int c = r + 2;
    const QRect inner(c - r, c - r, 2 * r, 2 * r);
    canvas.setBrushColor(0xFFFFC0);
    // Moved by the offset rather than translated: under a transform the canvas would hand
    // the discs to the toolkit.
    const QPoint o = -offset;
    const QRect movedInner = inner.translated(o);
    if (hole) {
        canvas.ellipseAroundCircle(o.x(), o.y(), o.x() + 2 * c, o.y() + 2 * c, movedInner);
    } else {
        canvas.ellipse(o.x(), o.y(), o.x() + 2 * c, o.y() + 2 * c);
    }
    canvas.line(o.x(), o.y() + c, o.x() + 2 * c, o.y() + c);  // drawn between, then covered
    canvas.setBrushColor(0xC0FFFF);
    canvas.ellipse(movedInner.left(), movedInner.top(), movedInner.left() + 2 * r,
                   movedInner.top() + 2 * r);
    return image;
}

TEST(RasterEllipse, AHoleForTheNextDiscChangesNoPixel) {
    for (int r = 1; r <= 400; ++r) {
        const QSize size(2 * r + 6, 2 * r + 6);
        ASSERT_TRUE(TwoDiscs(size, QPoint(-1, -1), r, true) ==
                    TwoDiscs(size, QPoint(-1, -1), r, false))
            << r;
    }
    const QSize window(120, 120);
    for (int r = 401; r <= 4980; r += r < 1000 ? 41 : 233) {
        for (int step = 0; step < 16; ++step) {
            const double angle = step * 3.14159265358979 / 8 + 0.05;
            const QPoint rim(r + 2 + int(std::lround(std::sin(angle) * r)),
                             r + 2 - int(std::lround(std::cos(angle) * r)));
            const QPoint offset = rim - QPoint(window.width() / 2, window.height() / 2);
            ASSERT_TRUE(TwoDiscs(window, offset, r, true) == TwoDiscs(window, offset, r, false))
                << r << " at " << step;
        }
    }
}

}  // namespace
