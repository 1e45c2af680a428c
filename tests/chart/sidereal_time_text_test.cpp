// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/sidereal_time_text.h"

#include <gtest/gtest.h>
#include <QTime>

namespace {

TEST(SiderealTimeText, LongTimeFormatWithoutZoneName) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        double hours;
        const char* german;
    };
    // 24 must wrap to midnight. 23.9999999 lies 0.00036 seconds short of it, so it has to be
    // rounded up before the wrap; cutting off the fraction would show 23:59:59.
    for (const Case& c : {Case{21.597876, "21:35:52"}, Case{0, "00:00:00"}, Case{24, "00:00:00"},
                          Case{12.5, "12:30:00"}, Case{23.9999999, "00:00:00"}}) {
        EXPECT_EQ(chart::FormatSiderealTime(c.hours, german), QString::fromUtf8(c.german))
            << c.hours;
    }
    const QString englishText = chart::FormatSiderealTime(21.597876, english);
    // Only the two ends are compared, so the kind of space before PM, plain or narrow no-break,
    // does not matter.
    EXPECT_TRUE(englishText.startsWith(QStringLiteral("9:35:52"))) << englishText.toStdString();
    EXPECT_TRUE(englishText.endsWith(QStringLiteral("PM"))) << englishText.toStdString();
    EXPECT_EQ(chart::FormatSiderealTime(24, english), chart::FormatSiderealTime(0, english));
}

TEST(SiderealTimeText, DropsTheZoneWithItsBracketsAndSeparator) {
    // 21:35:52 in locales whose long format has the zone in brackets, after a comma, in
    // front, or beside a letter Qt does not know ("Bh:mm:ss [t]" in zh_TW).
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"ca_ES", "21:35:52"},         {"es_ES", "21:35:52"},
        {"eu_ES", "21:35:52"},         {"hr_HR", "21:35:52"},
        {"be_BY", "21:35:52"},         {"sq_AL", "9:35:52 e pasdites"},
        {"zh_TW", "21:35:52"},         {"zh_HK", "下午9:35:52"},
        {"yue_HK", "下午9:35:52"},     {"my_MM", "၂၁:၃၅:၅၂"},
        {"nds_DE", "Klock 21.35:52"},  {"bg_BG", "21:35:52 ч."},
        {"fr_CA", "21 h 35 min 52 s"},
    };
    for (const auto& c : cases) {
        const QString text = chart::FormatSiderealTime(21.597876, QLocale(c.locale));
        // Both sides are lowercased, so a difference in letter case alone, such as "klock" for
        // "Klock", does not fail the test.
        EXPECT_EQ(text.toLower(), QString::fromUtf8(c.text).toLower()) << c.locale;
    }
}

TEST(SiderealTimeText, EveryLocaleShowsHoursMinutesAndSecondsOnly) {
    const QTime time(21, 35, 52);
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString());
        const QString text = chart::FormatSiderealTime(21.597876, locale);
        // The same time in the untouched long format, used only as a length to compare against.
        const QString withZone = locale.toString(time, locale.timeFormat(QLocale::LongFormat));
        // The numbers go through the locale too, so they match in its own digits, as in my_MM.
        EXPECT_TRUE(text.contains(locale.toString(35))) << text.toStdString();
        EXPECT_TRUE(text.contains(locale.toString(52))) << text.toStdString();
        // 21 fits a 24-hour clock and 9 a 12-hour one.
        EXPECT_TRUE(text.contains(locale.toString(21)) || text.contains(locale.toString(9)))
            << text.toStdString();
        // Nothing of the zone: no name, no empty brackets, no dangling separator; and no
        // format letter printed as itself.
        EXPECT_FALSE(text.contains(QStringLiteral("UTC")) || text.contains(QStringLiteral("GMT")))
            << text.toStdString();
        for (const char* leftover : {"()", "[]", "( )", "[ ]"}) {
            EXPECT_FALSE(text.contains(QLatin1String(leftover))) << text.toStdString();
        }
        if (locale.timeFormat(QLocale::LongFormat).contains(u'B')) {
            EXPECT_FALSE(text.contains(u'B')) << text.toStdString();
        }
        // Space left at either end fails here, which also catches a trailing comma followed by a
        // space; the next check sees only a comma at the very edge.
        EXPECT_EQ(text, text.trimmed());
        EXPECT_FALSE(text.endsWith(u',') || text.startsWith(u','));
        EXPECT_LT(text.size(), withZone.size()) << "the zone is gone";
    }
}

TEST(SiderealTimeText, PlanetListSeparatorFollowsTheLocale) {
    // The expected characters agree with each locale's decimal point: a comma in German, a full
    // stop in US English and the C locale.
    EXPECT_EQ(chart::PlanetListSeparator(QLocale(QLocale::German, QLocale::Germany)), ',');
    EXPECT_EQ(chart::PlanetListSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
    EXPECT_EQ(chart::PlanetListSeparator(QLocale::c()), '.');
}

}  // namespace
