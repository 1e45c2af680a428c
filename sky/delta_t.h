// SPDX-License-Identifier: GPL-3.0-or-later
// Delta T = TT - UT, the difference between the uniform time of the ephemerides and the time
// the Earth's rotation keeps, in four spans:
// - before 1955, the polynomials of F. Espenak and J. Meeus, "Five Millennium Canon of Solar
//   Eclipses: -1999 to +3000", NASA/TP-2006-214141 (2006), section 2.6 ("Polynomial
//   Expressions for Delta T" on NASA's eclipse web site), fitted to the values of Morrison and
//   Stephenson (2004) and to the observed ones. Their uncertainty, as the authors give it
//   ("Uncertainty in Delta T", ibid.): about 55 s around 1000, 30 s around 1200, 20 s from 1300
//   to 1600, 5 s around 1700, 1 s around 1800 and 0.1 s around 1900;
// - from 1955 to 2026, the values measured by the IERS and the US Naval Observatory (TT - UT1
//   on 1 January of each year; atomic time and the Earth's rotation, a few milliseconds),
//   between them linearly;
// - from 2026 to 2050, a cubic that leaves the last measured value with the slope the
//   measurements had and meets the next piece in value and slope: a prediction, uncertain by
//   some seconds by 2050;
// - from 2050, Espenak and Meeus's outlook: the long-term parabola -20 + 32 u^2,
//   u = (year - 1820) / 100, less a linear term to 2150, the parabola alone after it
//   (uncertain by minutes by 3000).
#pragma once

namespace sky {

// The year with its fraction of a moment given as a Julian day: Julian years of 365.25 days
// from J2000.0 (2000 January 1, 12 h), which is close enough for Delta T (a day is 0.003
// years).
double DecimalYear(double julianDay);

// Delta T in seconds for a decimal year (-1999 to 3000 as published; the long-term parabola
// beyond).
double DeltaTSeconds(double decimalYear);

}  // namespace sky
