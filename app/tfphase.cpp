// SPDX-License-Identifier: GPL-3.0-or-later
#include "tfphase.h"

#include "chart/canvas.h"
#include "chart/chart_bitmap.h"
#include "chart/chart_model.h"
#include "chart/horoszeichnen.h"
#include "clipboard_copy.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/site.h"
#include "horoskop_application.h"
#include "place_box.h"
#include "places/gazetteer.h"
#include "window_accessibility.h"
#include "window_keys.h"
#include "window_layout.h"

#include <QApplication>
#include <QClipboard>
#include <QExposeEvent>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

Tfphase* fphase = nullptr;

namespace {

using window_layout::ClientHeight;
using window_layout::ClientWidth;
using window_layout::InputPanelWidth;
using window_layout::Layout;

// A text of the layout, without a copy: the table's literals last as long as the program.
QString LayoutText(const char16_t* text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text),
                                qsizetype(std::char_traits<char16_t>::length(text)));
}

const QColor PanelGrey(240, 240, 240);

// One line on standard error for each chart run that completed, with the count so far, and one
// for each that could not be drawn, saying whether it showed the error box, when the category is
// switched on (QT_LOGGING_RULES="horoskop.chart.runs.info=true"): the end-to-end tests count the
// runs of the real program by it. Off by default, it costs one check per run.
Q_LOGGING_CATEGORY(ChartRuns, "horoskop.chart.runs", QtWarningMsg)

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The toolkit repaints a window whose palette differs between its active and inactive look
// whenever the window gains or loses the focus, as it does while a list of the place box opens
// and closes. Each paint of the chart area runs the chart anew from the inputs, which would show
// a place just taken before the next refresh: the window has one look for both.
void LookTheSameActiveAndInactive(QWidget& window) {
    QPalette palette = window.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    window.setPalette(palette);
}

QWidget* Panel(QWidget* parent, const QRect& geometry, const QColor& background) {
    auto* panel = new QWidget(parent);
    panel->setGeometry(geometry);
    SetColour(panel, QPalette::Window, background);
    panel->setAutoFillBackground(true);
    return panel;
}

// Sizes a label to its text, as its own size hint does for a one-line text without margins,
// frame or indent: the text's bounding box within the hint's 2000-pixel square. The hint would
// lay the text out three times, for its preferred, its narrowest and its one-line size. Polished
// first, as the hint would be: a style may set the label's font there.
void FitToText(QLabel& label) {
    label.ensurePolished();
    label.resize(label.fontMetrics()
                     .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, label.text())
                     .size());
}

// A label of the layout sized to its text, with its top-left corner, or where it is
// right-aligned its top-right corner, where the layout puts it.
QLabel* Label(QWidget* parent, const window_layout::Control& control) {
    auto* label = new QLabel(LayoutText(control.text), parent);
    SetColour(label, QPalette::WindowText, Qt::black);
    FitToText(*label);
    if (control.rightAligned) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->move(control.place.left() - label->width(), control.place.top());
    } else {
        label->move(control.place.left(), control.place.top());
    }
    return label;
}

// A label beneath P2, with the place and size of the stored layout. Never seen, it is never laid
// out either, so the start needs no font engine of its size.
QLabel* CoveredLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    SetColour(label, QPalette::WindowText, Qt::black);
    label->setGeometry(geometry);
    return label;
}

// The text is set once the field has taken its font: made with it, the field would lay it out
// in the application's font first, and once more in its own.
QLineEdit* Field(QWidget* parent, const window_layout::Control& control) {
    auto* field = new QLineEdit(parent);
    field->setText(LayoutText(control.text));
    field->setGeometry(control.place);
    return field;
}

// The memo's stored lines; trailing blanks belong to them.
constexpr std::array<const char*, 16> MemoLines = {
    "Schon Orlwitz wusste, dass ",  "Astrologie nichts als ",
    "Schwachsinn ist und von der ", "Dummheit der Menschen ",
    "hervorragend lebt.",           "",
    "Aber schön und vor allem so ", "\"wissenschaftlich\" sieht ",
    "dieses Diagramm aus :-)",      "",
    "Interpretieren muss man die ", "Ergebnisse allerdings selbst! ",
    "Denkt Euch etwas Schönes ",    "aus. ",
    "Die Astrologen machen es ",    "auch so!",
};

}  // namespace

QString MemoText() {
    QStringList lines;
    for (const char* line : MemoLines) {
        lines << QString::fromUtf8(line);
    }
    return lines.join(u'\n');
}

namespace {

// The program's picture from its raw pixels, written at build time from the PNG file; decoding
// the file would cost more than the rest of the window's pictures at the start.
QImage ProgramPicture() {
    QFile file(QStringLiteral(":/icons/horoskop.argb"));
    file.open(QIODevice::ReadOnly);
    const QByteArray raw = file.readAll();
    std::int32_t size[2] = {0, 0};
    std::memcpy(size, raw.constData(), std::min(sizeof size, std::size_t(raw.size())));
    const qsizetype rowBytes = qsizetype(size[0]) * 4;
    if (size[0] <= 0 || size[1] <= 0 || raw.size() != qsizetype(sizeof size) + rowBytes * size[1]) {
        return {};
    }
    // Copied out of the file's bytes, which go with this function.
    return QImage(reinterpret_cast<const uchar*>(raw.constData()) + sizeof size, size[0], size[1],
                  rowBytes, QImage::Format_ARGB32)
        .copy();
}

// The chart area where its chart cannot be drawn: white, with the reason in one line at the top,
// cut short where it is wider than the area.
QImage ReasonPicture(QSize size, qreal deviceScale, const QString& reason) {
    QImage picture(QSize(int(std::ceil(size.width() * deviceScale)),
                         int(std::ceil(size.height() * deviceScale))),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(deviceScale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QFont font = chart::ChartFont(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect line(8, 8, size.width() - 16, QFontMetrics(font).height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                     QFontMetrics(font).elidedText(reason, Qt::ElideRight, line.width()));
    return picture;
}

// The part of the window that an expose uncovers. Qt marks the accessor for removal, since
// widgets get their paint events from it; the chart area needs it to run the chart anew.
QRegion ExposedRegion(const QExposeEvent& event) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return event.region();
    QT_WARNING_POP
}

}  // namespace

void Tfphase::drawSkyOfDate() {
    angleSource_ = chart::SkyAngles;
    setWindowTitle(windowTitle() + QStringLiteral(" – Himmel des Datums"));
}

Tfphase::Tfphase(QWidget* parent) : QMainWindow(parent), LB9(places::PlaceRecords()) {
    fphase = this;
    InstallWindowAccessibility();
    LookTheSameActiveAndInactive(*this);
    setWindowTitle(QStringLiteral("Berechnung eines Horoskopdiagramms"));
    // The task bar shows the program's name (_NET_WM_ICON_NAME on X11).
    setWindowIconText(QStringLiteral("Horoskop"));
    // Title bar with the system menu and the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    buildPanels();
    buildInputs();
    buildMenu();
    setWindowIcon(QIcon(QPixmap::fromImage(ProgramPicture())));

    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    keys_ = new WindowKeys(
        this, [this] { RunHandler([this] { x2C(M4); }); },
        [this] { RunHandler([this] { M3Click(M3); }); });
    qApp->installEventFilter(keys_);

    E2->setFocus();
    // Selected as if entered with Tab: the first digit typed replaces the day.
    E2->selectAll();
    FormCreate(this);
}

Tfphase::~Tfphase() {
    qApp->removeEventFilter(keys_);
    if (fphase == this) {
        fphase = nullptr;
    }
}

void Tfphase::buildPanels() {
    client = new QWidget;
    client->setFixedSize(ClientWidth, ClientHeight);
    // The window's texts are in the chart's face at pixel heights, so that the screen's dpi
    // setting changes nothing: "MS Sans Serif" (11 px) and "Verdana" (12 px) alike.
    client->setFont(chart::ChartFont(11));
    SetColour(client, QPalette::Window, QApplication::palette().color(QPalette::Button));
    // Made without a parent, it takes the application's palette, not the window's.
    LookTheSameActiveAndInactive(*client);
    client->setAutoFillBackground(true);
    L76 = CoveredLabel(client, QStringLiteral("Tag"), QRect(16, 40, 19, 13));
    L89 = CoveredLabel(client, QStringLiteral("Label85"), QRect(24, 264, 38, 13));
    L90 = CoveredLabel(client, QStringLiteral("Label86"), QRect(128, 264, 38, 13));
    // Beneath P2 they are never seen, so a screen reader should not read them either.
    for (QLabel* covered : {L76, L89, L90}) {
        HideFromScreenReaders(covered);
    }

    const QRect whole(0, 0, ClientWidth, ClientHeight);
    P2 = Panel(client, whole, Qt::white);
    P2->raise();
    P3 = Panel(P2, whole, Qt::white);
    P3->setFont(chart::ChartFont(12));
    horos = Panel(P3, whole, Qt::white);
    P26 = Panel(horos, QRect(0, 0, InputPanelWidth, ClientHeight), PanelGrey);

    PB3 = new PaintBox(horos);
    PB3->setGeometry(Layout("PB3").place);
    PB3->setAccessibleName(LayoutText(Layout("PB3").accessibleName));
    PB3->setPictureSource([this](QObject* sender) { return chartPicture(sender); });
}

void Tfphase::buildInputs() {
    L18 = Label(P26, Layout("L18"));
    SetColour(L18, QPalette::WindowText, QColor(0, 0, 128));
    L19 = Label(P26, Layout("L19"));
    E2 = Field(P26, Layout("E2"));
    L20 = Label(P26, Layout("L20"));
    E3 = Field(P26, Layout("E3"));
    L21 = Label(P26, Layout("L21"));
    E4 = Field(P26, Layout("E4"));
    E5 = Field(P26, Layout("E5"));
    L22 = Label(P26, Layout("L22"));
    E6 = Field(P26, Layout("E6"));
    L24 = Label(P26, Layout("L24"));
    L27 = Label(P26, Layout("L27"));

    CB4 = new PlaceBox(places::PlaceNames(), P26);
    CB4->setGeometry(Layout("CB4").place);
    // The caption names the box for screen readers (labelled by).
    L27->setBuddy(CB4);
    // Typing, choosing from the list and choosing from the completer all change the text;
    // the selection follows from it.
    connect(CB4, &QComboBox::editTextChanged, this, [this] { RunHandler([this] { CB4C(CB4); }); });

    Button1 = new QPushButton(LayoutText(Layout("Button1").text), P26);
    Button1->setGeometry(Layout("Button1").place);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunHandler([this] { PB3P(Button1); }); });

    L32 = Label(P26, Layout("L32"));
    L33 = new QLabel(P26);
    SetColour(L33, QPalette::WindowText, Qt::black);
    L33->setGeometry(Layout("L33").place);

    M1 = new QPlainTextEdit(P26);
    M1->setGeometry(Layout("M1").place);
    M1->setFont(chart::ChartFont(12));
    M1->setFrameShape(QFrame::NoFrame);
    M1->setReadOnly(true);
    M1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    M1->setFocusPolicy(Qt::StrongFocus);
    M1->setTabChangesFocus(true);
    M1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    M1->setWordWrapMode(QTextOption::WordWrap);
    M1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    M1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetColour(M1, QPalette::Base, PanelGrey);
    SetColour(M1, QPalette::Text, Qt::black);
    M1->setPlainText(MemoText());

    // Names for screen readers and the tab order, as the layout gives them.
    const std::pair<QWidget*, const window_layout::Control&> controls[] = {
        {E2, Layout("E2")}, {E3, Layout("E3")},   {E4, Layout("E4")}, {E5, Layout("E5")},
        {E6, Layout("E6")}, {CB4, Layout("CB4")}, {M1, Layout("M1")}, {Button1, Layout("Button1")},
    };
    std::array<QWidget*, std::size(controls)> tabOrder{};
    for (const auto& [widget, control] : controls) {
        if (control.accessibleName != nullptr) {
            widget->setAccessibleName(LayoutText(control.accessibleName));
        }
        tabOrder.at(control.tab - 1) = widget;
    }
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

void Tfphase::buildMenu() {
    QMenuBar* bar = menuBar();
    M3 = bar->addAction(QStringLiteral("Ende"));
    connect(M3, &QAction::triggered, this, [this] { RunHandler([this] { M3Click(M3); }); });

    auto* file = new QMenu(QStringLiteral("Datei"), bar);
    M2 = bar->addMenu(file);
    M2->setVisible(false);
    M4 = file->addAction(QStringLiteral("M"));
    M4->setVisible(false);
    connect(M4, &QAction::triggered, this, [this] { RunHandler([this] { x2C(M4); }); });

    M12 = bar->addAction(QStringLiteral("Kopieren"));
    connect(M12, &QAction::triggered, this, [this] { RunHandler([this] { S3C(M12); }); });
}

void Tfphase::x2C(QObject* sender) {
    PB3P(sender);
}

void Tfphase::FormCreate(QObject* sender) {
    const int index = places::FindPlace(places::PlaceNames(), QStringLiteral("Weil der Stadt, D"));
    {
        // Selecting from code raises no change event; CB4C runs once, below.
        const QSignalBlocker blocker(CB4);
        CB4->setCurrentIndex(index);
    }
    CB4C(sender);
}

void Tfphase::PB3P(QObject* sender) {
    // The chart area is painted now, and its paint runs the chart. Off screen nothing is
    // painted: the chart is run all the same, as on every refresh.
    if (!PB3->paintNow(sender)) {
        chartBitmap(sender);
    }
}

QImage Tfphase::chartPicture(QObject* sender) {
    const bool asked = sender != PB3 || !paintedOnce_;
    paintedOnce_ = true;
    try {
        return chartBitmap(sender);
    } catch (...) {
        const QString reason =
            HoroskopApplication::ErrorText(HoroskopApplication::CurrentErrorMessage());
        qCInfo(ChartRuns, "chart not drawn, %s",
               asked ? "the box shown" : "the reason in the area");
        // The box, which covers the area, is shown for a refresh asked for, not again for the
        // paint that its closing causes: that would open the next box, and so on for ever.
        if (asked) {
            HoroskopApplication::ReportError(reason);
        }
        PB3->setAccessibleDescription(reason);
        return ReasonPicture(PB3->size(), PB3->devicePixelRatioF(), reason);
    }
}

QImage Tfphase::chartBitmap(QObject* /*sender*/) {
    chart::ChartModel model;
    // At the screen's device pixels, so that a screen scaled by a fraction shows the chart
    // across its whole area with lines of whole device pixels and sharp text.
    QImage bitmap = chart::DrawChartBitmap(*this, &model, PB3->devicePixelRatioF());
    ++horoszeichnenRuns_;
    qCInfo(ChartRuns, "chart run %d", horoszeichnenRuns_);
    describeChart(model);
    return bitmap;
}

void Tfphase::describeChart(const chart::ChartModel& model) {
    PB3->setAccessibleDescription(model.dateLine + u'\n' + model.placeLine + u'\n' + L32->text() +
                                  u' ' + model.lstText);
}

void Tfphase::CB4C(QObject* /*sender*/) {
    const int index = selectedPlace();
    if (index < 0 || index >= LB9.size()) {
        return;
    }
    places::ApplyPlaceRecord(LB9.at(index));
    sitePlace_ = index;
}

chart::ClockReading Tfphase::clockReading() const {
    // The place's zone is looked up only for the sky's charts, not at the start.
    if (angleSource_ != chart::SkyAngles || sitePlace_ < 0) {
        return {};
    }
    return {true, places::PlaceZone(sitePlace_)};
}

void Tfphase::S3C(QObject* /*sender*/) {
    CopyChartToClipboard(*this, screen(), QGuiApplication::clipboard());
}

void Tfphase::M3Click(QObject* /*sender*/) {
    close();
}

int Tfphase::selectedPlace() const {
    return places::FindPlace(places::PlaceNames(), CB4->currentText());
}

QSize Tfphase::paintBoxSize() const {
    return PB3->size();
}

QString Tfphase::fieldText(chart::Field field) const {
    switch (field) {
        case chart::Field::Day:
            return E2->text();
        case chart::Field::Month:
            return E3->text();
        case chart::Field::Year:
            return E4->text();
        case chart::Field::Hour:
            return E5->text();
        case chart::Field::Minute:
            return E6->text();
    }
    return {};
}

QString Tfphase::placeText() const {
    return CB4->currentText();
}

void Tfphase::setSiderealTimeText(const QString& text) {
    L33->setText(text);
    FitToText(*L33);
}

void Tfphase::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!watchingExposes_) {
        watchingExposes_ = true;
        centreOnScreen();
        if (QWindow* window = windowHandle()) {
            window->installEventFilter(this);
        }
    }
}

bool Tfphase::eventFilter(QObject* watched, QEvent* event) {
    const bool exposed = event->type() == QEvent::Expose && windowHandle()->isExposed();
    if (watched == windowHandle() && (exposed || event->type() == QEvent::Move) &&
        windowHandle()->frameMargins() != centredFrame_) {
        // The window manager tells the frame once it has taken the window on, perhaps in more
        // than one step and after the first expose: centred again for each frame it reports.
        // A move by the user changes no frame.
        centreOnScreen();
    }
    if (watched == windowHandle() && exposed) {
        // Uncovered or brought back from the task bar, the window would show the toolkit's
        // stored copy of the chart area. Marked for a paint here, before the expose is
        // handled, the area is painted in the same pass: one whole chart run, as at the
        // first paint.
        if (ExposedRegion(*static_cast<QExposeEvent*>(event))
                .intersects(QRect(PB3->mapTo(this, QPoint(0, 0)), PB3->size()))) {
            PB3->update();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tfphase::centreOnScreen() {
    QScreen* target = screen();
    if (target == nullptr) {
        return;
    }
    // From the screen's free area and the frame alone, not from where the window stands now:
    // the window manager may not have reported that yet, and the result would depend on when
    // it does. Before the window is mapped the frame is not known and counts as none.
    const QRect area = target->availableGeometry();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    centredFrame_ = frame;
    const QSize outer = size().grownBy(frame);
    // Centred; where the frame is larger than the area, its top-left corner at the area's, so
    // that the title bar and the menu stay within reach.
    const QPoint frameTopLeft =
        area.topLeft() + QPoint(std::max(0, (area.width() - outer.width()) / 2),
                                std::max(0, (area.height() - outer.height()) / 2));
    setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size()));
}
