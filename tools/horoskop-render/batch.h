// SPDX-License-Identifier: GPL-3.0-or-later
// Many charts in one run: one JSON object a line in, one compact JSON line per chart out,
// in input order.
#pragma once

#include <QIODevice>

namespace render {

// Reads the batch to its end. Each output line holds "line" (counted from 1) and either the
// keys that --json prints or "error" with the message; a bad line never stops the batch.
// The charts are computed one after the other on this thread, their pictures encoded and
// written on all cores. Returns 0 when every line succeeded and 2 otherwise. Throws
// WriteFailure when standard output cannot be written.
int RunBatch(QIODevice& input);

}  // namespace render
