// SPDX-License-Identifier: GPL-3.0-or-later
// The tools of the end-to-end tests: running a command line tool and reading its output,
// xdotool, xwininfo's account of a window, and waiting for a condition however slow the
// machine, saying what it waited for when it gives up. Each takes the X display from the
// environment it is given (the test's own by default).
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <string>

// How long a step that a busy machine slows down (a window appearing, a program ending) is
// waited for before the test fails.
constexpr int kPatienceMs = 60000;

struct Output {
    int exitCode = -1;
    QByteArray out;
};

inline Output Exec(
    const QString& program, const QStringList& arguments, int timeoutMs = 10000,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput()};
}

inline void Xdotool(const QStringList& arguments) {
    const Output result = Exec(QStringLiteral("xdotool"), arguments);
    ASSERT_EQ(result.exitCode, 0) << "xdotool " << arguments.join(' ').toStdString();
}

// What xwininfo tells of a window: under a reparenting window manager the client's own
// place on the screen, which xdotool's geometry does not give.
inline QMap<QString, int> WindowInfo(
    const QString& window,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QMap<QString, int> values;
    const Output info = Exec(QStringLiteral("xwininfo"), {"-id", window}, 10000, environment);
    for (const QByteArray& line : info.out.split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split(':');
        if (pair.size() == 2) {
            values[QString::fromLatin1(pair[0].trimmed())] = pair[1].trimmed().toInt();
        }
    }
    values["viewable"] = info.out.contains("IsViewable") ? 1 : 0;
    return values;
}

// Polls the condition every tenth of a second until it holds or the time is up: a minute by
// default, by the clock and not by a count of tries, since under load a try (a tool started, a
// screen read) takes longer. On giving up it says on standard error what it waited for and how
// long, so that a failure under load shows what never came.
template <typename Condition>
bool WaitFor(Condition condition, const std::string& what, int timeoutMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition()) {
            return true;
        }
        QThread::msleep(100);
    }
    if (condition()) {
        return true;
    }
    std::fprintf(stderr, "Gave up after %.1f s waiting for %s\n", clock.elapsed() / 1000.0,
                 what.c_str());
    return false;
}

// The shown window of the process with the caption (a regular expression), or an empty text
// once the time is up. The search is asked again until it answers: one that meets a window as
// it goes away (the program of the test before, ending) ends without an answer.
inline QString ShownWindow(
    const QProcess& program, const QString& caption,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QString window;
    WaitFor(
        [&] {
            const Output found = Exec(QStringLiteral("xdotool"),
                                      {"search", "--onlyvisible", "--pid",
                                       QString::number(program.processId()), "--name", caption},
                                      10000, environment);
            window = QString::fromLatin1(found.out).split(u'\n', Qt::SkipEmptyParts).value(0);
            return !window.isEmpty();
        },
        "the window \"" + caption.toStdString() + "\" on " +
            environment.value(QStringLiteral("DISPLAY")).toStdString(),
        kPatienceMs);
    return window;
}
