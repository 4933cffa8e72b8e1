#pragma once
// One list of the map picker as a model: the entries of one catalogue tab, as the load step made them, in
// the columns "Map" and "LongName"; the levelshot tag is the first column's Qt::UserRole. The picker
// replaces the entries whole at each load; nothing edits them.
#include <QAbstractTableModel>

#include "map_rotation/MapCatalogue.h"

class MapListModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr int kMapColumn = 0;
    static constexpr int kLongNameColumn = 1;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return static_cast<int>(entries_.size()); }
    MapListItem At(int i) const { return entries_[i]; }
    QStringView Text(int i) const { return entries_.Text(i); }
    // Takes the entries in their order, in one reset.
    void Reset(MapEntries&& entries);
    void Clear() { Reset({}); }

  private:
    MapEntries entries_;
};
