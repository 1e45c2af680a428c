// SPDX-License-Identifier: GPL-3.0-or-later
#include "site.h"

namespace ephemeris {

double SiteLatitude = 0;
double SiteLongitude = 0;
double SiteTimeZone = 0;

Site CurrentSite() {
    return {SiteLatitude, SiteLongitude, SiteTimeZone};
}

}  // namespace ephemeris
