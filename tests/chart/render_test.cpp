// horoskop-render as a user runs it: its JSON, its pictures and its errors.
#include "test_host.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// exitCode keeps -1 for a run that did not exit normally; no exit status the tests expect can
// equal it.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program directly, without a shell, so arguments such as "$1B" or "  1571" arrive
// exactly as written, with nothing expanded or trimmed.
Result Render(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(HOROSKOP_RENDER), arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Date and time only: a test must add either a place or latitude, longitude and zone, and leaving
// both out is itself one of the error cases below.
const QStringList kDefaultFields{"--day", "27",     "--month", "12",       "--year",
                                 "1571",  "--hour", "15",      "--minute", "0"};

TEST(Render, JsonOfTheDefaultChart) {
    const Result result =
        Render(kDefaultFields + QStringList{"--place", "weil der stadt, d", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Output that is not JSON gives an empty object here, so the checks below fail on their values
    // instead of crashing.
    const QJsonObject json = QJsonDocument::fromJson(result.out).object();
    EXPECT_NEAR(json["lst"].toDouble(), 21.597876, 1e-6);
    // The sidereal time in degrees: 21.597876 h x 15 = 323.96814.
    EXPECT_NEAR(json["sidereal_angle"].toDouble(), 323.96814, 1e-5);
    // Julian days begin at noon UT: the fraction .083333 is 2 h, thus 14:00 UT, which is 15:00 in
    // zone 1.
    EXPECT_NEAR(json["moment"].toDouble(), 2295226.083333, 1e-6);
    EXPECT_NEAR(json["j21"].toDouble(), 2294944.458333, 1e-6);
    const QJsonArray lines = json["planet_lines"].toArray();
    const QStringList expectedLines{"37.45912", "26.07763", "120.02725", "322.21712",
                                    "84.14405", "35.05828", "228.81614"};
    // Stops the test on a wrong count, before the loop indexes both lists up to 6.
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].toString(), expectedLines[i]);
    }
    EXPECT_NEAR(json["sun_angle"].toDouble(), 46.391, 1e-3);
    EXPECT_NEAR(json["moon"]["ra"].toDouble(), 62.8658, 1e-4);
    EXPECT_NEAR(json["moon"]["dec"].toDouble(), 16.6021, 1e-4);
    EXPECT_NEAR(json["moon"]["node"].toDouble(), 122.7572, 1e-4);
    EXPECT_NEAR(json["moon_angle"].toDouble(), 252.428, 1e-3);
    // The sidereal angle less the node's longitude: 323.96814 - 122.7572 = 201.211.
    EXPECT_NEAR(json["node_angle"].toDouble(), 201.211, 1e-3);
    // Bodies count from 1 as the icons do, so the pair is Sun and Neptun: 228.816 - 46.391 =
    // 182.425 degrees apart.
    EXPECT_EQ(json["oppositions"].toArray(), (QJsonArray{QJsonArray{1, 8}}));
    EXPECT_EQ(json["icons"]["ho1"].toArray(), (QJsonArray{445, 214}));
    EXPECT_EQ(json["icons"]["ho10"].toArray(), (QJsonArray{336, 348}));
    EXPECT_EQ(json["aries_tip"].toArray(), (QJsonArray{179, 61}));
    EXPECT_EQ(json["geometry"].toObject(),
              (QJsonObject{{"cx", 354}, {"cy", 301}, {"R", 281}, {"Rm", 211}, {"Ri", 140}}));
    // The place was typed in lower case and comes back in its listed spelling, while the minute
    // stays "0" as typed.
    EXPECT_EQ(json["captions"].toArray(),
              (QJsonArray{"27.12.1571; 15 Uhr 0", "Weil der Stadt, D"}));
    EXPECT_EQ(json["site"].toObject(),
              (QJsonObject{{"latitude", 48.75}, {"longitude", 8.87}, {"zone", 1}}));
}

TEST(Render, PngEqualsTheWindowsBitmapAndSvgIsWritten) {
    QTemporaryDir dir;
    const QString png = dir.filePath("chart.png");
    const QString svg = dir.filePath("chart.svg");
    // The latitude is southern but the expected bitmap uses +48.75: the classic chart draws a
    // southern place at its northern mirror point, so both pictures must agree.
    const Result result =
        Render(kDefaultFields + QStringList{"--lat", "-48.75", "--lon", "8.87", "--zone", "1",
                                            "--png", png, "--svg", svg});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The site is global state, so it must be set before the bitmap is drawn.
    SetDefaultSite();
    TestHost host;
    // The run names no place, so the host's default place text has to go or the captions would
    // differ.
    host.place.clear();
    const QImage expected = chart::DrawChartBitmap(host);
    // Both images need the same pixel format for the comparison; a PNG that is missing or
    // unreadable loads as a null image and fails it.
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), expected);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray picture = file.readAll();
    EXPECT_TRUE(picture.contains("viewBox=\"0 0 709 602\"")) << picture.left(600).toStdString();
    // Finding the caption in the bytes shows that the SVG holds it as text, not as outlines.
    EXPECT_TRUE(picture.contains("27.12.1571; 15 Uhr 0"));
}

TEST(Render, BadInputWritesNothing) {
    QTemporaryDir dir;
    const QString png = dir.filePath("chart.png");
    const QStringList picture{"--png", png};
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // All cases but the last also ask for a PNG, so a run that overlooked its error would leave a
    // file behind. In the "cannot write" case the PNG path is good and only the SVG's folder is
    // absent, yet neither picture may appear.
    const QList<Case> cases{
        {kDefaultFields + QStringList{"--place", "Atlantis"} + picture, "unknown place"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "0x10"} + picture, "--size"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "big"} + picture, "--size"},
        {kDefaultFields + QStringList{"--lat", "1,5", "--lon", "0", "--zone", "0"} + picture,
         "--lat"},
        {kDefaultFields + QStringList{"--lat", "1"} + picture, "--lon"},
        {kDefaultFields + picture, "--place"},
        {QStringList{"--day", "1"} + picture, "--month"},
        {kDefaultFields +
             QStringList{"--place", "Bonn, D", "--svg", dir.filePath("no/such/dir/x.svg")} +
             picture,
         "cannot write"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--colour"}, "colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = Render(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(QFile::exists(png));
        // Counts files under other names too, such as a leftover partial picture. The cases share
        // the folder, so a file left by one also fails those after it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }
}

TEST(Render, FieldsAreReadAsTheWindowReadsThem) {
    const Result result =
        Render({"--day", "$1B", "--month", "+12", "--year", "  1571", "--hour", "15", "--minute",
                "0 ", "--place", "Weil der Stadt, D", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(result.out).object();
    // "0 " reads as 0 and "$1B" as 27: the same moment, the caption as typed.
    EXPECT_NEAR(json["moment"].toDouble(), 2295226.083333, 1e-6);
    // The caption joins the raw field texts, so the sign, the two spaces before the year and the
    // one after the minute all survive.
    EXPECT_EQ(json["captions"].toArray()[0].toString(),
              QStringLiteral("$1B.+12.  1571; 15 Uhr 0 "));
}

}  // namespace
