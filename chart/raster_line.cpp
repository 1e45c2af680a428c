// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace chart {

namespace {

// Wide enough for a step times twice a coordinate difference of any two ints.
__extension__ using Wide = __int128;

// Quotient and remainder of a / b rounded toward minus infinity, b > 0.
struct FloorDivision {
    std::int64_t quotient;
    std::int64_t remainder;  // 0 <= remainder < b
};

FloorDivision DivideFloor(Wide a, std::int64_t b) {
    Wide quotient = a / b;
    Wide remainder = a % b;
    if (remainder < 0) {
        remainder += b;
        --quotient;
    }
    return {std::int64_t(quotient), std::int64_t(remainder)};
}

// The walk along a line's major axis m, its minor axis n following; the pixel at (m, n) is
// bits[m * majorStride + n * minorStride].
struct LineWalk {
    QRgb* bits;
    std::int64_t m1, n1, majorStep, majorStride, minorStride, minorLimit, stride;
    FloorDivision advance;  // of the minor position per stride
    std::int64_t denominator;
    QRgb pixel;
    bool steep;
    const RasterHole* hole;

    // Puts the pixels of the steps from step to last, stride apart (back towards the start if
    // not forward), position being that of step; with the hole, stops before the first pixel
    // in it and answers its step, otherwise the step after last.
    template <bool kForward, bool kHole>
    std::int64_t run(std::int64_t step, std::int64_t last, FloorDivision position) const {
        const std::int64_t stepDelta = kForward ? stride : -stride;
        const std::int64_t majorDelta = stepDelta * majorStep * majorStride;
        std::int64_t major = (m1 + step * majorStep) * majorStride;
        for (; kForward ? step <= last : step >= last; step += stepDelta, major += majorDelta) {
            const std::int64_t n = n1 + position.quotient;
            if (n >= 0 && n < minorLimit) {
                if constexpr (kHole) {
                    const std::int64_t m = m1 + step * majorStep;
                    if (hole->contains(steep ? n : m, steep ? m : n)) {
                        return step;
                    }
                }
                bits[major + n * minorStride] = pixel;
            }
            if constexpr (kForward) {
                position.quotient += advance.quotient;
                position.remainder += advance.remainder;
                if (position.remainder >= denominator) {
                    position.remainder -= denominator;
                    ++position.quotient;
                }
            } else {
                position.quotient -= advance.quotient;
                position.remainder -= advance.remainder;
                if (position.remainder < 0) {
                    position.remainder += denominator;
                    --position.quotient;
                }
            }
        }
        return step;
    }
};

// A line from (x1, y1) to (x2, y2) on the image as a walk along its major axis m, the minor
// axis n following.
struct LineAxes {
    LineAxes(const QImage& image, int x1, int y1, int x2, int y2)
        : steep(std::abs(std::int64_t{y2} - y1) > std::abs(std::int64_t{x2} - x1)),
          m1(steep ? y1 : x1),
          n1(steep ? x1 : y1),
          m2(steep ? y2 : x2),
          n2(steep ? x2 : y2),
          majorLength(std::abs(m2 - m1)),
          majorStep(m2 >= m1 ? 1 : -1),
          majorLimit(steep ? image.height() : image.width()),
          minorLimit(steep ? image.width() : image.height()) {}

    bool steep;
    std::int64_t m1, n1, m2, n2, majorLength, majorStep, majorLimit, minorLimit;
};

}  // namespace

void RasterLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted,
                const RasterHole* hole) {
    const LineAxes axes(image, x1, y1, x2, y2);
    const auto [steep, m1, n1, m2, n2, majorLength, majorStep, majorLimit, minorLimit] = axes;
    const std::int64_t lowest = std::max<std::int64_t>(std::min(m1, m2), 0);
    const std::int64_t highest = std::min<std::int64_t>(std::max(m1, m2), majorLimit - 1);
    if (lowest > highest) {
        return;
    }
    // The steps from the start, 0 to majorLength, whose pixels lie within the image.
    std::int64_t firstStep = majorStep > 0 ? lowest - m1 : m1 - highest;
    const std::int64_t lastStep = majorStep > 0 ? highest - m1 : m1 - lowest;
    const std::int64_t stride = dotted ? 3 : 1;
    firstStep = (firstStep + stride - 1) / stride * stride;

    // Step s lies at n1 + floor((2 s (n2 - n1) + L) / 2L) on the minor axis (L the major
    // length): the exact position rounded half up. The quotient and remainder are carried
    // from step to step instead of dividing at each.
    const std::int64_t denominator = std::max<std::int64_t>(2 * majorLength, 1);
    const std::int64_t slope = majorLength > 0 ? 2 * (n2 - n1) : 0;
    const FloorDivision position = DivideFloor(Wide{firstStep} * slope + majorLength, denominator);
    const FloorDivision advance = DivideFloor(Wide{stride} * slope, denominator);

    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    const std::int64_t pixelsPerLine = image.bytesPerLine() / std::int64_t{sizeof(QRgb)};
    const std::int64_t majorStride = steep ? pixelsPerLine : 1;
    const std::int64_t minorStride = steep ? 1 : pixelsPerLine;
    const QRgb pixel = 0xFF000000U | colour;
    const LineWalk walk{bits,        m1,         n1,     majorStep, majorStride,
                        minorStride, minorLimit, stride, advance,   denominator,
                        pixel,       steep,      hole};
    // From the start towards the end, up to the first pixel in the hole.
    const std::int64_t stopped = hole != nullptr
                                     ? walk.run<true, true>(firstStep, lastStep, position)
                                     : walk.run<true, false>(firstStep, lastStep, position);
    if (stopped > lastStep) {
        return;
    }
    // Then from the end back, up to the hole again. The pixels in between stay within a
    // pixel of the chord joining the two hole pixels, and so within the hole's margin.
    const std::int64_t lastOnStride = firstStep + (lastStep - firstStep) / stride * stride;
    walk.run<false, true>(lastOnStride, stopped + stride,
                          DivideFloor(Wide{lastOnStride} * slope + majorLength, denominator));
}

void RasterWideLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted,
                    int width) {
    const LineAxes axes(image, x1, y1, x2, y2);
    const auto [steep, m1, n1, m2, n2, majorLength, majorStep, majorLimit, minorLimit] = axes;
    const std::int64_t pixelsPerLine = image.bytesPerLine() / std::int64_t{sizeof(QRgb)};
    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    const QRgb pixel = 0xFF000000U | colour;
    // The pixels from (m, n) on, so many along each axis, as far as they lie within the image.
    const auto put = [&](std::int64_t m, std::int64_t n, std::int64_t majorRun) {
        for (std::int64_t i = std::max<std::int64_t>(m, 0);
             i < std::min(m + majorRun, axes.majorLimit); ++i) {
            for (std::int64_t j = std::max<std::int64_t>(n, 0);
                 j < std::min<std::int64_t>(n + width, axes.minorLimit); ++j) {
                bits[axes.steep ? i * pixelsPerLine + j : j * pixelsPerLine + i] = pixel;
            }
        }
    };
    // The steps whose squares reach into the image, from the first on the stride.
    const std::int64_t lowest = std::max<std::int64_t>(std::min(m1, m2), 1 - width);
    const std::int64_t highest = std::min<std::int64_t>(std::max(m1, m2), majorLimit - 1);
    if (lowest > highest) {
        return;
    }
    const std::int64_t stride = dotted ? 3 * std::int64_t{width} : 1;
    const std::int64_t firstStep =
        ((majorStep > 0 ? lowest - m1 : m1 - highest) + stride - 1) / stride * stride;
    const std::int64_t lastStep = majorStep > 0 ? highest - m1 : m1 - lowest;
    // The minor position as RasterLine has it, rounded half up, carried from step to step.
    const std::int64_t denominator = std::max<std::int64_t>(2 * majorLength, 1);
    const std::int64_t slope = majorLength > 0 ? 2 * (n2 - n1) : 0;
    FloorDivision position = DivideFloor(Wide{firstStep} * slope + majorLength, denominator);
    const FloorDivision advance = DivideFloor(Wide{stride} * slope, denominator);
    for (std::int64_t step = firstStep; step <= lastStep; step += stride) {
        // A whole square for every dot and where the line starts and ends, else a run across.
        const bool square = dotted || step == 0 || step == majorLength;
        put(m1 + step * majorStep, n1 + position.quotient, square ? width : 1);
        position.quotient += advance.quotient;
        position.remainder += advance.remainder;
        if (position.remainder >= denominator) {
            position.remainder -= denominator;
            ++position.quotient;
        }
    }
}

}  // namespace chart
