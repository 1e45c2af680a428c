// The application object: names the program and shows an error raised in any event handler
// in the standard error box, after which the program goes on with the next event.
#pragma once

#include <QApplication>
#include <QString>

class HoroskopApplication : public QApplication {
    Q_OBJECT
  public:
    // Turns off the toolkit's scaling to the screen's pixel density before it starts: the
    // layout and its fonts are made for 96 pixels per inch.
    HoroskopApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The box's text: the message, with a period appended where it ends in none.
    static QString ErrorText(const QString& message);

  protected:
    // Shows the text in an error box titled with the program's name.
    virtual void showError(const QString& text);

  private:
    void reportError(const QString& message);
};
