#pragma once
// The remote console window: server address, port and password, a command box with the tree of known
// commands, the Send / Status / Info buttons and the collected replies of the window's own socket.
#include <QByteArray>
#include <QList>
#include <QString>

#include "remote_console/RconDatagram.h"
#include "widgets/FixedDialog.h"

class Services;

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class RconSocket;
class SecretStore;

class Frm_Remote : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_Remote(Services& services);
    ~Frm_Remote() override;
    // Load step, run once when start-up creates the window.
    void Load();

    Control<QFrame> Frm_Rcon{this};
    Control<QLabel> Label1{this};
    Control<QLabel> Label2{this};
    Control<QLabel> Label3{this};
    Control<QLineEdit> Txt_IP{this};
    Control<QLineEdit> Txt_Port{this};
    Control<QLineEdit> Txt_Passw{this};
    ControlRow<QFrame, 2> Line1{this};
    Control<QCheckBox> Chk_Scroll{this};
    Control<QLineEdit> ZendData{this};
    Control<QPushButton> Cmd_Send{this};
    Control<QPushButton> Cmd_Status{this};
    Control<QPushButton> Cmd_Info{this};
    Control<QTreeWidget> Cmd_Server{this};
    // The command tree's one column: a command's text.
    static constexpr int kCommandColumn = 0;
    Control<QPlainTextEdit> OntvData{this};
    Control<QPushButton> Cmd_Ok{this};
    Control<RconSocket> DataControl{this};
    QByteArray RconHeader;  // the bytes that begin each datagram it sends

    // The collected replies as received and cleaned, CR LF kept (the box shows them without CR).
    const QString& OntvText() const { return ontvText_; }

    void Cmd_Send_Click();
    void Cmd_Status_Click();
    void Cmd_Info_Click();
    void Cmd_Server_Click();
    void Cmd_Ok_Click();
    // One datagram, shown as the datagrams of a wake-up are.
    void DataControl_DataArrival(const QByteArray& datagram);
    // The datagrams of one wake-up, in order, each with the separator before it while "Scroll Data" is
    // ticked: the box is updated once for them all.
    void DataControl_DataArrivals(const QList<QByteArray>& datagrams);

    // The options value of "Rcon_Pass" that says the password is in the desktop's secret store.
    static QString StoredPasswordMarker();
    // The reply box keeps at most this many characters: the newest, the oldest dropped first.
    static constexpr qsizetype kReplyTailChars = 128 * 1024;

  protected:
    void BuildControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // A close from the window manager is the window's Ok.
    void reject() override;

  private:
    // False (after the failure's box) when nothing went out.
    bool SendRcon(RconForm form, const QString& text);
    void ShowFailure(const QString& text);
    void AppendReply(const QString& text);
    void LoadPassword();
    void SetPasswordText(const QString& password);
    // The address, port and password read at start, and the tree of known commands, into the controls.
    void FillControls();
    void StorePassword(const QString& password);

    QString ontvText_;
    QString serverIp_;
    QString serverPort_;
    QString password_;
    SecretStore* secrets_ = nullptr;
    bool passwordTyped_ = false;   // the operator typed before the store answered: the typed text wins
    bool passwordUnread_ = false;  // a stored password the store has not given back into the box
    bool toldNoStore_ = false;
    // Runs from a Status until the first datagram of the answer; at its end the operator is told.
    QTimer* statusAnswerWait_ = nullptr;

  protected:
    Services& services_;
};
