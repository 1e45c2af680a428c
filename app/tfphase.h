// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window: the birth data fields, the place box, the "Berechnung" button,
// the explanatory text, the sidereal-time label and the chart area, with the menu and the
// Enter and Esc shortcuts. It is also the chart's host: the chart reads its inputs from here.
#pragma once

#include "chart/chart_host.h"
#include "chart/chart_model.h"
#include "paint_box.h"
#include "place_box.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMargins>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <string>
#include <vector>

class WindowKeys;

// The memo's text, as the window starts with it.
QString MemoText();

class Tfphase : public QMainWindow, public chart::ChartHost {
    Q_OBJECT
  public:
    explicit Tfphase(QWidget* parent = nullptr);
    ~Tfphase() override;

    // Enter: refreshes the chart.
    void x2C(QObject* sender);
    // Runs once the window is built: selects the default place and applies it.
    void FormCreate(QObject* sender);
    // Refresh: draws the whole chart into a fresh bitmap of the chart area's size and copies
    // it onto the area in one go. Nothing is kept from one refresh to the next.
    void PB3P(QObject* sender);
    // Applies the place selected in the place box; with none selected the site stays.
    void CB4C(QObject* sender);
    // "Kopieren": puts the chart on the clipboard.
    void S3C(QObject* sender);
    // "Ende" and Esc: closes the window, which ends the program.
    void M3Click(QObject* sender);

    // The entry of the place box that its text selects: the one equal to the text ignoring
    // case, or -1 when the typed text matches none.
    int selectedPlace() const;
    // How many chart runs have completed, on any surface; logged as they complete in the
    // category "horoskop.chart.runs" (info).
    int horoszeichnenRuns() const { return horoszeichnenRuns_; }

    QSize paintBoxSize() const override;
    QString fieldText(chart::Field field) const override;
    QString placeText() const override;
    std::vector<std::string>& planetList() override { return LB1; }
    void setSiderealTimeText(const QString& text) override;
    QImage& iconHolder() override { return I4; }
    chart::AngleSource angleSource() const override { return angleSource_; }
    // The sky of the date reads the clock in the zone of the place the site was taken from;
    // the classic chart standard time at the list's offset.
    chart::ClockReading clockReading() const override;

    // From now on every chart (screen and clipboard) is drawn from the real sky of the date,
    // and the title bar says so.
    void drawSkyOfDate();

    // Client area: the form's own three labels lie beneath P2, which covers it.
    QWidget* client = nullptr;
    QLabel* L76 = nullptr;
    QLabel* L89 = nullptr;
    QLabel* L90 = nullptr;
    QWidget* P2 = nullptr;
    QWidget* P3 = nullptr;
    QWidget* horos = nullptr;
    QWidget* P26 = nullptr;
    PaintBox* PB3 = nullptr;

    QLabel* L18 = nullptr;
    QLabel* L19 = nullptr;
    QLineEdit* E2 = nullptr;
    QLabel* L20 = nullptr;
    QLineEdit* E3 = nullptr;
    QLabel* L21 = nullptr;
    QLineEdit* E4 = nullptr;
    QLineEdit* E5 = nullptr;
    QLabel* L22 = nullptr;
    QLineEdit* E6 = nullptr;
    QLabel* L24 = nullptr;
    QLabel* L27 = nullptr;
    PlaceBox* CB4 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* L32 = nullptr;
    QLabel* L33 = nullptr;
    QPlainTextEdit* M1 = nullptr;

    // The hidden lists and the icon holder need no widgets.
    std::vector<std::string> LB1;  // planet list, one line per planet
    const QStringList LB9;         // place records, position i belonging to CB4's entry i; shared
    QImage I4;                     // the body icon being stamped

    QAction* M3 = nullptr;   // "Ende"
    QAction* M2 = nullptr;   // "Datei", hidden
    QAction* M4 = nullptr;   // "M" under "Datei", hidden: Enter
    QAction* M12 = nullptr;  // "Kopieren"

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildPanels();
    void buildInputs();
    void buildMenu();
    // What a paint of the chart area shows on behalf of sender: the chart, or where it cannot
    // be drawn, the reason in one line. The error box shows the reason as well for a refresh
    // asked for (Enter, "Berechnung") and for the first paint, not for one caused by uncovering
    // the area.
    QImage chartPicture(QObject* sender);
    // One whole chart run (chart::horoszeichnen with this window as host) into a new bitmap
    // of the chart area's size: every paint of the area and every refresh comes here.
    QImage chartBitmap(QObject* sender);
    // The chart area's description for screen readers: the captions and the sidereal time
    // of the chart just drawn.
    void describeChart(const chart::ChartModel& model);
    void centreOnScreen();

    WindowKeys* keys_ = nullptr;
    bool watchingExposes_ = false;
    // The frame the window was last centred with; none at first, so that the first expose
    // centres it.
    QMargins centredFrame_{-1, -1, -1, -1};
    int horoszeichnenRuns_ = 0;
    bool paintedOnce_ = false;
    chart::AngleSource angleSource_ = chart::ClassicAngles;
    int sitePlace_ = -1;  // the entry the site was last taken from
};

// The one window of the program while it exists.
extern Tfphase* fphase;
