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
    ReadRows(w.CommandLine, d.CommandLine, ReadSettingRow);
    ReadRows(w.Server, d.Server, ReadSettingRow);
    ReadRows(w.Network, d.Network, ReadSettingRow);
    ReadRows(w.Game, d.Game, ReadSettingRow);
    ReadRows(w.Q3Mod, d.Q3Mod, ReadSettingRow);
    ReadRows(w.Manual_Bots, d.Manual_Bots, ReadBotRow);
    ReadRows(w.Bots_Settings, d.Bots_Settings, ReadSettingRow);
    ReadRows(w.Maps, d.Maps, ReadMapRow);
    ReadRows(w.pb, d.pb, ReadSettingRow);
    ReadRows(w.Info, d.Info, ReadSettingRow);
    return d;
}

void AppendDocumentLists(const CategoryLists& w, const ConfigDocumentData& d, const QIcon& setting, const QIcon& bot,
                         const QIcon& map) {
    AppendRows(w.CommandLine, d.CommandLine, setting, MakeSettingItem);
    AppendRows(w.Server, d.Server, setting, MakeSettingItem);
    AppendRows(w.Network, d.Network, setting, MakeSettingItem);
    AppendRows(w.Game, d.Game, setting, MakeSettingItem);
    AppendRows(w.Q3Mod, d.Q3Mod, setting, MakeSettingItem);
    AppendRows(w.Manual_Bots, d.Manual_Bots, bot, MakeBotItem);
    AppendRows(w.Bots_Settings, d.Bots_Settings, setting, MakeSettingItem);
    AppendRows(w.Maps, d.Maps, map, MakeMapItem);
    AppendRows(w.pb, d.pb, setting, MakeSettingItem);
    AppendRows(w.Info, d.Info, setting, MakeSettingItem);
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
