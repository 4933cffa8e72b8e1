// The catalogue tree fs_game and its file Menu.dat.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "documents/DocumentCommands.h"

#include "services/Services.h"
#include "widgets/TabControl.h"
#include "services/SharedRoutines.h"
#include "documents/ModCatalogue.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

namespace {
const QString kMenuFile = QStringLiteral("Menu.dat");

// Renames the file to its new name, replacing a file of that name; the system's text when it fails.
bool MoveAside(const QString& path, const QString& newPath, QString* error) {
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(newPath).constData()) == 0) return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
}  // namespace

QString DocumentCommands::NodeTag(const QTreeWidgetItem* node) { return node ? node->data(0, Qt::UserRole).toString() : QString(); }

void DocumentCommands::SetNodeTag(QTreeWidgetItem* node, const QString& tag) { node->setData(0, Qt::UserRole, tag); }

QTreeWidgetItem* DocumentCommands::SelectedNode() const {
    const QList<QTreeWidgetItem*> sel = fs_game->selectedItems();
    return sel.isEmpty() ? fs_game->currentItem() : sel.first();
}

int DocumentCommands::NodeIndex(const QTreeWidgetItem* node) const {
    const int i = Nodes.indexOf(const_cast<QTreeWidgetItem*>(node));
    return i < 0 ? 0 : i + 1;
}

QTreeWidgetItem* DocumentCommands::AddCatalogueNode(QTreeWidgetItem* parent, const QString& text, const QString& tag) {
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    SetNodeTag(node, tag);
    node->setIcon(0, Img_Tarvane(parent ? 2 : 1));
    if (parent)
        parent->addChild(node);
    else
        fs_game->addTopLevelItem(node);
    Nodes << node;
    return node;
}

void DocumentCommands::RemoveCatalogueNode(QTreeWidgetItem* node) {
    if (!node) return;
    while (node->childCount() > 0) RemoveCatalogueNode(node->child(node->childCount() - 1));
    Nodes.removeAll(node);
    delete node;
}

bool DocumentCommands::WriteDefaultModCatalogue() {
    QString error;
    if (WriteTextLines(services_.paths().Data(kMenuFile), SerializeModCatalogue(DefaultModCatalogue()), &error))
        return true;
    ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"), QStringLiteral("Path/File access error: ") + error,
                 window);
    return false;
}

void DocumentCommands::LoadModCatalogue() {
    const QString path = services_.paths().Data(kMenuFile);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A catalogue that cannot be written ends the reading with its one error box.
        // Only where nothing is (a link may name a file still to be made): what is there and no file is refused.
        if (!QFileInfo::exists(path) && !WriteDefaultModCatalogue()) return;
        const TextReadResult file = ReadTextLines(path, kModCatalogueMaxBytes);
        if (!file.ok) {
            // Whatever is there stays untouched at exit unless it can be kept first.
            catalogueLoadIncomplete = true;
            if (QFileInfo::exists(path))
                ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"),
                             QStringLiteral("Path/File access error: ") + file.error, window);
            else
                ShowErrorBox(services_.dialogs(), 53, QStringLiteral("Tarvane"), QStringLiteral("File not found: ") + file.error,
                             window);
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
                                 QStringLiteral("Menu.dat could not be renamed to Menu.dat.bak: ") + error, window);
            }
            services_.EndProgram();
            return;
        }
        if (r.status == CatalogueReadResult::Error) {
            catalogueLoadIncomplete = true;
            ShowErrorBox(services_.dialogs(), r.errorNumber, QStringLiteral("Tarvane"), r.errorDescription, window);
            return;
        }
        break;
    }
    TabMain->SetCurrentTab(0);
    QApplication::clipboard()->clear();
}

void DocumentCommands::SaveModCatalogue() {
    const QString path = services_.paths().Data(kMenuFile);
    if (catalogueLoadIncomplete) {
        // The unread rest of the file would be lost: keep the original beside it first, and leave the
        // file as it is when that cannot be done.
        QString error;
        if (QFileInfo::exists(path) &&
            !CopyFileAtomically(path, path + QStringLiteral(".bak"), &error, kModCatalogueMaxBytes)) {
            ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"),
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
    for (QTreeWidgetItem* n : Nodes) nodes.push_back({clean(n->text(0)), clean(NodeTag(n)), NodeIndex(n->parent())});
    QString error;
    if (!WriteTextLines(path, SerializeModCatalogue(nodes), &error))
        ShowErrorBox(services_.dialogs(), 75, QStringLiteral("Tarvane"), QStringLiteral("Menu.dat could not be written: ") + error,
                     window);
}

void DocumentCommands::fs_game_NodeClick() { ApplyTreeSelection(); }

void DocumentCommands::fs_game_Collapse() { ApplyTreeSelection(); }

void DocumentCommands::fs_game_Mouse(int button) { services_.state.TreeMouseButton = button; }
