// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render run from bash, as a script runs it, in a folder of the test's own. The
// environment variable HOROSKOP_TEST_RENDERER names another build to test in its place.
#pragma once

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ScriptResult {
    int exitCode = -1;  // bash's status: 128 + the signal for a process killed by one
    QByteArray out;
    QByteArray err;
};

inline QString RendererUnderTest() {
    return qEnvironmentVariable("HOROSKOP_TEST_RENDERER", QStringLiteral(HOROSKOP_RENDER));
}

// A plain chart's options, for "$R" $H in a script.
inline const char* const kPlainChart =
    "--day 1 --month 1 --year 2000 --hour 0 --minute 0 --lat 52.52 --lon 13.41 --zone 1";

// The environment with the fault shim preloaded, making the call fail for the files of the
// folder (see fault_shim.cpp).
inline QProcessEnvironment FaultEnvironment(const QString& call, const QString& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HOROSKOP_FAULT_SHIM));
    environment.insert(QStringLiteral("HOROSKOP_FAULT"), call);
    environment.insert(QStringLiteral("HOROSKOP_FAULT_DIR"), folder);
    // Under AddressSanitizer the shim comes before its runtime.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}

// Runs the script with $R the renderer and $H a plain chart's options, in the folder given.
// Further variables may be given as NAME=value.
inline ScriptResult RunScript(const QString& folder, const QString& script,
                              const QStringList& variables = {},
                              const QByteArray& standardInput = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("R"), RendererUnderTest());
    environment.insert(QStringLiteral("H"), QString::fromLatin1(kPlainChart));
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script});
    process.write(standardInput);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
