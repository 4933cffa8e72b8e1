#pragma once
// The server configuration's commands: writing Tarvane.cfg (and pbsv.cfg) from the open document's
// lists, Run > "Start Quake III Arena" and Options > "Show config file".
#include <QObject>
#include <QString>
#include <functional>

class Services;
class DocumentCommands;
class QAction;
class QListWidget;
class QMenu;
class QWidget;
class TabControl;

// The main window's controls the commands act on.
struct ServerConfigControls {
    QWidget* window = nullptr;  // parent of the boxes; minimised after a start when the options say so
    TabControl* TabMain = nullptr;
    QListWidget* Cfg = nullptr;
    QMenu* MnuRun = nullptr;  // the menu bar's Run menu, where it puts Start Quake III Arena
    // The owner of the open document: its node, its state and the save prompt.
    DocumentCommands* documents = nullptr;
    // After a start without "Minimized Tarvane": closes the main window the normal way, which ends
    // the program.
    std::function<void()> closeAfterStart;
};

// How a write of the server's configuration ended; on failure, the text the calling command shows.
struct ServerConfigWrite {
    bool ok = true;
    QString lastErrorText;
    explicit operator bool() const { return ok; }
};

class ServerConfigCommands : public QObject, private ServerConfigControls {
    Q_OBJECT
  public:
    ServerConfigCommands(Services& services, const ServerConfigControls& controls);

    // With a document, or what a failed load read.
    QAction* MnuRun_StartQuakeIIIArena = nullptr;

    void MnuRun_StartQuakeIIIArena_Click();  // StartGame
    void MnuOption_Showconfigfile_Click();   // ShowServerConfig
    // Writes Tarvane.cfg (and pbsv.cfg when switched on) into the program folder from the lists and
    // rebuilds GameCommandLine. Fails with the text to show; an empty Maps list also shows the Maps tab.
    // commandLineComment adds the COMMANDLINE section.
    ServerConfigWrite WriteServerConfig(bool commandLineComment);

    // The game's command line of the last configuration written, which the start runs.
    QString GameCommandLine;

  private:
    // After a failed load the lists hold only the rows read before the fault, or nothing: says so, with
    // what does not happen, and returns true.
    bool RefuseIncompleteLists(const QString& consequence);
    // False when the server's port is taken on this machine and the operator did not choose to start
    // another server anyway.
    bool ConfirmPortTaken();

    Services& services_;
    // The port of the last configuration written (0: unknown).
    quint16 serverPort_ = 0;
};
