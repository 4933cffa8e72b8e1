// The File menu and the save prompt.
#include "documents/FileCommands.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <memory>

#include "documents/CatalogueTree.h"
#include "documents/CatalogueView.h"
#include "documents/ConfigDocument.h"
#include "documents/ImportDocument.h"
#include "documents/OpenDocument.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"

namespace {

const QString kDocumentFilter = QStringLiteral("tvx (*.tvx)|*.tvx");

struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// The characters no Windows file name may hold, as the file dialog refuses them.
bool UsableAsFileName(const QString& name) {
    static const QRegularExpression bad(QStringLiteral("[<>:\"/\\\\|?*\\x00-\\x1F]"));
    return !name.trimmed().isEmpty() && !name.contains(bad);
}

}  // namespace

FileCommands::FileCommands(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                           OpenDocument& document, CatalogueTree& catalogue)
    : DocumentsPlace(place),
      FileMenuItems(menu),
      services_(services),
      document_(document),
      catalogue_(catalogue) {
    const std::pair<QAction*, void (FileCommands::*)()> items[] = {
        {MnuFile_AddConfigFile, &FileCommands::MnuFile_AddConfigFile_Click},
        {MnuFile_OpenConfigFile, &FileCommands::MnuFile_OpenConfigFile_Click},
        {MnuFile_Save, &FileCommands::MnuFile_Save_Click},
        {MnuFile_SaveConfigFileAs, &FileCommands::MnuFile_SaveConfigFileAs_Click},
        {MnuFile_EditName, &FileCommands::MnuFile_EditName_Click},
        {MnuFile_Delete, &FileCommands::MnuFile_Delete_Click},
        {MnuFile_AddMOD, &FileCommands::MnuFile_AddMOD_Click}};
    for (const auto& [item, handler] : items) connect(item, &QAction::triggered, this, handler);
}

SavePromptOutcome FileCommands::RunSavePrompt() {
    if (!document_.DocumentModified()) return SavePromptOutcome::Resolved;
    if (!document_.RowsHoldOpenDocument()) {
        // No document could take the changes (none is open, or the lists hold what a failed load of
        // another file read): a save would only be refused, and would keep the operator from every way out.
        document_.MarkUnmodified();
        return SavePromptOutcome::Resolved;
    }
    bool save = services_.options().Value().autosaveAfterChanges == 1;
    if (!save) {
        const MsgAnswer answer = services_.dialogs().Message(window, QStringLiteral("Save changes ?"),
                                                             MsgButtons::YesNo, MsgIcon::Information);
        // Closed without an answer: neither saved nor let go, and the caller stays where it was.
        if (answer == MsgAnswer::Cancel) return SavePromptOutcome::Dismissed;
        save = answer == MsgAnswer::Yes;
    }
    if (save) {
        DocumentFileResult saved;
        {
            BusyPointer busy;
            saved = document_.SaveOpenDocument();
        }
        if (!saved) {
            // The edits are only in the lists: they stay marked, so the next way out asks again.
            services_.dialogs().Message(window, saved.lastErrorText, MsgButtons::Ok, MsgIcon::Information);
            return SavePromptOutcome::SaveFailed;
        }
    }
    document_.MarkUnmodified();
    return SavePromptOutcome::Resolved;
}

void FileCommands::MnuFile_AddConfigFile_Click() {
    if (!catalogue_.SelectedNode()) {
        services_.dialogs().Message(window, QStringLiteral("Select a MOD first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    // The lists are emptied: edits in them are resolved first.
    if (!ConfirmSaveIfModified()) return;
    // After a failed load the window stays in that state, Run enabled: emptied, the lists still hold no
    // document, so Run (and a save) keep refusing them.
    const bool halfRead = document_.RowsLoadIncomplete();
    document_.ClearCategoryLists();
    if (halfRead) document_.MarkRowsIncomplete();
    MadeDocument made;
    CatalogueNodeId holder;
    {
        BusyPointer busy;
        made = NewDocumentFile(services_.paths().Shipped(QStringLiteral("configs")),
                               QStringLiteral("Default.tvx"), services_.paths().Data(QStringLiteral("Data")),
                               ClockSeededRandom, [] { QCoreApplication::processEvents(); });
        // The operator may act while the template is copied (the node selected before may even be
        // gone): the new node and the expansion go to whatever is selected once the copy has finished.
        holder = catalogue_.SelectedNode();
        if (made.made() && holder) catalogue_.AddCatalogueNode(holder, made.nodeText, made.fileName);
        if (made.made() && !holder)
            QFile::remove(document_.DocumentFilePath(made.fileName));  // no node would name it
        if (holder) catalogue_.ExpandNode(holder);
    }
    if (made.made() && holder) catalogue_.CatalogueChanged();
    if (made.made() && !holder) {
        services_.dialogs().Message(window, QStringLiteral("Select a MOD first"), MsgButtons::Ok,
                                    MsgIcon::Information);
    } else if (made.status == MadeDocumentStatus::Refused) {
        services_.dialogs().Message(window, made.failureText, MsgButtons::Ok, MsgIcon::Information);
    } else if (made.status == MadeDocumentStatus::Failed) {
        ShowShortErrorBox(services_.dialogs(), made.errorNumber, made.errorSource, made.errorDescription,
                          window);
    }
}

void FileCommands::MnuFile_OpenConfigFile_Click() {
    const CatalogueNodeId holder = catalogue_.SelectedNode();
    if (!holder) {
        services_.dialogs().Message(window, QStringLiteral("Select a MOD first"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    commonDialogStartFolder = services_.paths().Shipped(QStringLiteral("configs/"));
    FileDialogRequest request;
    request.startFolder = commonDialogStartFolder;
    request.filter = kDocumentFilter;
    const QString source = services_.dialogs().OpenFile(window, request);
    if (source.isEmpty()) return;
    services_.paths().RestoreCurrentFolder();
    MadeDocument made;
    {
        BusyPointer busy;
        made = ImportDocumentFile(source, services_.paths().Data(QStringLiteral("Data")));
        if (made.made()) {
            if (made.message)
                services_.dialogs().Message(window, *made.message, MsgButtons::Ok, MsgIcon::Information);
            catalogue_.AddCatalogueNode(holder, made.nodeText, made.fileName);
            catalogue_.CatalogueChanged();
            if (!made.versionNotice.isEmpty())
                services_.dialogs().Message(window, made.versionNotice, MsgButtons::Ok, MsgIcon::Information);
        }
        catalogue_.ExpandNode(holder);
    }
    if (made.status == MadeDocumentStatus::Refused) {
        services_.dialogs().Message(window, made.failureText, MsgButtons::Ok, MsgIcon::Information);
    } else if (made.status == MadeDocumentStatus::Failed) {
        ShowShortErrorBox(services_.dialogs(), made.errorNumber, made.errorSource, made.errorDescription,
                          window);
    }
}

void FileCommands::MnuFile_Save_Click() {
    DocumentFileResult saved;
    {
        BusyPointer busy;
        saved = document_.SaveOpenDocument();
    }
    if (!saved) {
        // Still unsaved: leaving the document must ask again.
        services_.dialogs().Message(window, saved.lastErrorText, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    document_.MarkUnmodified();
}

void FileCommands::MnuFile_SaveConfigFileAs_Click() {
    // A failed save goes on to the export, which leaves nothing; a dismissed question ends the command.
    if (RunSavePrompt() == SavePromptOutcome::Dismissed) return;
    QString proposal = catalogue_.NodeText(catalogue_.SelectedNode());
    if (!UsableAsFileName(proposal)) proposal = QStringLiteral("New Config File");
    FileDialogRequest request;
    request.startFolder = commonDialogStartFolder;
    request.fileName = proposal + QStringLiteral(".tvx");
    request.filter = kDocumentFilter;
    const QString target = services_.dialogs().SaveFile(window, request);
    if (target.isEmpty()) return;
    DocumentFileResult saved;
    {
        BusyPointer busy;
        saved = document_.SaveRowsTo(target);
    }
    if (!saved)
        services_.dialogs().Message(window, saved.lastErrorText, MsgButtons::Ok, MsgIcon::Information);
    services_.paths().RestoreCurrentFolder();
}

void FileCommands::MnuFile_EditName_Click() {
    const CatalogueNodeId node = catalogue_.SelectedNode();
    if (!node || catalogue_.NodeIndex(node) <= 4) return;
    const QString before = catalogue_.NodeText(node);
    catalogue_.Model().AllowRename(node);
    // One edit only: the tree never starts editing by itself.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        catalogue_.fs_game->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this, node, before, connection] {
            disconnect(*connection);
            catalogue_.Model().AllowRename(kNoCatalogueNode);
            if (!catalogue_.Model().Contains(node)) return;
            const QString typed = catalogue_.NodeText(node);
            if (const QString bad = FirstUnstorableCharacter(typed); !bad.isEmpty()) {
                catalogue_.SetNodeText(node, before);
                services_.dialogs().Message(
                    window,
                    QStringLiteral("The name holds %1, which Menu.dat cannot store; the name stays [%2]")
                        .arg(UnstorableCharacterText(bad), before),
                    MsgButtons::Ok, MsgIcon::Information);
            } else if (typed != before) {
                catalogue_.CatalogueChanged();
            }
        });
    catalogue_.fs_game->edit(catalogue_.Model().IndexOf(node));
}

void FileCommands::MnuFile_Delete_Click() {
    const CatalogueNodeId node = catalogue_.SelectedNode();
    if (!node) return;
    if (catalogue_.Model().ChildCount(node) > 0) {
        services_.dialogs().Message(window, QStringLiteral("First remove the config files"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    if (services_.dialogs().Message(window,
                                    QStringLiteral("Are you sure to remove this item [") +
                                        catalogue_.NodeText(node) + QStringLiteral("] from Tarvane"),
                                    MsgButtons::YesNo, MsgIcon::Information) != MsgAnswer::Yes)
        return;
    if (catalogue_.NodeIndex(node) <= 4) {
        services_.dialogs().Message(window, QStringLiteral("This item wil not remove"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    // The tag comes from Menu.dat: only a plain name inside Data is ever deleted.
    const QString tag = catalogue_.NodeTag(node);
    // Another node goes: the open document is only closed, so its edits are offered for saving first.
    if (tag != document_.Opened().fileName && !ConfirmSaveIfModified()) return;
    if (IsPlainFileName(tag)) QFile::remove(document_.DocumentFilePath(tag));
    catalogue_.RemoveCatalogueNode(node);
    catalogue_.CatalogueChanged();
    if (CatalogueNodeId now = catalogue_.SelectedNode()) {
        if (const CatalogueNodeId mod = catalogue_.Model().Parent(now)) now = mod;
        catalogue_.SelectNode(now);
    }

    document_.SetDocumentUiState(DocumentUiState::NothingOpenState, /*consoleKept=*/true);
    document_.ClearOpenDocument();

    catalogue_.fs_game->viewport()->update();
    document_.ClearCategoryLists();
    document_.MarkUnmodified();
}

void FileCommands::MnuFile_AddMOD_Click() { ShowAddMod(); }
