// SPDX-License-Identifier: GPL-3.0-or-later
// The tools of the end-to-end tests: running a command line tool and reading its output,
// xdotool, xwininfo's account of a window, and waiting for a condition however slow the
// machine. Each takes the X display from the environment it is given (the test's own by
// default).
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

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

// Polls the condition until it holds or 20 s have passed, however slow the machine.
template <typename Condition>
bool WaitFor(Condition condition) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (condition()) {
            return true;
        }
        QThread::msleep(100);
    }
    return condition();
}
