// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render as a user runs it: its JSON, its pictures and its errors.
#include "chart/chart_bitmap.h"
#include "chart/svg_picture.h"
#include "default_chart.h"
#include "default_chart_host.h"
#include "render_process.h"
#include "scoped_site.h"
#include "tools/horoskop-render/order.h"
#include "xml_characters.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using Result = RunResult;

// The result keeps the exit code, standard output and standard error apart, so the tests below can
// ask that a refused run prints its message on one stream and leaves the other empty. The input
// bytes matter for runs with "--batch -", which read their lines from standard input.
Result Render(const QStringList& arguments, const QByteArray& input = {}) {
    return RunRender(arguments, input);
}

// Day and time only, without a place: a test has to add either --place or --lat, --lon and --zone,
// and the bare list is itself a case in BadInputWritesNothing. Appending an option that is already
// in here, such as --day, gives it twice and is refused.
const QStringList kDefaultFields{"--day", "27",     "--month", "12",       "--year",
                                 "1571",  "--hour", "15",      "--minute", "0"};

// The place is typed in lower case while the caption further down reads "Weil der Stadt, D", so
// the test also covers that a place is found whatever its case and shown in its listed spelling.
TEST(Render, JsonOfTheDefaultChart) {
    const Result result =
        Render(kDefaultFields + QStringList{"--place", "weil der stadt, d", "--json"});
    // Asserted, not just expected: the output of a failed run would parse to an empty object, and
    // the checks below would then bury the real message under their own failures.
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(result.out).object();
    EXPECT_NEAR(json["lst"].toDouble(), kDefaultSiderealHours, 1e-6);
    EXPECT_NEAR(json["sidereal_angle"].toDouble(), 323.96814, 1e-5);
    // Julian days count in days, so 1e-6 is about 0.09 seconds.
    EXPECT_NEAR(json["moment"].toDouble(), kDefaultMomentJd, 1e-6);
    EXPECT_NEAR(json["j21"].toDouble(), kDefaultMarch21Jd, 1e-6);
    const QJsonArray lines = json["planet_lines"].toArray();
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // The lines are texts and are compared as such, so a changed last digit or a lost trailing
        // zero fails here, where a tolerance would let it pass.
        EXPECT_EQ(lines[i].toString().toStdString(), kDefaultPlanetLines[std::size_t(i)]);
    }
    EXPECT_NEAR(json["sun_angle"].toDouble(), 46.391, 1e-3);
    EXPECT_NEAR(json["moon"]["ra"].toDouble(), kDefaultMoonRa, 1e-4);
    EXPECT_NEAR(json["moon"]["dec"].toDouble(), kDefaultMoonDec, 1e-4);
    EXPECT_NEAR(json["moon"]["node"].toDouble(), kDefaultMoonNode, 1e-4);
    EXPECT_NEAR(json["moon_angle"].toDouble(), 252.428, 1e-3);
    EXPECT_NEAR(json["node_angle"].toDouble(), 201.211, 1e-3);
    // The parentheses around the expected value are needed: the preprocessor does not see braces
    // as grouping, and the commas between them would split the macro's arguments.
    EXPECT_EQ(json["oppositions"].toArray(), (QJsonArray{QJsonArray{1, 8}}));
    EXPECT_EQ(json["icons"]["ho1"].toArray(), (QJsonArray{445, 214}));
    EXPECT_EQ(json["icons"]["ho10"].toArray(), (QJsonArray{336, 348}));
    EXPECT_EQ(json["aries_tip"].toArray(), (QJsonArray{179, 61}));
    // The picture measures 709 by 602 unless a size is given, and the centre is half of each side
    // rounded down: 709 / 2 gives 354 and 602 / 2 gives 301.
    EXPECT_EQ(json["geometry"].toObject(),
              (QJsonObject{{"cx", 354}, {"cy", 301}, {"R", 281}, {"Rm", 211}, {"Ri", 140}}));
    EXPECT_EQ(json["captions"].toArray(),
              (QJsonArray{"27.12.1571; 15 Uhr 0", "Weil der Stadt, D"}));
    EXPECT_EQ(json["site"].toObject(),
              (QJsonObject{{"latitude", 48.75}, {"longitude", 8.87}, {"zone", 1}}));
}

// Draws the same chart twice, once by the renderer into a file and once in this process with
// DrawChartBitmap, and compares the pixels. The latitude is given as -48.75 on purpose: the
// classic chart takes a southern place at its mirror point, so the picture has to be the one of
// the default site.
TEST(Render, PngEqualsTheWindowsBitmapAndSvgIsWritten) {
    QTemporaryDir dir;
    const QString png = dir.filePath("chart.png");
    const QString svg = dir.filePath("chart.svg");
    const Result result =
        Render(kDefaultFields + QStringList{"--lat", "-48.75", "--lon", "8.87", "--zone", "1",
                                            "--png", png, "--svg", svg});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Has to be a named object made before the drawing: it lives until the end of the test, while
    // an unnamed temporary would be gone before DrawChartBitmap runs.
    const ScopedSite site(kDefaultSite);
    DefaultChartHost host;
    // The renderer was given coordinates and no place name, so the host must not bring one into
    // the caption either.
    host.place.clear();
    const QImage expected = chart::DrawChartBitmap(host);
    // An image loaded from a PNG has whatever format the file led to, and QImage does not count
    // images of different formats as equal, so it is converted before the comparison.
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), expected);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray picture = file.readAll();
    EXPECT_TRUE(picture.contains("viewBox=\"0 0 709 602\"")) << picture.left(600).toStdString();
    EXPECT_TRUE(picture.contains("27.12.1571; 15 Uhr 0"));
}

// Runs wrong command lines one after another in the same folder and asks of each for exit code 2,
// a telling message, an empty standard output and an empty folder. Most of them name a good PNG
// path as well, so that there is a picture which could wrongly be written.
TEST(Render, BadInputWritesNothing) {
    QTemporaryDir dir;
    const QString png = dir.filePath("chart.png");
    const QStringList picture{"--png", png};
    struct Case {
        QStringList arguments;
        // A fragment looked for in standard error, not the whole message.
        const char* message;
    };
    // Takes the numbers as text, so that spellings such as "1,5", "nan" and "-inf" reach the
    // renderer just as a user would type them.
    const auto site = [](const char* lat, const char* lon, const char* zone) {
        return kDefaultFields + QStringList{"--lat", lat, "--lon", lon, "--zone", zone};
    };
    // In the case with an SVG path in a missing folder the PNG path is a good one, yet no PNG may
    // be there afterwards: a run that cannot write one of its pictures must not leave the other
    // behind. The limits are tried closely where it matters, with 90.001 for the latitude and 41
    // for a side.
    const QList<Case> cases{
        {kDefaultFields + QStringList{"--place", "Atlantis"} + picture, "unknown place"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "0x10"} + picture, "--size"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "big"} + picture, "--size"},
        {site("1,5", "0", "0") + picture, "--lat"},
        {kDefaultFields + QStringList{"--lat", "1"} + picture, "--lon"},
        {kDefaultFields + picture, "--place"},
        {QStringList{"--day", "1"} + picture, "--month"},
        {kDefaultFields +
             QStringList{"--place", "Bonn, D", "--svg", dir.filePath("no/such/dir/x.svg")} +
             picture,
         "cannot write"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--colour"}, "colour"},
        // Out of range would give a chart of NaNs.
        {site("1e308", "0", "0") + picture, "--lat needs a number from -90 to 90"},
        {site("90.001", "0", "0") + picture, "--lat needs a number from -90 to 90"},
        {site("-180", "0", "0") + picture, "--lat needs a number from -90 to 90"},
        {site("0", "180.5", "0") + picture, "--lon needs a number from -180 to 180"},
        {site("0", "nan", "0") + picture, "--lon needs a number from -180 to 180"},
        {site("0", "0", "1e20") + picture, "--zone needs a number from -14 to 14"},
        {site("0", "0", "-inf") + picture, "--zone needs a number from -14 to 14"},
        // The last of two would win unseen.
        {kDefaultFields + QStringList{"--day", "1", "--place", "Bonn, D"} + picture,
         "--day is given 2 times"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--json", "--json"} + picture,
         "--json is given 2 times"},
        // Below 42 pixels a side the wheel has no radius.
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "30x30"} + picture,
         "each from 42"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "41x600"} + picture,
         "each from 42"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--zone", "1"} + picture, "either"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--tz", "Mars/Olympus"} + picture,
         "unknown time zone \"Mars/Olympus\""},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--png", "-", "--svg", "-"},
         "only one of --png and --svg"},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--svg", "-", "--json"},
         "standard output"},
        {QStringList{"--batch", "-", "--json"}, "--batch takes no other options"},
        // An option whose value was forgotten takes the next option as its value.
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--svg", "--png", png},
         "--svg needs a value, not the option \"--png\""},
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--png", "--sky"},
         "--png needs a value, not the option \"--sky\""},
        {kDefaultFields + QStringList{"--place", "--json"} + picture,
         "--place needs a value, not the option \"--json\""},
        // A name that ends in "/" names a folder, here one that does not exist.
        {kDefaultFields + QStringList{"--place", "Bonn, D", "--png", dir.filePath("newdir/")},
         "there is no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = Render(c.arguments);
        // Wrong input ends with 2, while the missing font in MissingFontIsNamedWithItsPackage ends
        // with 1, so a script can tell the two apart by the exit code.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(QFile::exists(png));
        // Goes further than the line before: it also catches a file left under another name. As
        // the folder is shared by the cases, a file left by one would make the later ones fail
        // too, so the first failure is the one to read.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }
}

// Gives the default moment in odd spellings. A dollar sign marks a hexadecimal number, so $1B is 1
// * 16 + 11 = 27, and a plus sign and blanks around a number are accepted. This tolerance belongs
// to the date and time fields; --size, for one, refuses "0x10".
TEST(Render, FieldsAreReadAsTheWindowReadsThem) {
    const Result result =
        Render({"--day", "$1B", "--month", "+12", "--year", "  1571", "--hour", "15", "--minute",
                "0 ", "--place", "Weil der Stadt, D", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(result.out).object();
    // "0 " reads as 0 and "$1B" as 27: the same moment, the caption as typed.
    EXPECT_NEAR(json["moment"].toDouble(), kDefaultMomentJd, 1e-6);
    // The caption is put together from the typed texts, not from the numbers read: the plus sign,
    // the two blanks before 1571 and the one after the 0 all have to come through.
    EXPECT_EQ(json["captions"].toArray()[0].toString(),
              QStringLiteral("$1B.+12.  1571; 15 Uhr 0 "));
}

// Holds the lower limit from its inner side, as the cases with 30 and 41 pixels in
// BadInputWritesNothing do from the outer. The radii tested fit half the height less 20: 602 gives
// 301 - 20 = 281, 42 gives 21 - 20 = 1, and 41 would give 20 - 20 = 0.
TEST(Render, MinimumSizeDrawsAWheel) {
    const Result result =
        Render(kDefaultFields + QStringList{"--place", "Bonn, D", "--size", "42x42", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(result.out)["geometry"]["R"].toInt(), 1);
}

TEST(Render, EscapingShowsEveryControlCharacterAsItsCode) {
    // Walks the two blocks of control characters in one loop: 0x00 to 0x1F, then a jump to 0x7F
    // and on to 0x9F, which makes 32 + 33 = 65 characters.
    for (char16_t c = 0; c <= 0x9F; c = c == 0x1F ? 0x7F : c + 1) {
        EXPECT_EQ(render::EscapeControls(QString(QChar(c))),
                  QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0')))
            << uint(c);
    }
    // The neighbours of the two blocks must stay as they are: the blank is 0x20, right after the
    // first, "~" is 0x7E, right before the second, and 0xA0 comes right after it. The "ü" stands
    // for ordinary letters beyond ASCII.
    for (const char16_t c : {u' ', u'~', u'\u00a0', u'\u00fc'}) {
        EXPECT_EQ(render::EscapeControls(QString(QChar(c))), QString(QChar(c))) << uint(c);
    }
}

// A path of several kilobytes is quoted by its start, as other texts are.
TEST(Render, MessagesQuoteAnExcerptOfALongPath) {
    // 8 + 500 * 7 + 4 = 3512 characters. That stays below the 4096 that Linux allows for a path,
    // so the system answers that the folder does not exist; a longer one would fail for its
    // length, with another message than the one expected below.
    const QString path = "/no/such" + QStringLiteral("/folder").repeated(500) + ".png";
    const Result result = Render(kDefaultFields + QStringList{"--place", "Bonn, D", "--png", path});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(("cannot write \"" + path.left(render::kPathExcerptLength) +
                                     "\u2026\": No such file or directory")
                                        .toUtf8()))
        << result.err.left(400).toStdString();
    // Bounds the whole output, so the path cannot appear in full at some other place of the
    // message. The size counts UTF-8 bytes, of which the ellipsis takes three.
    EXPECT_LT(result.err.size(), 400);
}

// An escape sequence printed as it came would act on the user's terminal, here by changing its
// colour. The text holds a character from each block of controls, 0x1B and 0x07 from the lower and
// 0x85 from the upper.
TEST(Render, ControlCharactersInMessagesAreShownEscaped) {
    const Result result =
        Render(kDefaultFields + QStringList{"--place", QStringLiteral("\x1b[31mX\x07\u0085")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("unknown place \"\\x1b[31mX\\x07\\x85\""))
        << result.err.toStdString();
    // The raw byte has to be absent as well: the check before would still pass if the message held
    // the text a second time without escapes.
    EXPECT_FALSE(result.err.contains('\x1b'));
    EXPECT_FALSE(result.err.contains('\x07'));
}

// The hostile text goes in as the day, because the caption repeats the fields as typed. A field
// that does not read as a number does not stop the run, so the exit code is still 0 and the SVG
// has to cope with the text.
TEST(Render, SvgOfHostileCaptionsIsValidXml) {
    QTemporaryDir dir;
    const QString svg = dir.filePath("chart.svg");
    // Every kind of character that XML 1.0 forbids, with the markup characters and a valid
    // pair of surrogates beside them.
    const QString hostile = QStringLiteral("a\x01\x08\x0b\x0c\x0e\x1f<&>\"'") + QChar(0xFFFE) +
                            QChar(0xFFFF) + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("z");
    const Result result =
        Render({"--day", hostile, "--month", "12", "--year", "1571", "--hour", "15", "--minute",
                "\x02", "--lat", "48", "--lon", "9", "--zone", "1", "--svg", svg});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Checks through a reader instead of searching the file's bytes: the file must parse without
    // an error, and the markup characters must come back as text, not as tags.
    const XmlCharacters xml = ReadXmlCharacters(file.readAll());
    EXPECT_TRUE(xml.error.isEmpty()) << xml.error.toStdString();
    const QString& texts = xml.text;
    const QString replaced = QString(QChar::ReplacementCharacter);
    // The six control characters after the "a" become six replacement characters, 0xFFFE and
    // 0xFFFF two more, and the minute's \x02 the one at the end. The surrogate pair 0xD83D 0xDE00,
    // which is U+1F600, stays whole.
    EXPECT_TRUE(texts.contains(QStringLiteral("a") + replaced.repeated(6) +
                               QStringLiteral("<&>\"'") + replaced.repeated(2) + QChar(0xD83D) +
                               QChar(0xDE00) + QStringLiteral("z.12.1571; 15 Uhr ") + replaced))
        << texts.toStdString();
}

// In these cases a forbidden character is replaced by one other and never dropped, so the text
// keeps its length. A surrogate counts as forbidden only without its partner.
TEST(Render, XmlSafeTextReplacesOnlyWhatXmlForbids) {
    const QChar r = QChar::ReplacementCharacter;
    struct Case {
        QString text;
        QString expected;
    };
    // The first case lines up allowed characters at the edges of the forbidden ranges: tab, line
    // feed and carriage return among the controls, 0xD7FF and 0xE000 on both sides of the
    // surrogates, and 0xFFFD just below 0xFFFE. 0x7F in the second case is a control character
    // too, but XML 1.0 permits it, so it stays.
    const QList<Case> cases{
        {QStringLiteral("\t\n\r ~\u00e4\ud7ff\ue000\ufffd"),
         QStringLiteral("\t\n\r ~\u00e4\ud7ff\ue000\ufffd")},
        {QStringLiteral("\x01\x1f\x7f"), QString(r) + r + QChar(0x7f)},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), QString(r) + r},
        {QString(QChar(0xDC00)) + QChar(0xD800), QString(r) + r},  // reversed pair
        {QString(QChar(0xD800)), QString(r)},                      // high at the end
        {QString(QChar(0xD83D)) + QChar(0xDE00), QString(QChar(0xD83D)) + QChar(0xDE00)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chart::XmlSafeText(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(Render, VersionAndHelp) {
    const Result version = Render({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compares the complete output, line feed included. HOROSKOP_VERSION must be a macro for a
    // string literal, since it is joined to its neighbours while compiling.
    EXPECT_EQ(version.out, QByteArray("horoskop-render " HOROSKOP_VERSION "\n"));
    const Result help = Render({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--day", "--tz", "--batch", "--png", "--version"}) {
        EXPECT_TRUE(help.out.contains(option)) << option;
    }
}

// A fontconfig set-up that knows no font at all.
class NoFonts {
  public:
    // The configuration names no font folder, which is what leaves fontconfig without fonts. The
    // cache goes into the temporary folder, so the run does not touch the user's own. The file
    // object is local, so the text is flushed and closed when the constructor returns, before a
    // program can read it.
    NoFonts() {
        QFile config(dir_.filePath("fonts.conf"));
        config.open(QIODevice::WriteOnly);
        config.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + dir_.path().toUtf8() +
                     "</cachedir></fontconfig>\n");
    }
    // Starts from the system's environment, so that the fonts are all that differs. The path in it
    // is good only as long as this object lives.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), dir_.filePath("fonts.conf"));
        return environment;
    }

  private:
    // Deletes the folder with the configuration when it goes, so a NoFonts object has to outlive
    // the processes started with its environment.
    QTemporaryDir dir_;
};

// Without the font a run ends with the font's message before anything else and writes
// nothing: no answer and no picture, also when a batch has computed its first lines by then.
TEST(Render, MissingFontIsNamedWithItsPackage) {
    const NoFonts noFonts;
    QTemporaryDir dir;
    QByteArray lines;
    // 3000 lines of 70 bytes each, 210,000 bytes in all, so that a batch has real work to do while
    // the font is being looked for.
    for (int i = 0; i < 3000; ++i) {
        lines += R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"place":"Bonn, D"})"
                 "\n";
    }
    // The literal stops right after the opening quote of the "png" value; the path and then the
    // closing quote and brace follow. The path goes in as it is, so it must not hold a character
    // that JSON wants escaped.
    const QByteArray pictureLine = R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,)"
                                   R"("place":"Bonn, D","png":")" +
                                   dir.filePath("chart.png").toUtf8() + "\"}\n";
    // A picture drawn before the check has ended would reach the reader of a FIFO.
    const QByteArray fifo = dir.filePath("picture.fifo").toUtf8();
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // With O_NONBLOCK the open returns at once, where a blocking one would wait for a writer that
    // should never come. The reader stays open over all the cases, so a picture written into the
    // FIFO would find a reader. O_CLOEXEC keeps the descriptor out of the renderers started below.
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const QByteArray fifoLine = R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,)"
                                R"("place":"Bonn, D","png":")" +
                                fifo + "\"}\n";
    // Writes its file when it is called, that is while the table below is being built, so both
    // batch files exist before the first run. It uses EXPECT_TRUE because the ASSERT macros return
    // without a value and do not compile in a function that returns one.
    const auto batchFile = [&](const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const struct {
        const char* what;
        QStringList arguments;
        QByteArray input;
    } cases[] = {
        {"one chart", kDefaultFields + QStringList{"--place", "Bonn, D", "--json"}, {}},
        {"batch of charts", {"--batch", batchFile("lines.jsonl", lines)}, {}},
        {"batch with a picture last", {"--batch", "-"}, lines + pictureLine},
        {"batch with a picture first", {"--batch", "-"}, pictureLine + lines},
        {"batch with a picture into a FIFO", {"--batch", "-"}, fifoLine + lines},
        {"empty batch", {"--batch", batchFile("empty.jsonl", {})}, {}},
        {"unreadable batch", {"--batch", dir.filePath("none.jsonl")}, {}},
    };
    for (const auto& c : cases) {
        QProcess process;
        QProcessEnvironment environment = noFonts.environment();
        // The renderer draws offscreen whatever the environment names.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The xcb platform needs a display. With none named, a renderer that followed the
        // environment would fail for that reason and not reach the message about the font.
        environment.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(HOROSKOP_RENDER), c.arguments);
        process.write(c.input);
        // Marks the end of the input, after what was written has been passed on. Without it a
        // batch read from standard input could wait for more lines until the time limit below.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000)) << c.what;
        const QByteArray err = process.readAllStandardError();
        // Also holds for the batch file that does not exist, which ends with 2 and "cannot read"
        // when the font is there (see BatchAnswersEveryLineInOrder). The font is therefore
        // reported ahead of the input.
        EXPECT_EQ(process.exitCode(), 1) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(err.startsWith("horoskop-render: the chart's font \"DejaVu Sans\""))
            << c.what << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("fonts-dejavu-core")) << c.what;
        // One line feed means one line: no second message and no warning from a library beside it.
        EXPECT_EQ(err.count('\n'), 1) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << c.what;
        // Lists hidden files as well, to find a temporary one left behind, and system files, the
        // group in which QDir puts a FIFO. The names come sorted, so they can be compared as one
        // text; chart.png must not be among them.
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .join(u' ')
                .toStdString(),
            "empty.jsonl lines.jsonl picture.fifo")
            << c.what;
        char byte = 0;
        // Reads 0 when nobody has the FIFO open for writing and -1 when a writer has it open but
        // sent nothing. A result of 1 would mean that part of a picture got through.
        EXPECT_LE(read(reader, &byte, 1), 0) << c.what;
    }
    close(reader);
}

// The window says it in German, in its error box and on standard error, and goes on running.
TEST(Render, WindowWithoutItsFontSaysSoAndGoesOn) {
    const NoFonts noFonts;
    QProcess process;
    QProcessEnvironment environment = noFonts.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(HOROSKOP_PROGRAM), {});
    QByteArray err;
    // Gives the window up to 300 * 100 ms, 30 seconds, but stops as soon as the package's name has
    // come. The output may arrive in pieces, so it is collected over the rounds instead of being
    // judged by one read.
    for (int i = 0; i < 300 && !err.contains("fonts-dejavu-core"); ++i) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("Die Schrift „DejaVu Sans“")) << err.toStdString();
    EXPECT_TRUE(err.contains("fonts-dejavu-core")) << err.toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    // The window stays open by design, so the test has to end it. Waiting afterwards lets the
    // process finish before the QProcess object is destroyed.
    process.kill();
    process.waitForFinished(10000);
}

// The planets' records at the moment of JD 2451545.0 (1 January 2000, 12 h UT), against the
// worked example of the planet positions: Jupiter 36.299, 4.9656 AU, 4.6213 AU, 1 h 35.503 min.
TEST(Render, JsonAddsPlanetRecordsAndBodies) {
    // Zone 0 makes the typed 12 o'clock universal time, and a Julian day begins at noon, hence the
    // whole number 2451545.0.
    const Result result =
        Render({"--day", "1", "--month", "1", "--year", "2000", "--hour", "12", "--minute", "0",
                "--lat", "52.5", "--lon", "13.4", "--zone", "0", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(result.out).object();
    // Asserted because the figures for Jupiter hold for this very moment; at any other they would
    // fail without telling why.
    ASSERT_NEAR(json["moment"].toDouble(), 2451545.0, 1e-9);
    const QJsonArray planets = json["planets"].toArray();
    ASSERT_EQ(planets.size(), 7);
    // The planets come in the order Merkur, Venus, Mars, Jupiter, Saturn, Uranus, Neptun, so index
    // 3 is Jupiter.
    const QJsonObject jupiter = planets[3].toObject();
    EXPECT_EQ(jupiter["name"].toString(), "Jupiter");
    // The tolerances are half a unit of the example's last digit: 5e-4 for three decimals, 5e-5
    // for four.
    EXPECT_NEAR(jupiter["HelioLongitude"].toDouble(), 36.299, 5e-4);
    EXPECT_NEAR(jupiter["HelioRadius"].toDouble(), 4.9656, 5e-5);
    EXPECT_NEAR(jupiter["GeoDistance"].toDouble(), 4.6213, 5e-5);
    EXPECT_EQ(jupiter["RaHours"].toDouble(), 1);
    EXPECT_NEAR(jupiter["RaMinutes"].toDouble(), 35.503, 5e-4);
    EXPECT_EQ(jupiter.size(), 15);  // the name, twelve fields, rise and set
    for (const QJsonValue& planet : planets) {
        for (const char* key : {"rise", "set"}) {
            const double time = planet[key].toDouble(-99);
            EXPECT_TRUE((time >= 0 && time < 24) || time == -1 || time == -2) << key;
        }
    }
    const QJsonArray lines = json["planet_lines"].toArray();
    const QJsonArray values = json["planet_values"].toArray();
    ASSERT_EQ(values.size(), 7);
    for (int i = 0; i < 7; ++i) {
        // Exact equality is meant: the number is the one its text reads as, so both sides are the
        // same double.
        EXPECT_EQ(values[i].toDouble(), lines[i].toString().toDouble());
    }
    const QStringList names{"Sonne",  "Merkur", "Venus",  "Mars", "Jupiter",
                            "Saturn", "Uranus", "Neptun", "Mond", "Knoten"};
    const QJsonObject bodies = json["bodies"].toObject();
    ASSERT_EQ(bodies.size(), 10);
    for (int n = 0; n < 10; ++n) {
        // The keys count from 1 and the names from 0: n = 0 is ho1, Sonne, and n = 9 is ho10,
        // Knoten.
        const QString key = QStringLiteral("ho%1").arg(n + 1);
        EXPECT_EQ(bodies[key]["name"].toString(), names[n]);
        EXPECT_EQ(bodies[key]["centre"].toArray(), json["icons"][key].toArray());
    }
    EXPECT_EQ(bodies["ho1"]["wheel_angle"].toDouble(), json["sun_angle"].toDouble());
    // The Sun comes first among the bodies but is not among the planets, so ho2 goes with planet
    // value 0.
    EXPECT_EQ(bodies["ho2"]["wheel_angle"].toDouble(), values[0].toDouble());
    EXPECT_EQ(bodies["ho9"]["wheel_angle"].toDouble(), json["moon_angle"].toDouble());
    EXPECT_EQ(bodies["ho10"]["wheel_angle"].toDouble(), json["node_angle"].toDouble());
}

// In July the zone Europe/Berlin is one hour ahead of its standard time, so the name has to lead
// to 1 + 1 = 2. The coordinates of the second run are those the first reports for München, which
// leaves the way of giving the zone as the difference.
TEST(Render, ZoneByNameGivesTheChartOfTheFixedZone) {
    const QStringList summer{"--day",  "15", "--month",  "7", "--year", "1990",
                             "--hour", "12", "--minute", "0", "--json"};
    const Result byName =
        Render(summer + QStringList{"--place", "München, D", "--tz", "Europe/Berlin"});
    const Result byZone =
        Render(summer + QStringList{"--lat", "48.133333", "--lon", "11.583333", "--zone", "2"});
    ASSERT_EQ(byName.exitCode, 0) << byName.err.toStdString();
    ASSERT_EQ(byZone.exitCode, 0) << byZone.err.toStdString();
    QJsonObject named = QJsonDocument::fromJson(byName.out).object();
    QJsonObject fixed = QJsonDocument::fromJson(byZone.out).object();
    EXPECT_EQ(named["site"].toObject(), (QJsonObject{{"latitude", 48.133333},
                                                     {"longitude", 11.583333},
                                                     {"offset", "daylight saving time"},
                                                     {"zone", 2},
                                                     {"tz", "Europe/Berlin"}}));
    // The two runs may differ in how they describe the place: the site has "tz" and "offset" only
    // with a name, and the second caption belongs to the place. Both are taken out, the caption of
    // the date is kept, and everything else must be equal.
    named.remove(QStringLiteral("site"));
    fixed.remove(QStringLiteral("site"));
    named["captions"] = QJsonArray{named["captions"][0]};
    fixed["captions"] = QJsonArray{fixed["captions"][0]};
    EXPECT_EQ(named, fixed);
}

// Mixes good and bad lines to show that a bad one gets an answer of its own and does not stop the
// batch: the last line is still drawn. The exit code tells afterwards that something failed.
TEST(Render, BatchAnswersEveryLineInOrder) {
    QTemporaryDir dir;
    const QString png = dir.filePath("b.png");
    const QString svg = dir.filePath("b.svg");
    // Seven lines. The month is once a text and once a number, the blank third line counts and is
    // answered like any other, and the last has to be read although no line feed ends it.
    const QByteArray input =
        "{\"day\":27,\"month\":\"12\",\"year\":1571,\"hour\":15,\"minute\":0,"
        "\"place\":\"weil der stadt, d\"}\n"
        "not json\n"
        "\n"
        "{\"day\":27,\"month\":12,\"year\":1571,\"hour\":15,\"minute\":0,\"lat\":1e308,"
        "\"lon\":0,\"zone\":0}\n"
        "{\"day\":1,\"month\":1,\"year\":2000,\"hour\":0,\"minute\":0,\"place\":\"Bonn, D\","
        "\"colour\":1}\n"
        "{\"day\":1,\"month\":1,\"year\":2000,\"hour\":0,\"minute\":0,\"place\":\"Bonn, D\","
        "\"png\":\"" +
        dir.path().toUtf8() +
        "\"}\n"
        "{\"day\":27,\"month\":12,\"year\":1571,\"hour\":15,\"minute\":0,\"lat\":-48.75,"
        "\"lon\":8.87,\"zone\":1,\"size\":\"709x602\",\"png\":\"" +
        png.toUtf8() + "\",\"svg\":\"" + svg.toUtf8() + "\"}";  // no line feed at the end
    const Result result = Render({"--batch", "-"}, input);
    EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
    const QList<QByteArray> lines = result.out.split('\n');
    ASSERT_EQ(lines.size(), 8);  // seven answers and the empty rest after the last line feed
    EXPECT_TRUE(lines[7].isEmpty());
    const QStringList errors{"",
                             "not JSON",
                             "not JSON",
                             "lat needs a number from -90 to 90",
                             "unknown key \"colour\"",
                             "it is a folder",
                             ""};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_FALSE(lines[i].contains('\n'));
        const QJsonObject json = QJsonDocument::fromJson(lines[i]).object();
        // The answers carry the number of their input line, counted from 1 with the blank line
        // included.
        EXPECT_EQ(json["line"].toInt(), i + 1);
        EXPECT_TRUE(json["error"].toString().contains(errors[i])) << lines[i].toStdString();
        // An answer holds either an error or the chart, never both; "lst" serves as the sign of a
        // chart.
        EXPECT_EQ(json.contains("lst"), errors[i].isEmpty());
    }

    // A line's answer is what --json prints for the same chart, and its pictures are the same.
    QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    // The line number is the one field that --json does not print, so it has to go before the
    // comparison.
    first.remove(QStringLiteral("line"));
    const Result single =
        Render(kDefaultFields + QStringList{"--place", "Weil der Stadt, D", "--json"});
    EXPECT_EQ(first, QJsonDocument::fromJson(single.out).object());
    const ScopedSite site(kDefaultSite);
    DefaultChartHost host;
    host.place.clear();
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), chart::DrawChartBitmap(host));
    EXPECT_TRUE(QFile::exists(svg));

    // The counterpart to the mixed batch: with no bad line the exit code is 0. A batch file that
    // cannot be read is no matter of a single line, so its message goes to standard error.
    const Result good = Render(
        {"--batch", "-"},
        "{\"day\":1,\"month\":1,\"year\":2000,\"hour\":0,\"minute\":0,\"place\":\"Bonn, D\"}\n");
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out.count('\n'), 1);
    const Result missing = Render({"--batch", dir.filePath("none.jsonl")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
}

// --sky and a batch line's "sky": the same chart and outputs from the real sky of the date,
// with the sky's own fields in the JSON.
// Sydney, 1 January 2000, 12:00 in its zone.
const QStringList kSydney{"--day",  "1",     "--month",  "1", "--year", "2000",
                          "--hour", "12",    "--minute", "0", "--lat",  "-33.866667",
                          "--lon",  "151.2", "--zone",   "10"};

// Only expects the exit code, since an ASSERT macro cannot be used in a function that returns a
// value. After a failed run the caller gets an empty object, and its own checks fail as well.
QJsonObject JsonOf(const Result& result) {
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

TEST(RenderSky, JsonHasTheSkysFieldsAndNoClassicOnes) {
    const QJsonObject sky = JsonOf(Render(kSydney + QStringList{"--sky", "--json"}));
    const QJsonObject classic = JsonOf(Render(kSydney + QStringList{"--json"}));
    EXPECT_TRUE(sky["sky"].toBool());
    // In seconds: the difference between the uniform time of the ephemerides and the time of the
    // turning Earth was about 63.8 at the start of 2000.
    EXPECT_NEAR(sky["delta_t"].toDouble(), 63.8, 0.2);
    EXPECT_FALSE(classic.contains("sky"));
    EXPECT_FALSE(classic.contains("delta_t"));
    // Checks one direction only: the sky's answer may have fields beyond the classic ones, but
    // none of those may be missing.
    for (const QString& key : classic.keys()) {
        EXPECT_TRUE(sky.contains(key)) << key.toStdString();
    }
    // The place as itself in the sky of the date, at its mirror point in the classic chart.
    EXPECT_EQ(sky["site"]["latitude"].toDouble(), -33.866667);
    EXPECT_EQ(classic["site"]["latitude"].toDouble(), 33.866667);

    const QJsonArray planets = sky["planets"].toArray();
    ASSERT_EQ(planets.size(), 7);
    for (int k = 0; k < 7; ++k) {
        const QJsonObject planet = planets[k].toObject();
        // QJsonObject gives its keys sorted, so the expected list has to be in alphabetical order
        // too.
        EXPECT_EQ(planet.keys(),
                  QStringList({"altitude", "azimuth", "dec", "distance", "name", "ra"}));
        EXPECT_EQ(planet["name"], classic["planets"][k]["name"]);
        // The line is the azimuth with five decimals, and the wheel angle is read from it.
        EXPECT_NEAR(sky["planet_lines"][k].toString().toDouble(), planet["azimuth"].toDouble(),
                    5e-6);
        // Zero with a tolerance of 90 is a check of the range from -90 to 90.
        EXPECT_NEAR(planet["altitude"].toDouble(), 0, 90);
    }
}

TEST(RenderSky, BatchLineTakesSkyAsTrueOrFalse) {
    // Without the outer braces, so that each line below can add its own "sky" before closing the
    // object. The values are those of kSydney, which the comparison with the command line relies
    // on.
    const QByteArray base =
        R"("day":1,"month":1,"year":2000,"hour":12,"minute":0,"lat":-33.866667,"lon":151.2,"zone":10)";
    const Result result =
        Render({"--batch", "-"}, "{" + base + R"(,"sky":true})" + "\n{" + base +
                                     R"(,"sky":false})" + "\n{" + base + R"(,"sky":"yes"})" + "\n");
    EXPECT_EQ(result.exitCode, 2);
    // Trimming takes off the last line feed; otherwise the split would give a fourth, empty piece.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    QJsonObject sky = QJsonDocument::fromJson(lines[0]).object();
    QJsonObject classic = QJsonDocument::fromJson(lines[1]).object();
    sky.remove("line");
    classic.remove("line");
    EXPECT_EQ(sky, JsonOf(Render(kSydney + QStringList{"--sky", "--json"})));
    EXPECT_EQ(classic, JsonOf(Render(kSydney + QStringList{"--json"})));
    EXPECT_EQ(QJsonDocument::fromJson(lines[2]).object()["error"].toString(),
              "\"sky\" needs true or false");
}

TEST(RenderSky, YearsBeyondTheSkysAreRefused) {
    QStringList early = kSydney;
    // Replaces the value that follows --year, the only "2000" in the list. The same year without
    // --sky must still work, as the last check shows: the limit belongs to the sky and not to the
    // date fields.
    early[early.indexOf("2000")] = "900";
    const Result result = Render(early + QStringList{"--sky", "--json"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err,
              "horoskop-render: the sky of the date is computed for the years 1000 to 3000 only\n");
    EXPECT_EQ(Render(early + QStringList{"--json"}).exitCode, 0);
}

// The sky's years end on the clock of the fields: a minute inside and outside each end, in
// the zones furthest west and east, from the command line and in a batch.
TEST(RenderSky, TheSkysYearsEndOnTheLocalClock) {
    struct Case {
        int day, month, year, hour, minute;
        bool drawn;
    };
    // The first minute of the year 1000 and the last of 3000 are drawn; the minutes just before
    // and just after are not.
    const Case kCases[] = {{1, 1, 1000, 0, 0, true},
                           {31, 12, 999, 23, 59, false},
                           {31, 12, 3000, 23, 59, true},
                           {1, 1, 3001, 0, 0, false}};
    QByteArray batch;
    // In these zones universal time lies beyond the limit while the local clock is still inside.
    // At zone 14 the start of the year 1000 is 10:00 on 31 December 999 in universal time, and at
    // zone -12 the end of 3000 is 11:59 on 1 January 3001. Both must be drawn.
    for (const int zone : {-12, 14}) {
        for (const Case& c : kCases) {
            // Each arg fills the lowest number still open, so the calls have to stay in the order
            // of the fields.
            batch += QStringLiteral(R"({"day":%1,"month":%2,"year":%3,"hour":%4,"minute":%5,)"
                                    R"("lat":48.75,"lon":8.87,"zone":%6,"sky":true})"
                                    "\n")
                         .arg(c.day)
                         .arg(c.month)
                         .arg(c.year)
                         .arg(c.hour)
                         .arg(c.minute)
                         .arg(zone)
                         .toUtf8();
        }
    }
    const Result result = Render({"--batch", "-"}, batch);
    EXPECT_EQ(result.exitCode, 2);
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 8);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject json = QJsonDocument::fromJson(lines[i]).object();
        // The zones form the outer loop, so the four cases repeat: answer 5 belongs to kCases[1]
        // at zone 14.
        if (kCases[i % 4].drawn) {
            EXPECT_TRUE(json["sky"].toBool()) << lines[i].toStdString();
        } else {
            EXPECT_EQ(json["error"].toString(),
                      "the sky of the date is computed for the years 1000 to 3000 only")
                << lines[i].toStdString();
        }
    }

    // Repeats the edges with --sky on the command line, each in the zone where universal time is
    // furthest on the other side of the limit for the drawn minute.
    const auto sky = [](const char* day, const char* month, const char* year, const char* hour,
                        const char* minute, const char* zone) {
        return Render({"--day", day, "--month", month, "--year", year, "--hour", hour, "--minute",
                       minute, "--lat", "48.75", "--lon", "8.87", "--zone", zone, "--sky",
                       "--json"});
    };
    EXPECT_TRUE(JsonOf(sky("31", "12", "3000", "23", "59", "-12"))["sky"].toBool());
    EXPECT_EQ(sky("1", "1", "3001", "0", "0", "-12").exitCode, 2);
    EXPECT_TRUE(JsonOf(sky("1", "1", "1000", "0", "0", "14"))["sky"].toBool());
    EXPECT_EQ(sky("31", "12", "999", "23", "59", "14").exitCode, 2);
}

}  // namespace
