// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoskop_application.h"

#include "deferred_icon_style.h"

#include <QFont>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <new>

namespace {

int& WithoutScreenScaling(int& argc) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return argc;
}

// Where no desktop names a font, the toolkit takes "Sans Serif" at 9 points, which fontconfig
// gives to DejaVu Sans, the window's own face; at 96 dpi that is its captions' 12 pixels. Asked
// for by the face's own name, the menu bar, the message boxes and the edit fields' first layout
// share the captions' font engine and glyphs; by the other name the toolkit would match the
// same face again and keep a second engine of it. Fonts that a desktop names are kept.
void NameTheDefaultFace(QApplication& application) {
    QFont font = QApplication::font();
    if (font.family() == u"Sans Serif") {
        font.setFamily(QStringLiteral("DejaVu Sans"));
        application.setFont(font);
    }
}

}  // namespace

HoroskopApplication::HoroskopApplication(int& argc, char** argv)
    : QApplication(WithoutScreenScaling(argc), argv) {
    setApplicationName(QStringLiteral("Horoskop"));
    setStyle(new DeferredIconStyle);
    NameTheDefaultFace(*this);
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
