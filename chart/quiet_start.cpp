// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiet_start.h"

#include <QString>
#include <QtGlobal>

namespace chart {

namespace {

// Filters Qt's messages: the notice about the folder ends here, and the rest goes on to the
// handler kept in this pointer.
QtMessageHandler nextHandler = nullptr;

void WithoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    nextHandler(type, context, message);
}

}  // namespace

void DropRuntimeFolderNotice() {
    // A second installation would return the filter itself as the next handler, and it would call
    // itself endlessly.
    if (nextHandler == nullptr) {
        nextHandler = qInstallMessageHandler(WithoutRuntimeFolderNotice);
    }
}

}  // namespace chart
