// The check at start that the chart's font is there: every text of the chart is drawn in
// DejaVu Sans, the zodiac signs included, and without it each glyph becomes an empty box.
#pragma once

#include <QString>

namespace chart {

// Empty when "DejaVu Sans" resolves to itself and holds the signs U+2648 to U+2653;
// otherwise the message that names the missing font and its Debian package. Needs the
// application object (fonts come from the platform).
QString ChartFontProblem();

}  // namespace chart
