// The catalogue tree fs_game and its file Menu.dat, and the reaction to a selection in the tree: open the
// document or show the mod entry.
#include "documents/CatalogueTree.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "documents/CatalogueView.h"
#include "documents/CfgFiles.h"
#include "documents/ModCatalogue.h"
#include "documents/OpenDocument.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "services/MainTabs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/TabControl.h"

namespace {
const QString kMenuFile = QStringLiteral("Menu.dat");

// Renames the file to its new name, replacing a file of that name; the system's text when it fails.
bool MoveAside(const QString& path, const QString& newPath, QString* error) {
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(newPath).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Hourglass for the span of one object's life.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

CatalogueTree::CatalogueTree(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                             OpenDocument& document, std::function<bool()> confirmSaveIfModified,
                             std::function<void()> fillCfgFileList)
    : DocumentsPlace(place),
      FileMenuItems(menu),
      services_(services),
      document_(document),
      confirmSaveIfModified_(std::move(confirmSaveIfModified)),
      fillCfgFileList_(std::move(fillCfgFileList)) {
    model_.SetIcons(ImageListIcon(1), ImageListIcon(2));
    fs_game = new CatalogueView(treeParent);
    fs_game->setObjectName(QStringLiteral("fs_game"));
    fs_game->setHeaderHidden(true);
    fs_game->setModel(&model_);
    fs_game->setSelectionMode(QAbstractItemView::SingleSelection);
    fs_game->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(fs_game, &QTreeView::clicked, this, &CatalogueTree::fs_game_NodeClick);
    connect(fs_game, &QTreeView::collapsed, this, &CatalogueTree::fs_game_Collapse);
    connect(fs_game, &CatalogueView::MouseUsed, this, [this](bool right) { RightButtonInUse = right; });
    connect(fs_game, &CatalogueView::NodeRightClicked, this, &CatalogueTree::fs_game_NodeClick);
}

CatalogueNodeId CatalogueTree::SelectedNode() const {
    const QModelIndexList sel = fs_game->selectionModel()->selectedIndexes();
    return model_.NodeOf(sel.isEmpty() ? fs_game->currentIndex() : sel.first());
}

void CatalogueTree::SelectNode(CatalogueNodeId node) { fs_game->setCurrentIndex(model_.IndexOf(node)); }

void CatalogueTree::ExpandNode(CatalogueNodeId node) { fs_game->expand(model_.IndexOf(node)); }

CatalogueNodeId CatalogueTree::AddCatalogueNode(CatalogueNodeId parent, const QString& text,
                                                const QString& tag) {
    return model_.Add(parent, text, tag);
}

void CatalogueTree::RemoveCatalogueNode(CatalogueNodeId node) {
    for (CatalogueNodeId gone : model_.Remove(node)) document_.ForgetNode(gone);
}

bool CatalogueTree::WriteDefaultModCatalogue() {
    const QString path = services_.paths().Data(kMenuFile);
    QString error;
    if (WriteFileAtomically(path, ModCatalogueBytes(DefaultModCatalogue()), &error)) return true;
    ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"),
                 QStringLiteral("Path/File access error: ") + path + QStringLiteral(": ") + error, window);
    return false;
}

void CatalogueTree::LoadModCatalogue() {
    const QString path = services_.paths().Data(kMenuFile);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A catalogue that cannot be written ends the reading with its one error box.
        // Only where nothing is (a link may name a file still to be made): what is there and no file is
        // refused.
        if (!QFileInfo::exists(path) && !WriteDefaultModCatalogue()) return;
        const FileBytesResult file = ReadRegularFile(path, kModCatalogueMaxBytes);
        if (!file.ok) {
            // Whatever is there stays untouched at exit unless it can be kept first.
            catalogueLoadIncomplete = true;
            if (QFileInfo::exists(path))
                ShowErrorBox(
                    services_.dialogs(), 75, QStringLiteral("Tarvane"),
                    QStringLiteral("Path/File access error: ") + path + QStringLiteral(": ") + file.error,
                    window);
            else
                ShowErrorBox(services_.dialogs(), 53, QStringLiteral("Tarvane"),
                             QStringLiteral("File not found: ") + path, window);
            return;
        }
        CatalogueFileRead r = ParseModCatalogueFile(file.bytes);
        if (r.status == CatalogueReadStatus::Empty) {
            if (!WriteDefaultModCatalogue()) return;
            continue;  // read the default catalogue just written
        }
        model_.Append(std::move(r.nodes));
        if (r.status == CatalogueReadStatus::BadLine) {
            const MsgAnswer a = services_.dialogs().Message(
                window, QStringLiteral("There are troubles with the file menu.dat\r\nWould u fix the file ?"),
                MsgButtons::YesNo, MsgIcon::Question);
            if (a == MsgAnswer::Yes) {
                // Kept aside instead of deleted, so the operator's entries can still be recovered.
                const QString bak = path + QStringLiteral(".bak");
                QString error;
                if (!MoveAside(path, bak, &error))
                    ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"),
                                 QStringLiteral("Menu.dat could not be renamed to Menu.dat.bak: ") + error,
                                 window);
            }
            services_.EndProgram();
            return;
        }
        if (r.status == CatalogueReadStatus::Error) {
            catalogueLoadIncomplete = true;
            ShowErrorBox(services_.dialogs(), r.errorNumber, QStringLiteral("Tarvane"), r.errorDescription,
                         window);
            return;
        }
        break;
    }
    TabMain->SetCurrentTab(MainTab::CommandLine);
    QApplication::clipboard()->clear();
}

void CatalogueTree::SaveModCatalogue() {
    const QString path = services_.paths().Data(kMenuFile);
    if (catalogueLoadIncomplete) {
        // The unread rest of the file would be lost: keep the original beside it first, and leave the
        // file as it is when that cannot be done.
        QString error;
        if (QFileInfo::exists(path) &&
            !CopyFileAtomically(path, path + QStringLiteral(".bak"), &error, kModCatalogueMaxBytes)) {
            ShowErrorBox(
                services_.dialogs(), 75, QStringLiteral("Tarvane"),
                QStringLiteral("Menu.dat could not be kept as Menu.dat.bak, so it was not rewritten: ") +
                    error,
                window);
            return;
        }
        catalogueLoadIncomplete = false;
    }
    QString error;
    if (!WriteFileAtomically(path, model_.FileBytes(), &error))
        ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"),
                     QStringLiteral("Menu.dat could not be written: ") + error, window);
}

void CatalogueTree::CatalogueChanged() {
    if (!catalogueLoadIncomplete) SaveModCatalogue();
}

void CatalogueTree::fs_game_NodeClick() { ApplyTreeSelection(); }

void CatalogueTree::fs_game_Collapse() { ApplyTreeSelection(); }

void CatalogueTree::ApplyTreeSelection() {
    if (!confirmSaveIfModified_()) {
        // The save failed: the open document keeps its edits, and the tree shows it selected again.
        if (const CatalogueNodeId open = document_.Opened().node) SelectNode(open);
        return;
    }
    const CatalogueNodeId node = SelectedNode();
    if (!node) return;
    const QString tag = NodeTag(node);
    if (tag.startsWith(QLatin1String("Data"))) {
        DocumentFileResult loaded;
        {
            BusyPointer busy;
            document_.ClearCategoryLists();
            if (IsPlainFileName(tag)) {
                loaded = document_.LoadRows(document_.DocumentFilePath(tag));
            } else {
                // The tag comes from Menu.dat: a document is only ever read and written inside Data.
                loaded.lastErrorText = QStringLiteral("Error Can't load the configfile\r\n\r\nTarvane\r\n") +
                                       QStringLiteral("%1 is not a file name of the Data folder").arg(tag) +
                                       QStringLiteral("\r\n52\r\n");
                loaded.ok = false;
                document_.MarkRowsIncomplete();  // nothing of it was read: Run refuses the empty lists
            }
        }
        if (!loaded) {
            document_.SetDocumentUiState(DocumentUiState::LoadFailedState);
            services_.dialogs().Message(window, loaded.lastErrorText, MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        document_.SetDocumentUiState(DocumentUiState::DocumentOpenState);
        {
            BusyPointer busy;
            fillCfgFileList_();
        }
        const CatalogueNodeId mod = model_.Parent(node);
        document_.SetOpenDocument({node, NodeTag(mod), tag, NodeText(node)});
        // A document hung straight at the root (hand-edited Menu.dat) has no mod entry to look for.
        if (mod) WarnIfModFolderMissing(mod);
    } else {
        document_.SetDocumentUiState(DocumentUiState::NothingOpenState);
        document_.ClearOpenDocument();
        WarnIfModFolderMissing(node);
    }
    if (RightButtonInUse) {
        MnuFile_Sep4->setVisible(false);
        MnuFile_Exit->setVisible(false);
        services_.dialogs().Popup(MnuFile, QCursor::pos());
    }
    // Emptied, and no longer tied to a row: a mod entry leaves the old rows in the lists.
    emptyEditor();
    MnuFile_Sep4->setVisible(true);
    MnuFile_Exit->setVisible(true);
}

void CatalogueTree::WarnIfModFolderMissing(CatalogueNodeId modNode) {
    if (!modNode) return;
    const Options& options = services_.options();
    const QString tag = NodeTag(modNode);
    // A game folder that cannot be listed has no sub-folders: the mod counts as missing.
    bool found = false;
    const QStringList folders = QDir(options.Value().gameFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders)
        if (name.toLower() == tag) found = true;
    if (options.Value().showMessageWhenModNotFound != 1 || found) return;
    const QString text = NodeText(modNode);
    services_.dialogs().Message(window,
                                QStringLiteral("The MOD [") + text +
                                    QStringLiteral("] is not found in the [") + tag +
                                    QStringLiteral("] directory\r\n\r\n1. Make a directory named [") + tag +
                                    QStringLiteral("] on the Quake3 directory\r\n2. Copy the MOD [") + text +
                                    QStringLiteral("] to this directory"),
                                MsgButtons::Ok, MsgIcon::Information);
}

ModFolderLookup CatalogueTree::SelectedModFolder() const {
    ModFolderLookup r;
    const CatalogueNodeId node = SelectedNode();
    if (!node || !model_.Parent(node)) {
        r.errorNumber = 91;
        r.errorDescription = QStringLiteral("Object variable or With block variable not set");
        return r;
    }
    const QString tag = NodeTag(model_.Parent(node));
    r.folder = ResolveModFolder(services_.options().Value().gameFolder, tag);
    if (r.folder.isEmpty()) {
        r.errorNumber = 76;
        r.errorDescription =
            QStringLiteral("Path not found: ") + services_.options().Value().gameFolder + tag;
    }
    return r;
}
