// The remote console window. The password lives in the desktop's secret store; the options file holds
// only a marker for it (or, from earlier versions, a plain value that the next Ok moves into the store).
#include "remote_console/Frm_Remote.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/OptionsStore.h"
#include "remote_console/RconSocket.h"
#include "remote_console/RemoteCommandTree.h"
#include "remote_console/SecretStore.h"
#include "services/Services.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"

namespace {
const QString kPasswordKey = QStringLiteral("Rcon_Pass");
const QString kSeparator = QString(40, u'=') + QStringLiteral("\r\n");

QFrame* MakeDividerLine(QWidget* parent, double left, QPalette::ColorRole role) {
    auto* line = new QFrame(parent);
    line->setGeometry(TwipRect{left, 180, 15, 1020}.ToPixels());
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, line->palette().color(role));
    line->setPalette(p);
    return line;
}
}  // namespace

QString Frm_Remote::StoredPasswordMarker() { return QStringLiteral("@SecretStore"); }

Frm_Remote::Frm_Remote(Services& services)
    : FixedDialog(QStringLiteral("Frm_Remote"), 8490, 7650, services.MainWindowLookup()),
      services_(services) {}

void Frm_Remote::BuildControls() {
    Frm_Rcon = new QFrame(this);
    Frm_Rcon->setObjectName(QStringLiteral("Frm_Rcon"));
    Frm_Rcon->setFrameShape(QFrame::StyledPanel);
    Frm_Rcon->setGeometry(TwipRect{0, 0, 8475, 1275}.ToPixels());
    Label1 = MakeLabel(Frm_Rcon, "Label1", "Server IP", 960, 240);
    Txt_IP = MakeTextBox(Frm_Rcon, "Txt_IP", {1860, 180, 2595, 285});
    Label2 = MakeLabel(Frm_Rcon, "Label2", "Server Port", 840, 600);
    Txt_Port = MakeTextBox(Frm_Rcon, "Txt_Port", {1860, 540, 2595, 285});
    Label3 = MakeLabel(Frm_Rcon, "Label3", "Rcon Password", 480, 960);
    Txt_Passw = MakeTextBox(Frm_Rcon, "Txt_Passw", {1860, 900, 2595, 285});
    Txt_Passw->setEchoMode(QLineEdit::Password);
    // Captions end where their boxes begin, as the design's right-aligned labels do.
    for (QLabel* l : {Label1, Label2, Label3}) l->move(TwipsToPixels(1800) - l->width(), l->y());
    Line1[0] = MakeDividerLine(Frm_Rcon, 4620, QPalette::Mid);
    Line1[1] = MakeDividerLine(Frm_Rcon, 4635, QPalette::Light);
    Chk_Scroll = new QCheckBox(QStringLiteral("Scroll Data"), Frm_Rcon);
    Chk_Scroll->setObjectName(QStringLiteral("Chk_Scroll"));
    Chk_Scroll->move(TwipsToPixels(4800), TwipsToPixels(180));
    Chk_Scroll->adjustSize();
    ZendData = MakeTextBox(Frm_Rcon, "ZendData", {4800, 480, 3495, 285});
    Cmd_Send = MakeButton(Frm_Rcon, "Cmd_Send", "Send", {4800, 840, 1035, 315});
    Cmd_Status = MakeButton(Frm_Rcon, "Cmd_Status", "Status", {6000, 840, 1035, 315});
    Cmd_Info = MakeButton(Frm_Rcon, "Cmd_Info", "Info", {7200, 840, 1035, 315});

    Cmd_Server = new QTreeWidget(this);
    Cmd_Server->setObjectName(QStringLiteral("Cmd_Server"));
    Cmd_Server->setHeaderHidden(true);
    // Long names scroll sideways instead of being cut short.
    Cmd_Server->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Cmd_Server->header()->setStretchLastSection(false);
    Cmd_Server->setTextElideMode(Qt::ElideNone);
    Cmd_Server->setGeometry(TwipRect{0, 1320, 2955, 5835}.ToPixels());
    Cmd_Server->viewport()->installEventFilter(this);

    OntvData = new QPlainTextEdit(this);
    OntvData->setObjectName(QStringLiteral("OntvData"));
    OntvData->setReadOnly(true);
    // Nothing is undone in a read-only box, and an undo record of every reply would grow without end.
    OntvData->setUndoRedoEnabled(false);
    OntvData->setLineWrapMode(QPlainTextEdit::NoWrap);
    OntvData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OntvData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The console's fixed-pitch font is found and loaded when the window is first opened.
    WhenFirstShown(OntvData, [view = OntvData] {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(8.25);
        view->setFont(mono);
    });
    OntvData->setGeometry(TwipRect{3000, 1320, 5475, 5835}.ToPixels());

    Cmd_Ok = MakeButton(this, "Cmd_Ok", "Ok", {7260, 7260, 1035, 315});
    DataControl = new RconSocket(this);

    connect(Cmd_Send, &QPushButton::clicked, this, &Frm_Remote::Cmd_Send_Click);
    connect(Cmd_Status, &QPushButton::clicked, this, &Frm_Remote::Cmd_Status_Click);
    connect(Cmd_Info, &QPushButton::clicked, this, &Frm_Remote::Cmd_Info_Click);
    connect(Cmd_Ok, &QPushButton::clicked, this, &Frm_Remote::Cmd_Ok_Click);
    connect(DataControl, &RconSocket::DataArrivals, this, &Frm_Remote::DataControl_DataArrivals);
    statusAnswerWait_ = new QTimer(this);
    statusAnswerWait_->setSingleShot(true);
    statusAnswerWait_->setInterval(kRconAnswerWaitMs);
    // The server always answers "status": silence means nobody is there.
    connect(statusAnswerWait_, &QTimer::timeout, this,
            [this] { ShowFailure(NoAnswerText(DataControl->RemoteHost(), DataControl->RemotePort())); });
    connect(DataControl, &RconSocket::DataArrival, statusAnswerWait_, &QTimer::stop);
    connect(Txt_Passw, &QLineEdit::textEdited, this, [this] { passwordTyped_ = true; });
    FillControls();
}

Frm_Remote::~Frm_Remote() = default;

void Frm_Remote::Load() {
    secrets_ = services_.secretStore();
    if (!secrets_) secrets_ = new KeychainSecretStore(3000, this);
    OptionsStore& s = services_.optionsStore();
    serverIp_ = s.ReadOption(QStringLiteral("Server_IP"), QStringLiteral("localhost"));
    serverPort_ = s.ReadOption(QStringLiteral("Server_Port"), QStringLiteral("27960"));
    LoadPassword();
    RconHeader = MakeRconHeader();
}

void Frm_Remote::FillControls() {
    Txt_IP->setText(serverIp_);
    Txt_Port->setText(serverPort_);
    Txt_Passw->setText(password_);
    // Parents come before their children, so each node finds its parent among those already added.
    QHash<QString, QTreeWidgetItem*> added;
    for (const RemoteCommandNode& n : RemoteCommandTree()) {
        QTreeWidgetItem* parent = added.value(n.parent);
        if (!n.parent.isEmpty() && !parent) continue;  // a node whose parent is missing is skipped
        auto* item =
            parent ? new QTreeWidgetItem(parent, {n.text}) : new QTreeWidgetItem(Cmd_Server, {n.text});
        if (!added.contains(n.text)) added.insert(n.text, item);
    }
}

void Frm_Remote::LoadPassword() {
    const QString stored = services_.optionsStore().ReadOption(kPasswordKey, QString());
    if (stored != StoredPasswordMarker()) {
        SetPasswordText(stored);  // empty, or a plain value of an earlier version, moved at the next Ok
        return;
    }
    // Start-up does not wait: the box is filled when the store answers, unless the operator typed first.
    passwordUnread_ = true;
    secrets_->ReadSecret(kPasswordKey, [this](bool ok, const QString& secret) {
        if (!ok || passwordTyped_) return;
        SetPasswordText(secret);
        passwordUnread_ = false;
    });
}

void Frm_Remote::SetPasswordText(const QString& password) {
    // Kept for the box until the window is first built.
    password_ = password;
    if (ControlsBuilt()) Txt_Passw->setText(password);
}

void Frm_Remote::StorePassword(const QString& password) {
    OptionsStore& s = services_.optionsStore();
    if (password.isEmpty()) {
        // An emptied box removes the password: no copy stays behind in the store.
        s.WriteOption(kPasswordKey, QString());
        secrets_->DeleteSecret(kPasswordKey, [](bool) {});
        return;
    }
    secrets_->WriteSecret(kPasswordKey, password, [this](bool ok) {
        // Without a store the password is not stored at all: no clear value stays in the options file.
        services_.optionsStore().WriteOption(kPasswordKey, ok ? StoredPasswordMarker() : QString());
        if (ok || toldNoStore_) return;
        toldNoStore_ = true;
        services_.dialogs().Message(
            nullptr,
            QStringLiteral("No secret store answered on this desktop: the remote console "
                           "password is kept for this session only and is not stored."),
            MsgButtons::Ok, MsgIcon::Information);
    });
}

void Frm_Remote::ShowFailure(const QString& text) {
    services_.dialogs().Message(this, text, MsgButtons::Ok, MsgIcon::Information);
}

bool Frm_Remote::SendRcon(RconForm form, const QString& text) {
    // A wait of an earlier Status ends here: this send has a target of its own.
    statusAnswerWait_->stop();
    if (!Chk_Scroll->isChecked()) {
        ontvText_.clear();
        OntvData->clear();
    }
    DataControl->SetRemoteHost(Txt_IP->text());
    QString error;
    if (!DataControl->SetRemotePort(Txt_Port->text(), &error)) {
        ShowFailure(error);
        return false;
    }
    const QByteArray datagram = RconDatagram(RconHeader, Txt_Passw->text(), form, text);
    if (!DataControl->SendData(datagram, &error)) {
        ShowFailure(error);
        return false;
    }
    return true;
}

void Frm_Remote::Cmd_Send_Click() { SendRcon(RconForm::Plain, ZendData->text()); }
void Frm_Remote::Cmd_Status_Click() {
    if (SendRcon(RconForm::QuotedWord, QStringLiteral("status"))) statusAnswerWait_->start();
}
void Frm_Remote::Cmd_Info_Click() { SendRcon(RconForm::QuotedWord, QStringLiteral("serverinfo")); }

void Frm_Remote::AppendReply(const QString& text) {
    ontvText_ += text;
    QString shown = text;
    shown.remove(u'\r');  // the box breaks lines at LF; the kept text has the CR LF
    QTextCursor edit = OntvData->textCursor();
    edit.movePosition(QTextCursor::End);
    edit.insertText(shown);
    if (ontvText_.size() <= kReplyTailChars) return;
    // Only the newest text stays, so a reply costs the same however many came before it. The box drops
    // the same oldest text (its characters but the CRs) in place: setting the whole tail again made every
    // reply past the cap cost several below it.
    const qsizetype dropped = ontvText_.size() - kReplyTailChars;
    const qsizetype droppedShown = dropped - QStringView(ontvText_).first(dropped).count(u'\r');
    ontvText_.remove(0, dropped);
    edit.setPosition(0);
    edit.setPosition(static_cast<int>(droppedShown), QTextCursor::KeepAnchor);
    edit.removeSelectedText();
}

void Frm_Remote::DataControl_DataArrival(const QByteArray& datagram) { DataControl_DataArrivals({datagram}); }

void Frm_Remote::DataControl_DataArrivals(const QList<QByteArray>& datagrams) {
    // The box gets the datagrams' text in one piece, and only as much of it as it keeps: the newest datagrams
    // are cleaned first, and those whose text would be dropped at once are left out.
    const bool separated = Chk_Scroll->isChecked();
    QStringList pieces;
    qsizetype size = 0;
    for (qsizetype i = datagrams.size() - 1; i >= 0 && size < kReplyTailChars; --i) {
        pieces.append(CleanServerReply(RconReplyText(datagrams[i])));
        size += pieces.last().size();
        if (separated) {
            pieces.append(kSeparator);
            size += kSeparator.size();
        }
    }
    std::reverse(pieces.begin(), pieces.end());
    QString text = pieces.join(QString());
    if (text.size() > kReplyTailChars) text.remove(0, text.size() - kReplyTailChars);
    AppendReply(text);
    // The caret at the end scrolls the box to the last line.
    OntvData->moveCursor(QTextCursor::End);
    OntvData->ensureCursorVisible();
}

void Frm_Remote::Cmd_Server_Click() {
    const QList<QTreeWidgetItem*> selected = Cmd_Server->selectedItems();
    if (selected.isEmpty()) return;
    ZendData->setText(selected.first()->text(kCommandColumn));
}

bool Frm_Remote::eventFilter(QObject* watched, QEvent* e) {
    // A click anywhere in the tree copies the selected node, also on empty space below the nodes.
    if (watched == Cmd_Server->viewport() && e->type() == QEvent::MouseButtonRelease) Cmd_Server_Click();
    return FixedDialog::eventFilter(watched, e);
}

void Frm_Remote::reject() { Cmd_Ok_Click(); }

void Frm_Remote::Cmd_Ok_Click() {
    OptionsStore& s = services_.optionsStore();
    s.WriteOption(QStringLiteral("Server_IP"), Txt_IP->text());
    s.WriteOption(QStringLiteral("Server_Port"), Txt_Port->text());
    // A box left empty because the store did not answer is no new password: the stored one stays.
    if (!passwordUnread_ || passwordTyped_) StorePassword(Txt_Passw->text());
    statusAnswerWait_->stop();
    if (DataControl->State() != 0) DataControl->Close();
    hide();
}
