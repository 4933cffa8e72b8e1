#pragma once
// The Options and Help menus: the options dialog, the scanners, Show config file, Reset Tarvane, About,
// the web sites and the search for a new version.
#include <QObject>

class AppServices;
class DocumentCommands;
class QAction;
class QMenu;
class QWidget;
class ServerConfigCommands;

class OptionsHelpCommands : public QObject {
    Q_OBJECT
  public:
    // Fills the menu bar's two menus; the window is the parent of the boxes.
    OptionsHelpCommands(AppServices& app, QWidget* window, QMenu* MnuOption, QMenu* MnuHelp,
                        DocumentCommands& documents, ServerConfigCommands& serverConfig);

    QAction* MnuOption_Settings = nullptr;
    QAction* MnuOption_Scanformaps = nullptr;
    QAction* MnuOption_Scanforbots = nullptr;
    QAction* MnuOption_Showconfigfile = nullptr;  // with a document, or what a failed load read
    QAction* MnuOption_ClearRegister = nullptr;
    QAction* MnuHelp_About = nullptr;
    QMenu* MnuHelp_GotoWebsite = nullptr;
    QAction* MnuHelp_TarvaneWebsite = nullptr;
    QAction* MnuHelp_QuakeIIIArenaWebsite = nullptr;
    QAction* MnuHelp_FragmoorWebsite = nullptr;
    QAction* MnuHelp_SearchForNewVersion = nullptr;

    void MnuOption_Settings_Click();
    void MnuOption_Scanformaps_Click();
    void MnuOption_Scanforbots_Click();
    void MnuOption_ClearRegister_Click();
    void MnuHelp_About_Click();
    void MnuHelp_TarvaneWebsite_Click();
    void MnuHelp_QuakeIIIArenaWebsite_Click();
    void MnuHelp_FragmoorWebsite_Click();
    void MnuHelp_SearchForNewVersion_Click();

  private:
    AppServices& app_;
    QWidget* window_;
    DocumentCommands& documents_;
};
