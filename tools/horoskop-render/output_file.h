// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture goes: standard output, a file replaced whole or not at all, or a device,
// FIFO or socket written directly.
#pragma once

#include <QByteArray>
#include <QString>

namespace render {

// A write that failed; the renderer exits with the status given (1 for standard output, 2 for
// a file). The message holds the system's reason.
struct WriteFailure {
    QString message;
    int exitStatus;
};

// Writes all bytes to standard output. Throws WriteFailure.
void WriteStandardOutput(const QByteArray& bytes);

class OutputFile {
  public:
    // Opens the target for writing. "-" is standard output. A regular file, or a path that
    // does not exist yet, is written through a new temporary file in the same folder, renamed
    // over it only when everything is written, so that a failure keeps the old file; a
    // symbolic link is followed and the file it names replaced. A character device, a FIFO or
    // a socket is written directly. Anything else (a folder, a block device, a link to nothing)
    // is refused with BadInput, as is a target that cannot be opened.
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes all bytes and, for a file, makes them durable and puts the file in place.
    // Throws WriteFailure; a file's old contents then stay as they were.
    void writeAll(const QByteArray& bytes);

    const QString& path() const { return path_; }

  private:
    [[noreturn]] void failWrite(int error);

    QString path_;
    QByteArray target_;     // the file replaced, symbolic links resolved
    QByteArray temporary_;  // empty when writing directly
    int fd_ = -1;
    bool standardOutput_ = false;
};

// True when both paths name one file, or one path that does not exist yet.
bool SameTarget(const QString& first, const QString& second);

}  // namespace render
