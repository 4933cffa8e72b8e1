#include "settings_lists/Frm_EditVariable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QtMath>
#include <iterator>

#include "platform/Twips.h"
#include "records/RecordFields.h"
#include "services/Services.h"
#include "settings_lists/CvarNames.h"
#include "settings_lists/FieldBoxes.h"
#include "settings_lists/WrappedTextBox.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"

namespace {

// The help box takes at most this many typed characters.
constexpr int kHelpTextLimit = 1000;
// Lines the help box shows at once: the longest help text of the shipped document fits.
constexpr int kHelpTextLines = 5;

}  // namespace

Frm_EditVariable::Frm_EditVariable(Services& services, SettingsListWindows windows)
    : FixedDialog(QStringLiteral("Frm_EditVariable"), 8490, 3900, services.MainWindowLookup()),
      services_(services),
      windows_(std::move(windows)) {}

void Frm_EditVariable::BuildControls() {
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(ListIcon(2).pixmap(32, 32));
    Picture1->setGeometry(TwipRect{240, 240, 480, 480}.ToPixels());

    Frame1 = new QGroupBox(QStringLiteral("Edit/Add Variable"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipRect{960, 240, 7395, 3135}.ToPixels());

    Label1 = MakeLabel(Frame1, "Label1", "Type", 180, 300);
    Set_Settings = MakeCombo(Frame1, "Set_Settings", {180, 540, 735, 315});
    Set_Settings->addItems({"//", "set", "+set", "seta", "sets", "setu"});
    Set_Settings->setCurrentIndex(1);  // "set"

    Label2 = MakeLabel(Frame1, "Label2", "Variable", 1020, 300);
    Cmb_Cvar = MakeCombo(Frame1, "Cmb_Cvar", {1020, 540, 6195, 315});
    Cmb_Cvar->setModel(windows_.cvarNames().Model());
    Cmb_Cvar->setEditText(QString());  // a list given to the box shows its first name
    // Texts stay as typed: a completer would finish a typed name from the list and, when the focus
    // leaves, swap a name typed in other letters for the list's entry.
    Set_Settings->setCompleter(nullptr);
    Cmb_Cvar->setCompleter(nullptr);

    Label3 = MakeLabel(Frame1, "Label3", "Value", 1020, 960);
    TxtValue = MakeTextBox(Frame1, "TxtValue", {1020, 1200, 6195, 285});
    Cmd_NulEen = MakeButton(Frame1, "Cmd_NulEen", "0 <-> 1", {180, 1200, 735, 255});

    Label4 = MakeLabel(Frame1, "Label4", "Description", 1020, 1620);
    TxtDescription = MakeTextBox(Frame1, "TxtDescription", {1020, 1860, 6195, 285});
    Command1 = MakeButton(Frame1, "Command1", "Variable", {180, 1860, 735, 255});

    Label5 = MakeLabel(Frame1, "Label5", "Help text", 1020, 2280);
    TxtHelp = new WrappedTextBox(Frame1);
    TxtHelp->setObjectName(QStringLiteral("TxtHelp"));
    TxtHelp->setGeometry(TwipRect{1020, 2520, 6195, 285}.ToPixels());
    TxtHelp->setMaxLength(kHelpTextLimit);
    Cmd_Help = MakeButton(Frame1, "Cmd_Help", "Add", {180, 2520, 735, 255});
    // The help box keeps its typing limit above.
    RemoveLengthLimits({Set_Settings, Cmb_Cvar, TxtValue, TxtDescription});
    WidenColumn({Set_Settings, Cmd_NulEen, Command1, Cmd_Help},
                {Label2, Cmb_Cvar, Label3, TxtValue, Label4, TxtDescription, Label5, TxtHelp});

    Cmd_Cancel = MakeButton(this, "Cmd_Cancel", "Cancel", {6120, 3480, 1035, 315});
    SetCloseButton(Cmd_Cancel);
    Cmd_Ok = MakeButton(this, "Cmd_Ok", "Ok", {7260, 3480, 1035, 315});

    // A help text runs to a few hundred characters: the box shows it wrapped on several lines instead
    // of one cut line, and the frame, the buttons and the window make room for them below.
    const int helpHeight = kHelpTextLines * TxtHelp->fontMetrics().lineSpacing() + 2 * TxtHelp->frameWidth() +
                           2 * qCeil(TxtHelp->document()->documentMargin());
    const int grow = qMax(0, helpHeight - TxtHelp->height());
    TxtHelp->resize(TxtHelp->width(), TxtHelp->height() + grow);
    Frame1->resize(Frame1->width(), Frame1->height() + grow);
    for (QWidget* button : {Cmd_Cancel, Cmd_Ok}) button->move(button->x(), button->y() + grow);
    setFixedSize(width(), height() + grow);

    QWidget* order[] = {Set_Settings, TxtValue,   TxtDescription, TxtHelp,  Cmb_Cvar,
                        Cmd_Ok,       Cmd_Cancel, Cmd_Help,       Command1, Cmd_NulEen};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    connect(Cmd_Ok, &QPushButton::clicked, this, &Frm_EditVariable::Cmd_Ok_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Frm_EditVariable::Cmd_Cancel_Click);
    connect(Cmd_Help, &QPushButton::clicked, this, &Frm_EditVariable::Cmd_Help_Click);
    connect(Cmd_NulEen, &QPushButton::clicked, this, &Frm_EditVariable::Cmd_NulEen_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_EditVariable::Command1_Click);
}

void Frm_EditVariable::Load() { LoadCvarNames(); }

void Frm_EditVariable::LoadCvarNames() {
    // No file: both lists keep what they had.
    if (!windows_.cvarNames().Load(services_.paths().Shipped(QStringLiteral("Cvars.dat")))) return;
    // Filling a list leaves the typed text of both boxes empty.
    windows_.inlineCvarList()->setEditText(QString());
    if (ControlsBuilt()) Cmb_Cvar->setEditText(QString());
}

void Frm_EditVariable::ApplyCvarDialog() {
    // An edit keeps what the dialog does not show (the bold mark) as the row had it.
    SettingRow row = CvarDialogAddMode ? NewRecord<SettingRow>() : EditedRow;
    row.setType = Set_Settings->currentText();
    row.description = TxtDescription->text();
    row.value = TxtValue->text();
    row.help = TxtHelp->text();
    row.cvar = Cmb_Cvar->currentText().toLower();
    if (CvarDialogAddMode)
        windows_.insertSetting(row);
    else
        windows_.replaceSelectedSetting(row);
    hide();
}

void Frm_EditVariable::Cmd_Cancel_Click() { hide(); }

void Frm_EditVariable::SetHelpText(const QString& text) {
    // A longer text of a stored row is kept whole, shown from its start: the limit is for typing only.
    TxtHelp->setText(text);
}

void Frm_EditVariable::Cmd_Help_Click() {
    SetHelpText(Cmb_Cvar->currentText() + QStringLiteral(" - Default \"\""));
}

void Frm_EditVariable::Cmd_NulEen_Click() {
    TxtValue->setText(TxtValue->text() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
}

void Frm_EditVariable::Command1_Click() { TxtDescription->setText(Cmb_Cvar->currentText()); }
