// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoskop_application.h"

#include <fontconfig/fontconfig.h>
#include <QFontDatabase>
#include <QImageReader>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <clocale>
#include <exception>
#include <future>
#include <new>

namespace {

// The font configuration being read; the start waits for it before any font is asked for.
std::future<FcBool>& FontConfiguration() {
    static std::future<FcBool> reading;
    return reading;
}

// Before the toolkit starts. fontconfig reads its configuration files and font caches the
// first time a font is asked for, which is a third of the work up to the first painted window.
// Read on a thread of their own while the toolkit connects to the display, they are there when
// the window asks. fontconfig's state is made for several threads; the locale that its parser
// reads is set first, as the toolkit would set it.
int& BeforeTheToolkit(int& argc) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    std::setlocale(LC_ALL, "");
    FontConfiguration() = std::async(std::launch::async, [] { return FcInit(); });
    return argc;
}

}  // namespace

HoroskopApplication::HoroskopApplication(int& argc, char** argv)
    : QApplication(BeforeTheToolkit(argc), argv) {
    FontConfiguration().wait();
    // The toolkit's list of the fonts, which it makes at the first font asked for, and its image
    // plugins, which it loads and asks about every image read from a file (the window's icon,
    // the menu bar's own): made and loaded here while the window is built. The window's first
    // text, and its first image, wait for them under the toolkit's locks if need be.
    preparing_ = std::async(std::launch::async, [] {
        QFontDatabase::families();
        QImageReader::supportedImageFormats();
    });
    setApplicationName(QStringLiteral("Horoskop"));
    // The program speaks German whatever the locale, and so do the toolkit's own texts in
    // its messages and boxes ("Datei nicht gefunden"), where Debian's Qt translations are
    // installed; without them they stay as Qt has them.
    if (qtTexts_.load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTexts_);
    }
}

bool HoroskopApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportError(CurrentErrorMessage());
    }
    return false;
}

QString HoroskopApplication::CurrentErrorMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

QString HoroskopApplication::ErrorText(const QString& message) {
    return message.endsWith(u'.') ? message : message + u'.';
}

void HoroskopApplication::ReportError(const QString& message) {
    if (auto* application = qobject_cast<HoroskopApplication*>(QCoreApplication::instance())) {
        application->reportError(message);
    } else {
        qCritical("%s", qPrintable(ErrorText(message)));
    }
}

void HoroskopApplication::showError(const QString& text) {
    QMessageBox::critical(activeWindow(), applicationName(), text);
}

void HoroskopApplication::reportError(const QString& message) {
    // Shown from the event loop, not here: the box runs a loop of its own, which must not
    // run inside the paint or key event that failed.
    QTimer::singleShot(0, this, [this, text = ErrorText(message)] { showError(text); });
}
