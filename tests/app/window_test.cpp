// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "app/deferred_icon_style.h"

#include <QAccessible>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScopeGuard>
#include <QScreen>

namespace {

// The fixture sets the three site values to 0 before it builds the window, so the numbers expected
// below can only come from the window taking over its default place.
TEST_F(WindowTest, StartsCentredWithItsTitlesAndTheDefaultPlace) {
    EXPECT_EQ(window->windowTitle(), "Berechnung eines Horoskopdiagramms");
    EXPECT_EQ(QApplication::applicationName(), "Horoskop");
    EXPECT_TRUE(QApplication::applicationDisplayName() == "Horoskop" ||
                QApplication::applicationDisplayName().isEmpty());
    const QPoint centre = window->screen()->availableGeometry().center();
    // The centre of a rectangle with an even side is rounded to a whole pixel, hence the
    // tolerance. The distance adds both axes: one pixel off in x passes, one pixel off in x and in
    // y makes 2 and fails.
    EXPECT_LE((window->frameGeometry().center() - centre).manhattanLength(), 1);
    EXPECT_EQ(window->CB4->currentText(), "Weil der Stadt, D");
    EXPECT_EQ(window->CB4->currentIndex(), 3293);
    EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, 48.75);
    EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, 8.87);
    EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, 1);
    EXPECT_EQ(QApplication::focusWidget(), window->E2);
    EXPECT_EQ(window->E2->selectedText(), "27") << "typing replaces the day";
    EXPECT_EQ(window->windowIconText(), "Horoskop") << "the task bar's name";
    // Paints still waiting are delivered first, so a second run caused by a late repaint would
    // show in the count.
    QApplication::processEvents();
    EXPECT_EQ(window->horoszeichnenRuns(), 1) << "the first paint draws the chart, once";
    // The fixture creates the window itself, so the global pointer has to be set without the
    // program's main function.
    EXPECT_EQ(fphase, window.get());
    // The icon, taken from raw pixels written at build time, is the program's picture.
    const QIcon icon = window->windowIcon();
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
    // The expected picture also goes through a pixmap, so both images have had the same conversion
    // and can be compared directly.
    EXPECT_EQ(icon.pixmap(64, 64).toImage(),
              QPixmap::fromImage(QImage(QStringLiteral(":/icons/horoskop.png"))).toImage());
}

TEST_F(WindowTest, HasAFixedClientAreaWithoutMinimizeOrMaximize) {
    EXPECT_EQ(window->centralWidget()->size(), QSize(926, 602));
    EXPECT_EQ(window->centralWidget()->y(), window->menuBar()->height());
    // Equal minimum and maximum sizes are what fix the window. The menu bar's height depends on
    // font and style, so it is read from the bar and added to the 602 pixels of the client area.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->height(), 602 + window->menuBar()->height());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The toolkit clamps this request to the maximum size, so neither the client area nor the
    // chart area may change.
    window->resize(1200, 900);
    QApplication::processEvents();
    EXPECT_EQ(window->centralWidget()->size(), QSize(926, 602));
    EXPECT_EQ(window->PB3->size(), QSize(709, 602));
}

// Positions are relative to each control's parent. The left panel and the chart area share the
// width without a gap: 217 + 709 = 926. A change to one width has to be balanced in the other.
TEST_F(WindowTest, PlacesEveryControlAtItsPosition) {
    const struct {
        QWidget* control;
        QRect geometry;
    } controls[] = {
        {window->P2, {0, 0, 926, 602}},    {window->P3, {0, 0, 926, 602}},
        {window->horos, {0, 0, 926, 602}}, {window->P26, {0, 0, 217, 602}},
        {window->PB3, {217, 0, 709, 602}}, {window->E2, {104, 44, 50, 22}},
        {window->E3, {104, 68, 50, 22}},   {window->E4, {104, 92, 50, 22}},
        {window->E5, {32, 124, 50, 22}},   {window->E6, {104, 124, 50, 22}},
        {window->CB4, {16, 184, 185, 22}}, {window->Button1, {16, 224, 185, 25}},
        {window->M1, {14, 304, 195, 265}},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->metaObject()->className();
    }
    const struct {
        QLabel* label;
        const char* text;
        QPoint topLeft;
    } labels[] = {
        {window->L18, "Geburtsdaten", {16, 16}}, {window->L22, "h", {88, 128}},
        {window->L24, "min", {160, 128}},        {window->L27, "Geburtsort", {16, 160}},
        {window->L32, "Sternzeit", {16, 264}},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->pos(), l.topLeft) << l.text;
        // A label is as large as its text needs in the current font, so the tables hold positions
        // only and the size is checked against the hint.
        EXPECT_EQ(l.label->size(), l.label->sizeHint()) << l.text;
    }
    const struct {
        QLabel* label;
        const char* text;
        int top;
    } rightAligned[] = {
        {window->L19, "Tag", 48}, {window->L20, "Monat", 72}, {window->L21, "Jahr", 96}};
    for (const auto& l : rightAligned) {
        EXPECT_EQ(l.label->text(), l.text);
        // These labels end at a common right edge, and their left edge follows from the text: one
        // 20 pixels wide starts at 75. The fields beside them start at 104, which leaves 9 pixels
        // between.
        EXPECT_EQ(l.label->x() + l.label->width(), 95) << l.text;
        EXPECT_EQ(l.label->y(), l.top) << l.text;
        EXPECT_EQ(l.label->size(), l.label->sizeHint()) << l.text;
    }
    EXPECT_EQ(window->L18->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(window->P26->palette().color(QPalette::Window), QColor(240, 240, 240));
    EXPECT_EQ(window->M1->palette().color(QPalette::Base), QColor(240, 240, 240));
    // With this attribute the toolkit does not clear the background before a paint, so the chart
    // has to cover the whole area itself.
    EXPECT_TRUE(window->PB3->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(WindowTest, UsesPixelSizedFonts) {
    // The casts give the list one element type; pointers to different widget classes would not
    // compile here.
    for (QWidget* control :
         {static_cast<QWidget*>(window->E2), static_cast<QWidget*>(window->CB4),
          static_cast<QWidget*>(window->Button1), static_cast<QWidget*>(window->M1),
          static_cast<QWidget*>(window->L33)}) {
        EXPECT_EQ(control->font().family(), "DejaVu Sans");
        // A font set in points reports -1 here, so this also shows that the size was given in
        // pixels and does not grow with the screen's resolution.
        EXPECT_EQ(control->font().pixelSize(), 12);
    }
    EXPECT_EQ(window->L76->font().pixelSize(), 11);
    // font() only repeats what was asked for. The height comes from the metrics of the font really
    // found, so a substitute font can fail here.
    EXPECT_EQ(window->L18->height(), 14);
}

TEST_F(WindowTest, FieldsAndMenuHoldTheirTexts) {
    EXPECT_EQ(window->E2->text(), "27");
    EXPECT_EQ(window->E3->text(), "12");
    EXPECT_EQ(window->E4->text(), "1571");
    EXPECT_EQ(window->E5->text(), "15");
    EXPECT_EQ(window->E6->text(), "0");
    EXPECT_EQ(window->Button1->text(), "Berechnung");
    EXPECT_EQ(window->CB4->count(), 3453);
    EXPECT_EQ(window->CB4->maxVisibleItems(), 8);
    EXPECT_EQ(window->LB9.size(), 3453);

    const QList<QAction*> bar = window->menuBar()->actions();
    // The size is asserted first because the next lines index the list. A hidden entry is still in
    // it: the bar counts three actions although "Datei" is not shown.
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0], window->M3);
    EXPECT_EQ(bar[1], window->M2);
    EXPECT_EQ(bar[2], window->M12);
    EXPECT_EQ(window->M3->text(), "Ende");
    EXPECT_EQ(window->M2->text(), "Datei");
    EXPECT_EQ(window->M4->text(), "M");
    EXPECT_EQ(window->M12->text(), "Kopieren");
    EXPECT_TRUE(window->M3->isVisible());
    EXPECT_FALSE(window->M2->isVisible());
    EXPECT_FALSE(window->M4->isVisible());
    EXPECT_TRUE(window->M12->isVisible());
    EXPECT_EQ(window->M3->menu(), nullptr);
    EXPECT_EQ(window->M12->menu(), nullptr);
}

TEST_F(WindowTest, MemoShowsItsSixteenLinesReadOnly) {
    // The memo's text as the window's layout stores it, one line after another.
    const QStringList expected =
        QStringLiteral(
            "Schon Orlwitz wusste, dass |Astrologie nichts als |Schwachsinn ist und von der |"
            "Dummheit der Menschen |hervorragend lebt.||Aber schön und vor allem so |"
            "\"wissenschaftlich\" sieht |dieses Diagramm aus :-)||Interpretieren muss man die |"
            "Ergebnisse allerdings selbst! |Denkt Euch etwas Schönes |aus. |"
            "Die Astrologen machen es |auch so!")
            .split(u'|');
    QPlainTextEdit* memo = window->M1;
    EXPECT_EQ(memo->toPlainText().split(u'\n'), expected);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    focus(memo);
    const QString before = memo->toPlainText();
    QTest::keyClicks(memo, "abc");
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), before);
    // Read-only is not the same as disabled: the text can still be selected, and so copied.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(memo->textCursor().hasSelection());
}

TEST_F(WindowTest, TabCyclesThroughTheControlsAndWraps) {
    // The order is not the one on the screen: the memo comes before the button although it lies
    // below it. The list ends with the field the cycle starts from, which proves the wrap.
    const QWidget* expected[] = {window->E3,  window->E4, window->E5,      window->E6,
                                 window->CB4, window->M1, window->Button1, window->E2};
    ASSERT_EQ(focusedControl(), window->E2);
    for (const QWidget* next : expected) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focusedControl(), next) << next->metaObject()->className();
    }
    // The forward pass ended on the last entry, index 7, so the first step back reaches index 6,
    // the button, and the last one index 0, the month.
    for (int i = 6; i >= 0; --i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedControl(), expected[i]) << i;
    }
}

TEST_F(WindowTest, EveryPaintOfTheChartAreaRunsTheChartOnce) {
    const int before = window->horoszeichnenRuns();
    // repaint() paints before it returns, so the count can be read at once. update() only queues a
    // paint, so the next check has to wait for it.
    window->PB3->repaint();
    EXPECT_EQ(window->horoszeichnenRuns(), before + 1);
    window->PB3->update();
    ASSERT_EVENTUALLY_EQ(window->horoszeichnenRuns(), before + 2);
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    // Nothing waits after the click, so the button has to run the chart within its own handler,
    // and only once.
    EXPECT_EQ(window->horoszeichnenRuns(), before + 3);
}

// Desktop themes often give an inactive window other colours, and the toolkit then repaints a
// window when it gains or loses the focus, as while a list of the place box opens and closes:
// the chart would be run, and show a place just taken, before the next refresh.
TEST(WindowActivation, GainingOrLosingTheFocusDoesNotRunTheChart) {
    const QPalette before = QApplication::palette();
    // The guard is declared before the window and so runs after the window is gone; it also runs
    // when an assertion leaves the test early.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPalette themed = before;
    // Only the inactive colours differ, so a change of activation is the one thing that can make
    // the toolkit repaint.
    themed.setColor(QPalette::Inactive, QPalette::Window, Qt::darkGray);
    themed.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    QApplication::setPalette(themed);
    Tfphase window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first paint has to be over before the count is taken, or it would be blamed on the
    // activation events.
    QApplication::processEvents();
    const int runs = window.horoszeichnenRuns();
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        // The events are sent by hand, so the test does not depend on a window manager moving the
        // focus.
        QEvent event(type);
        QApplication::sendEvent(&window, &event);
        QApplication::processEvents();
    }
    EXPECT_EQ(window.horoszeichnenRuns(), runs);
}

TEST_F(WindowTest, RefreshRunsTheChartEvenWhenTheWindowIsHidden) {
    window->hide();
    const int before = window->horoszeichnenRuns();
    // A hidden window gets no paint events, so a refresh that merely asked for a repaint would
    // leave the count as it was.
    window->PB3P(window->Button1);
    EXPECT_EQ(window->horoszeichnenRuns(), before + 1);
}

TEST_F(WindowTest, F1DoesNothing) {
    const int before = window->horoszeichnenRuns();
    press(Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    // A help dialog would show up here as a modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window->horoszeichnenRuns(), before);
}

TEST_F(WindowTest, ScreenReadersGetNamesAndTheChartAsText) {
    const struct {
        QWidget* control;
        const char* name;
    } controls[] = {
        {window->E2, "Tag"},         {window->E3, "Monat"},
        {window->E4, "Jahr"},        {window->E5, "Stunde"},
        {window->E6, "Minute"},      {window->CB4, "Geburtsort"},
        {window->M1, "Erläuterung"}, {window->PB3, "Horoskopdiagramm"},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(accessible, nullptr) << c.name;
        EXPECT_EQ(c.control->accessibleName(), QString::fromUtf8(c.name));
        // The name is read a second time through the accessibility interface, the way a screen
        // reader gets it, since the property alone does not show what is reported.
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    // The description follows each chart while a screen reader listens.
    QAccessible::setActive(true);
    // The setting holds for the whole process, so it is taken back even when an assertion ends the
    // test early.
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    // The test runs no chart between switching accessibility on and this query, so a reader that
    // starts late still has to get the chart already on the screen.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(window->PB3)
                    ->text(QAccessible::Description)
                    .contains("1571"));
    window->E4->setText("1990");
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    const QStringList lines = QAccessible::queryAccessibleInterface(window->PB3)
                                  ->text(QAccessible::Description)
                                  .split(u'\n');
    // The description has one line each for the date, the place and the sidereal time. The last is
    // compared with the label's text, so both have to be formatted alike.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("1990")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Weil der Stadt, D")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "Sternzeit " + window->L33->text());
    // Sized to its new text as the label's own hint would size it.
    EXPECT_EQ(window->L33->size(), window->L33->sizeHint());
}

// The menu bar's extension button, read late, shows the pictures its style has for it, in
// every size and state, also from a copy of the icon.
TEST(DeferredIconStyle, GivesTheExtensionButtonTheBaseStylesIcon) {
    const auto* style = qobject_cast<const DeferredIconStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    // The icon is asked for through the base class, as the toolkit's own widgets ask for it.
    const QStyle& application = *style;
    const QIcon expected =
        style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon deferred =
        QIcon(application.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    // If the base style had no picture, the comparisons below would match empty with empty and
    // prove nothing.
    ASSERT_FALSE(expected.availableSizes().isEmpty());
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.availableSizes(), expected.availableSizes());
    // An icon need not hold a picture of each size asked for, so the size it chooses is compared
    // as well as the pixels.
    for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(20, 20), QSize(32, 32)}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            EXPECT_EQ(deferred.actualSize(size, mode), expected.actualSize(size, mode));
            EXPECT_EQ(deferred.pixmap(size, mode).toImage(), expected.pixmap(size, mode).toImage())
                << size.width() << " px, mode " << mode;
        }
    }
}

TEST_F(WindowTest, EndeClosesTheWindow) {
    window->M3->trigger();
    // The window is read after it has closed and is still owned by the fixture, so closing may
    // hide it but must not delete it.
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
