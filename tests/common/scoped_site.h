// SPDX-License-Identifier: GPL-3.0-or-later
// Sets the program-wide site values for one scope and puts the previous ones back after it:
// the one way tests change them.
#pragma once

#include "ephemeris/site.h"

class ScopedSite {
  public:
    explicit ScopedSite(const ephemeris::Site& site = {}) : previous_(ephemeris::CurrentSite()) {
        Set(site);
    }
    ~ScopedSite() { Set(previous_); }
    ScopedSite(const ScopedSite&) = delete;
    ScopedSite& operator=(const ScopedSite&) = delete;

  private:
    static void Set(const ephemeris::Site& site) {
        ephemeris::SiteLatitude = site.latitude;
        ephemeris::SiteLongitude = site.longitude;
        ephemeris::SiteTimeZone = site.zone;
    }
    ephemeris::Site previous_;
};
