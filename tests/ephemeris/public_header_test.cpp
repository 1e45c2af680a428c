// Outside code sees the core through one header only.
#include "ephemeris/ephemeris.h"

#include <gtest/gtest.h>

TEST(PublicHeader, DefaultChart) {
    SiteLatitude = 48.75;
    SiteLongitude = 8.87;
    SiteTimeZone = 1;
    const double dateJd = JulianDay(1571, 12, 27);
    const double momentJd = dateJd + 15 / 24.0 + 0 / 1440.0;
    std::vector<std::string> lines;
    const double sidereal = ListPlanetAzimuths(lines, momentJd, 15 + 0 / 60.0, dateJd, SiteLatitude,
                                               SiteLongitude, SiteTimeZone);
    EXPECT_NEAR(JulianDay(1571, 3, 21), 2294944.458333, 1e-6);
    EXPECT_NEAR(sidereal, 21.597876, 1e-6);
    EXPECT_EQ(lines, (std::vector<std::string>{"37.45912", "26.07763", "120.02725", "322.21712",
                                               "84.14405", "35.05828", "228.81614"}));
    double ra = 0, dec = 0, fraction = 0, distanceKm = 0, node = 0, perigee = 0, longitude = 0;
    MoonPosition(momentJd, ra, dec, fraction, distanceKm, node, perigee, longitude);
    EXPECT_NEAR(ra, 62.8658, 5e-5);
    EXPECT_NEAR(dec, 16.6021, 5e-5);
    EXPECT_NEAR(node, 122.7572, 5e-5);
    SiteLatitude = 0;
    SiteLongitude = 0;
    SiteTimeZone = 0;
}
