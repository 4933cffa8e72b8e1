#pragma once
// The main window: its panes and their geometry, the menu bar's menus, the toolbar and the status bar,
// placement, start-up and exit. Each tab's owner builds and wires the controls of its tab.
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

#include "app/MainLayout.h"
#include "documents/DocumentCommands.h"
#include "services/CategoryLists.h"
#include "widgets/TabControl.h"

class AppServices;
class BotsCommands;
class EditMenuCommands;
class HoverButton;
class MapsCommands;
class OptionsHelpCommands;
class QUdpSocket;
class RemoteConsoleCommands;
class RowCommands;
class ServerConfigCommands;
class ToolbarCommands;
class SettingsListCommands;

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

// The window lays out the panes; each tab's owner builds the controls of its tab. The program makes the
// owners and the other command objects into them (App::ComposeMainWindow), and the window holds them.
class Frm_Tarvane : public QMainWindow {
    Q_OBJECT
  public:
    explicit Frm_Tarvane(AppServices& app);
    ~Frm_Tarvane() override;
    // Load step: the catalogue, the Command Line tab, the clipboard.
    void Load();

    AppServices& app() { return app_; }

    // ---- The window's own controls ----
    QWidget* Client = nullptr;  // the client area; geometry below is relative to it
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanels[4] = {};
    QLabel* ImgTarvane = nullptr;
    SeparatorBar* Seperator = nullptr;
    QFrame* ToolbarUpDown = nullptr;
    HoverButton* CmdBold = nullptr;
    HoverButton* CmdNormal = nullptr;
    HoverButton* CmdCalculator = nullptr;
    QFrame* Line1[8] = {};

    QFrame* CvarHolder = nullptr;  // the settings lists' owner builds the inline editor in it

    QWidget* Holder = nullptr;
    TabControl* TabMain = nullptr;
    QPlainTextEdit* TxtHelp = nullptr;
    // Image list: index 1..4 ("Icon1".."Icon4").
    QIcon Img_Tarvane(int image) const;

    // The menu bar's menus, which their owners fill: File the documents, Edit its commands (then the
    // remote console), Options and Help theirs, Database the bots, Run the server configuration (then the
    // remote console).
    QMenu* MnuFile = nullptr;
    QMenu* MnuEdit = nullptr;
    QMenu* MnuOption = nullptr;
    QMenu* MnuDatabase = nullptr;
    QMenu* MnuRun = nullptr;
    QMenu* MnuHelp = nullptr;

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
    void MnuFile_Exit_Click();
    // The state ExitProgram stores: 0 normal, 1 minimised, 2 maximised.
    int WindowStatus() const;

    // ---- The divider ----
    void Seperator_MouseMove(int button, int xPixels);

    // ---- Documents (documents): the catalogue tree, the File menu, the CFG list, the open document ----
    DocumentCommands* documents = nullptr;

    // ---- Settings lists (settings_lists): the inline editor, the lists' events, Edit on a settings list
    // ----
    SettingsListCommands* settingsCommands = nullptr;

    // ---- The Edit menu: Add, Edit and Delete handed to the current tab's owner ----
    EditMenuCommands* editCommands = nullptr;

    // ---- The toolbar's buttons ----
    ToolbarCommands* toolbar = nullptr;

    // ---- The Options and Help menus ----
    OptionsHelpCommands* optionsHelp = nullptr;

    // ---- Row operations (row_ops): bold and normal, copy and paste, separators, up and down ----
    RowCommands* rowCommands = nullptr;

    // ---- Server configuration (server_config): Tarvane.cfg, Run and Show config file ----
    ServerConfigCommands* serverConfig = nullptr;

    // ---- Maps (map_rotation): the Maps tab, its list, popup and commands ----
    MapsCommands* mapsCommands = nullptr;

    // ---- Bots (bot_management): the bot list, its name box and popup MnuBots, the Database menu ----
    BotsCommands* botsCommands = nullptr;

    // ---- Remote console (remote_console): Send, Receive, Start remote control ----
    RemoteConsoleCommands* remoteConsole = nullptr;

    // The ten category lists, as the commands get them; a list not built yet is nullptr.
    ::CategoryLists Lists() const;

    // What the controls that need a document and the status bar show, as the documents tell it.
    void ShowDocumentState(DocumentUiState state, bool consoleKept);
    void ShowOpenDocument(const DocumentIdentity& opened);

  protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool event(QEvent*) override;

  private:
    // Places a tab's lists, built the first time it is shown.
    void ShowBuiltPage(int tab);
    void BuildControls();
    void BuildMenus();
    // The inline editor's row as its owner built it.
    void KeepEditorRow();
    void WireEvents();
    void OrderFocus();

    AppServices& app_;
    bool exiting_ = false;
    bool checkingGameFolder_ = false;
    // The stored outer bounds, fitted to the window's frame once that is known (FitStoredOuterBounds).
    QRect pendingOuterBounds_;
    void FitStoredOuterBounds();
    // The bounds as fitted and the frame they were fitted to: a window manager that frames a restored
    // window anew after it first reported the frame gets them fitted again, for a while after the fit and
    // while the window stays in its normal state.
    QRect fittedOuterBounds_;
    QMargins fittedFrame_;
    int refitChecksLeft_ = 0;
    void RefitIfReframed();
    // Set while another program has the focus: coming back from it is no activation of ours.
    bool fromOtherProgram_ = false;
    QIcon images_[4];
    // The inline editor's row as built; the layout shares out the frame's width from it.
    struct EditorRow {
        int frameWidth = 0;
        QRect cvar, valueLabel, value, upDown, ok, send;
    } editorRow_;
    void PlaceEditorRow();
};
