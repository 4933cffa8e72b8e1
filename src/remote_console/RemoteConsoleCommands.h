#pragma once
// The main window's remote console commands: send the editor's setting to the server the open document
// names, ask the server for it, and open the remote console window. Owns the main window's socket.
#include <QByteArray>
#include <QObject>

class App;
class Frm_Tarvane;
class RconSocket;

class RemoteConsoleCommands : public QObject {
    Q_OBJECT
public:
    RemoteConsoleCommands(App& app, Frm_Tarvane& window);

    RconSocket* DataControl = nullptr;  // the main window's own socket

    void CmdSend_Click();  // SendCvarToServer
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

    App& app_;
    Frm_Tarvane& w_;
};
