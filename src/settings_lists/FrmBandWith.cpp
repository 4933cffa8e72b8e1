#include "settings_lists/FrmBandWith.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "platform/Twips.h"
#include "records/DocumentRows.h"
#include "services/Services.h"
#include "settings_lists/Bandwidth.h"
#include "widgets/Controls.h"

FrmBandWith::FrmBandWith(Services& services, SettingsListWindows windows)
    : FixedDialog(QStringLiteral("FrmBandWith"), 5160, 2145, services.MainWindowLookup()),
      services_(services),
      windows_(std::move(windows)) {}

void FrmBandWith::BuildControls() {
    // Created in tab order, so the window opens with the focus on Ok.
    CmdOk = new QPushButton(QStringLiteral("Ok"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setGeometry(TwipRect{4020, 1740, 1035, 315}.ToPixels());
    CmdOk->setAutoDefault(false);

    Label2 = MakeLabel(this, "Label2", "Your connection", 180, 120);
    CmbConnection = new QComboBox(this);
    CmbConnection->setObjectName(QStringLiteral("CmbConnection"));
    CmbConnection->setEditable(true);
    CmbConnection->setInsertPolicy(QComboBox::NoInsert);
    // A typed speed counts as typed: no completion from the list ("51" must not become "512").
    CmbConnection->setCompleter(nullptr);
    CmbConnection->setGeometry(TwipRect{180, 360, 1575, 315}.ToPixels());
    CmbConnection->addItems({"56", "112", "256", "512", "1024", "1536", "2048", "4096", "8192", "16384"});
    CmbConnection->setEditText(QStringLiteral("256"));
    Label4 = MakeLabel(this, "Label4", "kbit/s", 1860, 420);

    Label3 = MakeLabel(this, "Label3", "How many players", 180, 840);
    TxtPlayers = new QLineEdit(this);
    TxtPlayers->setObjectName(QStringLiteral("TxtPlayers"));
    TxtPlayers->setGeometry(TwipRect{180, 1080, 1575, 285}.ToPixels());

    Label1 = MakeLabel(this, "Label1", "The max sv_maxrate for your connection", 180, 1500);
    Txtsv_maxrate = new QLineEdit(this);
    Txtsv_maxrate->setObjectName(QStringLiteral("Txtsv_maxrate"));
    Txtsv_maxrate->setReadOnly(true);
    // Wide enough for 15 significant digits with sign and point, up to the Ok button.
    Txtsv_maxrate->setGeometry(TwipRect{180, 1740, 3660, 285}.ToPixels());
    QPalette pal = Txtsv_maxrate->palette();
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    pal.setColor(QPalette::Base, QColor(192, 192, 192));
    Txtsv_maxrate->setPalette(pal);

    setTabOrder(CmdOk, CmbConnection);
    setTabOrder(CmbConnection, Txtsv_maxrate);
    setTabOrder(Txtsv_maxrate, TxtPlayers);
    CmdOk->setFocus();

    // Typing and choosing from the list both change the combo's text.
    connect(CmbConnection, &QComboBox::currentTextChanged, this, &FrmBandWith::Bereken);
    connect(TxtPlayers, &QLineEdit::textChanged, this, &FrmBandWith::Bereken);
    connect(CmdOk, &QPushButton::clicked, this, &FrmBandWith::CmdOk_Click);
    SetCloseButton(CmdOk);
}

void FrmBandWith::Load() {}

void FrmBandWith::PresetPlayersFromServer() {
    // The last sv_maxclients row wins; each change of the box recomputes.
    for (const SettingRow& row : windows_.rows().Server.Rows())
        if (row.cvar.toLower() == QLatin1String("sv_maxclients")) TxtPlayers->setText(row.value);
}

void FrmBandWith::Bereken() {
    // QLocale() is the user's regional format unless the program set another default.
    if (const std::optional<QString> rate =
            SuggestMaxRate(CmbConnection->currentText(), TxtPlayers->text(), QLocale())) {
        Txtsv_maxrate->setText(*rate);
        // A text box shows the end of a text longer than itself; the number is read from its start.
        Txtsv_maxrate->setCursorPosition(0);
    }
}

void FrmBandWith::CmdOk_Click() { hide(); }

void FrmBandWith::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    // Modal, and nothing of ours opens over it: it becomes the active window when it is shown.
    if (!e->spontaneous()) Form_Activate();
}
