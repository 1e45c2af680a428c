// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render run from bash, as a script runs it, in a folder of the test's own, or with
// its file writer's system calls made to fail.
#pragma once

#include "render_process.h"

#include <gtest/gtest.h>
#include <QFile>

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

// Adds each variable given as NAME=value.
inline void InsertVariables(QProcessEnvironment& environment, const QStringList& variables) {
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(u'=');
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
}

// Runs the script with $R the renderer and $H a plain chart's options, in the folder given.
// Further variables may be given as NAME=value.
inline RunResult RunScript(const QString& folder, const QString& script,
                           const QStringList& variables = {},
                           const QByteArray& standardInput = {}) {
    RunSetting setting;
    setting.input = standardInput;
    setting.environment.insert(QStringLiteral("R"), RendererUnderTest());
    setting.environment.insert(QStringLiteral("H"), QString::fromLatin1(kPlainChart));
    InsertVariables(setting.environment, variables);
    setting.folder = folder;
    return RunProgram(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script}, setting);
}

// The renderer with the call failing for the files of the folder; the rest of the system as
// it is. Further variables may be given as NAME=value.
inline RunResult RunWithFault(const QString& call, const QString& folder,
                              const QStringList& arguments, const QByteArray& standardInput = {},
                              const QStringList& variables = {}) {
    RunSetting setting;
    setting.input = standardInput;
    setting.environment = FaultEnvironment(call, folder);
    InsertVariables(setting.environment, variables);
    return RunProgram(RendererUnderTest(), arguments, setting);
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
