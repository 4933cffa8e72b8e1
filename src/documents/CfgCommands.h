#pragma once
// The Cfg list of tab 9 (the open document's mod folder's game .cfg files) and its popup MnuCfg.
#include <QObject>

#include "documents/DocumentControls.h"
#include "services/TabEditCommands.h"

class Services;
class CatalogueTree;
class QListWidgetItem;

// Appends an unticked entry to the Cfg list.
QListWidgetItem* AddCfgEntry(QListWidget* list, const QString& fileName);

class CfgCommands : public QObject, public TabEditCommands, private DocumentControls {
    Q_OBJECT
  public:
    CfgCommands(Services& services, const DocumentControls& controls, const CatalogueTree& catalogue);

    void Cfg_MouseUp(int button);
    void MnuCfg_AddCfgFile_Click();
    void MnuCfg_EditCfgFile_Click();
    void MnuCfg_DeleteCfgFile_Click();
    void FillCfgFileList();
    QListWidget* CfgList() const { return Cfg; }

    // The Edit menu on the CFG tab.
    void AddOnTab() override { MnuCfg_AddCfgFile_Click(); }
    void EditOnTab() override { MnuCfg_EditCfgFile_Click(); }
    void DeleteOnTab() override { MnuCfg_DeleteCfgFile_Click(); }

  private:
    Services& services_;
    const CatalogueTree& catalogue_;
};
