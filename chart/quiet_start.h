// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs start Qt without a private runtime folder more often than not (under sudo, from
// cron, in a container), and Qt notes each time on standard error that XDG_RUNTIME_DIR is not
// set, although neither program keeps anything there. Scripts take output on standard error
// for a failure, so that one notice is dropped; every other message goes out as before.
#pragma once

namespace chart {

// Call before the application object is made, which is when Qt looks for the folder.
void DropRuntimeFolderNotice();

}  // namespace chart
