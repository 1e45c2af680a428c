// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/place_completer.h"
#include "places/gazetteer.h"
#include "tests/places/place_cases.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Drives the place box CB4 by simulated keys and checks what each way of naming a place does to
// the site. chooseFromList goes through the drop-down list, typeIntoPlaceBox through the line edit
// and its PlaceCompleter offer. The outcome is read from three sides: the global site values in
// ephemeris, the window's selectedPlace and placeText, and the horoszeichnenRuns count, compared
// before and after a key. Lists open and close through the event loop, so the tests wait for the
// popup's state before sending the next key, which could otherwise reach the wrong widget.
class PlaceSelectionTest : public WindowTest {
  protected:
    // Chooses the entry from the open drop-down list by keyboard, as a user does.
    void chooseFromList(const QString& name) {
        // findText gives -1 for an absent name. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        const int index = window->CB4->findText(name, Qt::MatchExactly);
        ASSERT_GE(index, 0) << name.toStdString();
        focus(window->CB4);
        window->CB4->showPopup();
        ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
        // Setting the index only marks the row; the Return below takes it.
        window->CB4->view()->setCurrentIndex(window->CB4->model()->index(index, 0));
        press(Qt::Key_Return);
        ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
        ASSERT_EQ(window->CB4->currentText(), name);
    }

    // Replaces the old text key by key. Text set with setText would not be reported as edited, so
    // real key events are needed to bring up the completer's offer. That offer may still be open
    // on return, and the next Enter or arrow key then goes to it.
    void typeIntoPlaceBox(const QString& text) {
        focus(window->CB4);
        window->CB4->lineEdit()->selectAll();
        QTest::keyClick(window->CB4->lineEdit(), Qt::Key_Delete);
        for (const QChar ch : text) {
            // QTest knows keys for ASCII only; "ü" comes as text, as from a German keyboard.
            if (ch.unicode() < 0x80) {
                QTest::keyClick(window->CB4->lineEdit(), char(ch.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, window->CB4->lineEdit(), Qt::Key_unknown,
                                    QString(ch), Qt::NoModifier);
            }
        }
    }
};

TEST_F(PlaceSelectionTest, ChoosingAPlaceSetsTheSiteButDoesNotRedraw) {
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        // Read anew for each place, because the window and its count live through the whole loop.
        const int runs = window->horoszeichnenRuns();
        chooseFromList(QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, c.latitude);
        EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, c.longitude);
        EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, c.zone);
        EXPECT_EQ(window->horoszeichnenRuns(), runs);
    }
}

// The list says "Ma'an" where the record says "Maan", so a lookup of the record by name would miss
// it. The two belong together only by their shared position, 1815; reordering one list without the
// other would give places the wrong site.
TEST_F(PlaceSelectionTest, MaanAppliesTheRecordAtTheSamePosition) {
    chooseFromList("Ma'an, Jordanien");
    EXPECT_EQ(window->CB4->currentIndex(), 1815);
    EXPECT_EQ(window->selectedPlace(), 1815);
    EXPECT_TRUE(window->LB9[1815].startsWith("Maan, Jordanien\t"));
}

// Text that names no place sets the selection to -1 but leaves the site values as they were, so a
// redraw uses the old site under the new caption.
TEST_F(PlaceSelectionTest, TypedTextMatchingNoPlaceKeepsTheSite) {
    typeIntoPlaceBox("Nirgendwo");
    EXPECT_EQ(window->selectedPlace(), -1);
    EXPECT_EQ(window->placeText(), "Nirgendwo");
    EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, 48.75);
    EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, 8.87);
    EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, 1);
    // An editable combo box by default adds typed text as a new entry on Enter, which would push
    // the count past 3453 and break the pairing of entries and records by position.
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->CB4->count(), 3453) << "the typed text is no new entry";
    EXPECT_EQ(window->selectedPlace(), -1);
    // Taken after Shift+Enter, so the comparison below counts the plain Enter alone.
    const int runs = window->horoszeichnenRuns();
    press(Qt::Key_Return);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
    EXPECT_EQ(window->placeText(), "Nirgendwo") << "the caption shows the typed text";
}

// The match selects the entry and its site while typing, with no Enter, and leaves the text in the
// user's own spelling.
TEST_F(PlaceSelectionTest, TypedTextEqualToAPlaceIgnoringCaseSelectsIt) {
    typeIntoPlaceBox("bonn, d");
    EXPECT_EQ(window->selectedPlace(), places::FindPlace(places::PlaceNames(), "Bonn, D"));
    EXPECT_EQ(window->placeText(), "bonn, d");
    EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, 50.733333);
    EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, 7.1);
    EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, 1);
    // Leaves "bonn, ", which equals no name any more: the selection goes, the site stays.
    QTest::keyClick(window->CB4->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(window->selectedPlace(), -1);
    EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, 50.733333) << "a partial name keeps the last site";
}

// Names that begin with the text come before those that merely contain it: "wien" offers Wien and
// Wiener Neustadt, then Balti, Moldawien. Case and umlauts do not count, so "mün" also finds
// Muncie and "munchen" finds München.
TEST_F(PlaceSelectionTest, TypingOffersNamesStartingWithTheTextFirst) {
    // Typed text, the first names offered, the arrow-key presses, and the entry Enter takes.
    const struct {
        const char* typed;
        QStringList first;
        // The first Down lands on the first row. So 0 and 1 both end with the first name taken,
        // and 2 takes the second, as with Ottobrunn.
        int downs;
        const char* taken;
    } cases[] = {
        {"wien",
         {"Wien, Österreich", "Wiener Neustadt, Österreich", "Balti, Moldawien"},
         0,
         "Wien, Österreich"},
        {"mün",
         {"München, D", "Muncie, USA", "Münsingen, Schweiz", "Münster, D", "Bad Münder, D"},
         0,
         "München, D"},
        {"munchen", {"München, D", "Ottobrunn bei München, D"}, 2, "Ottobrunn bei München, D"},
        {"zz", {"Arezzo, Italien", "Brazzaville, Republik Kongo"}, 1, "Arezzo, Italien"},
        {"MA'AN", {"Ma'an, Jordanien"}, 0, "Ma'an, Jordanien"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The site is global and still holds the place taken in the previous case. This puts
        // latitude 48.75 back, which the check before Enter relies on.
        places::ApplyPlaceRecord(window->LB9[3293]);
        typeIntoPlaceBox(QString::fromUtf8(c.typed));
        auto* completer = window->CB4->findChild<PlaceCompleter*>();
        ASSERT_NE(completer, nullptr);
        ASSERT_EVENTUALLY(completer->popup()->isVisible());
        QStringList offered;
        QAbstractItemModel* matches = completer->completionModel();
        // Compares only as many rows as the case lists; further offers are ignored. If fewer are
        // offered, the shorter list fails the comparison below and no row past the end is read.
        for (int row = 0; row < std::min<int>(matches->rowCount(), int(c.first.size())); ++row) {
            offered << matches->index(row, 0).data().toString();
        }
        EXPECT_EQ(offered, c.first);
        for (int down = 0; down < c.downs; ++down) {
            press(Qt::Key_Down);
        }
        EXPECT_EQ(window->placeText(), QString::fromUtf8(c.typed)) << "arrows only highlight";
        EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, 48.75) << "an offer alone selects nothing";

        const int runs = window->horoszeichnenRuns();
        press(Qt::Key_Return);
        ASSERT_EVENTUALLY(!completer->popup()->isVisible());
        EXPECT_EQ(window->CB4->currentText(), QString::fromUtf8(c.taken));
        const int index = places::FindPlace(places::PlaceNames(), QString::fromUtf8(c.taken));
        EXPECT_EQ(window->selectedPlace(), index);
        double latitude = 0;
        double longitude = 0;
        double zone = 0;
        ASSERT_TRUE(places::ParsePlaceRecord(window->LB9[index], latitude, longitude, zone));
        // The site is expected to hold the latitude without its sign, so the record's value is
        // stripped of it too.
        EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, std::abs(latitude));
        EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, longitude);
        EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, zone);
        EXPECT_EQ(window->horoszeichnenRuns(), runs) << "Enter in the offer only takes";
        press(Qt::Key_Return);
        EXPECT_EQ(window->horoszeichnenRuns(), runs + 1) << "the next Enter refreshes";
    }
}

TEST_F(PlaceSelectionTest, TextMatchingNoNameOffersNothing) {
    typeIntoPlaceBox("Nirgendwo");
    // There is no event to wait for when nothing should open, so pending events are run once to
    // give a wrongly opened offer its chance to show.
    QApplication::processEvents();
    EXPECT_FALSE(window->CB4->findChild<PlaceCompleter*>()->popup()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Goes through three states in one window: text that names an entry, text that names none, and the
// closed box stepped by arrow keys. Each part builds on the place left by the one before.
TEST_F(PlaceSelectionTest, TheDropDownMarksTheEntryTheTextNames) {
    typeIntoPlaceBox("Katmandu, Nepal");
    press(Qt::Key_Escape);  // closes the offer
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    // The typed name has already applied the record, so the later checks can tell whether opening
    // and closing the list changes the site.
    ASSERT_DOUBLE_EQ(ephemeris::SiteTimeZone, 5.75);
    const int katmandu = places::FindPlace(places::PlaceNames(), "Katmandu, Nepal");

    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    EXPECT_EQ(window->CB4->view()->currentIndex().row(), katmandu);
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_EQ(window->placeText(), "Katmandu, Nepal") << "opening and closing chooses nothing";

    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    // Enter takes the marked row, which is the entry already named, so text and site stay the
    // same.
    press(Qt::Key_Return);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_EQ(window->placeText(), "Katmandu, Nepal");
    EXPECT_DOUBLE_EQ(ephemeris::SiteLatitude, 27.7);
    EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, 5.75);

    // A text that names no entry: nothing marked, and Enter only closes the list.
    typeIntoPlaceBox("Nirgendwo");
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    EXPECT_FALSE(window->CB4->view()->currentIndex().isValid());
    // It opens where the text would stand among the sorted names.
    const QModelIndex top = window->CB4->view()->indexAt(QPoint(2, 2));
    // In a sorted list the number of smaller keys is the row of the first name that is not
    // smaller: with three smaller names in rows 0 to 2, row 3 is on top.
    EXPECT_EQ(top.row(), std::count_if(places::PlaceNames().begin(), places::PlaceNames().end(),
                                       [](const QString& name) {
                                           // The text is compared in lower case because the names
                                           // are compared by their key, not as they are displayed.
                                           return places::PlaceKey(name) < "nirgendwo";
                                       }));
    press(Qt::Key_Return);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_EQ(window->placeText(), "Nirgendwo");
    // Still Katmandu's zone, since text without a match leaves the site alone.
    EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, 5.75);
    // The list opened and closed without an entry: the arrow keys still step from the place
    // chosen last.
    press(Qt::Key_Down);
    EXPECT_EQ(window->placeText(), places::PlaceNames()[katmandu + 1]);

    // In the closed box the arrow keys step from the entry the text names, not from the
    // one chosen last.
    typeIntoPlaceBox("Bonn, D");
    // With the offer open, Down would move within it instead of stepping the box.
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    const int bonn = places::FindPlace(places::PlaceNames(), "Bonn, D");
    press(Qt::Key_Down);
    // Stepping from the entry chosen last would give a neighbour of Katmandu's here.
    EXPECT_EQ(window->placeText(), places::PlaceNames()[bonn + 1]);
    press(Qt::Key_Up);
    EXPECT_EQ(window->placeText(), "Bonn, D");
    EXPECT_DOUBLE_EQ(ephemeris::SiteLongitude, 7.1);
}

// Until the X server has taken back a list's keyboard grab, it sends the keys typed just after
// the list closed to the list's window: there they do what they do in the window.
TEST_F(PlaceSelectionTest, KeysThatStillReachAClosedListGoToTheWindow) {
    typeIntoPlaceBox("Katmandu, Nepal");
    QAbstractItemView* offer = window->CB4->findChild<PlaceCompleter*>()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offer->isVisible(); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offer->isVisible(); }));
    // Sent to the list's native window, not to a widget, to take the path of a key the window
    // system delivers late. The handle exists even though the list is hidden, because it has been
    // shown once.
    QTest::keyClick(offer->window()->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    QWidget* dropDown = window->CB4->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == dropDown; }))
        << "Alt+Down opens the drop-down";
    EXPECT_EQ(window->CB4->view()->currentIndex().row(),
              places::FindPlace(places::PlaceNames(), "Katmandu, Nepal"));

    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
    // Taken after the Enter that closed the list, so only the late Enter sent to the closed list
    // is counted.
    const int runs = window->horoszeichnenRuns();
    QTest::keyClick(dropDown->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1) << "Enter refreshes";
    EXPECT_EQ(window->placeText(), "Katmandu, Nepal");
    EXPECT_DOUBLE_EQ(ephemeris::SiteTimeZone, 5.75);

    // The Esc that closes a list stays with it.
    window->CB4->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == dropDown; }));
    QTest::keyClick(dropDown->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(window->isVisible());
}

// Both lists show every name whole and stay beside the chart area: a list reaching over it
// would uncover it on closing, and the chart would be drawn anew for the place just taken.
TEST_F(PlaceSelectionTest, ListsShowTheWidestNameAndKeepOffTheChartArea) {
    // Popups are windows of their own, so everything is compared in screen coordinates.
    const QRect chartArea(window->PB3->mapToGlobal(QPoint(0, 0)), window->PB3->size());
    const QPoint clientLeft = window->client->mapToGlobal(QPoint(0, 0));
    // The widest name, measured as the list draws it.
    const QFontMetrics box(window->CB4->font());
    // Widest in pixels, which need not be the name with the most characters.
    const QString widest =
        *std::max_element(places::PlaceNames().begin(), places::PlaceNames().end(),
                          [&](const QString& a, const QString& b) {
                              return box.horizontalAdvance(a) < box.horizontalAdvance(b);
                          });
    // Shared by both lists; each must be open when checked, as its popup's frame and viewport are
    // measured.
    const auto check = [&](QAbstractItemView* list) {
        // The popup window that holds the list, with its frame.
        const QRect popup = list->window()->frameGeometry();
        EXPECT_GE(popup.left(), clientLeft.x());
        // QRect::right() is the last column inside the rectangle: a popup at 10 with width 100
        // ends at 109, and a chart starting at 110 is just clear of it.
        EXPECT_LT(popup.right(), chartArea.left()) << popup.right() << " reaches over the chart";
        // Looks the name up in the list's own model, as its row in the offer differs from its row
        // among all places.
        const QModelIndexList found = list->model()->match(
            list->model()->index(0, 0), Qt::DisplayRole, widest, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << widest.toStdString();
        // The viewport leaves out frame and scroll bar, so a name that fits it is not covered by
        // either.
        EXPECT_LE(list->sizeHintForIndex(found[0]).width(), list->viewport()->width())
            << widest.toStdString() << " is cut";
        // The box's item height, whatever the font.
        EXPECT_EQ(list->sizeHintForIndex(found[0]).height(), 14);
    };
    focus(window->CB4);
    window->CB4->showPopup();
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    check(window->CB4->view());
    // Closed first, so that the typing below reaches the line edit and the offer is measured on
    // its own.
    window->CB4->hidePopup();

    // The beginning of the name is enough to have it among the offers.
    typeIntoPlaceBox(widest.left(12));
    QAbstractItemView* offer = window->CB4->findChild<PlaceCompleter*>()->popup();
    ASSERT_EVENTUALLY(offer->isVisible());
    check(offer);
    EXPECT_EQ(offer->textElideMode(), Qt::ElideRight);
}

// One Esc must be used up by the offer: the window stays open, and the typed text is neither
// completed to "Ma'an, Jordanien" nor cleared.
TEST_F(PlaceSelectionTest, EscClosesTheOfferNotTheWindow) {
    typeIntoPlaceBox("ma'an");
    QCompleter* completer = window->CB4->findChild<PlaceCompleter*>();
    ASSERT_EVENTUALLY(completer->popup()->isVisible());
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(!completer->popup()->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->placeText(), "ma'an");
}

}  // namespace
