// SPDX-License-Identifier: GPL-3.0-or-later
// How a run of the renderer fails: its exit statuses, the errors that unwind it, and the one
// way from an error to its message and status.
#pragma once

#include <QString>

namespace render {

enum ExitStatus : int {
    kSucceeded = 0,
    // The chart could not be drawn, or standard output or standard error could not be written.
    kFailed = 1,
    // Bad input, an output that cannot take a picture, a file that cannot be written; for a
    // batch, a line that failed.
    kBadInput = 2,
};

// Bad input: thrown, so that unwinding discards any half-written output file.
struct BadInput {
    QString message;
};

[[noreturn]] void Fail(const QString& message);

// A write that failed. The message holds the system's reason.
struct WriteFailure {
    QString message;
    ExitStatus status;
};

// A time-zone name the system's data does not know, or a moment its data cannot place.
struct ZoneError {
    QString message;
};

struct Failure {
    ExitStatus status;
    QString message;  // control characters shown escaped
};

// The failure that the exception being handled stands for. Call only inside a catch block.
Failure CurrentFailure();

}  // namespace render
