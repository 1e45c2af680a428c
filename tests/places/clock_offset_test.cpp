// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's offset at a place and a clock time, and which zone names are taken. The expected
// offsets are the system's zone data as zdump and Python's zoneinfo read it, with the rules
// for skipped and repeated clock times and local mean time.
#include "places/clock_offset.h"
#include "places/gazetteer.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

namespace {

TEST(ClockOffset, TakesDaylightSavingHistoryAndLocalMeanTime) {
    struct Case {
        const char* zone;
        double longitude;
        ephemeris::BirthMoment clock;  // year, month, day, hour, minute
        double hours;
        places::OffsetKind kind;
    };
    const double hamburg = 10;
    const double berlin = 13.416667;
    const QList<Case> cases{
        // The double summer time of 1947, none from 1950 to 1979, again from 1980.
        {"Europe/Berlin", hamburg, {1947, 5, 20, 12, 0}, 3, places::OffsetKind::Daylight},
        {"Europe/Berlin", hamburg, {1960, 7, 15, 12, 0}, 1, places::OffsetKind::Standard},
        {"Europe/Berlin", hamburg, {1980, 7, 15, 12, 0}, 2, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {1945, 5, 23, 12, 0}, 2, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {1945, 5, 24, 12, 0}, 3, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {1945, 9, 24, 1, 0}, 3, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {1945, 9, 24, 12, 0}, 2, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {1990, 1, 15, 12, 0}, 1, places::OffsetKind::Standard},
        {"Europe/Berlin", berlin, {1990, 6, 32, 12, 0}, 2, places::OffsetKind::Daylight},  // 2 July
        // 28 March 2021, 02:30 never showed: the offset before the change. 31 October 2021,
        // 02:30 showed twice: the earlier moment, still in summer time.
        {"Europe/Berlin", berlin, {2021, 3, 28, 2, 30}, 1, places::OffsetKind::Standard},
        {"Europe/Berlin", berlin, {2021, 3, 28, 3, 0}, 2, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {2021, 10, 31, 2, 30}, 2, places::OffsetKind::Daylight},
        {"Europe/Berlin", berlin, {2021, 10, 31, 3, 0}, 1, places::OffsetKind::Standard},
        {"America/New_York", -74, {1990, 7, 15, 12, 0}, -4, places::OffsetKind::Daylight},
        {"Asia/Kathmandu", 85.33, {1985, 7, 1, 12, 0}, 5.5, places::OffsetKind::Standard},
        {"Asia/Kathmandu", 85.33, {1987, 7, 1, 12, 0}, 5.75, places::OffsetKind::Standard},
        // At midnight of 1 January 1986 the clocks went on from 0:00 to 0:15: 0:10 never
        // showed and is read at the offset before.
        {"Asia/Kathmandu", 85.33, {1986, 1, 1, 0, 10}, 5.5, places::OffsetKind::Standard},
        {"Asia/Kathmandu", 85.33, {1986, 1, 1, 0, 15}, 5.75, places::OffsetKind::Standard},
        {"Australia/Lord_Howe", 159.08, {2000, 1, 15, 12, 0}, 11, places::OffsetKind::Daylight},
        {"Australia/Lord_Howe", 159.08, {2000, 7, 15, 12, 0}, 10.5, places::OffsetKind::Standard},
        {"America/Caracas", -66.92, {2010, 7, 1, 12, 0}, -4.5, places::OffsetKind::Standard},
        // Samoa skipped 30 December 2011: read at the offset before, its sky is that of
        // 31 December at the same hour (+14).
        {"Pacific/Apia", -171.766667, {2011, 12, 29, 12, 0}, -10, places::OffsetKind::Daylight},
        {"Pacific/Apia", -171.766667, {2011, 12, 30, 12, 0}, -10, places::OffsetKind::Daylight},
        {"Pacific/Apia", -171.766667, {2011, 12, 31, 12, 0}, 14, places::OffsetKind::Daylight},
        // Before standard time the place's own mean time, not Berlin's (+0:53:28).
        {"Europe/Berlin", 8.87, {1571, 12, 27, 15, 0}, 8.87 / 15, places::OffsetKind::LocalMean},
        {"Europe/Berlin",
         6.083333,
         {1890, 7, 1, 12, 0},
         6.083333 / 15,
         places::OffsetKind::LocalMean},
        {"Europe/Berlin", 8.87, {1893, 4, 1, 12, 0}, 1, places::OffsetKind::Standard},
        // Fixed zones.
        {"Etc/GMT-1", 15, {1571, 12, 27, 15, 0}, 1, places::OffsetKind::Standard},
        {"Etc/UTC", 0, {2000, 1, 1, 0, 0}, 0, places::OffsetKind::Standard},
        // Far before the data: local mean time, not an error.
        {"Europe/Berlin",
         8.87,
         {-2147483647, 1, 1, 0, 0},
         8.87 / 15,
         places::OffsetKind::LocalMean},
    };
    for (const Case& c : cases) {
        const ephemeris::BirthMoment& t = c.clock;
        SCOPED_TRACE(testing::Message() << c.zone << " " << t.day << "." << t.month << "." << t.year
                                        << " " << t.hour << ":" << t.minute);
        const places::ClockOffset offset =
            places::ClockOffsetAt(QString::fromLatin1(c.zone), c.longitude, t);
        EXPECT_NEAR(offset.hours, c.hours, 1e-12);
        EXPECT_EQ(offset.kind, c.kind);
    }
    // Weil der Stadt and Aachen by the minute.
    EXPECT_NEAR(places::ClockOffsetAt("Europe/Berlin", 8.87, {1571, 12, 27, 15, 0}).hours * 60,
                35 + 29 / 60.0, 0.5 / 60);
    EXPECT_NEAR(places::ClockOffsetAt("Europe/Berlin", 6.083333, {1890, 7, 1, 12, 0}).hours * 60,
                24 + 20 / 60.0, 0.5 / 60);
    // Far after it: one of the zone's offsets, at the limit of some 270,000 years.
    const double future =
        places::ClockOffsetAt("Europe/Berlin", 8.87, {2147483647, 1, 1, 0, 0}).hours;
    EXPECT_TRUE(future == 1 || future == 2) << future;
    EXPECT_THROW(places::ClockOffsetAt("Europe/Nowhere", 0, {2000, 7, 1, 12, 0}),
                 std::invalid_argument);
}

TEST(ClockOffset, TakesZoneNamesOnly) {
    for (const char* name : {"Europe/Berlin", "Etc/GMT-1", "Etc/UTC", "America/Yellowknife",
                             "America/Argentina/Buenos_Aires", "GMT+0", "EST5EDT", "UTC"}) {
        EXPECT_TRUE(places::IsZoneName(QString::fromLatin1(name))) << name;
    }
    for (const char* name :
         {"", "UTC+5", "XYZ+5", "Europe/Nowhere", "europe/berlin", "Europe", "Europe/Berlin/",
          "/Europe/Berlin", "Europe//Berlin", "../../../etc/localtime", "Europe/../Europe/Berlin",
          "./Europe/Berlin", "/usr/share/zoneinfo/Europe/Berlin", "zone.tab", "tzdata.zi",
          "posix/Europe/Berlin", "right/Europe/Berlin", "localtime", "Europe/Berlin\n"}) {
        EXPECT_FALSE(places::IsZoneName(QString::fromLatin1(name))) << name;
    }
}

// The smallest offset in force in 2010, the standard offset that the place list gives.
int SmallestOffsetIn2010(const QTimeZone& zone) {
    const QDateTime start(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime end(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC);
    int smallest = zone.offsetFromUtc(start);
    for (const QTimeZone::OffsetData& change : zone.transitions(start, end)) {
        smallest = std::min(smallest, change.offsetFromUtc);
    }
    return smallest;
}

TEST(PlaceZones, EveryPlaceHasAKnownZoneOfItsStandardOffset) {
    const QStringList& records = places::PlaceRecords();
    ASSERT_EQ(records.size(), 3453);
    QSet<QString> zones;
    for (int i = 0; i < int(records.size()); ++i) {
        const QString zone = places::PlaceZone(i);
        SCOPED_TRACE(records[i].toStdString() + " " + zone.toStdString());
        zones.insert(zone);
        ASSERT_TRUE(places::IsZoneName(zone));
        ASSERT_TRUE(QFileInfo("/usr/share/zoneinfo/" + zone).isFile());
        double latitude = 0;
        double longitude = 0;
        double offset = 0;
        ASSERT_TRUE(places::ParsePlaceRecord(records[i], latitude, longitude, offset));
        EXPECT_EQ(SmallestOffsetIn2010(QTimeZone(zone.toUtf8())), qRound(offset * 3600));
    }
    EXPECT_EQ(zones.size(), 322);
    EXPECT_EQ(places::PlaceZone(places::PlaceNames().indexOf("Weil der Stadt, D")),
              "Europe/Berlin");
    EXPECT_EQ(places::PlaceZone(places::PlaceNames().indexOf("MEZ Standard")), "Etc/GMT-1");
    EXPECT_EQ(places::PlaceZone(places::PlaceNames().indexOf("Katmandu, Nepal")), "Asia/Kathmandu");
}

}  // namespace
