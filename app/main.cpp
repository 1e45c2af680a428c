// SPDX-License-Identifier: GPL-3.0-or-later
// Horoskop: computes and draws a horoscope chart for a moment and a place of birth.
#include "chart/font_check.h"
#include "chart/quiet_start.h"
#include "horoskop_application.h"
#include "tfphase.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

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
    "The toolkit's own options (such as -platform) are taken as well; any other argument\n"
    "is refused with exit status 2.\n"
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

// The toolkit's own options, which QApplication takes out of the arguments: those of
// QGuiApplication, of QApplication and of the X11 platform. Each may be written with one dash
// or two; a value follows as the next argument, or for some also after "=".
enum class Value { None, Next, NextOrAttached };
struct ToolkitOption {
    const char* name;
    Value value;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", Value::Next},
    {"platformpluginpath", Value::Next},
    {"platformtheme", Value::Next},
    {"plugin", Value::Next},
    {"qwindowgeometry", Value::Next},
    {"qwindowicon", Value::Next},
    {"qwindowtitle", Value::Next},
    {"session", Value::Next},
    {"display", Value::Next},
    {"geometry", Value::Next},
    {"title", Value::Next},
    {"icon", Value::Next},
    {"name", Value::Next},
    {"visual", Value::Next},
    {"style", Value::NextOrAttached},
    {"stylesheet", Value::NextOrAttached},
    {"qmljsdebugger", Value::NextOrAttached},
    {"reverse", Value::None},
    {"widgetcount", Value::None},
    {"testability", Value::None},
    {"nograb", Value::None},
    {"dograb", Value::None},
    {"sync", Value::None},
};

// The first argument that neither this program nor the toolkit takes, or nullptr. The toolkit
// would leave it to the program, which would open the window as if it were not there.
const char* UnknownArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--sky") == 0 || std::strcmp(argument, "--help") == 0 ||
            std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--version") == 0) {
            continue;
        }
        if (argument[0] != '-') {
            return argument;
        }
        const char* name = argument + (argument[1] == '-' ? 2 : 1);
        const ToolkitOption* known = nullptr;
        bool attached = false;
        for (const ToolkitOption& option : kToolkitOptions) {
            const std::size_t length = std::strlen(option.name);
            if (std::strncmp(name, option.name, length) != 0) {
                continue;
            }
            if (name[length] == '\0' ||
                (option.value == Value::NextOrAttached && name[length] == '=')) {
                known = &option;
                attached = name[length] == '=';
            }
        }
        if (known == nullptr) {
            return argument;
        }
        if (known->value != Value::None && !attached) {
            ++i;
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

// One line on standard error: there is no session to open the window in, and why.
void SayNoSession(const QByteArray& reason) {
    std::fprintf(stderr,
                 "horoskop: Keine grafische Sitzung gefunden (%s); Horoskope ohne Fenster "
                 "zeichnet horoskop-render (siehe horoskop-render --help).\n",
                 reason.constData());
}

// The toolkit's messages while it opens the display, held back until it has opened it: where
// it cannot (a DISPLAY without a server, a WAYLAND_DISPLAY without a compositor), it would print
// several lines of its own and abort; the program says so in its one line and ends with 1.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler toolkitHandler = nullptr;  // the handler before, which the held ones go to

// Hands the held messages on to the handler before, in their order, and holds no more.
void ReleaseHeldMessages() {
    qInstallMessageHandler(toolkitHandler);
    for (const HeldMessage& message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        toolkitHandler(message.type, context, message.text);
    }
}

void HoldToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg &&
        text.startsWith(QLatin1String("This application failed to start because no Qt platform"))) {
        QByteArray reason = "keine Verbindung zu";
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (!qEnvironmentVariableIsEmpty(name)) {
                reason += QByteArray(reason.endsWith("zu") ? " " : ", ") + name + "=\"" +
                          qgetenv(name) + '"';
            }
        }
        SayNoSession(reason.endsWith("zu") ? QByteArray("keine Verbindung zur Anzeige") : reason);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Any other fatal message ends the program as before, after what came before it.
        ReleaseHeldMessages();
        toolkitHandler(type, context, text);
        return;
    }
    // The strings of a context are the toolkit's literals, which live as long as the program.
    heldMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* unknown = UnknownArgument(argc, argv)) {
        std::fprintf(stderr, "horoskop: %s „%s“; die Optionen nennt horoskop --help.\n",
                     unknown[0] == '-' ? "Unbekannte Option" : "Unerwartetes Argument", unknown);
        return 2;
    }
    if (const char* answer = Answer(argc, argv)) {
        // A full disk or a closed pipe is a failure, not an answer given.
        const bool written = std::fputs(answer, stdout) >= 0 && std::fflush(stdout) == 0;
        if (!written) {
            std::perror("horoskop: cannot write to standard output");
        }
        return written ? 0 : 1;
    }
    if (!HasGraphicalSession(argc, argv)) {
        SayNoSession("DISPLAY und WAYLAND_DISPLAY sind leer");
        return 1;
    }
    chart::DropRuntimeFolderNotice();
    toolkitHandler = qInstallMessageHandler(HoldToolkitMessage);
    HoroskopApplication application(argc, argv);
    ReleaseHeldMessages();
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
