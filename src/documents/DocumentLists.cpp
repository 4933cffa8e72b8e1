// The document side of the main window: its ten lists to and from a .tvx file.
#include "documents/DocumentLists.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "app/App.h"
#include "app/ListColumns.h"
#include "app/Options.h"
#include "documents/DocumentCommands.h"
#include "platform/TextFile.h"
#include "settings_lists/ListRows.h"

namespace {

// A settings row loaded from a document: its texts and tags are kept as the record they came from and
// answered from it, in the layout of settings_lists/ListRows.h, instead of one stored value per column
// and role. A large document loads with a third of the allocations and saves without a lookup per
// field. The bold mark and the picture stay with the item, so it has its four columns; edits through
// setText and the tags land in the record.
class LoadedSettingItem : public QTreeWidgetItem {
public:
    LoadedSettingItem(const SettingRow& row, const QIcon& icon) : row_(row) {
        QTreeWidgetItem::setData(3, Qt::UserRole, row.bold);
        QTreeWidgetItem::setData(0, Qt::DecorationRole, icon);
        if (row.bold == QLatin1String("bold")) SetRowBoldDisplay(this, true);
    }
    QTreeWidgetItem* clone() const override { return new LoadedSettingItem(*this); }

    QVariant data(int column, int role) const override {
        const int f = Field(column, role);
        if (f >= 0 && !(inItem_ & (1u << f))) return row_.*kFields[f];
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        const int f = Field(column, role);
        if (f < 0 || (inItem_ & (1u << f))) return QTreeWidgetItem::setData(column, role, value);
        if (value.typeId() != QMetaType::QString) {
            // Only texts are kept in the record; any other value is kept as any item keeps it.
            inItem_ |= 1u << f;
            row_.*kFields[f] = QString();
            return QTreeWidgetItem::setData(column, role, value);
        }
        QString& field = row_.*kFields[f];
        const QString text = value.toString();
        if (field == text) return;
        field = text;
        emitDataChanged();
    }
    // The row as ReadSettingRow reads it.
    SettingRow Row() const {
        if (inItem_) return ReadSettingRow(this);
        SettingRow r = row_;
        r.bold = QTreeWidgetItem::data(3, Qt::UserRole).toString();
        return r;
    }

private:
    LoadedSettingItem(const LoadedSettingItem&) = default;

    static constexpr QString SettingRow::*kFields[5] = {&SettingRow::setType, &SettingRow::description,
                                                         &SettingRow::help, &SettingRow::value, &SettingRow::cvar};
    // Which record field a column and role show, or -1.
    static int Field(int column, int role) {
        if (role == Qt::UserRole) return column == 0 ? 0 : column == 1 ? 2 : column == 2 ? 4 : -1;
        if (role == Qt::DisplayRole || role == Qt::EditRole) return column == 1 ? 1 : column == 2 ? 3 : -1;
        return -1;
    }

    SettingRow row_;  // its bold mark unused: the item keeps that one
    unsigned inItem_ = 0;  // fields whose value is not a text, kept by the item itself
};

QTreeWidgetItem* MakeLoadedSettingItem(const SettingRow& row, const QIcon& icon) {
    return new LoadedSettingItem(row, icon);
}

SettingRow ReadLoadedSettingRow(const QTreeWidgetItem* item) {
    if (const auto* loaded = dynamic_cast<const LoadedSettingItem*>(item)) return loaded->Row();
    return ReadSettingRow(item);
}

template <typename Row, typename Make>
void AppendRows(QTreeWidget* list, const std::vector<Row>& rows, const QIcon& icon, Make make) {
    if (rows.empty()) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows) items.append(make(row, icon));
    // One insertion and no repaint per row.
    const bool updates = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    list->addTopLevelItems(items);
    list->setUpdatesEnabled(updates);
}

template <typename Row, typename Read>
void ReadRows(const QTreeWidget* list, std::vector<Row>& into, Read read) {
    const int n = list->topLevelItemCount();
    into.reserve(into.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) into.push_back(read(list->topLevelItem(i)));
}

QString Absolute(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

// Keeps the original beside the file as NAME.bak; true when there is nothing to keep.
bool KeepOriginal(const QString& path, QString* error) {
    if (!QFileInfo::exists(path)) return true;
    const QString bak = path + QStringLiteral(".bak");
    QString why;
    if (CopyFileAtomically(path, bak, &why)) return true;
    *error = QStringLiteral("The original of %1 could not be kept as %2 (%3), so it was not rewritten")
                 .arg(path, bak, why);
    return false;
}

}  // namespace

ConfigDocumentData ReadDocumentLists(const CategoryLists& w) {
    ConfigDocumentData d;
    ReadRows(w.CommandLine, d.CommandLine, ReadLoadedSettingRow);
    ReadRows(w.Server, d.Server, ReadLoadedSettingRow);
    ReadRows(w.Network, d.Network, ReadLoadedSettingRow);
    ReadRows(w.Game, d.Game, ReadLoadedSettingRow);
    ReadRows(w.Q3Mod, d.Q3Mod, ReadLoadedSettingRow);
    ReadRows(w.Manual_Bots, d.Manual_Bots, ReadBotRow);
    ReadRows(w.Bots_Settings, d.Bots_Settings, ReadLoadedSettingRow);
    ReadRows(w.Maps, d.Maps, ReadMapRow);
    ReadRows(w.pb, d.pb, ReadLoadedSettingRow);
    ReadRows(w.Info, d.Info, ReadLoadedSettingRow);
    return d;
}

void AppendDocumentLists(const CategoryLists& w, const ConfigDocumentData& d, const QIcon& setting, const QIcon& bot,
                         const QIcon& map) {
    AppendRows(w.CommandLine, d.CommandLine, setting, MakeLoadedSettingItem);
    AppendRows(w.Server, d.Server, setting, MakeLoadedSettingItem);
    AppendRows(w.Network, d.Network, setting, MakeLoadedSettingItem);
    AppendRows(w.Game, d.Game, setting, MakeLoadedSettingItem);
    AppendRows(w.Q3Mod, d.Q3Mod, setting, MakeLoadedSettingItem);
    AppendRows(w.Manual_Bots, d.Manual_Bots, bot, MakeBotItem);
    AppendRows(w.Bots_Settings, d.Bots_Settings, setting, MakeLoadedSettingItem);
    AppendRows(w.Maps, d.Maps, map, MakeMapItem);
    AppendRows(w.pb, d.pb, setting, MakeLoadedSettingItem);
    AppendRows(w.Info, d.Info, setting, MakeLoadedSettingItem);
}

QString DocumentCommands::DocumentFilePath(const QString& fileName) const {
    return app_.paths().Data(QStringLiteral("Data/") + fileName);
}

QString DocumentCommands::OpenDocumentFilePath() const { return DocumentFilePath(StatusPanels[3]->text()); }

void DocumentCommands::ClearCategoryLists() {
    for (ListView* list : lists.All()) list->clear();
    listsLoadedFrom.clear();
    listsLoadIncomplete = false;
}

bool DocumentCommands::LoadConfigDocument(const QString& path) {
    ConfigDocumentData doc;
    const ConfigLoadResult r = ::LoadConfigDocument(path, doc);
    // The rows read before a faulty line stay in the lists.
    AppendDocumentLists(lists, doc, Img_Tarvane(2), Img_Tarvane(3), Img_Tarvane(4));
    listsLoadedFrom = Absolute(path);
    listsLoadIncomplete = !r.ok();
    if (!r.ok()) {
        app_.state.LastErrorText = r.errorText;
        return false;
    }
    if (app_.options().CheckValue(5) != 0) AutoSizeListColumns(lists);
    return true;
}

bool DocumentCommands::SaveConfigDocument(const QString& path) {
    const ConfigSaveResult doc = SerializeConfigDocument(ReadDocumentLists(lists));
    if (!doc.ok) {
        app_.state.LastErrorText = doc.errorText;
        return false;
    }
    // The lists hold only the part of this file read before its load stopped: the unread rest must
    // survive the first rewrite.
    const bool rewritesPartialLoad = listsLoadIncomplete && Absolute(path) == listsLoadedFrom;
    QString error;
    if (rewritesPartialLoad && !KeepOriginal(path, &error)) {
        app_.state.LastErrorText = ConfigSaveFailureText(error, kDocErrFileAccess);
        return false;
    }
    if (!WriteFileAtomically(path, doc.bytes, &error)) {
        app_.state.LastErrorText = ConfigSaveFailureText(
            QStringLiteral("Could not write the file %1: %2").arg(path, error), kDocErrFileAccess);
        return false;
    }
    if (rewritesPartialLoad) listsLoadIncomplete = false;
    return true;
}

bool DocumentCommands::SaveOpenDocument() {
    const QString path = OpenDocumentFilePath();
    const QString name = StatusPanels[3]->text();
    if (name.isEmpty()) {
        app_.state.LastErrorText =
            ConfigSaveFailureText(QStringLiteral("No config file is open"), kDocErrFileAccess);
        return false;
    }
    if (Absolute(path) != listsLoadedFrom) {
        // After a failed load the panel still names the document shown before, while the lists hold
        // what the failed load read (or nothing): writing them there would replace that document.
        app_.state.LastErrorText = ConfigSaveFailureText(
            QStringLiteral("The lists do not hold the config file %1: the last load did not finish, so %1 "
                           "was not saved")
                .arg(name),
            kDocErrFileAccess);
        return false;
    }
    return SaveConfigDocument(path);
}
