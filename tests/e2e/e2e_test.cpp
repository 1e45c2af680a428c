// The real program in a real X session: started, looked at, typed into, clicked and ended
// as a user would, with xdotool for the input and xclip for the clipboard.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>

#include "image_compare.h"

namespace {

constexpr int kChartWidth = 709;
constexpr int kChartHeight = 602;
constexpr int kChartLeft = 217;
const QString kCaption = QStringLiteral("Berechnung eines Horoskopdiagramms");

struct Output {
    int exitCode = -1;
    QByteArray out;
};

Output Exec(const QString& program, const QStringList& arguments, int timeoutMs = 10000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput()};
}

void Xdotool(const QStringList& arguments) {
    const Output result = Exec(QStringLiteral("xdotool"), arguments);
    ASSERT_EQ(result.exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
}

QImage Render(const QStringList& fields) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const Output result =
        Exec(QStringLiteral(HOROSKOP_RENDER),
             fields + QStringList{"--place", "Weil der Stadt, D", "--png", png}, 30000);
    EXPECT_EQ(result.exitCode, 0);
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

QStringList Fields(const char* day, const char* year) {
    return {"--day", day, "--month", "12", "--year", year, "--hour", "15", "--minute", "0"};
}

class RealWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        program.start(QStringLiteral(HOROSKOP_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted());
        const Output found =
            Exec(QStringLiteral("xdotool"),
                 {"search", "--sync", "--onlyvisible", "--name", "^" + kCaption + "$"}, 15000);
        ASSERT_EQ(found.exitCode, 0) << "the window did not appear";
        window = QString::fromLatin1(found.out).split(u'\n', Qt::SkipEmptyParts).value(0);
        const Output geometry =
            Exec(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window});
        for (const QByteArray& line : geometry.out.split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() == 2) {
                values[QString::fromLatin1(pair[0])] = pair[1].toInt();
            }
        }
        chartTop = values["HEIGHT"] - kChartHeight;
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    QImage grab(QRect area) const {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, values.value("X") + area.x(), values.value("Y") + area.y(),
                         area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QImage chartArea() const {
        return grab(QRect(kChartLeft, chartTop, kChartWidth, kChartHeight));
    }

    // Waits until the chart area shows the expected picture; returns the last one seen.
    QImage waitForChart(const QImage& expected) const {
        QImage seen;
        for (int attempt = 0; attempt < 100; ++attempt) {
            seen = chartArea();
            if (seen == expected) {
                break;
            }
            QThread::msleep(100);
        }
        return seen;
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

    QProcess program;
    QString window;
    QMap<QString, int> values;
    int chartTop = 0;
};

TEST_F(RealWindow, StartsWithTheDefaultChartAtItsFixedSize) {
    EXPECT_EQ(Exec(QStringLiteral("xdotool"), {"getwindowname", window}).out.trimmed(),
              kCaption.toUtf8());
    EXPECT_EQ(values["WIDTH"], 926);
    // Below the menu bar the client area is 926 x 602, the chart area its right-hand part.
    EXPECT_GT(chartTop, 10);
    EXPECT_LT(chartTop, 40);
    const QImage expected = Render(Fields("27", "1571"));
    const QImage seen = waitForChart(expected);
    EXPECT_EQ(seen, expected) << DifferingBlocks(seen, expected) << " blocks differ";
}

TEST_F(RealWindow, TypingAndEnterRedrawAndLeaveTheFieldsAsTyped) {
    waitForChart(Render(Fields("27", "1571")));
    // The year field E4 at (104, 92), 50 x 22, below the menu bar.
    retype(129, chartTop + 103, QStringLiteral("1980"));
    Xdotool({"key", "Return"});
    const QImage year1980 = Render(Fields("27", "1980"));
    EXPECT_EQ(waitForChart(year1980), year1980);
    // Enter in the day field E2 redraws too; the caption shows the day exactly as typed.
    retype(129, chartTop + 55, QStringLiteral("28"));
    Xdotool({"key", "Return"});
    const QImage day28 = Render(Fields("28", "1980"));
    EXPECT_EQ(waitForChart(day28), day28);
    // Shift+Enter does nothing.
    retype(129, chartTop + 55, QStringLiteral("3"));
    Xdotool({"key", "shift+Return"});
    QThread::msleep(500);
    EXPECT_EQ(chartArea(), day28);
}

TEST_F(RealWindow, KopierenPutsSvgAndPngOnTheClipboard) {
    const QImage expected = Render(Fields("27", "1571"));
    const QImage screen = waitForChart(expected);
    ASSERT_EQ(screen, expected);
    Exec(QStringLiteral("sh"), {"-c", "printf vorher | xclip -selection clipboard"});

    // "Kopieren" is the second entry of the menu bar: find its text in the bar.
    const QImage bar = grab(QRect(0, 0, values["WIDTH"], chartTop));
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
    for (int attempt = 0; attempt < 50 && !targets.contains("image/svg+xml"); ++attempt) {
        QThread::msleep(100);
        targets =
            Exec(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "TARGETS", "-o"}).out;
    }
    EXPECT_TRUE(targets.contains("image/svg+xml")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    EXPECT_FALSE(targets.contains("UTF8_STRING")) << "the old text is gone";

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
    waitForChart(Render(Fields("27", "1571")));
    click(129, chartTop + 55);
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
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
