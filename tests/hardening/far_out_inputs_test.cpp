// SPDX-License-Identifier: GPL-3.0-or-later
// Far-out birth data at far-out places: the 32-bit extremes, zero, negative values, years
// hundreds of millions away, months and days out of range, at the poles and on the equator.
// Every refresh must end, hand the canvas only finite coordinates within the clipping limit,
// and show the fields in the caption as they were typed.
#include "ephemeris/ephemeris.h"
#include "hardening_host.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The values every field is tried with.
const std::vector<std::int32_t> kFarOut = {
    kMin, kMin + 1, -1'000'000'000, -287'000'000,  -1,       0,    1, 13, 32,
    -31,  61,       287'000'000,    1'000'000'000, kMax - 1, kMax,
};

struct SpecialPlace {
    QString name;
    QString record;
};

std::vector<SpecialPlace> SpecialSites() {
    return {{QStringLiteral("Nordpol"), PlaceRecord(QStringLiteral("Nordpol"))},
            {QStringLiteral("Südpol"), PlaceRecord(QStringLiteral("Südpol"))},
            {QStringLiteral("Äquator"), EquatorRecord()}};
}

class FarOutInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        sites = SpecialSites();
        for (const SpecialPlace& site : sites) {
            ASSERT_FALSE(site.record.isEmpty()) << site.name.toStdString();
        }
    }

    void usePlace(const SpecialPlace& site) {
        places::ApplyPlaceRecord(site.record);
        host.place = site.name;
    }

    // One refresh on the recorder and one on the window's bitmap, both for the current
    // fields and site.
    void expectSaneRefresh() {
        SCOPED_TRACE(("fields " + DateLineOf(host) + " at " + host.place).toStdString());
        RecordingDevice device(host.size);
        const chart::ChartModel model = RecordChart(host, device);
        const RecordingEngine& engine = device.engine();
        const double* outside = engine.firstOutside(kPixelLimit);
        EXPECT_EQ(outside, nullptr) << "coordinate " << (outside != nullptr ? *outside : 0.0);
        // The whole chart: rim, sign boundaries, houses and dotted house lines, pointer and
        // horizon; the three discs; the ten icons.
        EXPECT_GE(engine.lines, 110U);
        EXPECT_EQ(engine.ellipses, 3U);
        EXPECT_EQ(engine.images, 10U);
        EXPECT_EQ(model.dateLine, DateLineOf(host));
        EXPECT_EQ(model.placeLine, host.place);
        EXPECT_EQ(CharactersOf(engine.textsAtPixelSize(kCaptionPixelSize)),
                  CharactersOf(host.place + DateLineOf(host)));
        const QImage bitmap = chart::DrawChartBitmap(host);
        EXPECT_EQ(bitmap.size(), host.size);
    }

    DefaultChartHost host = GermanHost();
    std::vector<SpecialPlace> sites;
};

TEST_F(FarOutInputs, EachFieldAtEachExtremeAtThePolesAndTheEquator) {
    for (const SpecialPlace& site : sites) {
        usePlace(site);
        for (int field = 0; field < 5; ++field) {
            for (const std::int32_t value : kFarOut) {
                host.fields = {"27", "12", "1571", "15", "0"};
                host.fields.at(field) = QString::number(value);
                expectSaneRefresh();
            }
        }
    }
}

TEST_F(FarOutInputs, AllFieldsExtremeTogether) {
    const std::vector<std::array<QString, 5>> cases = {
        {"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"},
        {"-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648"},
        {"2147483647", "-2147483648", "2147483647", "-2147483648", "2147483647"},
        {"-2147483648", "2147483647", "-2147483648", "2147483647", "-2147483648"},
        {"0", "0", "0", "0", "0"},
        {"-1", "-1", "-1", "-1", "-1"},
        // The hexadecimal patterns of the extremes, and texts past the range that read as 0.
        {"$7FFFFFFF", "0x80000000", "$FFFFFFFF", "X80000000", "0XffffFFFF"},
        {"2147483648", "-2147483649", "$100000000", "99999999999", "-0"},
        {"31", "2", "287000000", "23", "59"},
        {"1", "1", "-287000000", "0", "0"},
        {"15", "10", "1582", "0", "0"},
        {"4", "10", "1582", "24", "1440"},
        {"1", "3", "-4712", "0", "0"},
        {"28", "2", "-4713", "-24", "-1440"},
    };
    for (const SpecialPlace& site : sites) {
        usePlace(site);
        for (const auto& fields : cases) {
            host.fields = fields;
            expectSaneRefresh();
        }
    }
}

// Random fields from the far-out values, the month and day edges and anything in 32 bits,
// written in every form the fields accept, at random places and the special ones.
TEST_F(FarOutInputs, RandomFieldsAtRandomPlaces) {
    std::mt19937 random(20240611);
    const QStringList& records = places::PlaceRecords();
    ASSERT_FALSE(records.isEmpty());
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const auto randomValue = [&]() -> std::int32_t {
        switch (pick(3)) {
            case 0:
                return kFarOut[pick(kFarOut.size())];
            case 1:
                return std::uniform_int_distribution<std::int32_t>(-40, 40)(random);
            default:
                return std::uniform_int_distribution<std::int32_t>(kMin, kMax)(random);
        }
    };
    const auto randomText = [&](std::int32_t value) {
        const auto pattern = std::uint32_t(value);
        switch (pick(5)) {
            case 0:
                return QStringLiteral("  ") + QString::number(value);
            case 1:
                return value >= 0 ? QStringLiteral("+") + QString::number(value)
                                  : QString::number(value);
            case 2:
                return QStringLiteral("$") + QString::number(pattern, 16).toUpper();
            case 3:
                return QStringLiteral("0x") + QString::number(pattern, 16);
            default:
                return QString::number(value);
        }
    };
    for (int run = 0; run < 300; ++run) {
        if (const std::size_t choice = pick(4); choice < sites.size()) {
            usePlace(sites[choice]);
        } else {
            const QString& record = records.at(qsizetype(pick(std::size_t(records.size()))));
            places::ApplyPlaceRecord(record);
            host.place = record.section(u'\t', 0, 0);
        }
        for (QString& field : host.fields) {
            field = randomText(randomValue());
        }
        expectSaneRefresh();
    }
}

}  // namespace
