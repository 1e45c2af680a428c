// SPDX-License-Identifier: GPL-3.0-or-later
// A program run as a user or a script runs it, with its standard input given and its answers
// kept; horoskop-render among them. The environment variable HOROSKOP_TEST_RENDERER names
// another build of the renderer to test in its place.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct RunResult {
    // -1 when it did not end normally; under bash, 128 + the signal for a process killed by one
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// How a program is run: what it reads, its environment, its working folder, and a file its
// standard output goes to in place of being kept.
struct RunSetting {
    QByteArray input;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString folder;
    QString standardOutput;
};

inline RunResult RunProgram(const QString& program, const QStringList& arguments,
                            const RunSetting& setting = {}) {
    QProcess process;
    process.setProcessEnvironment(setting.environment);
    if (!setting.folder.isEmpty()) {
        process.setWorkingDirectory(setting.folder);
    }
    if (!setting.standardOutput.isEmpty()) {
        process.setStandardOutputFile(setting.standardOutput);
    }
    process.start(program, arguments);
    process.write(setting.input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QString RendererUnderTest() {
    return qEnvironmentVariable("HOROSKOP_TEST_RENDERER", QStringLiteral(HOROSKOP_RENDER));
}

inline RunResult RunRender(const QStringList& arguments, const QByteArray& input = {}) {
    RunSetting setting;
    setting.input = input;
    return RunProgram(RendererUnderTest(), arguments, setting);
}
