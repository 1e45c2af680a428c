// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of this process, for the tests and benchmarks that watch it.
#pragma once

#include <QByteArray>
#include <QFile>

// Resident memory in kB, from the VmRSS line of /proc/self/status; -1 if it cannot be read.
inline long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    // A proc file has no size, so it is read to its end in one go.
    if (!status.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}
