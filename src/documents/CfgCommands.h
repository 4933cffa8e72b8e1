#pragma once
// The CFG tab's owner: it builds the Cfg list (the open document's mod folder's game .cfg files) on the
// tab and its popup MnuCfg, wires them and answers the Edit menu on the tab.
#include <QObject>

#include "documents/DocumentsPlace.h"
#include "services/TabEditCommands.h"

class Services;
class CatalogueTree;
class QAction;
class QListWidget;
class QListWidgetItem;
class QMenu;

// Appends an unticked entry to the Cfg list.
QListWidgetItem* AddCfgEntry(QListWidget* list, const QString& fileName);

class CfgCommands : public QObject, public TabEditCommands, private DocumentsPlace {
    Q_OBJECT
  public:
    CfgCommands(Services& services, const DocumentsPlace& place, const CatalogueTree& catalogue);

    void Cfg_MouseUp(int button);
    void MnuCfg_AddCfgFile_Click();
    void MnuCfg_EditCfgFile_Click();
    void MnuCfg_DeleteCfgFile_Click();
    void FillCfgFileList();

    QListWidget* Cfg = nullptr;  // on the CFG tab
    QMenu* MnuCfg = nullptr;     // popup only
    QAction* MnuCfg_AddCfgFile = nullptr;
    QAction* MnuCfg_EditCfgFile = nullptr;
    QAction* MnuCfg_DeleteCfgFile = nullptr;

    // The Edit menu on the CFG tab.
    void AddOnTab() override { MnuCfg_AddCfgFile_Click(); }
    void EditOnTab() override { MnuCfg_EditCfgFile_Click(); }
    void DeleteOnTab() override { MnuCfg_DeleteCfgFile_Click(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    Services& services_;
    const CatalogueTree& catalogue_;
    // The list's viewport as it was when watched: the filter is still asked while the list is being
    // destroyed, when the list itself can no longer be asked for it.
    QObject* cfgViewport_ = nullptr;
};
