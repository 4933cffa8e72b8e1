#pragma once
// The documents' commands: the catalogue tree fs_game and its file Menu.dat, the reaction to a tree
// selection, the File menu and its save prompt, the CFG list and its popup MnuCfg, loading and saving the
// open document into the ten category lists, and the enabled state of the controls that need a document.
#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "services/CategoryLists.h"

class Services;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTreeWidgetItem;
class QWidget;
class TabControl;

enum class DocumentUiState { DocumentOpenState, NothingOpenState, LoadFailedState };

// How the save prompt ended: the edits are resolved (saved, let go, or there were none that could be
// saved), the save the operator chose failed (the edits stay marked), or the question was dismissed.
enum class SavePromptOutcome { Resolved, SaveFailed, Dismissed };

// The main window's controls the commands act on.
struct DocumentControls {
    QWidget* window = nullptr;  // parent of the boxes; its title names the open document
    ListView* fs_game = nullptr;
    CategoryLists lists;
    QListWidget* Cfg = nullptr;
    TabControl* TabMain = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    QLabel* ColorName = nullptr;
    QLabel* const* StatusPanels = nullptr;  // the status bar's four panels
    QList<QIcon> images;  // the image list "Icon1".."Icon4"
    QMenu* MnuFile = nullptr;  // also the tree's popup
    QAction* MnuFile_Save = nullptr;
    QAction* MnuFile_SaveConfigFileAs = nullptr;
    QAction* MnuFile_AddConfigFile = nullptr;
    QAction* MnuFile_OpenConfigFile = nullptr;
    QAction* MnuFile_Sep4 = nullptr;
    QAction* MnuFile_Exit = nullptr;
    QMenu* MnuCfg = nullptr;  // the CFG list's popup
    QAction* MnuEdit_SendToServer = nullptr;
    QAction* MnuEdit_ReceiveFromServer = nullptr;
    // Enabled only while a document is open (the Edit menu, the inline editor, the side buttons).
    QList<QAction*> documentActions;
    QList<QWidget*> documentWidgets;
    // Enabled while a document is open or its load failed (Run, Show config file).
    QList<QAction*> serverActions;
    // The toolbar's fourteen positions, separators included.
    QList<QAction*> ToolbarButtons;
    // Empties the inline editor so that it holds no row.
    std::function<void()> EmptyInlineEditor;
};

class DocumentCommands : public QObject, private DocumentControls {
    Q_OBJECT
public:
    DocumentCommands(Services& services, const DocumentControls& controls);

    // ---- The catalogue ----
    // The tree's node collection in the order the nodes were added (index = position + 1).
    QList<QTreeWidgetItem*> Nodes;
    QTreeWidgetItem* AddCatalogueNode(QTreeWidgetItem* parent, const QString& text, const QString& tag);
    void RemoveCatalogueNode(QTreeWidgetItem* node);  // with everything below it
    int NodeIndex(const QTreeWidgetItem* node) const;  // 1-based; 0 when not in the tree
    static QString NodeTag(const QTreeWidgetItem* node);
    static void SetNodeTag(QTreeWidgetItem* node, const QString& tag);
    QTreeWidgetItem* SelectedNode() const;
    void LoadModCatalogue();
    bool WriteDefaultModCatalogue();  // false (after its error box) when Menu.dat cannot be written
    void SaveModCatalogue();
    // Set when the catalogue's load stopped early: the file is kept as Menu.dat.bak before it is rewritten.
    bool catalogueLoadIncomplete = false;

    // ---- Tree selection and document state ----
    void fs_game_NodeClick();
    void fs_game_Collapse();
    void fs_game_Mouse(int button);
    void ApplyTreeSelection();
    void SetDocumentUiState(DocumentUiState state);
    void WarnIfModFolderMissing(QTreeWidgetItem* modNode);

    // ---- File menu and the save prompt ----
    // Resolves unsaved changes before the open document is left. False when the caller must not leave it:
    // the operator dismissed the question, or chose to save and the save failed (the document stays marked
    // as changed). Changes with no document to hold them are let go without a question.
    bool ConfirmSaveIfModified() { return RunSavePrompt() == SavePromptOutcome::Resolved; }
    // The same prompt for the commands that go on after a failed save (they leave nothing): Save As, Run.
    SavePromptOutcome RunSavePrompt();
    // True when the lists hold the open document whole or as far as its own load read it, so a save can
    // write them to it. Edits mark the document changed only then.
    bool ListsHoldOpenDocument() const;
    void MnuFile_AddConfigFile_Click();
    void MnuFile_OpenConfigFile_Click();
    void MnuFile_Save_Click();
    void MnuFile_SaveConfigFileAs_Click();
    void MnuFile_EditName_Click();
    void MnuFile_Delete_Click();
    void MnuFile_AddMOD_Click();

    // ---- CFG list ----
    void Cfg_MouseUp(int button);
    void MnuCfg_AddCfgFile_Click();
    void MnuCfg_EditCfgFile_Click();
    void MnuCfg_DeleteCfgFile_Click();
    void FillCfgFileList();
    QListWidget* CfgList() const { return Cfg; }

    // ---- The document file and the ten lists. Both leave LastErrorText on failure. ----
    bool LoadConfigDocument(const QString& path);
    bool SaveConfigDocument(const QString& path);
    // Saves the lists to the open document (panel 4); refuses when the lists do not hold that file.
    bool SaveOpenDocument();
    // Absolute path of a document of the Data folder, and of the open document.
    QString DocumentFilePath(const QString& fileName) const;
    QString OpenDocumentFilePath() const;
    void ClearCategoryLists();
    // The file the lists were last filled from (absolute; empty once they were emptied), and whether
    // that load stopped early, so that its first rewrite keeps the original as NAME.bak.
    QString listsLoadedFrom;
    bool listsLoadIncomplete = false;
    // CommonDialog1's start folder: Open sets it, Save As keeps it.
    QString commonDialogStartFolder;

private:
    QIcon Img_Tarvane(int image) const { return images.value(image - 1); }
    // Pops a menu up at the mouse position through the dialogs service.
    void PopupMenu(QMenu* menu);

    Services& services_;
    // The bytes of the last save of the open document: the next save writes into them, so saving a large
    // document again takes no fresh memory. Let go when the lists are emptied.
    QByteArray saveBuffer_;
};
