// The Cfg list of the CFG tab: the open document's mod folder's game .cfg files, and the Cfg menu.
#include "documents/CfgCommands.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include "documents/CatalogueTree.h"
#include "documents/CfgFiles.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "services/MainTabs.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/MenuItems.h"
#include "widgets/MouseButtons.h"
#include "widgets/TabControl.h"

namespace {
const QString kErrorSource = QStringLiteral("Tarvane");
}

CfgCommands::CfgCommands(Services& services, const DocumentsPlace& place, const CatalogueTree& catalogue)
    : DocumentsPlace(place), services_(services), catalogue_(catalogue) {
    Cfg = new QListWidget(TabMain);
    Cfg->setObjectName(QStringLiteral("Cfg"));
    TabMain->AddToTab(MainTab::Cfg, Cfg);
    cfgViewport_ = Cfg->viewport();
    cfgViewport_->installEventFilter(this);

    MnuCfg = new QMenu(QStringLiteral("Cfg"), window);
    MnuCfg->setObjectName(QStringLiteral("MnuCfg"));
    MnuCfg_AddCfgFile = AddMenuItem(MnuCfg, "Add cfg file", "MnuCfg_AddCfgFile");
    MnuCfg->addSeparator();
    MnuCfg_EditCfgFile = AddMenuItem(MnuCfg, "Edit cfg file", "MnuCfg_EditCfgFile");
    MnuCfg->addSeparator();
    MnuCfg_DeleteCfgFile = AddMenuItem(MnuCfg, "Delete cfg file", "MnuCfg_DeleteCfgFile");
    connect(MnuCfg_AddCfgFile, &QAction::triggered, this, &CfgCommands::MnuCfg_AddCfgFile_Click);
    connect(MnuCfg_EditCfgFile, &QAction::triggered, this, &CfgCommands::MnuCfg_EditCfgFile_Click);
    connect(MnuCfg_DeleteCfgFile, &QAction::triggered, this, &CfgCommands::MnuCfg_DeleteCfgFile_Click);
}

bool CfgCommands::eventFilter(QObject* watched, QEvent* e) {
    if (watched == cfgViewport_ && e->type() == QEvent::MouseButtonRelease)
        Cfg_MouseUp(MouseButtonCode(static_cast<QMouseEvent*>(e)->button()));
    return QObject::eventFilter(watched, e);
}

QListWidgetItem* AddCfgEntry(QListWidget* list, const QString& fileName) {
    auto* item = new QListWidgetItem(fileName, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

void CfgCommands::FillCfgFileList() {
    Cfg->clear();
    const ModFolderLookup mod = catalogue_.SelectedModFolder();
    if (mod.folder.isEmpty()) return;  // no mod folder: no files
    for (const QString& name : ListCfgFiles(mod.folder)) AddCfgEntry(Cfg, name);
}

void CfgCommands::Cfg_MouseUp(int button) {
    if (button == 2) services_.dialogs().Popup(MnuCfg, QCursor::pos());
}

void CfgCommands::MnuCfg_AddCfgFile_Click() { ShowAddCfgFile(); }

void CfgCommands::MnuCfg_DeleteCfgFile_Click() {
    QListWidgetItem* entry = Cfg->currentItem();
    // An entry Qt only marks as current (the Tab key into the list, a Ctrl-click that took its selection
    // away) is shown as not chosen: Delete takes it as no entry.
    if (entry && !entry->isSelected()) entry = nullptr;
    const QString name = entry ? entry->text() : QString();
    if (services_.dialogs().Message(window, QStringLiteral("Are u sure to delete the file ") + name,
                                    MsgButtons::YesNo, MsgIcon::Information) != MsgAnswer::Yes)
        return;
    if (!entry) return;  // nothing to delete

    const ModFolderLookup mod = catalogue_.SelectedModFolder();
    if (mod.folder.isEmpty()) {
        ShowShortErrorBox(services_.dialogs(), mod.errorNumber, kErrorSource, mod.errorDescription, window);
        return;
    }
    // Only a plain name inside the mod folder is ever deleted.
    const QString fileName = IsPlainFileName(name) ? FindNameIgnoringCase(mod.folder, name, true) : QString();
    if (fileName.isEmpty()) {
        services_.dialogs().Message(window, QStringLiteral("No file found for delete"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    QFile file(QDir(mod.folder).filePath(fileName));
    if (!file.remove()) {
        ShowShortErrorBox(services_.dialogs(), 75, kErrorSource,
                          QStringLiteral("Path/File access error: ") + file.fileName() +
                              QStringLiteral(" (") + file.errorString() + u')',
                          window);
        return;
    }
    delete entry;
    // The list moves its current entry to a neighbour; the next Delete must not offer that one.
    Cfg->setCurrentRow(-1);
}

void CfgCommands::MnuCfg_EditCfgFile_Click() {
    QListWidgetItem* entry = Cfg->currentItem();
    if (!entry) return;  // no entry: nothing to open
    const ModFolderLookup mod = catalogue_.SelectedModFolder();
    if (mod.folder.isEmpty()) {
        ShowShortErrorBox(services_.dialogs(), mod.errorNumber, kErrorSource, mod.errorDescription, window);
        return;
    }
    const QString name = entry->text();
    const QString fileName = IsPlainFileName(name) ? FindNameIgnoringCase(mod.folder, name, true) : QString();
    const QString path = QDir(mod.folder).filePath(fileName.isEmpty() ? name : fileName);
    if (fileName.isEmpty()) {
        ShowShortErrorBox(services_.dialogs(), 53, kErrorSource, QStringLiteral("File not found: ") + path,
                          window);
        return;
    }
    // The path goes to the editor as one argument, so blanks in it need no quotes. An opener that fails
    // after the call returned gets the same box when it ends.
    const auto report = [this, path](const QString& failure) {
        ShowShortErrorBox(services_.dialogs(), 53, kErrorSource,
                          QStringLiteral("The text editor could not be started for ") + path +
                              QStringLiteral("\r\n") + failure,
                          window);
    };
    QString failure;
    if (!services_.processes().OpenInEditor(path, &failure, this, report)) report(failure);
}
