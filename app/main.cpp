// SPDX-License-Identifier: GPL-3.0-or-later
// Horoskop: computes and draws a horoscope chart for a moment and a place of birth.
#include "chart/font_check.h"
#include "chart/quiet_start.h"
#include "horoskop_application.h"
#include "tfphase.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kHelp[] =
    "Usage: horoskop [options]\n"
    "Computes and draws a horoscope chart for a moment and a place of birth, in a window.\n"
    "\n"
    "Options:\n"
    "  --sky       Draw every chart from the real sky of the date (\"Himmel des Datums\").\n"
    "  -h, --help  Print this help and exit.\n"
    "  --version   Print the program's name and version and exit.\n"
    "\n"
    "The classic chart takes the hour as the standard time of the place list's offset, without\n"
    "daylight saving; the sky of the date takes it as the clock time at the place, in its time\n"
    "zone with daylight saving and history (horoskop-render --places lists the zones).\n"
    "\n"
    "The toolkit's own options (such as -platform) are taken as well.\n"
    "To report a problem, see REPORTING BUGS in horoskop(1).\n";

constexpr char kVersion[] = "horoskop " HOROSKOP_VERSION "\n";

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            return true;
        }
    }
    return false;
}

// The text that --help or --version asks for, or nullptr to open the window. Answered before
// the toolkit starts, so that it needs no display.
const char* Answer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return kHelp;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return kVersion;
        }
    }
    return nullptr;
}

// The platform the toolkit is told to take, from -platform or QT_QPA_PLATFORM, without its
// options ("xcb:...").
QByteArray NamedPlatform(int argc, char** argv) {
    QByteArray name = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            name = argv[i + 1];
        }
    }
    return name.split(':').constFirst();
}

// Whether there is a session to open the window in. Without one Qt's X11 platform would
// abort the program; a platform named otherwise (offscreen, wayland) answers for itself.
bool HasGraphicalSession(int argc, char** argv) {
    const QByteArray platform = NamedPlatform(argc, argv);
    if (!platform.isEmpty() && platform != "xcb") {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) {
            return true;
        }
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* answer = Answer(argc, argv)) {
        // A full disk or a closed pipe is a failure, not an answer given.
        const bool written = std::fputs(answer, stdout) >= 0 && std::fflush(stdout) == 0;
        if (!written) {
            std::perror("horoskop: cannot write to standard output");
        }
        return written ? 0 : 1;
    }
    if (!HasGraphicalSession(argc, argv)) {
        std::fputs(
            "horoskop: Keine grafische Sitzung gefunden (DISPLAY und WAYLAND_DISPLAY sind leer); "
            "Horoskope ohne Fenster zeichnet horoskop-render (siehe horoskop-render --help).\n",
            stderr);
        return 1;
    }
    chart::DropRuntimeFolderNotice();
    HoroskopApplication application(argc, argv);
    Tfphase window;
    if (HasOption(argc, argv, "--sky")) {
        window.drawSkyOfDate();
    }
    window.show();
    // Without the font every text would be an empty box, the error box's own too: say why on
    // standard error as well, then go on.
    if (!chart::HasChartFont()) {
        const QString message = QStringLiteral(
            "Die Schrift „DejaVu Sans“ mit den Tierkreiszeichen U+2648 bis U+2653 fehlt; "
            "sie kommt mit dem Paket fonts-dejavu-core.");
        std::fprintf(stderr, "horoskop: %s\n", qUtf8Printable(message));
        HoroskopApplication::ReportError(message);
    }
    return HoroskopApplication::exec();
}
