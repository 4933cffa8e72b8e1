// Send and Receive of one setting from the main window, through the main window's own socket.
#include "remote_console/RemoteConsoleCommands.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "records/RowListModel.h"
#include "remote_console/Frm_Remote.h"
#include "remote_console/RconDatagram.h"
#include "remote_console/RconSocket.h"
#include "services/Services.h"

namespace {

QAction* InsertMenuItem(QMenu* menu, QAction* before, const char* caption, const char* name) {
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, a);
    return a;
}

}  // namespace

RemoteConsoleCommands::RemoteConsoleCommands(Services& services, const Controls& controls,
                                             std::function<Frm_Remote&()> remote)
    : QObject(controls.window), services_(services), remote_(std::move(remote)), w_(controls) {
    CmdSend = new QPushButton(QStringLiteral("Send"), w_.editorFrame);
    CmdSend->setObjectName(QStringLiteral("CmdSend"));
    CmdSend->setAutoDefault(false);
    CmdSend->setGeometry(TwipRect{5220, 600, 1035, 315}.ToPixels());
    // Made after the lists: the Tab key still goes from the editor's Ok to Send.
    if (w_.sendAfter) QWidget::setTabOrder(w_.sendAfter, CmdSend);
    MnuEdit_SendToServer =
        InsertMenuItem(w_.MnuEdit, w_.editBefore, "Send setting to server", "MnuEdit_SendToServer");
    MnuEdit_ReceiveFromServer =
        InsertMenuItem(w_.MnuEdit, w_.editBefore, "Receive setting from server", "MnuEdit_ReceiveFromServer");
    MnuRun_StartRemoteControl =
        InsertMenuItem(w_.MnuRun, w_.runBefore, "Start remote control", "MnuRun_StartRemoteControl");
    connect(CmdSend, &QPushButton::clicked, this, &RemoteConsoleCommands::CmdSend_Click);
    connect(MnuEdit_SendToServer, &QAction::triggered, this,
            &RemoteConsoleCommands::MnuEdit_SendToServer_Click);
    connect(MnuEdit_ReceiveFromServer, &QAction::triggered, this,
            &RemoteConsoleCommands::MnuEdit_ReceiveFromServer_Click);
    connect(MnuRun_StartRemoteControl, &QAction::triggered, this,
            &RemoteConsoleCommands::MnuRun_StartRemoteControl_Click);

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

void RemoteConsoleCommands::ShowDocumentState(bool open, bool menuKept) {
    CmdSend->setEnabled(open);
    if (menuKept) return;
    MnuEdit_SendToServer->setEnabled(open);
    MnuEdit_ReceiveFromServer->setEnabled(open);
}

void RemoteConsoleCommands::ShowFailure(const QString& text) {
    // Replies that come while this box is open wait for it, as for a reply's box.
    const bool wasBusy = std::exchange(boxBusy_, true);
    services_.dialogs().Message(w_.window, text, MsgButtons::Ok, MsgIcon::Information);
    boxBusy_ = wasBusy;
    if (!boxBusy_ && !waitingReplies_.empty()) {
        boxBusy_ = true;
        QTimer::singleShot(0, this, &RemoteConsoleCommands::ShowWaitingReplies);
    }
}

bool RemoteConsoleCommands::ResolveRconTarget(QString* password) {
    for (const SettingRow& row : w_.CommandLine->Rows()) {
        const QString name = row.cvar.toLower();
        if (name == QLatin1String("net_ip")) {
            DataControl->SetRemoteHost(row.value);
        } else if (name == QLatin1String("net_port")) {
            QString error;
            if (!DataControl->SetRemotePort(row.value, &error)) {
                ShowFailure(error);
                return false;
            }
        }
    }
    password->clear();
    for (const SettingRow& row : w_.Server->Rows())
        if (row.cvar.toLower() == QLatin1String("rconpassword")) *password = row.value;
    return true;
}

void RemoteConsoleCommands::SendToServer(bool withValue) {
    // A wait of an earlier send ends here: this send has a target of its own.
    answerWait_->stop();
    w_.CommitEditorToRow();
    RconHeader = MakeRconHeader();
    QString password;
    if (!ResolveRconTarget(&password)) return;
    // The editor's texts as they stand: not trimmed, the name in the case it was typed.
    QString command = w_.editorCvar();
    if (withValue) command += u' ' + w_.editorValue();
    QString error;
    if (!DataControl->SendData(RconDatagram(RconHeader, password, RconForm::Plain, command), &error)) {
        ShowFailure(error);
        return;
    }
    answerWait_->start();
}

void RemoteConsoleCommands::CmdSend_Click() { SendToServer(true); }
void RemoteConsoleCommands::MnuEdit_SendToServer_Click() { CmdSend_Click(); }
void RemoteConsoleCommands::MnuEdit_ReceiveFromServer_Click() { SendToServer(false); }

void RemoteConsoleCommands::ShowServerReply(const QByteArray& datagram) {
    // Every datagram gets a box of its own, one box at a time. A box opened here, inside the socket's read,
    // would hold the reading up while it is open, and a flood would pile up unseen in the system's buffer
    // and overflow it without a word. So the datagram waits its turn here, bounded, the socket is read on,
    // and the boxes open from the event loop one after the other.
    if (waitingReplies_.size() >= std::size_t(kWaitingRepliesMax)) {
        ++droppedReplies_;
        return;
    }
    waitingReplies_.push_back(datagram);
    if (boxBusy_) return;
    boxBusy_ = true;
    QTimer::singleShot(0, this, &RemoteConsoleCommands::ShowWaitingReplies);
}

QString RemoteConsoleCommands::ReplyText(const QByteArray& datagram) const {
    const QString cleaned = CleanServerReply(RconReplyText(datagram));
    return !cleaned.isEmpty() ? cleaned
                              : QStringLiteral("The cvar ") + w_.editorCvar() +
                                    QStringLiteral(" is set to ") + w_.editorValue();
}

void RemoteConsoleCommands::ShowWaitingReplies() {
    while (!waitingReplies_.empty()) {
        QString text = ReplyText(waitingReplies_.front());
        waitingReplies_.pop_front();
        if (droppedReplies_ > 0) {
            // On a line of its own after a blank one; a reply mostly ends with its line end already. "At
            // least": what the system's buffer dropped before it was read is counted by no one.
            if (!text.endsWith(QLatin1String("\r\n"))) text += QLatin1String("\r\n");
            text += droppedReplies_ == 1
                        ? QStringLiteral("\r\nAt least 1 more reply came meanwhile and was dropped.")
                        : QStringLiteral("\r\nAt least %1 more replies came meanwhile and were dropped.")
                              .arg(droppedReplies_);
            droppedReplies_ = 0;
        }
        services_.dialogs().Message(w_.window, text, MsgButtons::Ok, MsgIcon::Information);
    }
    boxBusy_ = false;
}

void RemoteConsoleCommands::MnuRun_StartRemoteControl_Click() {
    Frm_Remote& remote = remote_();
    remote.show();
    remote.raise();
    remote.activateWindow();
}
