// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens, on screens of several sizes, and how it draws the chart where the
// toolkit scales it, each a fresh session of its own: an Xvfb of that size with openbox, as a
// user logging in would have it.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "x_session.h"

// Rectangles in failures as x, y, width and height.
void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height();
}

namespace {

const QString kCaption = QStringLiteral("Berechnung eines Horoskopdiagramms");

// An X server of the given size ("800x600") with a window manager, for the life of the object.
class PrivateDesktop {
  public:
    // On a busy machine openbox now and then never takes a fresh server's screen (seen on two
    // cores under the sanitizers, not alone); a new server and window manager then do, on
    // another display while the stuck one is kept until the end.
    explicit PrivateDesktop(const QString& size) {
        for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
            start(size);
        }
    }

    ~PrivateDesktop() {
        for (auto session = sessions_.rbegin(); session != sessions_.rend(); ++session) {
            stop(**session);
        }
    }

    bool ready() const { return ready_; }

    // What the screen shows, taken by this test program run as a client of the server.
    QImage screen() const {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("screen.png"));
        const Output grabbed = Exec(QCoreApplication::applicationFilePath(),
                                    {"--grab-screen", file}, 20000, environment_);
        return grabbed.exitCode == 0 ? QImage(file).convertToFormat(QImage::Format_RGB32)
                                     : QImage();
    }
    const QProcessEnvironment& environment() const { return environment_; }

    // The part of the screen that windows may take (_NET_WORKAREA of the first desktop).
    QRect workArea() const {
        const QByteArray value = root("_NET_WORKAREA");
        const QList<QByteArray> numbers = value.mid(value.indexOf('=') + 1).split(',');
        if (numbers.size() < 4) {
            return {};
        }
        return {numbers[0].trimmed().toInt(), numbers[1].trimmed().toInt(),
                numbers[2].trimmed().toInt(), numbers[3].trimmed().toInt()};
    }

    // The window's frame on the screen: its client area with the frame extents that the
    // window manager gives around it, or an empty rectangle while they are not known.
    QRect frameOf(const QString& window) const {
        const QByteArray value = Exec(QStringLiteral("xprop"),
                                      {"-id", window, "_NET_FRAME_EXTENTS"}, 10000, environment_)
                                     .out;
        const QList<QByteArray> extents = value.mid(value.indexOf('=') + 1).split(',');
        if (!value.contains('=') || extents.size() != 4) {
            return {};
        }
        const int left = extents[0].trimmed().toInt();
        const int right = extents[1].trimmed().toInt();
        const int top = extents[2].trimmed().toInt();
        const int bottom = extents[3].trimmed().toInt();
        const QMap<QString, int> client = WindowInfo(window, environment_);
        return {client.value("Absolute upper-left X") - left,
                client.value("Absolute upper-left Y") - top, client.value("Width") + left + right,
                client.value("Height") + top + bottom};
    }

  private:
    struct Session {
        QProcess server;
        QProcess windowManager;
    };

    void start(const QString& size) {
        Session& session = *sessions_.emplace_back(std::make_unique<Session>());
        // The server takes the first free display itself and names it once it listens.
        session.server.setStandardErrorFile(QProcess::nullDevice());
        session.server.start(
            QStringLiteral("Xvfb"),
            {"-displayfd", "1", "-screen", "0", size + "x24", "-dpi", "96", "-nolisten", "tcp"});
        QByteArray number;
        while (!number.contains('\n') && session.server.waitForReadyRead(20000)) {
            number += session.server.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty()) {
            return;
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), ":" + QString::fromLatin1(number.trimmed()));
        session.windowManager.setProcessEnvironment(environment_);
        session.windowManager.setProcessChannelMode(QProcess::MergedChannels);
        session.windowManager.start(QStringLiteral("openbox"), {"--sm-disable"});
        ready_ = WaitFor(
            [&] {
                return root("_NET_SUPPORTING_WM_CHECK").contains("window id") &&
                       !workArea().isEmpty();
            },
            "openbox to take the screen of " + environment_.value("DISPLAY").toStdString(), 20000);
        if (!ready_) {
            std::fprintf(
                stderr, "openbox %s; it said: %s\n",
                session.windowManager.state() == QProcess::NotRunning ? "has ended" : "runs",
                session.windowManager.readAll().constData());
        }
    }

    // Terminated, not killed, so that the server removes its lock and socket.
    static void stop(Session& session) {
        for (QProcess* process : {&session.windowManager, &session.server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000)) {
                    process->kill();
                    process->waitForFinished();
                }
            }
        }
    }

    QByteArray root(const char* property) const {
        return Exec(QStringLiteral("xprop"), {"-root", property}, 10000, environment_).out;
    }

    std::vector<std::unique_ptr<Session>> sessions_;
    QProcessEnvironment environment_;
    bool ready_ = false;
};

// Centred in the area along one axis where it fits (to a pixel), at the area's start where it
// does not.
bool IsPlaced(int start, int length, int areaStart, int areaLength) {
    if (length > areaLength) {
        return start == areaStart;
    }
    return std::abs((start - areaStart) - (areaStart + areaLength - (start + length))) <= 1;
}

bool IsPlaced(const QRect& frame, const QRect& area) {
    return IsPlaced(frame.left(), frame.width(), area.left(), area.width()) &&
           IsPlaced(frame.top(), frame.height(), area.top(), area.height());
}

void ExpectPlaced(int start, int length, int areaStart, int areaLength, const char* axis) {
    EXPECT_TRUE(IsPlaced(start, length, areaStart, areaLength))
        << axis << ": the frame from " << start << ", " << length << " long, in the area from "
        << areaStart << ", " << areaLength << " long";
}

// Starts the program on the desktop and returns its frame once the window manager has placed
// it where it belongs and it stays there for a moment; or, where it never gets there, the last
// frame seen. The window manager takes the window on in several steps, slower on a busy machine,
// so the frame is waited for, not taken once it looks still.
QRect OpeningFrame(const PrivateDesktop& desktop) {
    QProcess program;
    program.setProcessEnvironment(desktop.environment());
    program.start(QStringLiteral(HOROSKOP_PROGRAM), {});
    const QString window = ShownWindow(program, "^" + kCaption + "$", desktop.environment());
    QRect frame;
    if (window.isEmpty()) {
        std::fprintf(stderr, "The window did not appear on %s\n",
                     qPrintable(desktop.environment().value("DISPLAY")));
    } else {
        const QRect area = desktop.workArea();
        int placedLooks = 0;
        const bool placed = WaitFor(
            [&] {
                frame = desktop.frameOf(window);
                placedLooks = !frame.isEmpty() && IsPlaced(frame, area) ? placedLooks + 1 : 0;
                return placedLooks >= 3;
            },
            "the frame to stand where it belongs for three looks");
        if (!placed) {
            std::fprintf(stderr,
                         "The last frame seen: %d, %d, %d x %d in the area %d, %d, %d x %d\n",
                         frame.x(), frame.y(), frame.width(), frame.height(), area.x(), area.y(),
                         area.width(), area.height());
        }
    }
    program.kill();
    program.waitForFinished();
    return frame;
}

TEST(Screens, SmallScreensKeepTheFrameWithinTheirArea) {
    for (const char* size : {"800x600", "1024x768"}) {
        SCOPED_TRACE(size);
        const PrivateDesktop desktop(QString::fromLatin1(size));
        ASSERT_TRUE(desktop.ready()) << "no X server with a window manager";
        const QRect area = desktop.workArea();
        const QRect frame = OpeningFrame(desktop);
        ASSERT_FALSE(frame.isEmpty()) << "the window did not settle";
        EXPECT_GE(frame.left(), area.left());
        EXPECT_GE(frame.top(), area.top());
        ExpectPlaced(frame.left(), frame.width(), area.left(), area.width(), "x");
        ExpectPlaced(frame.top(), frame.height(), area.top(), area.height(), "y");
    }
}

TEST(Screens, TenFreshStartsOpenAtTheSameCentredPlace) {
    QList<QRect> frames;
    for (int start = 0; start < 10; ++start) {
        const PrivateDesktop desktop(QStringLiteral("1280x1024"));
        ASSERT_TRUE(desktop.ready()) << "no X server with a window manager";
        const QRect frame = OpeningFrame(desktop);
        ASSERT_FALSE(frame.isEmpty()) << "start " << start << ": the window did not settle";
        const QRect area = desktop.workArea();
        SCOPED_TRACE(start);
        ExpectPlaced(frame.left(), frame.width(), area.left(), area.width(), "x");
        ExpectPlaced(frame.top(), frame.height(), area.top(), area.height(), "y");
        if (HasFailure()) {
            return;
        }
        frames.append(frame);
    }
    for (const QRect& frame : frames) {
        EXPECT_EQ(frame, frames.first());
    }
}

// The pixels of the colour in the image.
int CountOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        count += int(std::count(row, row + image.width(), colour));
    }
    return count;
}

// Where the toolkit scales the window, the chart fills its area at the device's resolution: the
// wheel scaled by the factor, every line of it a whole number of device pixels thick all along
// (the factor rounded), the captions drawn at the device's size, not scaled up. Measured against
// the chart drawn at one pixel a pixel.
TEST(ScaledScreens, TheChartFillsItsAreaWithWholeLinesAndTextAtTheDevicesSize) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(Exec(QStringLiteral(HOROSKOP_RENDER),
                   {"--day", "27", "--month", "12", "--year", "1571", "--hour", "15", "--minute",
                    "0", "--place", "Weil der Stadt, D", "--png", png},
                   30000)
                  .exitCode,
              0);
    const QImage chart = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(chart.size(), QSize(709, 602));
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb lightYellow = qRgb(255, 255, 192);
    // In the chart: its inked box, the horizon's row and the columns where the horizon alone
    // is blue, the rows where the vertical house line alone crosses the house ring, the date
    // caption's inked rows.
    QRect ink;
    int horizon = -1;
    for (int y = 0; y < chart.height(); ++y) {
        int blues = 0;
        for (int x = 0; x < chart.width(); ++x) {
            if (chart.pixel(x, y) != qRgb(255, 255, 255)) {
                ink |= QRect(x, y, 1, 1);
            }
            blues += chart.pixel(x, y) == blue;
        }
        if (blues > chart.width() / 2) {
            horizon = y;
        }
    }
    ASSERT_GT(horizon, 0);
    // The horizon from where it starts left of the wheel to a third of the way across, past
    // "AC" (which ends before it starts).
    int horizonStart = chart.width() / 3;
    while (horizonStart > 0 && chart.pixel(horizonStart - 1, horizon) == blue) {
        --horizonStart;
    }
    QList<int> horizonColumns;
    for (int x = horizonStart + 1; x < chart.width() / 3; ++x) {
        if (chart.pixel(x, horizon - 1) != blue && chart.pixel(x, horizon + 1) != blue) {
            horizonColumns.append(x);
        }
    }
    const int houseLine = chart.width() / 2;
    QList<int> houseRows;
    for (int y = 0; y < horizon; ++y) {
        if (chart.pixel(houseLine, y) == black && chart.pixel(houseLine - 1, y) == lightYellow &&
            chart.pixel(houseLine + 1, y) == lightYellow) {
            houseRows.append(y);
        }
    }
    const QRect caption(15, chart.height() - 65, 300, 22);
    int captionRows = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y) {
        for (int x = caption.left(); x <= caption.right(); ++x) {
            if (qGray(chart.pixel(x, y)) < 128) {
                ++captionRows;
                break;
            }
        }
    }
    ASSERT_GT(horizonColumns.size(), 50);
    ASSERT_GT(houseRows.size(), 30);
    ASSERT_GT(captionRows, 6);

    const PrivateDesktop desktop(QStringLiteral("2000x1400"));
    ASSERT_TRUE(desktop.ready()) << "no X server with a window manager";
    for (const char* factor : {"1.25", "1.5", "1.75", "2"}) {
        SCOPED_TRACE(factor);
        const double scale = QByteArray(factor).toDouble();
        const int width = qRound(scale);
        QProcessEnvironment environment = desktop.environment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(HOROSKOP_PROGRAM), {});
        const QString window = ShownWindow(program, "^" + kCaption + "$", desktop.environment());
        ASSERT_FALSE(window.isEmpty()) << "the window did not appear";
        // The chart area, from the client area's place and height: the area's right-hand part
        // below the menu bar, in device pixels. The screen once two looks agree on it.
        QRect area;
        QImage screen;
        const bool settled = WaitFor(
            [&] {
                const QMap<QString, int> client = WindowInfo(window, desktop.environment());
                area = QRect(client.value("Absolute upper-left X") + qRound(217 * scale),
                             client.value("Absolute upper-left Y") + client.value("Height") -
                                 qRound(602 * scale),
                             qRound(709 * scale), qRound(602 * scale));
                const QImage before = screen;
                screen = desktop.screen().copy(area);
                // Drawn: the zodiac ring's light cyan shows.
                return !screen.isNull() && screen == before &&
                       CountOf(screen, qRgb(192, 255, 255)) > 1000;
            },
            "the chart area to show a chart, the same twice");
        program.kill();
        program.waitForFinished();
        ASSERT_TRUE(settled) << "the chart area never stood still";
        // The device pixel at the middle of a chart pixel.
        const auto device = [&](int pixel) { return int((pixel + 0.5) * scale); };

        // Without the area's outermost pixels, which a fractional scale may share with its
        // neighbours.
        QRect scaledInk;
        for (int y = 2; y < screen.height() - 2; ++y) {
            for (int x = 2; x < screen.width() - 2; ++x) {
                if (screen.pixel(x, y) != qRgb(255, 255, 255)) {
                    scaledInk |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_NEAR(scaledInk.left(), ink.left() * scale, width + 1);
        EXPECT_NEAR(scaledInk.top(), ink.top() * scale, width + 1);
        EXPECT_NEAR(scaledInk.right(), (ink.right() + 1) * scale, width + 1);
        EXPECT_NEAR(scaledInk.bottom(), (ink.bottom() + 1) * scale, width + 1);

        // The length of the run of the colour through (x, y) along the axis, or 0 where none
        // lies within a line's width and a pixel of it (the area's place is known to a pixel).
        const auto run = [&](int x, int y, QRgb colour, bool vertical) {
            const QPoint step = vertical ? QPoint(0, 1) : QPoint(1, 0);
            QPoint at(x, y);
            for (int off = 0; off <= 2 * width + 2 && screen.pixel(at) != colour; ++off) {
                at = QPoint(x, y) + step * (off % 2 ? -(off + 1) / 2 : off / 2);
            }
            if (screen.pixel(at) != colour) {
                return 0;
            }
            int length = 1;
            for (QPoint p = at - step; screen.rect().contains(p) && screen.pixel(p) == colour;
                 p -= step) {
                ++length;
            }
            for (QPoint p = at + step; screen.rect().contains(p) && screen.pixel(p) == colour;
                 p += step) {
                ++length;
            }
            return length;
        };
        for (const int x : horizonColumns) {
            EXPECT_EQ(run(device(x), device(horizon), blue, true), width) << "horizon at " << x;
        }
        // Away from the circles that the line meets.
        for (const int y : houseRows.mid(3, houseRows.size() - 6)) {
            EXPECT_EQ(run(device(houseLine), device(y), black, false), width)
                << "house line at " << y;
        }
        // The caption's text drawn at the device's size: as many more rows, and at 2 not each
        // chart pixel a square of four like pixels.
        const QRect scaledCaption(int(caption.left() * scale), int(caption.top() * scale),
                                  int(caption.width() * scale), int(caption.height() * scale));
        int scaledCaptionRows = 0;
        int unlikeSquares = 0;
        for (int y = scaledCaption.top(); y <= scaledCaption.bottom(); ++y) {
            bool inked = false;
            for (int x = scaledCaption.left(); x <= scaledCaption.right(); ++x) {
                inked |= qGray(screen.pixel(x, y)) < 128;
                if (width == 2 && x % 2 == 0 && y % 2 == 0) {
                    unlikeSquares += screen.pixel(x, y) != screen.pixel(x + 1, y + 1);
                }
            }
            scaledCaptionRows += inked;
        }
        EXPECT_NEAR(scaledCaptionRows, captionRows * scale, 2);
        if (scale == 2) {
            EXPECT_GT(unlikeSquares, 20) << "the caption is the chart's pixels made squares";
        }
    }
}

}  // namespace
