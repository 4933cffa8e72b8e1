// The entries of one map-picker list, shown in two read-only columns.
#include "map_rotation/MapListModel.h"

// A flat table: only the invisible root has rows and columns, and any valid parent gets zero, so
// views never look for children.
int MapListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int MapListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant MapListModel::data(const QModelIndex& index, int role) const {
    // Rows at or past Count() give an empty value, so a view that still holds an index from before
    // a Reset gets nothing instead of reading past the entries.
    if (!index.isValid() || index.row() >= Count()) return {};
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (index.column() == kMapColumn) return entries_.Text(row).toString();
            if (index.column() == kLongNameColumn) return entries_.LongName(row).toString();
            return {};
        case Qt::UserRole:
            // The levelshot tag is a copy of the shared text, given only for the map column; an
            // entry without a levelshot gives an empty string here, not an empty variant.
            return index.column() == kMapColumn ? QVariant(entries_.Levelshot(row).toString()) : QVariant();
        default:
            return {};
    }
}

QVariant MapListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == kMapColumn) return QStringLiteral("Map");
    if (section == kLongNameColumn) return QStringLiteral("LongName");
    return {};
}

Qt::ItemFlags MapListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// The begin and end calls bracket the swap, so attached views drop their indexes and selection
// before the old entries go; the move hands over the shared text block and rows whole.
void MapListModel::Reset(MapEntries&& entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}
