// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render run as a user runs it, with its standard input given and its answers kept.
#pragma once

#include <QProcess>
#include <QStringList>

struct RenderResult {
    int exitCode = -1;  // -1 when it did not end normally
    QByteArray out;
    QByteArray err;
};

inline RenderResult RunRender(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(HOROSKOP_RENDER), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
