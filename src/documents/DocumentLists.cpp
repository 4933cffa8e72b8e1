// The ten category lists to and from a document's rows.
#include "documents/DocumentLists.h"

#include <deque>

#include "records/ListRows.h"
#include "records/RecordFields.h"

namespace {

// Which field of the row's table (records/RecordFields.h) a column and role of a loaded row shows, or -1.
template <typename Row>
struct LoadedRowLayout {
    static constexpr int kColumns = kListColumnCount<Row>;
    static int Field(int column, int role) {
        if (column < 0 || column >= kColumns) return -1;
        if (role == Qt::UserRole) return kListCells<Row>[column].tag;
        if (role == Qt::DisplayRole || role == Qt::EditRole) return kListCells<Row>[column].text;
        return -1;
    }
    static QString& At(Row& row, int field) { return row.*RecordTable<Row>::kFields[field].member; }
    static const QString& At(const Row& row, int field) {
        return row.*RecordTable<Row>::kFields[field].member;
    }
};

// A row loaded from a document: its texts and tags are kept as the record they came from and answered
// from it, instead of one stored value per column and role. Its picture, its column count and a bold
// row's fonts are those of a look item it is copied from, whose storage the rows share until one of them
// is changed. So a row costs two allocations and its texts, and a large document loads and saves in
// time linear in its rows. Edits through setText and the tags land in the record; any other value is
// kept as any item keeps it.
template <typename Row>
class LoadedItem : public QTreeWidgetItem {
    using Layout = LoadedRowLayout<Row>;

  public:
    // A look: the picture, the columns and, for a bold row, the bold display of a row made by hand.
    LoadedItem(const QIcon& icon, bool bold) {
        QTreeWidgetItem::setData(Layout::kColumns - 1, Qt::DisplayRole, QVariant());
        QTreeWidgetItem::setData(0, Qt::DecorationRole, icon);
        if (bold) SetRowBoldDisplay(this, true);
    }
    // A row with that look.
    LoadedItem(const LoadedItem& look, Row&& row) : QTreeWidgetItem(look), row_(std::move(row)) {}
    QTreeWidgetItem* clone() const override { return new LoadedItem(*this); }

    QVariant data(int column, int role) const override {
        const int f = Layout::Field(column, role);
        if (f >= 0 && !(inItem_ & (1u << f))) return Layout::At(row_, f);
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        const int f = Layout::Field(column, role);
        if (f < 0 || (inItem_ & (1u << f))) return QTreeWidgetItem::setData(column, role, value);
        if (value.typeId() != QMetaType::QString) {
            inItem_ |= 1u << f;
            Layout::At(row_, f) = QString();
            return QTreeWidgetItem::setData(column, role, value);
        }
        QString& field = Layout::At(row_, f);
        const QString text = value.toString();
        if (field == text) return;
        field = text;
        emitDataChanged();
    }
    // The row as the lists' readers read it, when the record holds all of it.
    const Row* Kept() const { return inItem_ ? nullptr : &row_; }

  private:
    LoadedItem(const LoadedItem&) = default;

    Row row_;
    unsigned inItem_ = 0;  // fields whose value is not a text, kept by the item itself
};

// Moves the rows into new items at the end of the list, each with the look `bold` or `plain` that it
// asks for.
template <typename Row, typename IsBold>
void AppendRows(QTreeWidget* list, const RowStore<Row>& rows, const LoadedItem<Row>& plain,
                const LoadedItem<Row>& bold, IsBold isBold) {
    if (rows.empty()) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (Row row : rows) items.append(new LoadedItem<Row>(isBold(row) ? bold : plain, std::move(row)));
    // One insertion and no repaint per row.
    const bool updates = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(updates);
}

// The rows of a list by address: where its item keeps the whole row, else read into `read`, which keeps
// them as long as the addresses are used.
template <typename Row>
void ReferRows(const QTreeWidget* list, std::vector<const Row*>& into, std::deque<Row>& read) {
    const int n = list->topLevelItemCount();
    into.reserve(into.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        const auto* loaded = dynamic_cast<const LoadedItem<Row>*>(item);
        const Row* kept = loaded ? loaded->Kept() : nullptr;
        into.push_back(kept ? kept : &read.emplace_back(ReadListRow<Row>(item)));
    }
}

// Rows of the lists that their items do not keep whole, read for a save.
struct ReadRowsForSave {
    std::deque<SettingRow> settings;
    std::deque<BotEntry> bots;
    std::deque<RotationEntry> maps;
};

// The rows of the ten lists, in list order, where they are kept.
ConfigDocumentRowRefs ReferDocumentLists(const CategoryLists& w, ReadRowsForSave& read) {
    ConfigDocumentRowRefs d;
    ReferRows(w.CommandLine, d.CommandLine, read.settings);
    ReferRows(w.Server, d.Server, read.settings);
    ReferRows(w.Network, d.Network, read.settings);
    ReferRows(w.Game, d.Game, read.settings);
    ReferRows(w.Q3Mod, d.Q3Mod, read.settings);
    ReferRows(w.Manual_Bots, d.Manual_Bots, read.bots);
    ReferRows(w.Bots_Settings, d.Bots_Settings, read.settings);
    ReferRows(w.Maps, d.Maps, read.maps);
    ReferRows(w.pb, d.pb, read.settings);
    ReferRows(w.Info, d.Info, read.settings);
    return d;
}

}  // namespace

ConfigSaveResult SerializeDocumentLists(const CategoryLists& lists, QByteArray&& buffer) {
    ReadRowsForSave read;
    return SerializeConfigDocument(ReferDocumentLists(lists, read), std::move(buffer));
}

void AppendDocumentLists(const CategoryLists& w, ConfigDocumentData&& d, const QIcon& setting,
                         const QIcon& bot, const QIcon& map) {
    const LoadedItem<SettingRow> plain(setting, false), bold(setting, true);
    const auto isBold = [](const SettingRow& row) { return ShowsBold(row); };
    AppendRows(w.CommandLine, d.CommandLine, plain, bold, isBold);
    AppendRows(w.Server, d.Server, plain, bold, isBold);
    AppendRows(w.Network, d.Network, plain, bold, isBold);
    AppendRows(w.Game, d.Game, plain, bold, isBold);
    AppendRows(w.Q3Mod, d.Q3Mod, plain, bold, isBold);
    const LoadedItem<BotEntry> botLook(bot, false);
    AppendRows(w.Manual_Bots, d.Manual_Bots, botLook, botLook, [](const BotEntry&) { return false; });
    AppendRows(w.Bots_Settings, d.Bots_Settings, plain, bold, isBold);
    const LoadedItem<RotationEntry> mapLook(map, false);
    AppendRows(w.Maps, d.Maps, mapLook, mapLook, [](const RotationEntry&) { return false; });
    AppendRows(w.pb, d.pb, plain, bold, isBold);
    AppendRows(w.Info, d.Info, plain, bold, isBold);
}
