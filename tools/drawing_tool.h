// SPDX-License-Identifier: GPL-3.0-or-later
// How the tools that draw the project's pictures from its own sources (make-icons, make-legend)
// run: a fixed count of arguments, and the toolkit on its offscreen platform, so that a tool
// runs without a display and its pictures depend on none.
#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>

// Runs draw(argv) once the toolkit stands and returns its exit status; 2, after the usage
// line, when the tool was not given `arguments` arguments.
inline int RunDrawingTool(int argc, char** argv, int arguments, const char* usage,
                          int (*draw)(char** argv)) {
    if (argc != arguments + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    return draw(argv);
}
