// SPDX-License-Identifier: GPL-3.0-or-later
// The local sidereal time as the label beside the inputs shows it, and the decimal separator
// of the planet list, both in the user's locale.
#pragma once

#include <QLocale>
#include <QString>

namespace chart {

// lstHours / 24 of a day as a time of day in the locale's long time format, without a
// time-zone name; 24 h shows as midnight.
QString FormatSiderealTime(double lstHours, const QLocale& locale);

// The locale's decimal separator when it is a single ASCII character, else ".".
char PlanetListSeparator(const QLocale& locale);

}  // namespace chart
