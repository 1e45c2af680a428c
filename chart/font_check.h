// SPDX-License-Identifier: GPL-3.0-or-later
// The check at start that the chart's font is there: every text of the chart is drawn in
// DejaVu Sans, the zodiac signs included, and without it each glyph becomes an empty box.
#pragma once

namespace chart {

// Whether "DejaVu Sans" resolves to itself and holds the signs U+2648 to U+2653. Needs the
// application object (fonts come from the platform). Each program says in its own language
// that the font is missing and that Debian's package fonts-dejavu-core brings it.
bool HasChartFont();

}  // namespace chart
