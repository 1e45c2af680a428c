// SPDX-License-Identifier: GPL-3.0-or-later
// Delta T = TT - UT, the difference between the uniform time of the ephemerides and the time
// the Earth's rotation keeps, from the polynomials of F. Espenak and J. Meeus, "Five Millennium
// Canon of Solar Eclipses: -1999 to +3000", NASA/TP-2006-214141 (2006), section 2.6, as
// published on NASA's eclipse web site ("Polynomial Expressions for Delta T").
//
// Their uncertainty, as the authors estimate it: about 20 s around 1500, 15 s around 1600,
// 5 s around 1700, 1 s around 1800 and well below 1 s from 1900 to today; beyond 2005 an
// extrapolation, some 2 s off by 2025 and growing.
#pragma once

namespace sky {

// The year with its fraction of a moment given as a Julian day: Julian years of 365.25 days
// from J2000.0 (2000 January 1, 12 h), which is close enough for Delta T (a day is 0.003
// years).
double DecimalYear(double julianDay);

// Delta T in seconds for a decimal year (-1999 to 3000 as published; the outermost parabola
// of the model beyond).
double DeltaTSeconds(double decimalYear);

}  // namespace sky
