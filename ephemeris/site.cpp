// SPDX-License-Identifier: GPL-3.0-or-later
#include "site.h"

namespace ephemeris {

double SiteLatitude = 0;
double SiteLongitude = 0;
double SiteTimeZone = 0;
bool SiteSouth = false;

Site CurrentSite() {
    // Filled by position in Site's member order; swapping two of the doubles would still compile.
    return {SiteLatitude, SiteLongitude, SiteTimeZone, SiteSouth};
}

}  // namespace ephemeris
