#pragma once
// The main window's remote console commands: send the editor's setting to the server the open document
// names, ask the server for it, and open the remote console window. Owns the main window's socket, and
// builds and wires its controls: the Send button in the editor's frame, the Edit menu's "Send setting to
// server" and "Receive setting from server", and the Run menu's "Start remote control".
#include <QByteArray>
#include <QObject>
#include <deque>
#include <functional>

class Services;
class Frm_Remote;
template <typename Row>
class RowList;
struct SettingRow;
class QAction;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;
class RconSocket;

class RemoteConsoleCommands : public QObject {
    Q_OBJECT
  public:
    // The main window's controls the commands act on.
    struct Controls {
        QWidget* window = nullptr;       // parent of the boxes
        QWidget* editorFrame = nullptr;  // the inline editor's frame, which holds Send
        QWidget* sendAfter = nullptr;    // the Tab key goes from it to Send
        // The menus its items go into, each before the given item (at the end when none).
        QMenu* MnuEdit = nullptr;
        QAction* editBefore = nullptr;
        QMenu* MnuRun = nullptr;
        QAction* runBefore = nullptr;
        // The rows the target is read from: net_ip and net_port, and rconpassword.
        const RowList<SettingRow>* CommandLine = nullptr;
        const RowList<SettingRow>* Server = nullptr;
        // The inline editor's cvar name and value as they stand.
        std::function<QString()> editorCvar;
        std::function<QString()> editorValue;
        // Commits the inline editor to its row before the setting is sent.
        std::function<void()> CommitEditorToRow;
    };
    // remote finds the remote console window, made on first use.
    RemoteConsoleCommands(Services& services, const Controls& controls, std::function<Frm_Remote&()> remote);

    QPushButton* CmdSend = nullptr;  // in the editor's frame; the main window places it
    QAction* MnuEdit_SendToServer = nullptr;
    QAction* MnuEdit_ReceiveFromServer = nullptr;
    QAction* MnuRun_StartRemoteControl = nullptr;

    RconSocket* DataControl = nullptr;  // the main window's own socket
    QByteArray RconHeader;              // the bytes that begin each datagram it sends

    // Replies that arrive while a box is open wait for it, at most this many; the rest are dropped and
    // counted. 64 holds the pieces of the longest usual answer (a "cvarlist" of some 40 datagrams of about
    // 1 KB) and keeps at most 4 MB of 64 KB datagrams; nobody answers more boxes than that.
    static constexpr int kWaitingRepliesMax = 64;

    void CmdSend_Click();  // SendCvarToServer
    // Send and its menu items work on an open document; a delete leaves the menu items as they were
    // (menuKept).
    void ShowDocumentState(bool open, bool menuKept);
    void MnuEdit_SendToServer_Click();
    void MnuEdit_ReceiveFromServer_Click();
    void MnuRun_StartRemoteControl_Click();
    void ShowServerReply(const QByteArray& datagram);

  private:
    void SendToServer(bool withValue);
    // Host and port from the last "net_ip" / "net_port" rows of the Command Line list, the password from
    // the last "rconpassword" row of the Server list. False (after the failure's box) on a bad port.
    bool ResolveRconTarget(QString* password);
    void ShowFailure(const QString& text);
    // Shows the waiting replies one box after another, until none waits.
    void ShowWaitingReplies();
    // The text of a reply's box: the cleaned reply, or the editor's setting when the reply holds no text.
    QString ReplyText(const QByteArray& datagram) const;

    Services& services_;
    std::function<Frm_Remote&()> remote_;
    Controls w_;
    // Runs from a send until the first datagram of the answer; at its end the operator is told.
    QTimer* answerWait_ = nullptr;
    // Replies waiting for their box, oldest first, and those dropped since the last box was shown.
    std::deque<QByteArray> waitingReplies_;
    int droppedReplies_ = 0;
    // Set while one of the commands' boxes is open, or the waiting replies' boxes are due.
    bool boxBusy_ = false;
};
