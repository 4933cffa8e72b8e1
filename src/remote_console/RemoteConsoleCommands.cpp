// Send and Receive of one setting from the main window, through the main window's own socket.
#include "remote_console/RemoteConsoleCommands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "platform/Dialogs.h"
#include "records/ListRows.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconDatagram.h"
#include "remote_console/RconSocket.h"
#include "services/Services.h"
#include "widgets/ListView.h"

RemoteConsoleCommands::RemoteConsoleCommands(Services& services, const Controls& controls)
    : QObject(controls.window), services_(services), w_(controls) {
    DataControl = new RconSocket(this);
    answerWait_ = new QTimer(this);
    answerWait_->setSingleShot(true);
    answerWait_->setInterval(kRconAnswerWaitMs);
    // The server answers every command, if only with an empty print: silence means nobody is there.
    connect(answerWait_, &QTimer::timeout, this,
            [this] { ShowFailure(NoAnswerText(DataControl->RemoteHost(), DataControl->RemotePort())); });
    connect(DataControl, &RconSocket::DataArrival, answerWait_, &QTimer::stop);
    connect(DataControl, &RconSocket::DataArrival, this, &RemoteConsoleCommands::ShowServerReply);
}

void RemoteConsoleCommands::ShowFailure(const QString& text) {
    services_.dialogs().Message(w_.window, text, MsgButtons::Ok, MsgIcon::Information);
}

bool RemoteConsoleCommands::ResolveRconTarget(QString* password) {
    for (int i = 0; i < w_.CommandLine->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = w_.CommandLine->topLevelItem(i);
        const QString name = ItemTag(row, 2).toLower();
        if (name == QLatin1String("net_ip")) {
            DataControl->SetRemoteHost(row->text(2));
        } else if (name == QLatin1String("net_port")) {
            QString error;
            if (!DataControl->SetRemotePort(row->text(2), &error)) {
                ShowFailure(error);
                return false;
            }
        }
    }
    password->clear();
    for (int i = 0; i < w_.Server->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = w_.Server->topLevelItem(i);
        if (ItemTag(row, 2).toLower() == QLatin1String("rconpassword")) *password = row->text(2);
    }
    return true;
}

void RemoteConsoleCommands::SendToServer(bool withValue) {
    // A wait of an earlier send ends here: this send has a target of its own.
    answerWait_->stop();
    w_.CommitEditorToRow();
    services_.state.RconHeader = MakeRconHeader();
    QString password;
    if (!ResolveRconTarget(&password)) return;
    // The editor's texts as they stand: not trimmed, the name in the case it was typed.
    QString command = w_.CmbCvar->currentText();
    if (withValue) command += u' ' + w_.TxtValue->text();
    QString error;
    if (!DataControl->SendData(RconDatagram(services_.state.RconHeader, password, RconForm::Plain, command),
                               &error)) {
        ShowFailure(error);
        return;
    }
    answerWait_->start();
}

void RemoteConsoleCommands::CmdSend_Click() { SendToServer(true); }
void RemoteConsoleCommands::MnuEdit_SendToServer_Click() { CmdSend_Click(); }
void RemoteConsoleCommands::MnuEdit_ReceiveFromServer_Click() { SendToServer(false); }

void RemoteConsoleCommands::ShowServerReply(const QByteArray& datagram) {
    const QString cleaned = CleanServerReply(RconReplyText(datagram));
    const QString text = !cleaned.isEmpty() ? cleaned
                                            : QStringLiteral("The cvar ") + w_.CmbCvar->currentText() +
                                                  QStringLiteral(" is set to ") + w_.TxtValue->text();
    services_.dialogs().Message(w_.window, text, MsgButtons::Ok, MsgIcon::Information);
}

void RemoteConsoleCommands::MnuRun_StartRemoteControl_Click() {
    Frm_Remote& remote = services_.FrmRemote();
    remote.show();
    remote.raise();
    remote.activateWindow();
}
