// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render and the clock: the sky chart's hour as the clock showed it at the place,
// the classic chart's with --clock, the zone names --tz takes, and the places with their zones.
#include "render_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Ten strings come back, five options each followed by its value. The sky chart test relies on
// that count: it takes the first ten arguments of a case to reuse its date and time without its
// place or zone.
QStringList Fields(const char* day, const char* month, const char* year, const char* hour,
                   const char* minute) {
    return {"--day", day, "--month", month, "--year", year, "--hour", hour, "--minute", minute};
}

// Appends --json itself, so callers pass only the chart's own arguments. A failed run is reported
// here but does not stop the test: output that does not parse gives an empty object, whose lookups
// then read as zero or an empty string.
QJsonObject JsonOf(const QStringList& arguments) {
    const RunResult result = RunRender(arguments + QStringList{"--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

// Expected offsets from the system's zone data as zdump reads it, local mean time from the
// place's longitude.
TEST(RenderZones, TheSkyChartReadsTheClockAtThePlace) {
    struct Case {
        QStringList arguments;
        // Hours east of Universal Time, negative to the west. Local mean time is the longitude
        // divided by 15: 8.87 / 15 is 0.5913 hours or 35.48 minutes, which the caption shows as
        // UTC+0:35.
        double zone;
        const char* kind;
        const char* tz;  // none: empty
        const char* caption;
    };
    // Adds --sky as well, so a row built with it is a sky chart; the rows that give coordinates
    // have to add --sky themselves.
    const auto place = [](const char* name) { return QStringList{"--place", name, "--sky"}; };
    // The two Hamburg rows of 14:30 in July differ only in the year, with summer time in 1990 and
    // none in 1960. The rows of 1571 and 1890 lie before Germany had a standard time. Nepal's
    // clocks went from 0:00 to 0:15 as 1986 began, so 0:10 was never shown and is read at the
    // earlier 5:30. Etc/GMT-1 is one hour east, since names of that family carry the opposite
    // sign.
    const QList<Case> cases{
        {Fields("15", "7", "1990", "14", "30") + place("Hamburg, D"), 2, "daylight saving time",
         "Europe/Berlin", "15.7.1990; 14 Uhr 30 (UTC+2, Sommerzeit)"},
        {Fields("15", "7", "1960", "14", "30") + place("Hamburg, D"), 1, "standard time",
         "Europe/Berlin", "15.7.1960; 14 Uhr 30 (UTC+1, Normalzeit)"},
        {Fields("27", "12", "1571", "15", "0") + place("Weil der Stadt, D"), 8.87 / 15,
         "local mean time", "Europe/Berlin", "27.12.1571; 15 Uhr 0 (UTC+0:35, mittlere Ortszeit)"},
        {Fields("1", "7", "1890", "12", "0") + place("Aachen, D"), 6.083333 / 15, "local mean time",
         "Europe/Berlin", "1.7.1890; 12 Uhr 0 (UTC+0:24, mittlere Ortszeit)"},
        {Fields("1", "1", "1986", "0", "10") + place("Katmandu, Nepal"), 5.5, "standard time",
         "Asia/Kathmandu", "1.1.1986; 0 Uhr 10 (UTC+5:30, Normalzeit)"},
        {Fields("1", "7", "2010", "12", "0") + place("Caracas, Venezuela"), -4.5, "standard time",
         "America/Caracas", "1.7.2010; 12 Uhr 0 (UTC-4:30, Normalzeit)"},
        // The day Samoa skipped, read at the offset before.
        {Fields("30", "12", "2011", "12", "0") + place("Apia, Samoa"), -10, "daylight saving time",
         "Pacific/Apia", "30.12.2011; 12 Uhr 0 (UTC-10, Sommerzeit)"},
        {Fields("1", "1", "2000", "12", "0") + place("MEZ Standard"), 1, "standard time",
         "Etc/GMT-1", "1.1.2000; 12 Uhr 0 (UTC+1, Normalzeit)"},
        {Fields("15", "1", "2000", "12", "0") + QStringList{"--lat", "-31.55", "--lon", "159.08",
                                                            "--tz", "Australia/Lord_Howe", "--sky"},
         11, "daylight saving time", "Australia/Lord_Howe",
         "15.1.2000; 12 Uhr 0 (UTC+11, Sommerzeit)"},
        // --tz takes local mean time at the given longitude, not at the zone's city.
        {Fields("27", "12", "1571", "15", "0") +
             QStringList{"--lat", "48.75", "--lon", "8.87", "--tz", "Europe/Berlin", "--sky"},
         8.87 / 15, "local mean time", "Europe/Berlin",
         "27.12.1571; 15 Uhr 0 (UTC+0:35, mittlere Ortszeit)"},
        {Fields("15", "7", "1990", "14", "30") +
             QStringList{"--lat", "53.55", "--lon", "10", "--zone", "-3.5", "--sky"},
         -3.5, "fixed", "", "15.7.1990; 14 Uhr 30 (UTC-3:30, feste Zonenzeit)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QJsonObject json = JsonOf(c.arguments);
        const QJsonObject site = json["site"].toObject();
        EXPECT_NEAR(site["zone"].toDouble(), c.zone, 1e-12);
        EXPECT_EQ(site["offset"].toString(), c.kind);
        EXPECT_EQ(site["tz"].toString(), c.tz);
        // A missing key also reads as an empty string, so the comparison above cannot tell the two
        // apart. For a fixed zone the key has to be absent altogether.
        EXPECT_EQ(site.contains("tz"), *c.tz != 0);
        EXPECT_EQ(json["captions"][0].toString(), c.caption);
        // The moment of the clock time at that offset, as a fixed zone gives it.
        QStringList fixed = c.arguments.mid(0, 10);
        // The coordinates are taken from the chart's own answer, which lets rows that only name a
        // place run again without it. Seventeen significant digits bring a double back unchanged,
        // so an offset such as 8.87 / 15 loses nothing on the command line.
        fixed += {"--lat",  QString::number(site["latitude"].toDouble(), 'g', 17),
                  "--lon",  QString::number(site["longitude"].toDouble(), 'g', 17),
                  "--zone", QString::number(c.zone, 'g', 17),
                  "--sky"};
        EXPECT_NEAR(json["moment"].toDouble(), JsonOf(fixed)["moment"].toDouble(), 1e-9);
    }
}

TEST(RenderZones, TheClassicChartReadsTheClockOnlyWhenAsked) {
    const QStringList summer =
        Fields("15", "7", "1980", "14", "30") + QStringList{"--place", "Hamburg, D"};
    const QJsonObject standard = JsonOf(summer);
    // The whole object is compared, so an added "offset" or "tz" would fail too. Without --clock
    // the July hour is read at the place's listed zone of 1, not at summer time.
    EXPECT_EQ(standard["site"].toObject(),
              (QJsonObject{{"latitude", 53.55}, {"longitude", 10}, {"zone", 1}}));
    const QJsonObject clock = JsonOf(summer + QStringList{"--clock"});
    EXPECT_EQ(clock["site"].toObject(), (QJsonObject{{"latitude", 53.55},
                                                     {"longitude", 10},
                                                     {"offset", "daylight saving time"},
                                                     {"tz", "Europe/Berlin"},
                                                     {"zone", 2}}));
    // The classic caption stays as typed.
    EXPECT_EQ(clock["captions"][0].toString(), "15.7.1980; 14 Uhr 30");
    // 14:30 summer time is 13:30 standard time.
    const QJsonObject hourBefore =
        JsonOf(Fields("15", "7", "1980", "13", "30") + QStringList{"--place", "Hamburg, D"});
    // The second run has no --clock and is read at zone 1, so both come to 12:30 Universal Time:
    // 14:30 less two hours and 13:30 less one.
    EXPECT_NEAR(clock["moment"].toDouble(), hourBefore["moment"].toDouble(), 1e-9);

    // A batch line's "clock": true is --clock.
    const RunResult batch = RunRender(
        {"--batch", "-"},
        R"({"day":15,"month":7,"year":1980,"hour":14,"minute":30,"place":"Hamburg, D","clock":true})"
        "\n"
        R"({"day":15,"month":7,"year":1980,"hour":14,"minute":30,"place":"Hamburg, D","clock":"yes"})"
        "\n");
    const QList<QByteArray> lines = batch.out.split('\n');
    // Stops the test before the indexing below if a line of output is absent.
    ASSERT_GE(lines.size(), 2);
    QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    // Batch output carries a "line" entry that a single run does not have; with it removed, the
    // two objects must agree in full.
    first.remove("line");
    EXPECT_EQ(first, clock);
    EXPECT_EQ(QJsonDocument::fromJson(lines[1])["error"].toString(),
              "\"clock\" needs true or false");

    // A fixed zone is read as it is.
    const QJsonObject fixed =
        JsonOf(Fields("15", "7", "1980", "14", "30") +
               QStringList{"--lat", "53.55", "--lon", "10", "--zone", "2", "--clock"});
    EXPECT_EQ(fixed["site"]["offset"].toString(), "fixed");
    // Two hours are taken off 14:30 in both runs, so the moments are compared without a tolerance.
    EXPECT_EQ(fixed["moment"], clock["moment"]);
}

// Only the names of the system's zone data: no path, no device, no POSIX rule, and nothing
// waits on a FIFO reached by a relative path.
TEST(RenderZones, TzTakesZoneNamesOnly) {
    QTemporaryDir dir;
    // Opening a FIFO to read blocks until something opens it to write, and nothing here does. A
    // program that opened the name as a file would therefore hang, which the bounded wait below
    // detects.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    // Leaves the temporary directory and enters it again, so the path does reach the FIFO from the
    // working directory set below.
    const QString up = "../" + QDir(dir.path()).dirName() + "/fifo";
    for (const QString& name :
         {QString("fifo"), up, QString("../../../../../../" + dir.path() + "/fifo"),
          dir.filePath("fifo"), QString("../../../etc/localtime"),
          QString("/usr/share/zoneinfo/Europe/Berlin"), QString("UTC+5"), QString("XYZ+5"),
          QString("Europe/Berlin/..")}) {
        SCOPED_TRACE(name.toStdString());
        // Started directly so that relative names resolve against the directory holding the FIFO.
        // If the wait runs out, the assertion leaves the test and the QProcess destructor kills
        // the child.
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(HOROSKOP_RENDER),
                      Fields("1", "1", "2000", "12", "0") +
                          QStringList{"--lat", "50", "--lon", "10", "--tz", name, "--json"});
        ASSERT_TRUE(process.waitForFinished(10000)) << "waits";
        EXPECT_EQ(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        EXPECT_TRUE(err.contains("unknown time zone")) << err.toStdString();
        EXPECT_TRUE(err.contains("--zone")) << err.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
    // Fixed zones and links of the data, as the place list has them.
    struct Accepted {
        const char* name;
        double zone;
    };
    for (const Accepted& zone :
         {Accepted{"Etc/GMT-1", 1}, Accepted{"America/Yellowknife", -7}, Accepted{"Etc/UTC", 0}}) {
        // Neither --sky nor --clock is given here: --tz alone sets the zone. The date is in
        // January, so Yellowknife is at its standard offset of -7.
        const QJsonObject json =
            JsonOf(Fields("1", "1", "2000", "12", "0") +
                   QStringList{"--lat", "50", "--lon", "10", "--tz", zone.name});
        EXPECT_EQ(json["site"]["zone"].toDouble(), zone.zone) << zone.name;
    }
}

TEST(RenderZones, PlacesListsThePlacesTheWindowOffers) {
    const RunResult all = RunRender({"--places"});
    ASSERT_EQ(all.exitCode, 0);
    const QStringList lines = QString::fromUtf8(all.out).split(u'\n', Qt::SkipEmptyParts);
    // An exact count, which has to change whenever a place is added to the list or removed from
    // it.
    EXPECT_EQ(lines.size(), 3453);
    EXPECT_EQ(lines.value(0), "Aachen, D\t50.783333\t6.083333\t1\tEurope/Berlin");
    EXPECT_TRUE(lines.contains("Hamburg, D\t53.55\t10\t1\tEurope/Berlin"));
    // The fourth column is one fixed offset for each place, whatever the date: 5.75 here, although
    // the sky chart above reads the same place at 5.5 for the start of 1986.
    EXPECT_TRUE(lines.contains("Katmandu, Nepal\t27.7\t85.33\t5.75\tAsia/Kathmandu"));
    // The display name, not the record's.
    EXPECT_TRUE(lines.contains("Ma'an, Jordanien\t30.208333\t35.733333\t2\tAsia/Amman"));

    // Those whose name starts with the text first, then those that hold it, accents ignored.
    EXPECT_EQ(RunRender({"--places", "munchen"}).out,
              QString("München, D\t48.133333\t11.583333\t1\tEurope/Berlin\n"
                      "Ottobrunn bei München, D\t48.066667\t11.666667\t1\tEurope/Berlin\n")
                  .toUtf8());
    const QList<QByteArray> weil = RunRender({"--places", "weil"}).out.split('\n');
    ASSERT_GE(weil.size(), 5);
    // Plain alphabetical order would put Bad Neuenahr-Ahrweiler first. It comes fifth because it
    // only holds the text inside "Ahrweiler", while the four before it begin with it.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(weil[i].startsWith(QList<QByteArray>{"Weil am Rhein, D", "Weil der Stadt, D",
                                                         "Weilerswist, D", "Weilheim, D",
                                                         "Bad Neuenahr-Ahrweiler, D"}[i]))
            << weil[i].toStdString();
    }
    // The listing does not combine with --json and takes at most one search text; both misuses end
    // with exit code 2.
    EXPECT_EQ(RunRender({"--places", "--json"}).exitCode, 2);
    EXPECT_EQ(RunRender({"--places", "a", "b"}).exitCode, 2);

    // An unknown place names up to three that the list offers.
    struct Unknown {
        const char* place;
        const char* message;
    };
    // A place must be given by its full name, so "hamburg" is refused though it finds one. "weil"
    // has at least five matches and names the first three in the order of --places. The line break
    // after "Atlantis" shows that no suggestion follows when nothing matches.
    for (const Unknown& c :
         {Unknown{"hamburg", "unknown place \"hamburg\"; did you mean \"Hamburg, D\"?"},
          Unknown{"weil",
                  "unknown place \"weil\"; did you mean \"Weil am Rhein, D\", \"Weil der "
                  "Stadt, D\" or \"Weilerswist, D\"?"},
          Unknown{"Atlantis", "unknown place \"Atlantis\"\n"}}) {
        const RunResult result =
            RunRender(Fields("1", "1", "2000", "12", "0") + QStringList{"--place", c.place});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
}

}  // namespace
