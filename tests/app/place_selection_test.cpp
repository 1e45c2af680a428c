#include "app/gazetteer.h"
#include "window_fixture.h"

#include <QAbstractItemView>
#include <QCompleter>

namespace {

class PlaceSelectionTest : public WindowTest {
  protected:
    // Chooses the entry from the open drop-down list by keyboard, as a user does.
    void chooseFromList(const QString& name) {
        const int index = window->CB4->findText(name, Qt::MatchExactly);
        ASSERT_GE(index, 0) << name.toStdString();
        focus(window->CB4);
        window->CB4->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        window->CB4->view()->setCurrentIndex(window->CB4->model()->index(index, 0));
        press(Qt::Key_Return);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        ASSERT_EQ(window->CB4->currentText(), name);
    }

    void typeIntoPlaceBox(const QString& text) {
        focus(window->CB4);
        window->CB4->lineEdit()->selectAll();
        QTest::keyClick(window->CB4->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(window->CB4->lineEdit(), text);
    }
};

TEST_F(PlaceSelectionTest, ChoosingAPlaceSetsTheSiteButDoesNotRedraw) {
    const struct {
        const char* name;
        double latitude, longitude, zone;
    } cases[] = {
        {"Abbotsford, Kanada", 49.016667, -122.366667, -8},
        {"Machala, Ecuador", 3.33, -79.95, -5},
        {"Südpol", 90, 0, 0},
        {"Nordpol", 90, 0, 0},
        {"Katmandu, Nepal", 27.7, 85.33, 5.75},
        {"Bonn, D", 50.733333, 7.1, 1},
        {"Ma'an, Jordanien", 30.208333, 35.733333, 2},
        {"Weil der Stadt, D", 48.75, 8.87, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int runs = window->horoszeichnenRuns();
        chooseFromList(QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(SiteLatitude, c.latitude);
        EXPECT_DOUBLE_EQ(SiteLongitude, c.longitude);
        EXPECT_DOUBLE_EQ(SiteTimeZone, c.zone);
        EXPECT_EQ(window->horoszeichnenRuns(), runs);
    }
}

TEST_F(PlaceSelectionTest, MaanAppliesTheRecordAtTheSamePosition) {
    chooseFromList("Ma'an, Jordanien");
    EXPECT_EQ(window->CB4->currentIndex(), 1815);
    EXPECT_EQ(window->selectedPlace(), 1815);
    EXPECT_TRUE(window->LB9[1815].startsWith("Maan, Jordanien\t"));
}

TEST_F(PlaceSelectionTest, TypedTextMatchingNoPlaceKeepsTheSite) {
    typeIntoPlaceBox("Nirgendwo");
    EXPECT_EQ(window->selectedPlace(), -1);
    EXPECT_EQ(window->placeText(), "Nirgendwo");
    EXPECT_DOUBLE_EQ(SiteLatitude, 48.75);
    EXPECT_DOUBLE_EQ(SiteLongitude, 8.87);
    EXPECT_DOUBLE_EQ(SiteTimeZone, 1);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->CB4->count(), 3453) << "the typed text is no new entry";
    EXPECT_EQ(window->selectedPlace(), -1);
    const int runs = window->horoszeichnenRuns();
    press(Qt::Key_Return);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
    EXPECT_EQ(window->placeText(), "Nirgendwo") << "the caption shows the typed text";
}

TEST_F(PlaceSelectionTest, TypedTextEqualToAPlaceIgnoringCaseSelectsIt) {
    typeIntoPlaceBox("bonn, d");
    EXPECT_EQ(window->selectedPlace(), FindPlace(PlaceNames(), "Bonn, D"));
    EXPECT_EQ(window->placeText(), "bonn, d");
    EXPECT_DOUBLE_EQ(SiteLatitude, 50.733333);
    EXPECT_DOUBLE_EQ(SiteLongitude, 7.1);
    EXPECT_DOUBLE_EQ(SiteTimeZone, 1);
    QTest::keyClick(window->CB4->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(window->selectedPlace(), -1);
    EXPECT_DOUBLE_EQ(SiteLatitude, 50.733333) << "a partial name keeps the last site";
}

TEST_F(PlaceSelectionTest, TypingOffersMatchesIgnoringCaseAndAccents) {
    typeIntoPlaceBox("munchen");
    QCompleter* completer = window->CB4->completer();
    ASSERT_NE(completer, nullptr);
    QTRY_VERIFY(completer->popup()->isVisible());
    QStringList offered;
    QAbstractItemModel* matches = completer->completionModel();
    for (int row = 0; row < matches->rowCount(); ++row) {
        offered << matches->index(row, 0).data().toString();
    }
    EXPECT_EQ(offered, QStringList({"München, D", "Ottobrunn bei München, D"}));
    EXPECT_DOUBLE_EQ(SiteLatitude, 48.75) << "an offer alone selects nothing";

    const int runs = window->horoszeichnenRuns();
    completer->popup()->setCurrentIndex(matches->index(0, 0));
    press(Qt::Key_Return);
    QTRY_VERIFY(!completer->popup()->isVisible());
    EXPECT_EQ(window->CB4->currentText(), "München, D");
    const int index = FindPlace(PlaceNames(), "München, D");
    EXPECT_EQ(window->selectedPlace(), index);
    double latitude = 0;
    double longitude = 0;
    double zone = 0;
    ASSERT_TRUE(ParsePlaceRecord(window->LB9[index], latitude, longitude, zone));
    EXPECT_DOUBLE_EQ(SiteLatitude, latitude);
    EXPECT_DOUBLE_EQ(SiteLongitude, longitude);
    EXPECT_DOUBLE_EQ(SiteTimeZone, zone);
    EXPECT_EQ(window->horoszeichnenRuns(), runs) << "Enter in the offer only chooses";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PlaceSelectionTest, EscClosesTheOfferNotTheWindow) {
    typeIntoPlaceBox("ma'an");
    QCompleter* completer = window->CB4->completer();
    QTRY_VERIFY(completer->popup()->isVisible());
    press(Qt::Key_Escape);
    QTRY_VERIFY(!completer->popup()->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->placeText(), "ma'an");
}

}  // namespace
