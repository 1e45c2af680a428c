// SPDX-License-Identifier: GPL-3.0-or-later
// The process's side of its outputs: descriptors 0 to 2 as the program was started with
// them, the limit of open files, the signals that end the program and the thread that takes
// them, and the writes to the standard streams.
#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>

namespace render {

// Prepares the process for its outputs; call first in main, before any file is opened and any
// thread started. A closed descriptor 0, 1 or 2 is held by a stand-in, so that no file opened
// later takes its number and a closed standard output is reported as such. SIGTERM, SIGINT
// and SIGHUP, and a write to a standard stream whose reader has gone (SIGPIPE), remove every
// temporary name of an unfinished output before the process ends with the signal.
void PrepareOutputs();

// Writes all bytes to standard output. Throws WriteFailure.
void WriteStandardOutput(const QByteArray& bytes);

// Writes all bytes to STDOUT_FILENO or STDERR_FILENO; a reader gone from it ends the process
// as SIGPIPE does, where that signal is not ignored. Throws WriteFailure.
void WriteStream(int fd, const QByteArray& bytes);

// Writes everything to the descriptor, going on after interruptions and partial writes; 0 or
// the errno.
int WriteAllTo(int fd, const QByteArray& bytes);

// Throws WriteFailure when standard output was closed at the start, for a run that answers
// there and so must not write any file.
void RequireStandardOutput();

// Names the file the batch reads (its descriptor), which no output may then write.
void HoldAsInput(int fd);

// Whether the file of that status is the one HoldAsInput named.
bool IsOwnInput(const struct stat& status);

// The standard stream a path names: STDOUT_FILENO for "-" and for any path to the file that
// descriptor 1 is open on (/dev/stdout, /proc/self/fd/1, the file it was redirected to),
// STDERR_FILENO for a path to the file of descriptor 2, otherwise -1.
int StandardStreamOf(const QString& path);

}  // namespace render
