// The selected place of birth, program-wide: written when a place is chosen, read by the
// calendar, the planet list and the chart.
#pragma once

// Absolute value of the place's latitude, degrees: a southern place is taken with the
// latitude of its northern mirror point.
extern double SiteLatitude;
// Longitude, degrees, east positive.
extern double SiteLongitude;
// Standard time-zone offset, hours east of Greenwich.
extern double SiteTimeZone;
