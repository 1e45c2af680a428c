// SPDX-License-Identifier: GPL-3.0-or-later
// The place box CB4: an editable combo box over the place names with a drop-down list and a
// completion list for typing. Its text decides the selected place; the list's mark follows it.
#pragma once

#include <QComboBox>
#include <QStringList>

class PlaceCompleter;
class PlaceListKeys;

class PlaceBox : public QComboBox {
    Q_OBJECT
  public:
    PlaceBox(const QStringList& names, QWidget* parent = nullptr);

    // Opens the drop-down with the entry equal to the text marked (ignoring case), or with
    // none marked when the text matches none: Enter then takes what the text already names.
    void showPopup() override;
    void hidePopup() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    // The arrow keys step from the entry the text names, not from the last one chosen.
    void keyPressEvent(QKeyEvent* event) override;
    // The wheel steps through the places only while the box has the focus.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void makeEditable();
    // Makes the entry the box's own without a change made known and with the text kept as it
    // stands.
    void setIndexKeepingText(int index);

    // Offers the places that hold the typed text.
    void offerPlaces(const QString& typed);
    // Enter in the drop-down: closes it and takes the marked entry, or with none marked keeps
    // the text as typed.
    void takeMarked();
    // The lists' Enter (list_keys.h), made when a list first opens, not at start.
    PlaceListKeys* listKeys();

    const QStringList names_;  // shared with places::PlaceNames(), never detached
    PlaceCompleter* completer_ = nullptr;
    PlaceListKeys* listKeys_ = nullptr;
    bool dropDownWatched_ = false;
    int indexBeforePopup_ = -1;
};
