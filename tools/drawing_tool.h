// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the tools that draw the project's pictures from its own sources (make-icons,
// make-legend): a fixed count of arguments, and Qt's offscreen platform, so that a tool runs
// without a display and its pictures depend on none.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

// False, after printing the usage line, when the tool was not given `arguments` arguments;
// otherwise true, with the offscreen platform chosen for the application that follows.
inline bool StartDrawingTool(int argc, int arguments, const char* usage) {
    if (argc != arguments + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}
