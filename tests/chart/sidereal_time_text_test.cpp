#include "chart/sidereal_time_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SiderealTimeText, LongTimeFormatWithoutZoneName) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        double hours;
        const char* german;
    };
    for (const Case& c : {Case{21.597876, "21:35:52"}, Case{0, "00:00:00"}, Case{24, "00:00:00"},
                          Case{12.5, "12:30:00"}, Case{23.9999999, "00:00:00"}}) {
        EXPECT_EQ(chart::FormatSiderealTime(c.hours, german), QString::fromUtf8(c.german))
            << c.hours;
    }
    const QString englishText = chart::FormatSiderealTime(21.597876, english);
    EXPECT_TRUE(englishText.startsWith(QStringLiteral("9:35:52"))) << englishText.toStdString();
    EXPECT_TRUE(englishText.endsWith(QStringLiteral("PM"))) << englishText.toStdString();
    EXPECT_EQ(chart::FormatSiderealTime(24, english), chart::FormatSiderealTime(0, english));
}

TEST(SiderealTimeText, PlanetListSeparatorFollowsTheLocale) {
    EXPECT_EQ(chart::PlanetListSeparator(QLocale(QLocale::German, QLocale::Germany)), ',');
    EXPECT_EQ(chart::PlanetListSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
    EXPECT_EQ(chart::PlanetListSeparator(QLocale::c()), '.');
}

}  // namespace
