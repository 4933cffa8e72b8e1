// Reaction to a selection in the catalogue tree: open the document or show the mod entry.
#include <QApplication>
#include <QDir>

#include "documents/DocumentCommands.h"

#include <QLabel>

#include "services/Services.h"
#include "services/Options.h"
#include "platform/Dialogs.h"

namespace {

// Hourglass for the span of one object's life.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void DocumentCommands::ApplyTreeSelection() {
    if (!ConfirmSaveIfModified()) {
        // The save failed: the open document keeps its edits, and the tree shows it selected again.
        const QString open = StatusPanels[3]->text();
        for (QTreeWidgetItem* node : Nodes)
            if (!open.isEmpty() && NodeTag(node) == open) fs_game->setCurrentItem(node);
        return;
    }
    QTreeWidgetItem* node = SelectedNode();
    if (!node) return;
    const QString tag = NodeTag(node);
    if (tag.startsWith(QLatin1String("Data"))) {
        bool loaded;
        {
            BusyPointer busy;
            ClearCategoryLists();
            ColorName->clear();
            if (IsPlainFileName(tag)) {
                loaded = LoadConfigDocument(DocumentFilePath(tag));
            } else {
                // The tag comes from Menu.dat: a document is only ever read and written inside Data.
                services_.state.LastErrorText =
                    QStringLiteral("Error Can't load the configfile\r\n\r\nTarvane\r\n") +
                    QStringLiteral("%1 is not a file name of the Data folder").arg(tag) +
                    QStringLiteral("\r\n52\r\n");
                loaded = false;
                listsLoadIncomplete = true;  // nothing of it was read: Run refuses the empty lists
            }
        }
        if (!loaded) {
            SetDocumentUiState(DocumentUiState::LoadFailedState);
            services_.dialogs().Message(window, services_.state.LastErrorText, MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        SetDocumentUiState(DocumentUiState::DocumentOpenState);
        {
            BusyPointer busy;
            FillCfgFileList();
        }
        QTreeWidgetItem* mod = node->parent();
        StatusPanels[1]->setText(NodeTag(mod));
        StatusPanels[3]->setText(tag);
        window->setWindowTitle(QStringLiteral("Tarvane - [") + node->text(0) + u']');
        // A document hung straight at the root (hand-edited Menu.dat) has no mod entry to look for.
        if (mod) WarnIfModFolderMissing(mod);
    } else {
        SetDocumentUiState(DocumentUiState::NothingOpenState);
        StatusPanels[1]->clear();
        StatusPanels[3]->clear();
        window->setWindowTitle(QStringLiteral("Tarvane"));
        WarnIfModFolderMissing(node);
    }
    if (services_.state.TreeMouseButton == 2) {
        MnuFile_Sep4->setVisible(false);
        MnuFile_Exit->setVisible(false);
        PopupMenu(MnuFile);
    }
    // Emptied, and no longer tied to a row: a mod entry leaves the old rows in the lists.
    EmptyInlineEditor();
    MnuFile_Sep4->setVisible(true);
    MnuFile_Exit->setVisible(true);
}

void DocumentCommands::WarnIfModFolderMissing(QTreeWidgetItem* modNode) {
    if (!modNode) return;
    const Options& settings = services_.options();
    const QString tag = NodeTag(modNode);
    // A game folder that cannot be listed has no sub-folders: the mod counts as missing.
    bool found = false;
    const QStringList folders =
        QDir(settings.GameFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders)
        if (name.toLower() == tag) found = true;
    if (settings.CheckValue(1) != 1 || found) return;
    const QString text = modNode->text(0);
    services_.dialogs().Message(window,
                           QStringLiteral("The MOD [") + text + QStringLiteral("] is not found in the [") +
                               tag + QStringLiteral("] directory\r\n\r\n1. Make a directory named [") + tag +
                               QStringLiteral("] on the Quake3 directory\r\n2. Copy the MOD [") + text +
                               QStringLiteral("] to this directory"),
                           MsgButtons::Ok, MsgIcon::Information);
}
