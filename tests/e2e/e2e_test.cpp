// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in a real X session: started, looked at, typed into, clicked and ended
// as a user would, with xdotool for the input and xclip for the clipboard.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>

#include "app/window_layout.h"
#include "image_compare.h"
#include "x_session.h"

namespace {

using window_layout::Layout;

// The chart area and the controls, in the client area's coordinates, from the window's layout.
constexpr QRect kChartArea = Layout("PB3").place;
constexpr int kChartWidth = kChartArea.width();
constexpr int kChartHeight = kChartArea.height();
constexpr int kChartLeft = kChartArea.left();
const QString kCaption = QStringLiteral("Berechnung eines Horoskopdiagramms");

QImage Render(const QStringList& fields,
              const QString& place = QStringLiteral("Weil der Stadt, D")) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const Output result = Exec(QStringLiteral(HOROSKOP_RENDER),
                               fields + QStringList{"--place", place, "--png", png}, 30000);
    EXPECT_EQ(result.exitCode, 0);
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

QStringList Fields(const char* day, const char* year) {
    return {"--day", day, "--month", "12", "--year", year, "--hour", "15", "--minute", "0"};
}

class RealWindow : public ::testing::Test {
  protected:
    // The program's options and the window's caption with them.
    virtual QStringList options() const { return {}; }
    virtual QString caption() const { return kCaption; }

    void SetUp() override {
        // Each chart run logs a line on standard error, one drawn or not (loggedRuns).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("horoskop.chart.runs.info=true"));
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(HOROSKOP_PROGRAM), options());
        ASSERT_TRUE(program.waitForStarted());
        window = ShownWindow(program, "^" + caption() + "$");
        ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
        chartTop = WindowInfo(window).value("Height") - kChartHeight;
    }

    void TearDown() override {
        for (QProcess* process : {&program, &cover}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // A part of the window's client area as the screen shows it; the window manager may
    // still move the window, so its place is read anew.
    QImage grab(QRect area) const {
        const QMap<QString, int> info = WindowInfo(window);
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, info.value("Absolute upper-left X") + area.x(),
                         info.value("Absolute upper-left Y") + area.y(), area.width(),
                         area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QImage chartArea() const {
        return grab(QRect(kChartLeft, chartTop, kChartWidth, kChartHeight));
    }

    // Waits until the chart area shows the expected picture; returns the last one seen.
    QImage waitForChart(const QImage& expected) const {
        QImage seen;
        WaitFor(
            [&] {
                seen = chartArea();
                return seen == expected;
            },
            "the chart area to show the chart expected");
        return seen;
    }

    // The first chart, drawn as the window starts: what the test goes on from.
    void waitForFirstChart() const {
        const QImage expected = Render(Fields("27", "1571"));
        const QImage seen = waitForChart(expected);
        ASSERT_EQ(seen, expected) << DifferingBlocks(seen, expected) << " blocks differ";
    }

    // How many lines of the chart's runs the program has logged so far that begin with text.
    int loggedRuns(const char* text) {
        program.waitForReadyRead(0);
        runLog += program.readAllStandardError();
        return int(runLog.count(QByteArray("horoskop.chart.runs: ") + text));
    }

    // How many chart runs the program has completed so far.
    int chartRuns() { return loggedRuns("chart run "); }

    // Waits until the program has completed at least runs chart runs; returns how many it has.
    int waitForRuns(int runs) {
        int seen = 0;
        WaitFor([&] { return (seen = chartRuns()) >= runs; }, "the chart to run");
        return seen;
    }

    // The program's windows on the screen: the main window, and an open list or box.
    int shownWindows() const {
        return int(QString::fromLatin1(
                       Exec(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid",
                                                        QString::number(program.processId())})
                           .out)
                       .split(u'\n', Qt::SkipEmptyParts)
                       .size());
    }

    void click(int x, int y) {
        Xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y)});
        Xdotool({"click", "1"});
    }

    // Replaces the text of the field at (x, y) in client coordinates.
    void retype(int x, int y, const QString& text) {
        click(x, y);
        Xdotool({"key", "ctrl+a"});
        Xdotool({"type", "--delay", "20", text});
    }

    // The window's coordinates of the controls' centres: the date's fields day E2, month E3 and
    // year E4, one above the other, the place box CB4 and "Berechnung".
    static int fieldX() { return Layout("E2").place.center().x(); }
    int dayY() const { return chartTop + Layout("E2").place.center().y(); }
    int monthY() const { return chartTop + Layout("E3").place.center().y(); }
    int yearY() const { return chartTop + Layout("E4").place.center().y(); }
    static int placeX() { return Layout("CB4").place.center().x(); }
    int placeY() const { return chartTop + Layout("CB4").place.center().y(); }
    int buttonY() const { return chartTop + Layout("Button1").place.center().y(); }

    QProcess program;
    QProcess cover;
    QByteArray runLog;
    QString window;
    int chartTop = 0;
};

TEST_F(RealWindow, StartsWithTheDefaultChartAtItsFixedSize) {
    EXPECT_EQ(Exec(QStringLiteral("xdotool"), {"getwindowname", window}).out.trimmed(),
              kCaption.toUtf8());
    const QMap<QString, int> info = WindowInfo(window);
    EXPECT_EQ(info.value("Width"), 926);
    // Below the menu bar the client area is 926 x 602, the chart area its right-hand part.
    EXPECT_GT(chartTop, 10);
    EXPECT_LT(chartTop, 40);
    const QImage expected = Render(Fields("27", "1571"));
    const QImage seen = waitForChart(expected);
    EXPECT_EQ(seen, expected) << DifferingBlocks(seen, expected) << " blocks differ";
    // The task bar shows the program's name, the title bar the window's caption.
    EXPECT_TRUE(Exec(QStringLiteral("xprop"), {"-id", window, "_NET_WM_ICON_NAME"})
                    .out.contains("\"Horoskop\""));
}

TEST_F(RealWindow, UncoveringOrRestoringRedrawsForTheEditedValue) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    // Edited without Enter; another window covers the chart area and goes again.
    retype(fieldX(), yearY(), QStringLiteral("1990"));
    const QMap<QString, int> info = WindowInfo(window);
    const QString geometry = QStringLiteral("500x300+%1+%2")
                                 .arg(info.value("Absolute upper-left X") + kChartLeft + 100)
                                 .arg(info.value("Absolute upper-left Y") + chartTop + 150);
    cover.start(QStringLiteral("xmessage"), {"-geometry", geometry, "Abdeckung"});
    ASSERT_TRUE(cover.waitForStarted());
    ASSERT_EQ(Exec(QStringLiteral("xdotool"),
                   {"search", "--sync", "--onlyvisible", "--name", "^xmessage$"}, kPatienceMs)
                  .exitCode,
              0);
    cover.kill();
    cover.waitForFinished();
    const QImage year1990 = Render(Fields("27", "1990"));
    EXPECT_EQ(waitForChart(year1990), year1990);

    // Minimised and brought back through the window manager.
    retype(fieldX(), yearY(), QStringLiteral("1991"));
    Xdotool({"windowminimize", "--sync", window});
    ASSERT_TRUE(WaitFor([&] { return WindowInfo(window).value("viewable") == 0; },
                        "the window to be minimised"));
    Xdotool({"windowactivate", "--sync", window});
    ASSERT_TRUE(WaitFor([&] { return WindowInfo(window).value("viewable") == 1; },
                        "the window to be shown again"));
    const QImage year1991 = Render(Fields("27", "1991"));
    EXPECT_EQ(waitForChart(year1991), year1991);
}

TEST_F(RealWindow, AltTypesNothingAndAltOrF10KeepTheFocus) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    // Alt+E in the day field inserts no "e".
    retype(fieldX(), dayY(), QStringLiteral("3"));
    Xdotool({"key", "alt+e"});
    Xdotool({"key", "Return"});
    const QImage day3 = Render(Fields("3", "1571"));
    EXPECT_EQ(waitForChart(day3), day3);
    // Alt alone and F10 leave the focus in the field: the digits typed next still arrive.
    click(fieldX(), yearY());
    Xdotool({"key", "ctrl+a"});
    Xdotool({"key", "alt"});
    Xdotool({"key", "F10"});
    Xdotool({"type", "--delay", "20", "1990"});
    Xdotool({"key", "Return"});
    const QImage year1990 = Render(Fields("3", "1990"));
    EXPECT_EQ(waitForChart(year1990), year1990);
    // After Alt, one Esc ends the program, as always.
    Xdotool({"key", "alt"});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(RealWindow, PlaceListsTakeWhatTheTextNames) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    // Typed in full, the completion list closed with Esc, the drop-down opened with Alt+Down:
    // Enter takes the entry the text names, not the one marked before.
    retype(placeX(), placeY(), QStringLiteral("Katmandu, Nepal"));
    Xdotool({"key", "Escape"});
    Xdotool({"key", "alt+Down"});
    Xdotool({"key", "Return"});
    Xdotool({"key", "Return"});
    const QImage katmandu = Render(Fields("27", "1571"), QStringLiteral("Katmandu, Nepal"));
    EXPECT_EQ(waitForChart(katmandu), katmandu);
    // Enter in the completion list takes its first entry; the next Enter redraws.
    retype(placeX(), placeY(), QStringLiteral("wien"));
    Xdotool({"key", "Return"});
    Xdotool({"key", "Return"});
    const QImage wien = Render(Fields("27", "1571"), QString::fromUtf8("Wien, Österreich"));
    EXPECT_EQ(waitForChart(wien), wien);
}

// A list that reached over the chart area would uncover it on closing, and its paint would draw
// the chart for the place just taken: both lists keep off it, so the chart stays until Enter.
TEST_F(RealWindow, TakingAPlaceFromEitherListLeavesTheChartUntilEnter) {
    const QImage weil = Render(Fields("27", "1571"));
    ASSERT_EQ(waitForChart(weil), weil);
    // The drop-down: the entry after the default place. Taking it runs no chart: the one run
    // after it is the next Enter's, however late an expose of the chart area would come.
    int runs = chartRuns();
    click(placeX(), placeY());
    Xdotool({"key", "alt+Down"});
    Xdotool({"key", "Down"});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return shownWindows() == 1; }, "the drop-down to close"));
    EXPECT_EQ(chartArea(), weil);
    Xdotool({"key", "Return"});
    const QImage weilerswist = Render(Fields("27", "1571"), QStringLiteral("Weilerswist, D"));
    EXPECT_EQ(waitForChart(weilerswist), weilerswist);
    EXPECT_EQ(waitForRuns(runs + 1), runs + 1) << "taking the entry ran the chart";

    // The completion list, with a field edited but not yet entered.
    retype(fieldX(), yearY(), QStringLiteral("1990"));
    retype(placeX(), placeY(), QStringLiteral("bonn"));
    ASSERT_TRUE(WaitFor([&] { return shownWindows() == 2; }, "the completion list to open"));
    runs = chartRuns();
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return shownWindows() == 1; }, "the completion list to close"));
    EXPECT_EQ(chartArea(), weilerswist);
    Xdotool({"key", "Return"});
    const QImage bonn = Render(Fields("27", "1990"), QStringLiteral("Bonn, D"));
    EXPECT_EQ(waitForChart(bonn), bonn);
    EXPECT_EQ(waitForRuns(runs + 1), runs + 1) << "taking the entry ran the chart";
}

// The wheel over the closed place box while the day field has the focus neither chooses another
// place nor moves the focus: the digits typed next still go into the day, and Enter draws the
// chart for the place on show.
TEST_F(RealWindow, TheWheelOverThePlaceBoxActsOnlyWhileItHasTheFocus) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    retype(fieldX(), dayY(), QStringLiteral("3"));
    Xdotool(
        {"mousemove", "--window", window, QString::number(placeX()), QString::number(placeY())});
    Xdotool({"click", "5"});
    Xdotool({"click", "5"});
    Xdotool({"type", "--delay", "20", "1"});
    Xdotool({"key", "Return"});
    const QImage day31 = Render(Fields("31", "1571"));
    EXPECT_EQ(waitForChart(day31), day31);
    // With the focus in the box, the wheel steps to the next place.
    click(placeX(), placeY());
    Xdotool({"click", "5"});
    Xdotool({"key", "Return"});
    const QImage next = Render(Fields("31", "1571"), QStringLiteral("Weilerswist, D"));
    EXPECT_EQ(waitForChart(next), next);
}

// With the completion list open, a click on "Berechnung" takes what Enter would (the first
// entry) and draws the chart, as a click on the button does.
TEST_F(RealWindow, ClickingBerechnungWithTheCompletionListOpenDrawsTheChart) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    retype(placeX(), placeY(), QStringLiteral("bonn"));
    // Open, as a user sees it before clicking.
    ASSERT_TRUE(WaitFor([&] { return shownWindows() == 2; }, "the completion list to open"));
    click(placeX(), buttonY());
    const QImage bonn = Render(Fields("27", "1571"), QStringLiteral("Bonn, D"));
    EXPECT_EQ(waitForChart(bonn), bonn);
}

// A long name taken from a list shows from its start in the closed box, after Tab as well: as
// it shows once moved there with Home. Only the text is looked at: not the box's frame, which
// shows the focus, nor the left edge of the text, where the cursor blinks at the name's start.
TEST_F(RealWindow, ALongNameTakenShowsItsStart) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    constexpr QRect box = Layout("CB4").place;
    const QRect text(box.left() + 8, chartTop + box.top() + 4, box.width() - 8 - 24,
                     box.height() - 8);
    retype(placeX(), placeY(), QStringLiteral("meriti"));
    ASSERT_TRUE(WaitFor([&] { return shownWindows() == 2; }, "the completion list to open"));
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return shownWindows() == 1; }, "the completion list to close"));
    QImage taken;
    // The field drawn with the name taken: the same twice a moment apart.
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage before = grab(text);
            QThread::msleep(200);
            taken = grab(text);
            return taken == before;
        },
        "the place box to show the name taken"));
    Xdotool({"key", "Tab"});
    // After Tab it still shows the name's start.
    QImage left;
    WaitFor([&] { return (left = grab(text)) == taken; }, "the name after Tab as when taken", 3000);
    EXPECT_EQ(left, taken) << DifferingBlocks(left, taken) << " blocks differ";
    click(placeX(), placeY());
    Xdotool({"key", "Home"});
    Xdotool({"key", "Tab"});
    QImage home;
    WaitFor([&] { return (home = grab(text)) == taken; }, "the name's start as after Home");
    EXPECT_EQ(home, taken) << DifferingBlocks(home, taken) << " blocks differ";
}

TEST_F(RealWindow, TypingAndEnterRedrawAndLeaveTheFieldsAsTyped) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    // The year field E4 at (104, 92), 50 x 22, below the menu bar.
    retype(fieldX(), yearY(), QStringLiteral("1980"));
    Xdotool({"key", "Return"});
    const QImage year1980 = Render(Fields("27", "1980"));
    EXPECT_EQ(waitForChart(year1980), year1980);
    // Enter in the day field E2 redraws too; the caption shows the day exactly as typed.
    retype(fieldX(), dayY(), QStringLiteral("28"));
    Xdotool({"key", "Return"});
    const QImage day28 = Render(Fields("28", "1980"));
    EXPECT_EQ(waitForChart(day28), day28);
    // Shift+Enter does nothing: the one run after it is the next Enter's.
    retype(fieldX(), dayY(), QStringLiteral("3"));
    const int runs = chartRuns();
    Xdotool({"key", "shift+Return"});
    EXPECT_EQ(chartArea(), day28);
    Xdotool({"key", "Return"});
    const QImage day3 = Render(Fields("3", "1980"));
    EXPECT_EQ(waitForChart(day3), day3);
    EXPECT_EQ(waitForRuns(runs + 1), runs + 1) << "Shift+Enter ran the chart";
}

TEST_F(RealWindow, KopierenPutsSvgAndPngOnTheClipboard) {
    const QImage expected = Render(Fields("27", "1571"));
    const QImage screen = waitForChart(expected);
    ASSERT_EQ(screen, expected);
    Exec(QStringLiteral("sh"), {"-c", "printf vorher | xclip -selection clipboard"});

    // "Kopieren" is the second entry of the menu bar: find its text in the bar.
    const QImage bar = grab(QRect(0, 0, 926, chartTop));
    QList<QPair<int, int>> words;
    int gap = 100;
    for (int x = 0; x < bar.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < bar.height(); ++y) {
            ink |= qGray(bar.pixel(x, y)) < 100;
        }
        if (ink) {
            if (gap > 6) {
                words.append({x, x});
            }
            words.last().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    ASSERT_GE(words.size(), 2) << "menu bar texts";
    click((words[1].first + words[1].second) / 2, chartTop / 2);

    QByteArray targets;
    WaitFor(
        [&] {
            targets =
                Exec(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "TARGETS", "-o"})
                    .out;
            return targets.contains("image/svg+xml");
        },
        "the clipboard to offer image/svg+xml");
    EXPECT_TRUE(targets.contains("image/svg+xml")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    EXPECT_FALSE(targets.contains("UTF8_STRING")) << "the old text is gone";
    const QByteArray png =
        Exec(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"}).out;
    EXPECT_EQ(QImage::fromData(png, "png").convertToFormat(QImage::Format_RGB32), screen);

    const QByteArray svg =
        Exec(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/svg+xml", "-o"}).out;
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid()) << svg.left(200).toStdString();
    QImage picture(kChartWidth, kChartHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        renderer.render(&painter);
    }
    // The same lines and icons, but for anti-aliased edges.
    EXPECT_LT(DifferingBlocks(picture, screen), kChartWidth * kChartHeight / 9 / 100);
    for (const QPoint centre : kDefaultIconCentres) {
        EXPECT_GT(DarkPixelsAround(picture, centre), 5) << centre.x() << "," << centre.y();
    }
    // The opposition line from (435, 224) to (312, 338) crosses x = 373 near y = 281.
    int green = 0;
    for (int y = 279; y <= 284; ++y) {
        const QRgb p = picture.pixel(373, y);
        green = std::max(green, qGreen(p) - qRed(p));
    }
    EXPECT_GT(green, 100);
}

TEST_F(RealWindow, EscEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(waitForFirstChart());
    click(fieldX(), dayY());
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// The error box of the program (titled "Horoskop"), one window id a line.
QStringList ErrorBoxes() {
    return QString::fromLatin1(
               Exec(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Horoskop$"})
                   .out)
        .split(u'\n', Qt::SkipEmptyParts);
}

// horoskop --sky: the sky of the date at the hour the clock showed at the place.
class RealSkyWindow : public RealWindow {
  protected:
    QStringList options() const override { return {"--sky"}; }
    QString caption() const override { return kCaption + QStringLiteral(" – Himmel des Datums"); }
};

// A chart that cannot be drawn says so in the box once for each refresh asked for; the paint
// that the box's closing causes shows the reason in the area instead of opening the box again,
// so that the year can be mended.
TEST_F(RealSkyWindow, AChartThatCannotBeDrawnShowsTheBoxOncePerRefresh) {
    QImage white(kChartWidth, kChartHeight, QImage::Format_RGB32);
    white.fill(Qt::white);
    for (int refresh = 0; refresh < 2; ++refresh) {
        SCOPED_TRACE(refresh);
        if (refresh == 0) {
            retype(fieldX(), yearY(), QStringLiteral("900"));
        } else {
            click(fieldX(), yearY());
        }
        Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitFor([] { return ErrorBoxes().size() == 1; }, "one error box"))
            << ErrorBoxes().size() << " error boxes instead of one";
        const QString box = ErrorBoxes().constFirst();
        Xdotool({"windowactivate", "--sync", box});
        Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitFor([] { return ErrorBoxes().isEmpty(); }, "the error box to close"))
            << "the box stays";
        // The uncovered area: white, with the reason in one line at its top.
        QImage area;
        ASSERT_TRUE(WaitFor(
            [&] {
                area = chartArea();
                return area.copy(0, 30, kChartWidth, kChartHeight - 30) ==
                           white.copy(0, 30, kChartWidth, kChartHeight - 30) &&
                       area != white;
            },
            "the chart area to show the reason alone"));
        EXPECT_EQ(loggedRuns("chart not drawn, the box shown"), refresh + 1);
    }
    // The year mended, Enter draws the chart. Every paint of the area before it has logged
    // whether it showed the box, however late it came.
    const int runs = chartRuns();
    retype(fieldX(), yearY(), QStringLiteral("1571"));
    Xdotool({"key", "Return"});
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(Exec(QStringLiteral(HOROSKOP_RENDER),
                   Fields("27", "1571") +
                       QStringList{"--place", "Weil der Stadt, D", "--sky", "--png", png},
                   30000)
                  .exitCode,
              0);
    const QImage sky = QImage(png).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(waitForChart(sky), sky);
    ASSERT_GE(waitForRuns(runs + 1), runs + 1);
    EXPECT_EQ(loggedRuns("chart not drawn, the box shown"), 2) << "a paint showed the box again";
}

TEST_F(RealSkyWindow, ASummerDateIsTheRenderersSkyAtTheClockTime) {
    waitForChart(Render(Fields("27", "1571") + QStringList{"--sky"}));
    retype(fieldX(), monthY(), QStringLiteral("7"));
    retype(fieldX(), yearY(), QStringLiteral("1990"));
    Xdotool({"key", "Return"});
    // 15:00 summer time in Weil der Stadt, "(UTC+2, Sommerzeit)" in the caption.
    const QStringList summer{"--day",  "27", "--month",  "7", "--year", "1990",
                             "--hour", "15", "--minute", "0", "--sky"};
    const QImage expected = Render(summer);
    const QImage seen = waitForChart(expected);
    EXPECT_EQ(seen, expected) << DifferingBlocks(seen, expected) << " blocks differ";
}

// A whole session of the program in the given environment: started, its window found and
// activated, ended with Esc. The program's standard error, once it has ended with status 0.
void RunSession(const QProcessEnvironment& environment, QString& standardError) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HOROSKOP_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString window = ShownWindow(program, "^" + kCaption + "$");
    ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
    Xdotool({"windowactivate", "--sync", window});
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(program.waitForFinished(kPatienceMs));
    ASSERT_EQ(program.exitCode(), 0);
    standardError = QString::fromUtf8(program.readAllStandardError());
}

// Run as root without a private runtime folder (under sudo, from cron), a whole session
// leaves nothing on standard error.
TEST(QuietWindow, WithoutARuntimeFolderPrintsNothingOnStandardError) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QString standardError;
    ASSERT_NO_FATAL_FAILURE(RunSession(environment, standardError));
    EXPECT_EQ(standardError.toStdString(), "");
}

// The start reads no picture through a reader that would ask every image plugin whether it reads
// the format: a whole session loads none of them.
TEST(QuietWindow, LoadsNoImagePlugin) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("qt.core.library.debug=true"));
    QString log;
    ASSERT_NO_FATAL_FAILURE(RunSession(environment, log));
    ASSERT_TRUE(log.contains(QStringLiteral("loaded library"))) << "the toolkit logged no library";
    for (const QString& line : log.split(u'\n')) {
        EXPECT_FALSE(line.contains(QStringLiteral("/imageformats/")) &&
                     line.contains(QStringLiteral("loaded library")))
            << line.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The screen of the display in DISPLAY into a PNG file: the tests of their own X servers
    // look at them through this.
    if (argc == 3 && std::strcmp(argv[1], "--grab-screen") == 0) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QGuiApplication application(argc, argv);
        return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]))
                   ? 0
                   : 1;
    }
    const QByteArray display = qgetenv("HOROSKOP_TEST_DISPLAY");
    if (display.isEmpty()) {
        std::fputs(
            "HOROSKOP_TEST_DISPLAY is not set: these tests need the X server that "
            "scripts/test.sh starts.\n",
            stderr);
        return 77;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
