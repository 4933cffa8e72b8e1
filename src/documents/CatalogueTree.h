#pragma once
// The catalogue tree fs_game and its file Menu.dat, and the reaction to a selection in the tree.
#include <QObject>
#include <QString>
#include <functional>

#include "documents/CatalogueModel.h"
#include "documents/DocumentsPlace.h"
#include "documents/FileMenuItems.h"

class Services;
class CatalogueView;
class OpenDocument;

// The mod folder of the document selected in the catalogue tree, or the failure that prevents it.
struct ModFolderLookup {
    QString folder;  // empty on failure
    int errorNumber = 0;
    QString errorDescription;
};

// Builds the tree into the place it is given and wires its events.
class CatalogueTree : public QObject, private DocumentsPlace, private FileMenuItems {
    Q_OBJECT
  public:
    // A selection runs the save prompt first (false: stay on the open document) and fills the Cfg list
    // once a document is open. A selection made with the right button pops up the File menu.
    CatalogueTree(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                  OpenDocument& document, std::function<bool()> confirmSaveIfModified,
                  std::function<void()> fillCfgFileList);

    CatalogueView* fs_game = nullptr;  // the tree of mods and their documents

    // The nodes, in the order they were added (the file's).
    CatalogueModel& Model() { return model_; }
    const CatalogueModel& Model() const { return model_; }
    CatalogueNodeId AddCatalogueNode(CatalogueNodeId parent, const QString& text, const QString& tag);
    void RemoveCatalogueNode(CatalogueNodeId node);                              // with everything below it
    int NodeIndex(CatalogueNodeId node) const { return model_.Position(node); }  // 1-based; 0 when not there
    QString NodeTag(CatalogueNodeId node) const { return model_.Tag(node); }
    // The name a node shows.
    QString NodeText(CatalogueNodeId node) const { return model_.Text(node); }
    void SetNodeText(CatalogueNodeId node, const QString& text) { model_.SetText(node, text); }
    CatalogueNodeId SelectedNode() const;
    // Makes the node the tree's current, selected one.
    void SelectNode(CatalogueNodeId node);
    void ExpandNode(CatalogueNodeId node);
    ModFolderLookup SelectedModFolder() const;
    void LoadModCatalogue();
    bool WriteDefaultModCatalogue();  // false (after its error box) when Menu.dat cannot be written
    void SaveModCatalogue();
    // Run after every change of the tree, so that a crash loses none: writes Menu.dat at once, except after
    // a load that stopped early, whose unread lines only the exit keeps (as Menu.dat.bak).
    void CatalogueChanged();
    // Set when the catalogue's load stopped early: the file is kept as Menu.dat.bak before it is rewritten.
    bool catalogueLoadIncomplete = false;

    // ---- Tree selection ----
    void fs_game_NodeClick();
    void fs_game_Collapse();
    // Whether the tree's last mouse event was of the right button alone: a selection made so pops up the
    // File menu.
    bool RightButtonInUse = false;
    void ApplyTreeSelection();
    void WarnIfModFolderMissing(CatalogueNodeId modNode);

  private:
    Services& services_;
    CatalogueModel model_;
    OpenDocument& document_;
    std::function<bool()> confirmSaveIfModified_;
    std::function<void()> fillCfgFileList_;
};
