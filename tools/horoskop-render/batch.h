// SPDX-License-Identifier: GPL-3.0-or-later
// Many charts in one run: one JSON object a line in, one compact JSON line per chart out,
// in input order.
#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

namespace render {

// The longest batch line, its line feed not counted. A longer line is answered with an error
// and the rest of it skipped, so that the memory a batch takes does not grow with its input.
constexpr qsizetype kMaxLineBytes = 64 * 1024;

// Splits what a file descriptor gives into lines at each line feed, the last line ending with
// the input: the same bytes give the same lines from a file, a pipe or a terminal.
class LineReader {
  public:
    struct Line {
        QByteArray text;       // without its line feed; of a too-long line, its first bytes
        bool tooLong = false;  // over kMaxLineBytes: the rest up to its line feed is skipped
    };

    explicit LineReader(int fd) : fd_(fd) {}

    // The next line, or nothing at the end of the input. Calls `beforeWait` before a read that
    // would wait for input and `afterRead` after every read. Throws BadInput when the input
    // cannot be read.
    std::optional<Line> next(const std::function<void()>& beforeWait = {},
                             const std::function<void()>& afterRead = {});

  private:
    int fd_;
    QByteArray buffer_;
    qsizetype start_ = 0;    // where the unread part of the buffer begins
    bool skipping_ = false;  // inside the rest of a too-long line
    bool ended_ = false;
};

// Reads the batch from the file descriptor to its end. Each output line holds "line"
// (counted from 1) and either the keys that --json prints or "error" with the message; a
// bad line never stops the batch. The lines are split here; each is read as an order,
// computed, drawn, written into its new files and turned into its JSON line on the thread
// pool; here, in input order, its files are put in place (so that of several lines naming one
// file the last one wins) and its answer written, those that are ready before any read that
// would wait. `beforeOutput`, if given, is called before any line's pictures are drawn, on
// any thread, and before the first answer is written and before the batch waits for input or
// ends; what it throws ends the batch with nothing written. Returns 0 when every line
// succeeded and 2 otherwise. Throws WriteFailure when standard output cannot be written,
// BadInput when the input cannot be read.
int RunBatch(int fd, const std::function<void()>& beforeOutput = {});

}  // namespace render
