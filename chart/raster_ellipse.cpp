// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster_ellipse.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace chart {

namespace {

// The pixels from..to - 1 of a row, in one colour. A long run goes to the C library's
// wide-character fill, the fastest 32-bit fill at hand (it aligns its stores, where a plain
// loop at this optimisation level writes one pixel a step); the outline's runs of a few
// pixels cost less than the call.
static_assert(sizeof(wchar_t) == sizeof(QRgb));
void Fill(QRgb* row, int from, int to, QRgb colour) {
    constexpr int kShortRun = 16;
    if (to - from < kShortRun) {
        std::fill(row + from, row + to, colour);
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(row + from), wchar_t(colour), std::size_t(to - from));
}

// The midpoint walk over one quadrant hands the outline's runs here, as the offset (x, y)
// of the run's inner end from the box's middle and the run's length; they are mirrored into
// the four quadrants, the fill first.
class EllipseRows {
  public:
    EllipseRows(QImage& image, const QRect& box, QRgb pen, std::optional<QRgb> brush,
                const RasterHole* hole)
        : bits_(image.bits()),
          bytesPerLine_(image.bytesPerLine()),
          width_(image.width()),
          height_(image.height()),
          box_(box),
          midX_(box.x() + (box.width() + 1) / 2),
          midY_(box.y() + (box.height() + 1) / 2),
          pen_(0xFF000000U | pen),
          brush_(brush ? std::optional<QRgb>(0xFF000000U | *brush) : std::nullopt),
          hole_(hole) {}

    void run(int x, int y, int length) {
        if (length == 0) {
            return;
        }
        const int right = midX_ + x;
        const int top = midY_ - y;
        const int left = midX_ + (midX_ - right) - (length - 1) - (box_.width() & 1);
        const int leftLength = std::min(length, right - left);
        const int bottom = midY_ + (midY_ - top) - (box_.height() & 1);
        const bool twoRows = top < bottom;
        if (brush_ && left + leftLength < right) {
            const int fillFrom = left + leftLength - 1;
            const int fillLength = std::max(0, right - fillFrom);
            fillRun(fillFrom, top, fillLength, holeHalfWidth_[0]);
            if (twoRows) {
                fillRun(fillFrom, bottom, fillLength, holeHalfWidth_[1]);
            }
        }
        write(left, top, leftLength, pen_);
        write(right, top, length, pen_);
        if (twoRows) {
            write(left, bottom, leftLength, pen_);
            write(right, bottom, length, pen_);
        }
    }

  private:
    // A run of pixels along one row, clipped to the image.
    void write(int x, int y, int length, QRgb colour) {
        if (y < 0 || y >= height_) {
            return;
        }
        const int from = std::max(x, 0);
        const int to = std::min(x + length, width_);
        if (from < to) {
            Fill(row(y), from, to, colour);
        }
    }

    // A run of the fill, without the pixels of the hole in its row: those whose centres lie
    // closer than the hole's radius, |2x - centreX2| <= k with k^2 < radius^2 - v^2. The walk
    // runs from the top and bottom rows towards the middle, so k, kept for each half, moves
    // little from one row to the next.
    void fillRun(int x, int y, int length, std::int64_t& k) {
        if (hole_ != nullptr) {
            const std::int64_t v = 2 * std::int64_t{y} - hole_->centreY2;
            const std::int64_t room = hole_->radiusX2 * hole_->radiusX2 - v * v;
            if (room > 0) {
                while (k * k > room - 1) {
                    --k;
                }
                while ((k + 1) * (k + 1) <= room - 1) {
                    ++k;
                }
                // Halves rounded inwards: ceil((c - k) / 2) and floor((c + k) / 2).
                const std::int64_t first = (hole_->centreX2 - k + 1) >> 1;
                const std::int64_t last = (hole_->centreX2 + k) >> 1;
                const std::int64_t end = std::int64_t{x} + length;
                if (first <= last && first < end && last >= x) {
                    write(x, y, int(first - x), *brush_);
                    write(int(last + 1), y, int(end - last - 1), *brush_);
                    return;
                }
            }
        }
        write(x, y, length, *brush_);
    }

    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_); }

    uchar* bits_;
    qsizetype bytesPerLine_;
    int width_;
    int height_;
    QRect box_;
    int midX_;
    int midY_;
    QRgb pen_;
    std::optional<QRgb> brush_;
    const RasterHole* hole_;
    std::int64_t holeHalfWidth_[2] = {0, 0};  // the last rows' k above and below the middle
};

}  // namespace

void RasterEllipse(QImage& image, const QRect& box, QRgb pen, std::optional<QRgb> brush,
                   const RasterHole* hole) {
    EllipseRows rows(image, box, pen, brush, hole);
    // The decision variable in double: a, b and d are multiples of 1/16 well within the
    // exact range for the sides allowed.
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    double d = b * b - (a * a * b) + 0.25 * a * a;
    int x = 0;
    int y = (box.height() + 1) / 2;
    int startX = x;
    // Where the slope is flatter than -1: a step east each time, south as well when the
    // midpoint lies outside, which ends the run of this row.
    while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
        if (d < 0) {
            d += b * b * (2 * x + 3);
            ++x;
        } else {
            d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
            rows.run(startX, y, x - startX + 1);
            startX = ++x;
            --y;
        }
    }
    rows.run(startX, y, x - startX + 1);
    // Where it is steeper: a step south each time, east as well when the midpoint lies
    // inside; one pixel a row.
    d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
    const int lowestY = box.height() & 1;
    while (y > lowestY) {
        if (d < 0) {
            d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
            ++x;
        } else {
            d += a * a * (-2 * y + 3);
        }
        --y;
        rows.run(x, y, 1);
    }
}

}  // namespace chart
