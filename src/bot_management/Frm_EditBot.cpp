// The add/edit bot dialog: defaults or the selected row in, one bot row out per Ok.
#include "bot_management/Frm_EditBot.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <climits>

#include "bot_management/BotModels.h"
#include "bot_management/BotPortraits.h"
#include "bot_management/DrawColorName.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "records/RecordFields.h"
#include "services/Services.h"
#include "widgets/Controls.h"
#include "widgets/DropDownList.h"

namespace {

// Used both to fill a new bot in Add mode and by SelectDefaults when a stored value is not in its
// list.
const QString kDefaultModel = QStringLiteral("Anarki");
const QString kDefaultSkill = QStringLiteral("Hurt Me Plenty");
const QString kDefaultTeam = QStringLiteral("blue");

// Creates a list placed in twips and converted to pixels, like the other controls of this dialog.
DropDownList* MakeDropDown(QWidget* parent, const char* name, const TwipRect& place) {
    auto* list = new DropDownList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place.ToPixels());
    return list;
}

}  // namespace

// Only the services reference is stored here; the controls are created later in BuildControls.
Frm_EditBot::Frm_EditBot(Services& services)
    : FixedDialog(QStringLiteral("Frm_EditBot"), 6075, 4290, services.MainWindowLookup()),
      services_(services) {}

void Frm_EditBot::BuildControls() {
    Frame1 = new QGroupBox(QStringLiteral("Add/Edit bot"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipRect{120, 60, 5835, 3600}.ToPixels());

    // The preview of the colour-coded name, redrawn by Timer_Timer from TxtNameCode.
    ColorName = MakeNameBox(Frame1, "ColorName", {240, 360, 5355, 375});
    Label6 = MakeLabel(Frame1, "Label6", "Name", 240, 840);
    TxtNameCode = MakeTextBox(Frame1, "TxtNameCode", {240, 1080, 3615, 315});
    // The maximum length is raised so that setText does not cut a long stored name.
    TxtNameCode->setMaxLength(INT_MAX);  // a stored name comes back whole
    Label14 = MakeLabel(Frame1, "Label14", "Quake3 Colors", 240, 1500);
    // Eight legend labels for the codes ^1 to ^7 and ^^0, each shown on its own colour with a text
    // colour that stands out from it.
    struct Legend {
        const char* caption;
        QColor back, text;
    } legend[8] = {{"^1", QColor(255, 0, 0), Qt::white},     {"^2", QColor(0, 255, 0), Qt::white},
                   {"^3", QColor(255, 255, 0), Qt::white},   {"^4", QColor(0, 0, 255), Qt::white},
                   {"^5", QColor(0, 255, 255), Qt::white},   {"^6", QColor(255, 0, 255), Qt::white},
                   {"^7", QColor(255, 255, 255), Qt::black}, {"^^0", QColor(0, 0, 0), Qt::white}};
    QFont legendFont(QStringLiteral("MS Sans Serif"));
    legendFont.setPointSizeF(13.5);
    // The labels sit in a row with 15-twip gaps: seven are 390 twips wide and the last is 780 for
    // the three-character "^^0". For example, i=1 starts at 645 and i=7 at 240 + 7×405 = 3075,
    // ending at 3855.
    double left = 240;
    for (int i = 0; i < 8; ++i) {
        const double width = i == 7 ? 780 : 390;
        Color[i] = new QLabel(QString::fromLatin1(legend[i].caption), Frame1);
        Color[i]->setObjectName(QStringLiteral("Color_%1").arg(i));
        Color[i]->setFont(legendFont);
        Color[i]->setAlignment(Qt::AlignCenter);
        Color[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        Color[i]->setAutoFillBackground(true);
        QPalette p = Color[i]->palette();
        p.setColor(QPalette::Window, legend[i].back);
        p.setColor(QPalette::WindowText, legend[i].text);
        Color[i]->setPalette(p);
        Color[i]->setGeometry(TwipRect{left, 1740, width, 375}.ToPixels());
        left += width + 15;
    }

    Label1 = MakeLabel(Frame1, "Label1", "Model", 240, 2220);
    CmbBotModel = MakeDropDown(Frame1, "CmbBotModel", {240, 2460, 1755, 315});
    Label3 = MakeLabel(Frame1, "Label3", "Skill", 2100, 2220);
    CmbBotSkill = MakeDropDown(Frame1, "CmbBotSkill", {2100, 2460, 1755, 315});
    CmbBotSkill->SetEntries(BotSkillTexts());
    Label4 = MakeLabel(Frame1, "Label4", "Team", 240, 2880);
    CmbBotTeam = MakeDropDown(Frame1, "CmbBotTeam", {240, 3120, 1755, 315});
    CmbBotTeam->SetEntries(BotTeamTexts());
    Label5 = MakeLabel(Frame1, "Label5", "Delay", 2100, 2880);
    TxtDelay = MakeTextBox(Frame1, "TxtDelay", {2100, 3120, 1755, 315});
    TxtDelay->setMaxLength(INT_MAX);
    TxtDelay->setText(QStringLiteral("0"));

    Picture1 = new QLabel(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipRect{4035, 840, 1560, 2595}.ToPixels());
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setFrameStyle(QFrame::Box | QFrame::Plain);

    CmdCancel = MakeButton(this, "CmdCancel", "Cancel", {3480, 3795, 1185, 375});
    CmdOk = MakeButton(this, "CmdOk", "Ok", {4770, 3795, 1185, 375});

    // Every 200 ms tick redraws the name preview; FillBotDialog starts the timer, and Cancel or an
    // edit Ok stops it.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(200);

    connect(CmdOk, &QPushButton::clicked, this, &Frm_EditBot::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &Frm_EditBot::CmdCancel_Click);
    connect(Timer, &QTimer::timeout, this, &Frm_EditBot::Timer_Timer);
    // A change of model redraws the portrait, including the changes made by SelectText while the
    // dialog is being filled.
    connect(CmbBotModel, &QComboBox::currentIndexChanged, this, &Frm_EditBot::ShowModelPortrait);
}

void Frm_EditBot::Load() {}

// The mode lives in CmdOk's caption, and FillBotDialog and CommitBotEntry read it back. Set the
// mode before showing the dialog, because showing it fills the fields.
void Frm_EditBot::SetAddMode() {
    editing_.reset();
    CmdOk->setText(QStringLiteral("Add"));
}

void Frm_EditBot::SetEditMode(const BotEntry& bot) {
    editing_ = bot;
    CmdOk->setText(QStringLiteral("Ok"));
}

// The base class handles the event before the fields are filled.
void Frm_EditBot::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    // The window manager showing it again (a restore) is no new opening: what was typed stays.
    if (!e->spontaneous()) FillBotDialog();
}

// Escape or closing the window goes through Cancel, so the edited row is forgotten and the timer
// stops.
void Frm_EditBot::reject() { CmdCancel_Click(); }

// The model list is rebuilt on every opening, so a new BotList.dat appears without a restart.
void Frm_EditBot::FillBotDialog() {
    Timer->start();
    QStringList models = BuiltInBotModels();
    // The bot scanner's names follow the built-in ones; a missing or unreadable file adds none.
    const TextReadResult botListFile =
        ReadTextLines(services_.paths().Data(QStringLiteral("BotList.dat")), kBotListMaxBytes);
    if (botListFile.ok) models << ParseBotListModels(botListFile.lines);
    CmbBotModel->SetEntries(models);

    // The delay of "20" here overwrites the "0" set in BuildControls.
    if (CmdOk->text() == QLatin1String("Add")) {
        TxtNameCode->setText(kDefaultModel);
        CmbBotModel->SelectText(kDefaultModel);
        CmbBotSkill->SelectText(kDefaultSkill);
        CmbBotTeam->SelectText(kDefaultTeam);
        TxtDelay->setText(QStringLiteral("20"));
        return;
    }
    if (!editing_) return;  // nothing to copy: the fields keep what they held
    const BotEntry bot = *editing_;
    TxtNameCode->setText(bot.name);
    // A value missing from its list shows a message and resets all three lists. The lists after it
    // then try their own stored values again, so the message can appear more than once.
    SelectOrDefault(CmbBotModel, bot.model);
    SelectOrDefault(CmbBotSkill, bot.skill);
    SelectOrDefault(CmbBotTeam, bot.team);
    TxtDelay->setText(bot.delay);
}

void Frm_EditBot::SelectOrDefault(DropDownList* list, const QString& text) {
    if (list->SelectText(text)) return;
    services_.dialogs().Message(this, QStringLiteral("This bot is not found"), MsgButtons::Ok,
                                MsgIcon::Information);
    SelectDefaults();
}

void Frm_EditBot::SelectDefaults() {
    CmbBotModel->SelectText(kDefaultModel);
    CmbBotSkill->SelectText(kDefaultSkill);
    CmbBotTeam->SelectText(kDefaultTeam);
}

// The index 0 gives portrait 1 and the index 31 gives portrait 32. Every index above 31 shares
// portrait 33, so for example 40 gives 33.
void Frm_EditBot::ShowModelPortrait() {
    const int p = CmbBotModel->currentIndex();
    if (p < 0) return;  // no entry chosen: the portrait stays
    shownPortrait_ = p > 31 ? 33 : p + 1;
    Picture1->setPixmap(BotPortrait(shownPortrait_, Picture1->contentsRect().size()));
}

void Frm_EditBot::CommitBotEntry() {
    // The caption decides the mode: "Ok" means edit and "Add" means add.
    const bool edit = CmdOk->text() == QLatin1String("Ok");
    // An edit keeps what the dialog does not show as the row had it.
    BotEntry bot = edit && editing_ ? *editing_ : NewRecord<BotEntry>();
    // The five fields come from the controls exactly as shown.
    bot.name = TxtNameCode->text();
    bot.model = CmbBotModel->currentText();
    bot.skill = CmbBotSkill->currentText();
    bot.team = CmbBotTeam->currentText();
    bot.delay = TxtDelay->text();
    if (edit) {
        // Only an edit closes the dialog.
        Timer->stop();
        hide();
        // Without a bot to edit there is nothing to give back.
        if (editing_) {
            editing_.reset();
            emit BotEdited(bot);
        }
    } else {
        // Add mode stays open for the next bot, so the preview goes on following the name.
        emit BotAdded(bot);
    }
}

// The dialog is hidden and not destroyed, so the next opening reuses its controls.
void Frm_EditBot::CmdCancel_Click() {
    editing_.reset();
    Timer->stop();
    hide();
}

// The preview follows typing with a delay of up to one tick.
void Frm_EditBot::Timer_Timer() { DrawColorName(ColorName, TxtNameCode->text()); }
