// Help while typing a place: a pop-up of the names that contain the typed text anywhere,
// ignoring case and accents ("munchen" offers "München, D").
#pragma once

#include <QCompleter>

class PlaceCompleter : public QCompleter {
    Q_OBJECT
  public:
    // The role of the model that holds each name's PlaceKey.
    static constexpr int KeyRole = Qt::UserRole;

    explicit PlaceCompleter(QAbstractItemModel* model, QObject* parent = nullptr);

    QStringList splitPath(const QString& path) const override;
    // The chosen name as shown, not its key.
    QString pathFromIndex(const QModelIndex& index) const override;
};
