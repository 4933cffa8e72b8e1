#pragma once
// The main window: catalogue tree, inline cvar editor, category tabs with their lists, toolbar,
// status bar and menus. Command handlers of each subsystem are defined in that subsystem's folder.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/ListView.h"
#include "app/MainLayout.h"
#include "app/TabControl.h"

class App;
class BotsCommands;
class HoverButton;
class MapsCommands;
class QUdpSocket;
class RemoteConsoleCommands;

// The divider between the tree and the right pane.
class SeparatorBar : public QFrame {
    Q_OBJECT
public:
    explicit SeparatorBar(QWidget* parent) : QFrame(parent) {}
signals:
    // Button code (1 left, 2 right, 4 middle, summed) and x within the divider in pixels.
    void MouseMove(int button, int x);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
};

enum class DocumentUiState { DocumentOpenState, NothingOpenState, LoadFailedState };

class Frm_Tarvane : public QMainWindow {
    Q_OBJECT
public:
    explicit Frm_Tarvane(App& app);
    ~Frm_Tarvane() override;
    // Load step: the catalogue, tab 0, the clipboard.
    void Load();

    App& app() { return app_; }

    // ---- Controls (other windows reach them, as the system does) ----
    QWidget* Client = nullptr;  // the client area; geometry below is relative to it
    QToolBar* Toolbar1 = nullptr;
    QList<QAction*> ToolbarButtons;  // positions 1..14 at index 0..13; separators included
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[4] = {};
    QLabel* ImgTarvane = nullptr;
    ListView* fs_game = nullptr;
    SeparatorBar* Seperator = nullptr;
    QFrame* ToolbarUpDown = nullptr;
    HoverButton* CmdBold = nullptr;
    HoverButton* CmdNormal = nullptr;
    HoverButton* CmdCalculator = nullptr;
    QFrame* Line1[8] = {};

    QFrame* CvarHolder = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CmbSet = nullptr;
    QComboBox* CmbCvar = nullptr;
    QLineEdit* TxtValue = nullptr;
    QScrollBar* UpDown1 = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CmdSend = nullptr;

    QWidget* Holder = nullptr;
    TabControl* TabMain = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    ListView* CommandLine = nullptr;
    ListView* Server = nullptr;
    ListView* Network = nullptr;
    ListView* Game = nullptr;
    ListView* Q3Mod = nullptr;
    ListView* Manual_Bots = nullptr;
    ListView* Bots_Settings = nullptr;
    ListView* Maps = nullptr;
    ListView* pb = nullptr;
    ListView* Info = nullptr;
    QListWidget* Cfg = nullptr;
    QLabel* ColorName = nullptr;

    // Image list: index 1..4 ("Icon1".."Icon4").
    QIcon Img_Tarvane(int image) const;

    // Menus.
    QMenu* MnuFile = nullptr;
    QAction* MnuFile_AddConfigFile = nullptr;
    QAction* MnuFile_OpenConfigFile = nullptr;
    QAction* MnuFile_Sep1 = nullptr;
    QAction* MnuFile_Save = nullptr;
    QAction* MnuFile_SaveConfigFileAs = nullptr;
    QAction* MnuFile_Sep2 = nullptr;
    QAction* MnuFile_EditName = nullptr;
    QAction* MnuFile_Delete = nullptr;
    QAction* MnuFile_Sep3 = nullptr;
    QAction* MnuFile_AddMOD = nullptr;
    QAction* MnuFile_Sep4 = nullptr;
    QAction* MnuFile_Exit = nullptr;

    QMenu* MnuEdit = nullptr;
    QAction* MnuEdit_New = nullptr;
    QAction* MnuEdit_Edit = nullptr;
    QAction* MnuEdit_Copy = nullptr;
    QAction* MnuEdit_Paste = nullptr;
    QAction* MnuEdit_Separator = nullptr;
    QAction* MnuEdit_Bold = nullptr;
    QAction* MnuEdit_Normal = nullptr;
    QAction* MnuEdit_Search = nullptr;
    QAction* MnuEdit_Delete = nullptr;
    QAction* MnuEdit_SendToServer = nullptr;
    QAction* MnuEdit_ReceiveFromServer = nullptr;

    QMenu* MnuOption = nullptr;
    QAction* MnuOption_Settings = nullptr;
    QAction* MnuOption_Scanformaps = nullptr;
    QAction* MnuOption_Scanforbots = nullptr;
    QAction* MnuOption_Showconfigfile = nullptr;
    QAction* MnuOption_ClearRegister = nullptr;

    QMenu* MnuDatabase = nullptr;
    QAction* MnuDatabase_LocalBotDatabase = nullptr;
    QAction* MnuDatabase_InternetBotDatabase = nullptr;

    QMenu* MnuRun = nullptr;
    QAction* MnuRun_StartQuakeIIIArena = nullptr;
    QAction* MnuRun_StartRemoteControl = nullptr;

    QMenu* MnuHelp = nullptr;
    QAction* MnuHelp_About = nullptr;
    QMenu* MnuHelp_GotoWebsite = nullptr;
    QAction* MnuHelp_TarvaneWebsite = nullptr;
    QAction* MnuHelp_QuakeIIIArenaWebsite = nullptr;
    QAction* MnuHelp_FragmoorWebsite = nullptr;
    QAction* MnuHelp_SearchForNewVersion = nullptr;


    QMenu* MnuCfg = nullptr;  // popup only
    QAction* MnuCfg_AddCfgFile = nullptr;
    QAction* MnuCfg_EditCfgFile = nullptr;
    QAction* MnuCfg_DeleteCfgFile = nullptr;

    // ---- Geometry ----
    MainGeometry geometryTwips;
    void LayoutMainWindow();
    void ApplyGeometry();
    double TabHeightTwips() const;

    // ---- Start-up and shutdown (app) ----
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    void CheckGameFolder();
    // False when a save the operator asked for failed: the window then stays open with the document.
    bool ExitProgram();
    // Closes the window the normal way, which runs ExitProgram.
    void CloseMainWindow();
    // The state ExitProgram stores: 0 normal, 1 minimised, 2 maximised.
    int WindowStatus() const;

    // ---- Toolbar, Help and Options menus (app) ----
    void Toolbar1_ButtonClick(QAction* button);
    void MnuHelp_About_Click();
    void MnuHelp_TarvaneWebsite_Click();
    void MnuHelp_QuakeIIIArenaWebsite_Click();
    void MnuHelp_FragmoorWebsite_Click();
    void MnuHelp_SearchForNewVersion_Click();
    void MnuOption_Settings_Click();
    void MnuOption_Scanformaps_Click();
    void MnuOption_Scanforbots_Click();
    void MnuOption_ClearRegister_Click();
    void Seperator_MouseMove(int button, int xPixels);
    // Pops a menu up at the mouse position through the dialogs service.
    void PopupMenu(QMenu* menu);

    // ---- Documents and catalogue (documents) ----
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
    void fs_game_NodeClick();
    void fs_game_Collapse();
    void fs_game_Mouse(int button);
    void ApplyTreeSelection();
    void SetDocumentUiState(DocumentUiState state);
    void WarnIfModFolderMissing(QTreeWidgetItem* modNode);
    // Resolves unsaved changes before the open document is left. False when the operator chose to save and
    // the save failed: the document stays marked as changed and the caller must not leave it.
    bool ConfirmSaveIfModified();
    void MnuFile_AddConfigFile_Click();
    void MnuFile_OpenConfigFile_Click();
    void MnuFile_Save_Click();
    void MnuFile_SaveConfigFileAs_Click();
    void MnuFile_EditName_Click();
    void MnuFile_Delete_Click();
    void MnuFile_AddMOD_Click();
    void MnuFile_Exit_Click();
    void MnuCfg_AddCfgFile_Click();
    void MnuCfg_EditCfgFile_Click();
    void MnuCfg_DeleteCfgFile_Click();
    void FillCfgFileList();
    // The document file and the ten lists (DocumentLists.cpp). Both leave LastErrorText on failure.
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

    // ---- Settings lists and editor (settings_lists) ----
    ListView* VisibleSettingsList() const;
    void LoadRowIntoEditor(ListView* list);
    void ShowRowToolTipAndMenu(ListView* list, int button);
    void EditRowOnDoubleClick();
    void Bots_Settings_GotFocus();
    void Cfg_MouseUp(int button);
    void CmdBold_Click();
    void CmdNormal_Click();
    void CmdCalculator_Click();
    void OkButton_Click();  // CommitEditorToRow
    // UpDown1's arrows: the value one up or down when it is a whole number.
    void UpDown1_Step(int action);
    void CommitEditorToRow();
    void ClearEditorOnTabChange();
    void MnuEdit_New_Click();
    void MnuEdit_Edit_Click();
    void MnuEdit_Delete_Click();
    void MnuEdit_Search_Click();
    // The Edit commands behind Add, Edit and Delete, dispatched on the current tab.
    void AddNewRow();
    void EditSelectedRow();
    void DeleteSelectedRow();
    // Empties the editor's type, cvar and value; the editor then holds no row, so Ok writes nothing.
    void EmptyInlineEditor();
    // The row the editor was loaded from while it is still in the current tab's list, else nullptr.
    QTreeWidgetItem* EditorRow() const;
    quint64 editorRowToken = 0;  // mark of the row loaded into the editor; no row has it after a clear

    // ---- Row operations (row_ops) ----
    void MnuEdit_Bold_Click();
    void MnuEdit_Normal_Click();
    void MnuEdit_Copy_Click();
    void MnuEdit_Paste_Click();
    void MnuEdit_Separator_Click();
    void MoveRowUp();
    void MoveRowDown();
    void SetRowBold(bool bold);
    void MoveRow(int step);  // -1 up, +1 down

    // ---- Server configuration and launch (server_config) ----
    void MnuRun_StartQuakeIIIArena_Click();  // StartGame
    void MnuOption_Showconfigfile_Click();   // ShowServerConfig
    // Writes Tarvane.cfg (and pbsv.cfg when switched on) into the program folder from the lists and
    // rebuilds GameCommandLine. False with LastErrorText set on failure; an empty Maps list also
    // shows the Maps tab. commandLineComment adds the COMMANDLINE section.
    bool WriteServerConfig(bool commandLineComment);

    // ---- Maps (map_rotation): the list's popup and commands ----
    MapsCommands* mapsCommands = nullptr;

    // ---- Bots (bot_management): the bot list's events, its popup MnuBots and the Database menu ----
    BotsCommands* botsCommands = nullptr;

    // ---- Remote console (remote_console): Send, Receive, Start remote control ----
    RemoteConsoleCommands* remoteConsole = nullptr;

    // The ten category lists in document order.
    QList<ListView*> CategoryLists() const;
    // The eight settings lists in document order.
    QList<ListView*> SettingsLists() const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildToolbar();
    void WireEvents();
    ListView* MakeSettingsList(int tab);
    ListView* MakeReportList(int tab, const QStringList& headers);

    App& app_;
    bool exiting_ = false;
    bool checkingGameFolder_ = false;
    // The stored outer bounds, fitted to the window's frame once that is known (FitStoredOuterBounds).
    QRect pendingOuterBounds_;
    void FitStoredOuterBounds();
    // Set while another program has the focus: coming back from it is no activation of ours.
    bool fromOtherProgram_ = false;
    QIcon images_[4];
};
