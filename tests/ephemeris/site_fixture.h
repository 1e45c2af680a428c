// Tests that set the site values put them back to the program's start values afterwards.
#pragma once

#include <gtest/gtest.h>

#include "ephemeris/site.h"

class SiteTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SiteLatitude = 0;
        SiteLongitude = 0;
        SiteTimeZone = 0;
    }
};
