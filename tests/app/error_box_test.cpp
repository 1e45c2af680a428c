// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/horoskop_application.h"
#include "window_fixture.h"

#include <QMessageBox>
#include <QTimer>
#include <new>
#include <stdexcept>

// The built-in resources, taken away and given back; their functions live outside any
// namespace.
static void DropBuiltInResources() {
    Q_CLEANUP_RESOURCE(horoskop_data);
}
static void RestoreBuiltInResources() {
    Q_INIT_RESOURCE(horoskop_data);
}

namespace {

// Waits for the error box, notes what it shows and closes it.
class ErrorBoxWatcher {
  public:
    // The timer fires in whichever event loop is running, so the watcher also reaches a modal box
    // that blocks its caller in a loop of its own. Until a QMessageBox is the active modal widget,
    // each tick returns without a trace.
    ErrorBoxWatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            ++boxes;
            // Everything is copied before accept(), because the box need not outlive its closing.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        timer_.start();
    }

    // The count tells a second box from the first; title, text and icon hold the latest box only.
    int boxes = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

  private:
    // When a watcher leaves its scope the timer goes with it, and so does the connection whose
    // lambda holds this. A later box cannot reach a dead watcher.
    QTimer timer_;
};

// Throws from its event filter once, on the first event of the given type.
class ThrowOnce : public QObject {
  public:
    ThrowOnce(QEvent::Type type, std::function<void()> thrower)
        : type_(type), thrower_(std::move(thrower)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && thrower_) {
            // The call below leaves by exception, so the thrower has to be disarmed before it. The
            // explicit nullptr is needed because a moved-from std::function has no specified
            // content.
            const auto thrower = std::move(thrower_);
            thrower_ = nullptr;
            thrower();
        }
        // Other events pass on to the filtered object. The event that throws never gets here, so
        // the object does not receive it.
        return false;
    }

  private:
    QEvent::Type type_;
    std::function<void()> thrower_;
};

TEST(ErrorText, AppendsAPeriodWhereThereIsNone) {
    EXPECT_EQ(HoroskopApplication::ErrorText("Cannot open clipboard"), "Cannot open clipboard.");
    EXPECT_EQ(HoroskopApplication::ErrorText("Schon da."), "Schon da.");
    // Only a final period counts as an ending: a question mark still gets one after it.
    EXPECT_EQ(HoroskopApplication::ErrorText("Wirklich?"), "Wirklich?.");
}

TEST_F(WindowTest, AnErrorInAClickShowsTheBoxAndTheProgramGoesOn) {
    // Without its built-in icons the chart cannot be drawn, so "Berechnung" fails inside its
    // own handler.
    ErrorBoxWatcher watcher;
    const int runs = window->horoszeichnenRuns();
    DropBuiltInResources();
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    // QTest delivers the click synchronously, so the handler has already failed by now. The
    // resources must be back before the second click, which has to draw.
    RestoreBuiltInResources();
    ASSERT_EVENTUALLY_EQ(watcher.boxes, 1);
    EXPECT_EQ(watcher.title, "Horoskop");
    EXPECT_TRUE(watcher.text.startsWith("Das Symbol \"ho1\" kann nicht geladen werden"))
        << watcher.text.toStdString();
    EXPECT_TRUE(watcher.text.endsWith(u'.'));
    // The toolkit's reason comes in German too.
    EXPECT_EQ(QCoreApplication::translate("QImageReader", "File not found"),
              "Datei nicht gefunden");
    EXPECT_FALSE(watcher.text.contains("Unable") || watcher.text.contains("not found"))
        << watcher.text.toStdString();
    EXPECT_EQ(watcher.icon, QMessageBox::Critical);
    EXPECT_EQ(window->horoszeichnenRuns(), runs);

    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
    // Lets a box that was posted late appear, so that the count of 1 below means something.
    QApplication::processEvents();
    EXPECT_EQ(watcher.boxes, 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, EveryErrorOfAHandlerEndsInTheBox) {
    // The cases are a text without its period, one that has it, a thrown value that is no
    // std::exception, and an exception type with a German text of its own.
    const struct {
        std::function<void()> thrower;
        const char* text;
    } cases[] = {
        {[] { throw std::runtime_error("Cannot open clipboard"); }, "Cannot open clipboard."},
        {[] { throw std::runtime_error("Schon mit Punkt."); }, "Schon mit Punkt."},
        {[] { throw 42; }, "Unbekannter Fehler."},
        {[] { throw std::bad_alloc(); }, "Nicht genügend Arbeitsspeicher."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new watcher for each case starts again at zero boxes.
        ErrorBoxWatcher watcher;
        RunHandler(c.thrower);
        EXPECT_EQ(watcher.boxes, 0) << "the box waits for the event loop";
        ASSERT_EVENTUALLY_EQ(watcher.boxes, 1);
        EXPECT_EQ(watcher.title, "Horoskop");
        EXPECT_EQ(watcher.text, QString::fromUtf8(c.text));
    }
}

TEST_F(WindowTest, AnErrorInAPaintShowsTheBoxAfterThePaint) {
    ErrorBoxWatcher watcher;
    ThrowOnce failing(QEvent::Paint, [] { throw std::runtime_error("Kein Speicher"); });
    window->PB3->installEventFilter(&failing);
    const int runs = window->horoszeichnenRuns();
    // update() only asks for a paint. The paint event, and with it the throw, comes while the next
    // line runs the event loop.
    window->PB3->update();
    ASSERT_EVENTUALLY_EQ(watcher.boxes, 1);
    window->PB3->removeEventFilter(&failing);
    EXPECT_EQ(watcher.text, "Kein Speicher.");
    EXPECT_EQ(window->horoszeichnenRuns(), runs) << "the failed paint drew nothing";

    // The offscreen screen has no window manager to hand the activation back.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    press(Qt::Key_Return);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
}

// The sky of the date has no planets before the year 1000: the chart says so in the box.
TEST_F(WindowTest, SkyOfDateBeyondItsYearsSaysSoInTheBox) {
    window->drawSkyOfDate();
    // 500 lies below kFirstYear (1000), where ComputeSkyOfDate returns nothing.
    window->E4->setText(QStringLiteral("500"));
    ErrorBoxWatcher watcher;
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    ASSERT_EVENTUALLY_EQ(watcher.boxes, 1);
    EXPECT_EQ(watcher.text,
              "Der Himmel des Datums wird nur für die Jahre 1000 bis 3000 berechnet.");
    window->E4->setText(QStringLiteral("1571"));
    // Taken after the failed click, so the difference below belongs to the click with the valid
    // year alone.
    const int runs = window->horoszeichnenRuns();
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
}

}  // namespace
