// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render --batch as scripts feed it: how its input is split and read, bounded and
// answered.
#include "places/gazetteer.h"
#include "render_process.h"
#include "render_run.h"
#include "tools/horoskop-render/json_text.h"
#include "tools/horoskop-render/place_index.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <random>

namespace {

// Runs horoskop-render on lines of JSON and checks its answers, its exit code and the files it
// leaves. Several tests build their input from this one valid line, run the program once and match
// the answers to the lines by position; an answer with "lst" is a computed chart, one with "error"
// a refused line. A refused line makes the exit code 2 but does not keep later lines from being
// answered. Two tests need no process: they hold the number writer against Qt's and the place
// index against the plain list search.
const QByteArray kChartLine =
    R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"place":"Bonn, D"})";

// The batch's answers, one JSON object a line.
QList<QJsonObject> Answers(const QByteArray& out) {
    QList<QJsonObject> answers;
    // The split leaves an empty piece after the last line feed, which must not count as an answer.
    // A line that is no JSON object still counts, as an empty object with neither "lst" nor
    // "error", so the tests' counts and positions stay true.
    for (const QByteArray& line : out.split('\n')) {
        if (!line.isEmpty()) {
            answers.append(QJsonDocument::fromJson(line).object());
        }
    }
    return answers;
}

// Gives an empty string where the answer has no error, which the tests also use as the sign of
// success.
QString ErrorOf(const QJsonObject& answer) {
    return answer[QStringLiteral("error")].toString();
}

TEST(Batch, RepeatedKeysAndEmptyZoneNamesAreErrors) {
    // Three lines with one mistake each, then a valid one, which has to get its chart although all
    // lines before it were refused.
    const RunResult result =
        RunRender({"--batch", "-"},
                  R"({"day":1,"day":2,"month":1,"year":2000,"hour":0,"minute":0,"place":"Bonn, D"})"
                  "\n"
                  R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"place":"Bonn, D",)"
                  R"("sky":false,"sky":true})"
                  "\n"
                  R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"place":"Bonn, D","tz":""})"
                  "\n" +
                      kChartLine + "\n");
    EXPECT_EQ(result.exitCode, 2);
    const QList<QJsonObject> answers = Answers(result.out);
    ASSERT_EQ(answers.size(), 4) << result.out.toStdString();
    EXPECT_EQ(ErrorOf(answers[0]), QStringLiteral("\"day\" is given twice"));
    EXPECT_EQ(ErrorOf(answers[1]), QStringLiteral("\"sky\" is given twice"));
    EXPECT_EQ(ErrorOf(answers[2]), QStringLiteral("tz needs a zone name"));
    EXPECT_TRUE(answers[3].contains(QStringLiteral("lst")));

    // The same empty zone name given as an option: here the message goes to standard error, names
    // the option with its dashes, and standard output stays empty.
    const RunResult single =
        RunRender({"--day", "1", "--month", "1", "--year", "2000", "--hour", "0", "--minute", "0",
                   "--place", "Bonn, D", "--tz", "", "--json"});
    EXPECT_EQ(single.exitCode, 2);
    EXPECT_TRUE(single.out.isEmpty());
    EXPECT_TRUE(single.err.contains("--tz needs a zone name")) << single.err.toStdString();
}

// An escape gives what no raw byte of a line may hold: a NUL, which would end the name the
// system is given, or a lone surrogate, which UTF-8 cannot hold. Either is refused in every
// text, and a NUL byte itself too.
TEST(Batch, EscapedNulsAndLoneSurrogatesAreRefusedInEveryText) {
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    // Cut at the NUL, the svg and png paths below would both name this existing file, so its
    // content tells at the end whether anything was written to it.
    WriteFile(victim, "precious");
    // Day and place are left out because each case brings its own; a key present in both would be
    // refused as given twice before the text in question mattered.
    const QByteArray start = R"({"month":1,"year":2000,"hour":0,"minute":0,)";
    struct Case {
        QByteArray keys;
        const char* message;
    };
    const QList<Case> cases{
        {R"("day":1,"place":"Bonn, D","svg":")" + victim.toUtf8() + R"(\u0000.svg")",
         "\"svg\" holds a NUL character"},
        {R"("day":1,"place":"Bonn, D","png":")" + victim.toUtf8() + R"(\u0000")",
         "\"png\" holds a NUL character"},
        {R"("day":1,"lat":1,"lon":1,"tz":"Europe/Berlin\u0000junk")",
         "\"tz\" holds a NUL character"},
        {R"("day":1,"place":"Bonn, D\u0000")", "\"place\" holds a NUL character"},
        {R"("day":"1\u0000","place":"Bonn, D")", "\"day\" holds a NUL character"},
        {R"("day":1,"place":"Bonn, D","png":")" + dir.filePath("esc").toUtf8() + R"(\udcff.png")",
         "\"png\" holds a lone surrogate"},
        {R"("day":"\udcff","place":"Bonn, D")", "\"day\" holds a lone surrogate"},
    };
    QByteArray input;
    for (const Case& c : cases) {
        input += start + c.keys + "}\n";
    }
    // The length 1 is needed: taken as a C string, "\0" would be empty and the line would be a
    // plain valid chart.
    input += QByteArray("\0", 1) + kChartLine + '\n';
    const RunResult result = RunRender({"--batch", "-"}, input);
    EXPECT_EQ(result.exitCode, 2);
    const QList<QJsonObject> answers = Answers(result.out);
    ASSERT_EQ(answers.size(), cases.size() + 1) << result.out.toStdString();
    // The refusals are matched by their start only, as the messages may go on after it.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(ErrorOf(answers[i]).startsWith(QString::fromUtf8(cases[i].message)))
            << i << ": " << ErrorOf(answers[i]).toStdString();
    }
    EXPECT_EQ(ErrorOf(answers.back()), QStringLiteral("not JSON: a NUL byte at offset 0"));
    EXPECT_EQ(ReadFile(victim), "precious");
    // Hidden files are listed too, so neither a picture under a mangled name nor a leftover
    // temporary file would go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"victim.txt"});
}

TEST(Batch, NumbersAreTakenAsTheirShortestText) {
    // Three lines probe how a JSON number becomes the text of a field: a fraction, a value just
    // beyond the range of latitudes, and exponent forms with a negative zero as zone.
    const RunResult result = RunRender(
        {"--batch", "-"},
        R"({"day":27.9,"month":12,"year":1571,"hour":15,"minute":0,"lat":48.75,"lon":8.87,)"
        R"("zone":1})"
        "\n"
        R"({"day":27,"month":12,"year":1571,"hour":15,"minute":0,"lat":90.0000000000001,)"
        R"("lon":8.87,"zone":1e0})"
        "\n"
        R"({"day":2.7E1,"month":12,"year":1571,"hour":15,"minute":0,"lat":48.75,"lon":8.87,)"
        R"("zone":-0})"
        "\n");
    const QList<QJsonObject> answers = Answers(result.out);
    ASSERT_EQ(answers.size(), 3) << result.out.toStdString();
    // The day's text "27.9" is followed by ".12.1571", so the first point is the day's own decimal
    // point and the others separate the date.
    EXPECT_EQ(answers[0]["captions"].toArray().at(0).toString(),
              QStringLiteral("27.9.12.1571; 15 Uhr 0"));
    // The excess of 1e-13 must survive into the text. Rounded to fewer digits the latitude would
    // read 90 and be accepted.
    EXPECT_EQ(ErrorOf(answers[1]),
              QStringLiteral("lat needs a number from -90 to 90 with \".\" "
                             "as decimal separator, not \"90.0000000000001\""));
    // 2.7E1 is the number 27, whose shortest text is "27"; the spelling in the input does not
    // reach the caption.
    EXPECT_EQ(answers[2]["captions"].toArray().at(0).toString(),
              QStringLiteral("27.12.1571; 15 Uhr 0"));
}

// A field as typed goes into the caption; its control characters are escaped as the toolkit's
// JSON writer escapes them.
TEST(Batch, CaptionsAreEscapedAsTheToolkitEscapes) {
    const RunResult result = RunRender(
        {"--batch", "-"},
        R"({"day":"\u001b\u000b\"","month":1,"year":2000,"hour":0,"minute":0,"place":"Bonn, D"})"
        "\n");
    const QString caption = QStringLiteral("\x1b\x0b\".1.2000; 0 Uhr 0");
    // Qt's writer takes an array or object, so the caption is wrapped in an array of one. Dropping
    // its closing bracket below lets the second caption follow. The raw output is searched because
    // parsing it would undo the very escapes under test.
    const QByteArray expected = QJsonDocument(QJsonArray{caption}).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(result.out.contains("\"captions\":" + expected.chopped(1) + ",\"Bonn, D\"]"))
        << result.out.left(600).toStdString();
}

// The toolkit's JSON writer is the reference for the form of every number.
TEST(Batch, NumberTextsAreTheToolkitsShortestForm) {
    // A fixed seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 random(1571);
    std::vector<double> values{0.0,
                               -0.0,
                               27.9,
                               1e5,
                               1e-3,
                               1e-4,
                               123456.0,
                               1e15,
                               1e16,
                               1e17,
                               1e21,
                               0.1 + 0.2,
                               5e-324,
                               1.7976931348623157e308,
                               -9007199254740992.0,
                               9007199254740994.0,
                               12345678901234567890.0,
                               std::nan(""),
                               -INFINITY};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        // Even rounds take the 64 bits as a double, which reaches extreme exponents, subnormals,
        // NaNs and infinities. Odd rounds give numbers of more usual size: a whole number from
        // -1000000 to 1000000 times a power of two from -70 to 69. A remainder of 1000003 with the
        // exponent -1, for example, gives 3 / 2 = 1.5.
        if (i % 2 == 0) {
            std::memcpy(&value, &bits, sizeof value);
        } else {
            value = std::ldexp(double(bits % 2000001) - 1e6, int(bits >> 40) % 140 - 70);
        }
        values.push_back(value);
    }
    for (const double value : values) {
        // The number is written as an array of one and the brackets are cut off below: "[27.9]"
        // has 6 characters, of which the 4 from index 1 are kept. For NaN and infinity Qt writes
        // null, so the number writer must give that too.
        const QByteArray qt = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        const render::NumberText ours = render::ShortestNumberText(value);
        ASSERT_EQ(QByteArray(ours.text, qsizetype(ours.size)), qt.mid(1, qt.size() - 2)) << value;
    }
}

// The chart line padded with blanks to the given length.
QByteArray ChartLineOfLength(qsizetype length) {
    // The blanks go before the closing brace, where JSON allows them, so the chart stays the same.
    // The chart line has 69 bytes: for 65,536 that makes 68, then 65,467 blanks, then the brace.
    // The length must not be below the line's own.
    return kChartLine.chopped(1) + QByteArray(length - kChartLine.size(), ' ') + '}';
}

// A line of 100,000 bytes at the start, a NUL line of 40,000 bytes, a line with garbage after
// 20,000 blanks, lines of 65,536 bytes (the longest) and 65,537: from a file, from a pipe and
// from a pipe fed 1000 bytes at a time alike.
TEST(Batch, PipeAndFileGiveTheSameBoundedLines) {
    // Seven lines, whose answers are checked by index from 0 to 6 below. The last has no line feed
    // and must be answered all the same.
    const QByteArray input = QByteArray(100000, 'a') + '\n' + QByteArray(40000, '\0') + '\n' +
                             kChartLine + '\n' + QByteArray(20000, ' ') + "x" + kChartLine + '\n' +
                             ChartLineOfLength(65536) + '\n' + ChartLineOfLength(65537) + '\n' +
                             kChartLine;
    QTemporaryDir dir;
    QFile file(dir.filePath("in.jsonl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(input);
    file.close();
    const RunResult fromFile = RunRender({"--batch", file.fileName()});
    const RunResult fromPipe = RunRender({"--batch", "-"}, input);
    // Blocks of 1000 bytes end in the middle of lines, so a line has to be put together from many
    // reads.
    const RunResult fromSlowPipe =
        RunScript(dir.path(), R"(dd if=in.jsonl bs=1000 status=none | "$R" --batch -)");
    // The outputs are compared byte for byte before anything is parsed, so the order and form of
    // the answers must agree as well.
    EXPECT_EQ(fromPipe.out, fromFile.out);
    EXPECT_EQ(fromSlowPipe.out, fromFile.out);
    EXPECT_EQ(fromFile.exitCode, 2);
    const QList<QJsonObject> answers = Answers(fromPipe.out);
    ASSERT_EQ(answers.size(), 7) << fromPipe.out.left(2000).toStdString();
    // Index 0 is the line of 100,000 bytes, index 5 the one a single byte over the limit.
    for (const int tooLong : {0, 5}) {
        EXPECT_TRUE(
            ErrorOf(answers[tooLong]).startsWith(QStringLiteral("the line is longer than 65536")))
            << ErrorOf(answers[tooLong]).toStdString();
    }
    // 40,000 bytes are within the limit, so this line is refused for its first byte and not for
    // its length.
    EXPECT_EQ(ErrorOf(answers[1]), QStringLiteral("not JSON: a NUL byte at offset 0"));
    EXPECT_TRUE(ErrorOf(answers[3]).startsWith(QStringLiteral("not JSON")));
    for (const int chart : {2, 4, 6}) {
        EXPECT_EQ(answers[chart]["line"].toInt(), chart + 1);
        EXPECT_TRUE(answers[chart].contains(QStringLiteral("lst"))) << chart;
    }
    // Messages quote a short start of the text.
    for (const QJsonObject& answer : answers) {
        EXPECT_LT(ErrorOf(answer).size(), 400);
    }
    const RunResult unknown = RunRender(
        {"--batch", "-"}, R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"place":")" +
                              QByteArray(60000, 'q') + "\"}\n");
    // The line itself is short enough to be read. Of the 60,000 letters the message keeps 60 and
    // marks the cut with an ellipsis.
    EXPECT_EQ(ErrorOf(Answers(unknown.out).value(0)),
              QStringLiteral("unknown place \"%1…\"").arg(QString(60, u'q')));
    // The longest line, read whole before its line feed comes.
    WriteFile(dir.filePath("longest.jsonl"), ChartLineOfLength(65536) + '\n' + kChartLine);
    // The first part sent is the whole line without its line feed. During the pause the reader
    // holds exactly 65,536 bytes and must wait, since only the next byte tells whether the line
    // ends there or is too long. The tail starts at byte 65,537, which is that line feed.
    const RunResult waited = RunScript(
        dir.path(),
        R"({ head -c 65536 longest.jsonl; sleep 0.2; tail -c +65537 longest.jsonl; } | "$R" --batch -)");
    EXPECT_EQ(waited.exitCode, 0) << waited.out.left(400).toStdString();
    EXPECT_EQ(Answers(waited.out).size(), 2);
}

// An endless line is answered as soon as it is too long, and read on in bounded memory.
TEST(Batch, EndlessInputIsAnsweredInBoundedMemory) {
    QProcess process;
    // The device gives NUL bytes without end and never a line feed, so an answer can come only if
    // the program does not wait for the end of the line.
    process.start(QStringLiteral(HOROSKOP_RENDER), {"--batch", "/dev/zero"});
    ASSERT_TRUE(process.waitForStarted());
    while (!process.canReadLine() && process.waitForReadyRead(30000)) {
    }
    const QByteArray answer = process.readLine();
    // The process must still be running here, as its entry under /proc goes with it; the kill
    // therefore comes after the status is read.
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const QByteArray text = status.readAll();
    process.kill();
    process.waitForFinished();
    // The line is all NUL bytes, yet the message is the one about its length.
    EXPECT_TRUE(answer.contains("\"error\":\"the line is longer than 65536 bytes"))
        << answer.data();
    EXPECT_TRUE(answer.endsWith("\"line\":1}\n")) << answer.data();
    // VmHWM is the peak of resident memory in kB. The label's 6 characters are skipped and the
    // number is taken up to the next blank. The limit of 200 * 1024 = 204,800 kB is 200 MiB.
    const qsizetype peak = text.indexOf("VmHWM:");
    ASSERT_GE(peak, 0);
    EXPECT_LT(text.mid(peak + 6).trimmed().split(' ').front().toLong(), 200 * 1024);
}

// A program that writes a line and waits for its answer gets it before it writes the next.
TEST(Batch, EachLineIsAnsweredBeforeTheNextIsRead) {
    QProcess process;
    process.start(QStringLiteral(HOROSKOP_RENDER), {"--batch", "-"});
    ASSERT_TRUE(process.waitForStarted());
    for (int n = 1; n <= 3; ++n) {
        // The input stays open after the write, so an answer held back until more input or its end
        // came would leave the loop below waiting until its 30 seconds run out.
        process.write(kChartLine + '\n');
        while (!process.canReadLine() && process.waitForReadyRead(30000)) {
        }
        const QJsonObject answer = QJsonDocument::fromJson(process.readLine()).object();
        EXPECT_EQ(answer["line"].toInt(), n);
    }
    // Closing the input is what ends the batch; until then the program would wait for a fourth
    // line.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
}

// Of several lines naming one file the last one's picture stays, however long the earlier
// ones take to draw.
TEST(Batch, TheLastLineNamingAFileWins) {
    QTemporaryDir dir;
    QByteArray input;
    for (int n = 1; n <= 40; ++n) {
        // The 39 earlier pictures have 4,000,000 pixels each, the last only 89,700. If files were
        // put in place in the order in which drawing ends, a large one could replace it. The odd
        // height of 299 makes the last one easy to tell.
        const char* size = n < 40 ? "2000x2000" : "300x299";
        input += QStringLiteral(R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,)"
                                R"("place":"Bonn, D","size":"%1","png":"%2","svg":"%3"})")
                     .arg(QLatin1String(size), dir.filePath("same.png"), dir.filePath("same.svg"))
                     .toUtf8() +
                 '\n';
    }
    const RunResult result = RunRender({"--batch", "-"}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(Answers(result.out).size(), 40);
    EXPECT_EQ(QImage(dir.filePath("same.png")).size(), QSize(300, 299));
    QFile svg(dir.filePath("same.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("viewBox=\"0 0 300 299\""));
    // Forty lines wrote to two names, and no temporary file may remain beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"same.png", "same.svg"}));
}

// Under a low limit of open descriptors every line still gets its two files, more slowly.
TEST(Batch, EveryLineGetsItsFilesUnderALowDescriptorLimit) {
    QTemporaryDir dir;
    QByteArray input;
    // 120 lines with two files each make 240 files, far more than 40 descriptors can hold open at
    // once.
    for (int n = 0; n < 120; ++n) {
        input += kChartLine.chopped(1) + R"(,"size":"100x100","png":"p)" + QByteArray::number(n) +
                 R"(.png","svg":"s)" + QByteArray::number(n) + R"(.svg"})" + '\n';
    }
    // The limit is set in the shell and inherited by the program, which runs only if setting it
    // worked. The file names are relative, so the files land in the script's directory, where they
    // are counted below.
    const RunResult result = RunScript(dir.path(), R"(ulimit -n 40 && "$R" --batch -)", {}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QList<QJsonObject> answers = Answers(result.out);
    ASSERT_EQ(answers.size(), 120);
    for (const QJsonObject& answer : answers) {
        ASSERT_TRUE(ErrorOf(answer).isEmpty()) << ErrorOf(answer).toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 240);
}

// The memory kept from the default charts serves larger ones after them: each gets the room
// it needs.
TEST(Batch, LargerChartsAfterSmallerOnesGetTheirRoom) {
    QTemporaryDir dir;
    QByteArray input;
    for (int n = 0; n < 24; ++n) {
        // Sixteen pictures of 426,818 pixels come first, then eight of 850,000, nearly twice as
        // many, so memory sized for the first kind is too small for the second.
        const QByteArray size = n < 16 ? "709x602" : "1000x850";
        input += kChartLine.chopped(1) + R"(,"size":")" + size + R"(","png":")" +
                 dir.filePath(QString::number(n) + ".png").toUtf8() + "\"}\n";
    }
    const RunResult result = RunRender({"--batch", "-"}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (int n = 0; n < 24; ++n) {
        // A file that is missing or cannot be decoded gives a null image of size 0 x 0, so the
        // comparison also shows that each picture was written and is readable.
        EXPECT_EQ(QImage(dir.filePath(QString::number(n) + ".png")).size(),
                  n < 16 ? QSize(709, 602) : QSize(1000, 850))
            << n;
    }
}

TEST(Batch, PlaceIndexFindsWhatTheListSearchFinds) {
    const QStringList& names = places::PlaceNames();
    for (const QString& name : names) {
        // The plain search is the reference, whatever it answers, rather than the name's own
        // index. Changing case can alter more than single letters, as ß becomes SS in upper case,
        // and the index has to agree there too.
        for (const QString& text : {name, name.toUpper(), name.toLower(), name.toCaseFolded()}) {
            ASSERT_EQ(render::FindPlaceIndexed(text), places::FindPlace(names, text))
                << text.toStdString();
        }
    }
    // Besides matches in mixed case these include texts that are no whole name: an empty one, a
    // name without its country and one with a trailing blank. The index must miss where the list
    // search misses.
    for (const char* text : {"", "Bonn", "Bonn, D ", "BONN, D", "münchen, d", "MÜNCHEN, D"}) {
        EXPECT_EQ(render::FindPlaceIndexed(QString::fromUtf8(text)),
                  places::FindPlace(names, QString::fromUtf8(text)))
            << text;
    }
}

}  // namespace
