// The catalogue tree fs_game and its file Menu.dat, and the reaction to a selection in the tree: open the
// document or show the mod entry.
#include "documents/CatalogueTree.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QTreeWidgetItem>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "documents/CfgFiles.h"
#include "documents/ModCatalogue.h"
#include "documents/OpenDocument.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "services/MainTabs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/ListView.h"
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
    fs_game = new ListView(treeParent);
    fs_game->setObjectName(QStringLiteral("fs_game"));
    fs_game->setHeaderHidden(true);
    fs_game->setColumnCount(1);
    fs_game->setSelectionMode(QAbstractItemView::SingleSelection);
    fs_game->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(fs_game, &QTreeWidget::itemClicked, this, &CatalogueTree::fs_game_NodeClick);
    connect(fs_game, &QTreeWidget::itemCollapsed, this, &CatalogueTree::fs_game_Collapse);
    connect(fs_game, &ListView::MouseDown, this, [this](int b, QPoint) { fs_game_Mouse(b); });
    connect(fs_game, &ListView::MouseMove, this, [this](int b, QPoint) { fs_game_Mouse(b); });
    connect(fs_game, &ListView::MouseUp, this, [this](int b, QPoint pos) {
        fs_game_Mouse(b);
        // Qt reports clicks of the left button only; a node clicked with the right one is a NodeClick too.
        if (b == 2 && fs_game->itemAt(pos)) fs_game_NodeClick();
    });
}

QString CatalogueTree::NodeTag(const QTreeWidgetItem* node) {
    return node ? node->data(kNodeColumn, Qt::UserRole).toString() : QString();
}

void CatalogueTree::SetNodeTag(QTreeWidgetItem* node, const QString& tag) {
    node->setData(kNodeColumn, Qt::UserRole, tag);
}

QString CatalogueTree::NodeText(const QTreeWidgetItem* node) {
    return node ? node->text(kNodeColumn) : QString();
}

void CatalogueTree::SetNodeText(QTreeWidgetItem* node, const QString& text) {
    node->setText(kNodeColumn, text);
}

QTreeWidgetItem* CatalogueTree::SelectedNode() const {
    const QList<QTreeWidgetItem*> sel = fs_game->selectedItems();
    return sel.isEmpty() ? fs_game->currentItem() : sel.first();
}

int CatalogueTree::NodeIndex(const QTreeWidgetItem* node) const {
    const int i = Nodes.indexOf(const_cast<QTreeWidgetItem*>(node));
    return i < 0 ? 0 : i + 1;
}

QTreeWidgetItem* CatalogueTree::AddCatalogueNode(QTreeWidgetItem* parent, const QString& text,
                                                 const QString& tag) {
    auto* node = new QTreeWidgetItem;
    SetNodeText(node, text);
    SetNodeTag(node, tag);
    node->setIcon(0, ImageListIcon(parent ? 2 : 1));
    if (parent)
        parent->addChild(node);
    else
        fs_game->addTopLevelItem(node);
    Nodes << node;
    return node;
}

void CatalogueTree::RemoveCatalogueNode(QTreeWidgetItem* node) {
    if (!node) return;
    while (node->childCount() > 0) RemoveCatalogueNode(node->child(node->childCount() - 1));
    Nodes.removeAll(node);
    document_.ForgetNode(node);
    delete node;
}

bool CatalogueTree::WriteDefaultModCatalogue() {
    const QString path = services_.paths().Data(kMenuFile);
    QString error;
    if (WriteTextLines(path, SerializeModCatalogue(DefaultModCatalogue()), &error)) return true;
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
        const TextReadResult file = ReadTextLines(path, kModCatalogueMaxBytes);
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
        const CatalogueReadResult r = ParseModCatalogue(file.lines);
        if (r.status == CatalogueReadResult::Empty) {
            if (!WriteDefaultModCatalogue()) return;
            continue;  // read the default catalogue just written
        }
        for (const CatalogueNode& n : r.nodes)
            AddCatalogueNode(n.parent > 0 ? Nodes[n.parent - 1] : nullptr, n.text, n.tag);
        if (r.status == CatalogueReadResult::BadLine) {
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
        if (r.status == CatalogueReadResult::Error) {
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
    std::vector<CatalogueNode> nodes;
    nodes.reserve(static_cast<size_t>(Nodes.size()));
    auto clean = [](QString t) {
        t.replace(FieldSeparator, u' ');
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
        return t;
    };
    // The parents' indexes looked up once: a search of Nodes per node made each change cost the square of
    // the catalogue, and the catalogue is written after every change.
    QHash<const QTreeWidgetItem*, int> indexOf;
    indexOf.reserve(Nodes.size());
    for (qsizetype i = Nodes.size() - 1; i >= 0; --i) indexOf.insert(Nodes[i], int(i) + 1);  // the first wins
    for (QTreeWidgetItem* n : Nodes)
        nodes.push_back({clean(NodeText(n)), clean(NodeTag(n)), indexOf.value(n->parent(), 0)});
    QString error;
    if (!WriteTextLines(path, SerializeModCatalogue(nodes), &error))
        ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"),
                     QStringLiteral("Menu.dat could not be written: ") + error, window);
}

void CatalogueTree::CatalogueChanged() {
    if (!catalogueLoadIncomplete) SaveModCatalogue();
}

void CatalogueTree::fs_game_NodeClick() { ApplyTreeSelection(); }

void CatalogueTree::fs_game_Collapse() { ApplyTreeSelection(); }

void CatalogueTree::fs_game_Mouse(int button) { TreeMouseButton = button; }

void CatalogueTree::ApplyTreeSelection() {
    if (!confirmSaveIfModified_()) {
        // The save failed: the open document keeps its edits, and the tree shows it selected again.
        if (QTreeWidgetItem* open = document_.Opened().node) fs_game->setCurrentItem(open);
        return;
    }
    QTreeWidgetItem* node = SelectedNode();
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
        QTreeWidgetItem* mod = node->parent();
        document_.SetOpenDocument({node, NodeTag(mod), tag, NodeText(node)});
        // A document hung straight at the root (hand-edited Menu.dat) has no mod entry to look for.
        if (mod) WarnIfModFolderMissing(mod);
    } else {
        document_.SetDocumentUiState(DocumentUiState::NothingOpenState);
        document_.ClearOpenDocument();
        WarnIfModFolderMissing(node);
    }
    if (TreeMouseButton == 2) {
        MnuFile_Sep4->setVisible(false);
        MnuFile_Exit->setVisible(false);
        services_.dialogs().Popup(MnuFile, QCursor::pos());
    }
    // Emptied, and no longer tied to a row: a mod entry leaves the old rows in the lists.
    emptyEditor();
    MnuFile_Sep4->setVisible(true);
    MnuFile_Exit->setVisible(true);
}

void CatalogueTree::WarnIfModFolderMissing(QTreeWidgetItem* modNode) {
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
    const QTreeWidgetItem* node = SelectedNode();
    if (!node || !node->parent()) {
        r.errorNumber = 91;
        r.errorDescription = QStringLiteral("Object variable or With block variable not set");
        return r;
    }
    const QString tag = CatalogueTree::NodeTag(node->parent());
    r.folder = ResolveModFolder(services_.options().Value().gameFolder, tag);
    if (r.folder.isEmpty()) {
        r.errorNumber = 76;
        r.errorDescription =
            QStringLiteral("Path not found: ") + services_.options().Value().gameFolder + tag;
    }
    return r;
}
