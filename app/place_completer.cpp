#include "place_completer.h"

#include "gazetteer.h"

PlaceCompleter::PlaceCompleter(QAbstractItemModel* model, QObject* parent)
    : QCompleter(model, parent) {
    setCompletionRole(KeyRole);
    setFilterMode(Qt::MatchContains);
    // Keys are lower case already.
    setCaseSensitivity(Qt::CaseSensitive);
    setCompletionMode(QCompleter::PopupCompletion);
    setMaxVisibleItems(8);
}

QStringList PlaceCompleter::splitPath(const QString& path) const {
    return {PlaceKey(path)};
}

QString PlaceCompleter::pathFromIndex(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString();
}
