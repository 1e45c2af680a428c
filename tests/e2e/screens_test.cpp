// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens, on screens of several sizes, each a fresh session of its own: an
// Xvfb of that size with openbox, as a user logging in would have it.
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QThread>
#include <cstdlib>
#include <ostream>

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
    explicit PrivateDesktop(const QString& size) {
        // The server takes the first free display itself and names it once it listens.
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", size + "x24",
                                               "-dpi", "96", "-nolisten", "tcp"});
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(20000)) {
            number += server_.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty()) {
            return;
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), ":" + QString::fromLatin1(number.trimmed()));
        windowManager_.setProcessEnvironment(environment_);
        windowManager_.setStandardOutputFile(QProcess::nullDevice());
        windowManager_.setStandardErrorFile(QProcess::nullDevice());
        windowManager_.start(QStringLiteral("openbox"), {"--sm-disable"});
        ready_ = WaitFor([&] {
            return root("_NET_SUPPORTING_WM_CHECK").contains("window id") && !workArea().isEmpty();
        });
    }

    ~PrivateDesktop() {
        // Terminated, not killed, so that the server removes its lock and socket.
        for (QProcess* process : {&windowManager_, &server_}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000)) {
                    process->kill();
                    process->waitForFinished();
                }
            }
        }
    }

    bool ready() const { return ready_; }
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
    QByteArray root(const char* property) const {
        return Exec(QStringLiteral("xprop"), {"-root", property}, 10000, environment_).out;
    }

    QProcess server_;
    QProcess windowManager_;
    QProcessEnvironment environment_;
    bool ready_ = false;
};

// Starts the program on the desktop and returns its frame once the window stands still.
QRect OpeningFrame(const PrivateDesktop& desktop) {
    QProcess program;
    program.setProcessEnvironment(desktop.environment());
    program.start(QStringLiteral(HOROSKOP_PROGRAM), {});
    const Output found = Exec(QStringLiteral("xdotool"),
                              {"search", "--sync", "--onlyvisible", "--name", "^" + kCaption + "$"},
                              15000, desktop.environment());
    const QString window = QString::fromLatin1(found.out).split(u'\n', Qt::SkipEmptyParts).value(0);
    QRect frame;
    if (!window.isEmpty()) {
        // The same place in three looks 0.2 s apart: the window manager is done with it.
        QRect before;
        int same = 0;
        WaitFor([&] {
            frame = desktop.frameOf(window);
            same = !frame.isEmpty() && frame == before ? same + 1 : 0;
            before = frame;
            QThread::msleep(100);
            return same >= 2;
        });
    }
    program.kill();
    program.waitForFinished();
    return frame;
}

// Centred in the area along one axis where it fits, at the area's start where it does not.
void ExpectPlaced(int start, int length, int areaStart, int areaLength, const char* axis) {
    if (length > areaLength) {
        EXPECT_EQ(start, areaStart) << axis << ": the frame's start, larger than the area";
    } else {
        const int before = start - areaStart;
        const int after = areaStart + areaLength - (start + length);
        EXPECT_LE(std::abs(before - after), 1)
            << axis << ": " << before << " before, " << after << " after the frame";
    }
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
        frames.append(frame);
    }
    for (const QRect& frame : frames) {
        EXPECT_EQ(frame, frames.first());
    }
}

}  // namespace
