// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: names the program and shows an error raised in any event handler
// in the standard error box, after which the program goes on with the next event. The window's
// handlers catch their own errors (RunHandler); the event dispatch catches what is left.
#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>

class HoroskopApplication : public QApplication {
    Q_OBJECT
  public:
    // Turns off the toolkit's scaling to the screen's pixel density before it starts: the
    // layout and its fonts are made for 96 pixels per inch.
    HoroskopApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The box's text: the message, with a period appended where it ends in none.
    static QString ErrorText(const QString& message);
    // The message of the exception being handled, for the error box; call it only inside a
    // catch block. A failed allocation, whose own text is the library's in English, and an
    // exception of no standard type get German messages of their own.
    static QString CurrentErrorMessage();

    // Shows an error raised by a handler in the error box, once the event loop gets to it.
    // Without the program's application object the message goes to the log.
    static void ReportError(const QString& message);

  protected:
    // Shows the text in an error box titled with the program's name.
    virtual void showError(const QString& text);

  private:
    void reportError(const QString& message);

    QTranslator qtTexts_;
};

// Runs an event handler so that an error it raises ends in the error box without unwinding
// through Qt's event delivery, which is not made for exceptions and leaks its event copies.
template <typename Handler>
void RunHandler(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        HoroskopApplication::ReportError(HoroskopApplication::CurrentErrorMessage());
    }
}
