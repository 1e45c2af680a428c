// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/ephemeris.h"
#include "place_cases.h"
#include "places/gazetteer.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <cmath>

namespace {

// Checks the built-in place list and the functions that read it. The names and the tab-separated
// records are parallel lists, so an index found in the names picks the record. The tests go from
// the lists' content and order through key folding and record parsing to the lookup by name, and
// end with a record applied to the site. The site is three global variables shared by the tests,
// so the tests that check it set it first.
QString NameOf(const QString& record) {
    return record.section(u'\t', 0, 0);
}

// Without a reset between cases a value left by the case before could pass for one just applied:
// the two poles stand next to each other in the table and both expect 90, 0, 0.
void ResetSite(double latitude = 0, double longitude = 0, double zone = 0) {
    ephemeris::SiteLatitude = latitude;
    ephemeris::SiteLongitude = longitude;
    ephemeris::SiteTimeZone = zone;
}

TEST(PlaceList, HoldsTheNamesAndRecordsInStep) {
    const QStringList& names = places::PlaceNames();
    const QStringList& records = places::PlaceRecords();
    ASSERT_EQ(names.size(), 3453);
    ASSERT_EQ(records.size(), 3453);
    EXPECT_EQ(names.front(), "Aachen, D");
    EXPECT_EQ(names.back(), "Zwiesel, D");
    EXPECT_EQ(names.indexOf("Weil der Stadt, D"), 3293);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The one index where the lists differ in spelling: the name keeps its apostrophe, the
        // record has none.
        if (i == 1815) {
            EXPECT_EQ(names[i], "Ma'an, Jordanien");
            EXPECT_EQ(NameOf(records[i]), "Maan, Jordanien");
        } else {
            EXPECT_EQ(NameOf(records[i]), names[i]) << "at " << i;
        }
    }
}

TEST(PlaceList, IsStoredInKeyOrderWithUniqueKeys) {
    const QStringList& names = places::PlaceNames();
    // A strict comparison of neighbours covers both order and uniqueness, since two equal keys
    // fail it as well.
    for (qsizetype i = 1; i < names.size(); ++i) {
        // QString's operator< compares UTF-16 code units, which is character code order here.
        EXPECT_LT(places::PlaceKey(names[i - 1]), places::PlaceKey(names[i]))
            << names[i - 1].toStdString() << " / " << names[i].toStdString();
    }
    // Both spellings fold to "maan, jordanien", so the differing entry has one place in the order
    // whichever list it is taken from.
    EXPECT_EQ(places::PlaceKey(places::PlaceNames()[1815]),
              places::PlaceKey(NameOf(places::PlaceRecords()[1815])));
}

TEST(PlaceList, EveryRecordParses) {
    for (const QString& record : places::PlaceRecords()) {
        double latitude = 0;
        double longitude = 0;
        double zone = 0;
        ASSERT_TRUE(places::ParsePlaceRecord(record, latitude, longitude, zone))
            << record.toStdString();
        // The bounds are inclusive: the poles lie at 90 and Nuku'alofa's zone is 13.
        EXPECT_LE(std::abs(latitude), 90);
        EXPECT_LE(std::abs(longitude), 180);
        EXPECT_LE(std::abs(zone), 13);
    }
}

TEST(PlaceList, HoldsTheQuotedRecords) {
    const struct {
        const char* name;
        const char* record;
    } quoted[] = {
        {"Aachen, D", "Aachen, D\t50.783333\t6.083333\t1"},
        {"Abbotsford, Kanada", "Abbotsford, Kanada\t49.016667\t-122.366667\t-8"},
        {"Bonn, D", "Bonn, D\t50.733333\t7.1\t+1"},
        {"Caracas, Venezuela", "Caracas, Venezuela\t10.5\t-66.92\t-4.5"},
        {"Katmandu, Nepal", "Katmandu, Nepal\t27.7\t85.33\t5.75"},
        {"Machala, Ecuador", "Machala, Ecuador\t-3.33\t-79.95\t-5"},
        {"Ma'an, Jordanien", "Maan, Jordanien\t30.208333\t35.733333\t2"},
        {"Nuku'alofa, Tonga", "Nuku'alofa, Tonga\t-21.15\t-175.23\t13"},
        {"Südpol", "Südpol\t-90\t0\t0"},
        {"Weil der Stadt, D", "Weil der Stadt, D\t48.75\t8.87\t1"},
    };
    for (const auto& place : quoted) {
        // The search takes the name list's spelling, so "Ma'an, Jordanien" leads to the record
        // that begins with "Maan".
        const int i = places::FindPlace(places::PlaceNames(), QString::fromUtf8(place.name));
        ASSERT_GE(i, 0) << place.name;
        EXPECT_EQ(places::PlaceRecords()[i], QString::fromUtf8(place.record));
    }
}

TEST(PlaceKey, FoldsCaseAccentsApostrophesAndHyphens) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Ma'an, Jordanien", "maan, jordanien"},
        {"Österreich-Ärger", "osterreicharger"},
        {"Straße", "strasse"},
        {"Tromsø, Norwegen", "tromso, norwegen"},
        {"Île Éñóôâ", "ile enooa"},
        {"Rio de Janeiro,Brasilien", "rio de janeiro,brasilien"},
    };
    // Apostrophes and hyphens vanish without a blank in their place, and ß becomes two letters.
    // Commas and blanks stay as they are: "Janeiro,Brasilien" gains no blank after its comma.
    for (const auto& c : cases) {
        EXPECT_EQ(places::PlaceKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
    }
}

TEST(ParsePlaceRecord, ReadsSignsAndDecimalsWhateverTheLocale) {
    // German writes a decimal comma, so a parser that followed the default locale would not read
    // 50.733333 as meant. The default holds for the whole process and is set back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    double latitude = 0;
    double longitude = 0;
    double zone = 0;
    ASSERT_TRUE(places::ParsePlaceRecord("Bonn, D\t50.733333\t7.1\t+1", latitude, longitude, zone));
    EXPECT_DOUBLE_EQ(latitude, 50.733333);
    EXPECT_DOUBLE_EQ(longitude, 7.1);
    EXPECT_DOUBLE_EQ(zone, 1);
    ASSERT_TRUE(places::ParsePlaceRecord("X\t-3.33\t-179\t-4.5", latitude, longitude, zone));
    EXPECT_DOUBLE_EQ(latitude, -3.33);
    EXPECT_DOUBLE_EQ(longitude, -179);
    EXPECT_DOUBLE_EQ(zone, -4.5);
    QLocale::setDefault(QLocale::c());
}

TEST(ParsePlaceRecord, RejectsMalformedRecordsAndKeepsTheOutputs) {
    const char* malformed[] = {
        "Bonn, D\t50.7\t7.1",      "Bonn, D\t50.7\t7.1\t1\t",
        "Bonn, D 50.7 7.1 1",      "Bonn, D\t50,7\t7.1\t1",
        "Bonn, D\t5e1\t7.1\t1",    "Bonn, D\t 50.7\t7.1\t1",
        "Bonn, D\t50.7\t7.1\t1 ",  "Bonn, D\t50.\t7.1\t1",
        "Bonn, D\t.5\t7.1\t1",     "Bonn, D\t\t7.1\t1",
        "Bonn, D\t50.7\t+-7.1\t1", "Bonn, D\tnan\t7.1\t1",
        "Bonn, D\t50.7\t7.1\tinf", "",
    };
    for (const char* record : malformed) {
        // Three distinct values that no record here holds, so any write shows. In the record
        // ending in "inf" the first two numbers are well formed, and even they must not be stored.
        double latitude = 11;
        double longitude = 22;
        double zone = 33;
        EXPECT_FALSE(places::ParsePlaceRecord(QString::fromUtf8(record), latitude, longitude, zone))
            << record;
        EXPECT_EQ(latitude, 11);
        EXPECT_EQ(longitude, 22);
        EXPECT_EQ(zone, 33);
    }
}

TEST(FindPlace, MatchesTheWholeNameIgnoringCase) {
    const QStringList& names = places::PlaceNames();
    EXPECT_EQ(places::FindPlace(names, "Weil der Stadt, D"), 3293);
    EXPECT_EQ(places::FindPlace(names, "WEIL DER STADT, d"), 3293);
    EXPECT_EQ(places::FindPlace(names, "südpol"), names.indexOf("Südpol"));
    // A name without its country part is no match, and a trailing blank is not trimmed; both give
    // -1.
    EXPECT_EQ(places::FindPlace(names, "Weil der Stadt"), -1);
    EXPECT_EQ(places::FindPlace(names, "Weil der Stadt, D "), -1);
    EXPECT_EQ(places::FindPlace(names, ""), -1);
    EXPECT_EQ(places::FindPlace({}, "Bonn, D"), -1);
}

TEST(ApplyPlaceRecord, SetsTheSiteWithTheLatitudesAbsoluteValue) {
    // Machala's record holds -3.33 and the site gets 3.33, while the signs of longitude and zone
    // are kept.
    for (const PlaceCase& c : kPlaceCases) {
        ResetSite();
        const int i = places::FindPlace(places::PlaceNames(), QString::fromUtf8(c.name));
        ASSERT_GE(i, 0) << c.name;
        places::ApplyPlaceRecord(places::PlaceRecords()[i]);
        EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, c.latitude) << c.name;
        EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, c.longitude) << c.name;
        EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, c.zone) << c.name;
    }
}

TEST(ApplyPlaceRecord, LeavesTheSiteAloneForAMalformedRecord) {
    ResetSite(48.75, 8.87, 1);
    // Only the longitude is malformed, by its comma. The valid latitude before it must not reach
    // the site either: a record is applied whole or not at all.
    places::ApplyPlaceRecord("Bonn, D\t50.733333\t7,1\t+1");
    EXPECT_EQ(ephemeris::SiteLatitude, 48.75);
    EXPECT_EQ(ephemeris::SiteLongitude, 8.87);
    EXPECT_EQ(ephemeris::SiteTimeZone, 1);
    ResetSite();
}

}  // namespace
