// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_check.h"

#include "canvas.h"

#include <QFont>
#include <QFontInfo>
#include <QRawFont>

namespace chart {

namespace {

constexpr char32_t kAries = 0x2648;
constexpr char32_t kPisces = 0x2653;

}  // namespace

bool HasChartFont() {
    // At the size the chart's glyphs come from, so that the chart's first run finds its engine.
    const QFont font = ChartFont(kDatabaseFontPixels);
    bool complete = QFontInfo(font).family() == font.family();
    // The signs must come from the font itself: a fallback font would draw them in other
    // shapes or not at all.
    const QRawFont raw = QRawFont::fromFont(font);
    for (char32_t sign = kAries; complete && sign <= kPisces; ++sign) {
        complete = raw.isValid() && raw.supportsCharacter(uint(sign));
    }
    return complete;
}

}  // namespace chart
