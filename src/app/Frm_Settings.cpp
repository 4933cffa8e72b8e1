#include "app/Frm_Settings.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "services/CategoryLists.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/Pictures.h"
#include "widgets/RowListView.h"

namespace {

// A click ticks or clears the box; the greyed state comes only from a stored option.
class OptionCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

const QStringList kAccessTypes = {QStringLiteral("Default"), QStringLiteral("Direct"),
                                  QStringLiteral("Proxy")};

// QLineEdit's own limit, and that of the letter for map rotation.
constexpr int kFieldMaxLength = 32767;
constexpr int kRotationPrefixMaxLength = 1;

// A text as a field holds it once set: cut to the field's length.
QString AsFieldHolds(const QString& text, int maxLength = kFieldMaxLength) { return text.left(maxLength); }

}  // namespace

QCheckBox* Frm_Settings::CheckBox(int n) const {
    QCheckBox* const boxes[] = {Check1, Check2, Check3, Check4, Check5};
    return boxes[n - 1];
}

int Frm_Settings::CheckValue(int n) const {
    if (n < 1 || n > 5) return 0;
    return ControlsBuilt() ? CheckValue(CheckBox(n)) : kept_.checks[n - 1];
}

QString Frm_Settings::GameFolder() const {
    return ControlsBuilt() ? TxtQuake3Path->text() : kept_.gameFolder;
}

QString Frm_Settings::ServerProgram() const {
    return ControlsBuilt() ? TxtQuake3Exe->text() : kept_.serverProgram;
}

bool Frm_Settings::MinimizeAfterStart() const {
    return ControlsBuilt() ? OpnMin->isChecked() : kept_.minimize;
}

QString Frm_Settings::RotationPrefix() const {
    return ControlsBuilt() ? Txt_Cvar_String->text() : kept_.rotationPrefix;
}

QString Frm_Settings::SeparatorDescription() const {
    return ControlsBuilt() ? TxtSep1->text() : kept_.separatorDescription;
}

QString Frm_Settings::SeparatorValue() const {
    return ControlsBuilt() ? TxtSep2->text() : kept_.separatorValue;
}

int CheckBoxValueFromText(const QString& text) {
    bool ok = false;
    const QString t = text.trimmed();
    int v = t.toInt(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        if (!ok) return -1;
        v = qRound(d);
    }
    return (v >= 0 && v <= 2) ? v : -1;
}

int OptionValueFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return 1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) return -1;
    return d != 0 ? 1 : 0;
}

int Frm_Settings::CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void Frm_Settings::SetCheckValue(QCheckBox* box, int value) {
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

Frm_Settings::Frm_Settings(AppServices& app)
    : FixedDialog(QStringLiteral("Frm_Settings"), 7155, 6045, app.services().MainWindowLookup()), app_(app) {}

void Frm_Settings::BuildControls() {
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    SetPictureWhenShown(Image1, [] { return SideStrip(40, 358); });
    Image1->setGeometry(TwipRect{60, 60, 600, 5370}.ToPixels());

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(TwipRect{720, 60, 6135, 5355}.ToPixels());

    // Page "General".
    auto* general = new QWidget;
    auto* gl = new QVBoxLayout(general);
    gl->setContentsMargins(6, 4, 6, 4);
    gl->setSpacing(2);
    auto* pathFrame = new QGroupBox(QStringLiteral("Path to the Quake3 directory"));
    auto* pl = new QGridLayout(pathFrame);
    pl->setContentsMargins(8, 2, 8, 4);
    pl->setVerticalSpacing(2);
    TxtQuake3Path = new QLineEdit;
    TxtQuake3Path->setObjectName(QStringLiteral("TxtQuake3Path"));
    TxtQuake3Path->setReadOnly(true);
    Command1 = new QPushButton(QStringLiteral("..."));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFixedWidth(30);
    TxtQuake3Exe = new QLineEdit;
    TxtQuake3Exe->setObjectName(QStringLiteral("TxtQuake3Exe"));
    TxtQuake3Exe->setReadOnly(true);
    pl->addWidget(TxtQuake3Path, 0, 0);
    pl->addWidget(Command1, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("File to run")), 1, 0, 1, 2);
    pl->addWidget(TxtQuake3Exe, 2, 0, 1, 2);
    gl->addWidget(pathFrame);

    auto* startFrame = new QGroupBox(QStringLiteral("When Quake3 start then"));
    auto* sl = new QHBoxLayout(startFrame);
    sl->setContentsMargins(8, 0, 8, 0);
    OpnMin = new QRadioButton(QStringLiteral("Minimized Tarvane"));
    OpnMin->setObjectName(QStringLiteral("OpnMin"));
    OpnExit = new QRadioButton(QStringLiteral("Exit Tarvane"));
    OpnExit->setObjectName(QStringLiteral("OpnExit"));
    sl->addWidget(OpnMin);
    sl->addWidget(OpnExit);
    gl->addWidget(startFrame);

    auto* optFrame = new QGroupBox(QStringLiteral("Options"));
    auto* ol = new QVBoxLayout(optFrame);
    ol->setSpacing(0);
    ol->setContentsMargins(8, 2, 8, 2);
    auto check = [&](Control<QCheckBox>& field, const char* name, const char* caption) {
        auto* box = new OptionCheckBox(QString::fromLatin1(caption));
        box->setObjectName(QString::fromLatin1(name));
        box->setTristate(true);
        box->setCheckState(Qt::Unchecked);
        ol->addWidget(box);
        field = box;
    };
    check(Check1, "Check1", "Show message when mod is not found");
    check(Check3, "Check3", "Autosave config files after changes");
    check(Check2, "Check2", "Show gridlines");
    check(Check4, "Check4", "Show tool tips");
    check(Check5, "Check5", "Autosize colomheaders");
    auto* letterRow = new QHBoxLayout;
    letterRow->setSpacing(6);  // the column above it has none; the label must not run into the box
    auto* letterLabel = new QLabel(QStringLiteral("Letter for map rotation / Default d"));
    letterLabel->setObjectName(QStringLiteral("LblLetter"));
    Txt_Cvar_String = new QLineEdit;
    Txt_Cvar_String->setObjectName(QStringLiteral("Txt_Cvar_String"));
    Txt_Cvar_String->setMaxLength(kRotationPrefixMaxLength);
    Txt_Cvar_String->setFixedWidth(30);
    Txt_Cvar_String->setToolTip(QStringLiteral("Letter for map rotation / Default d"));
    letterRow->addWidget(letterLabel);
    letterRow->addWidget(Txt_Cvar_String);
    letterRow->addStretch();
    ol->addLayout(letterRow);
    gl->addWidget(optFrame);
    SSTab1->addTab(general, QStringLiteral("General"));

    // Page "Visual".
    auto* visual = new QWidget;
    auto* vl = new QVBoxLayout(visual);
    auto* sepFrame = new QGroupBox(QStringLiteral("Separators"));
    auto* spl = new QVBoxLayout(sepFrame);
    TxtSep1 = new QLineEdit;
    TxtSep1->setObjectName(QStringLiteral("TxtSep1"));
    TxtSep2 = new QLineEdit;
    TxtSep2->setObjectName(QStringLiteral("TxtSep2"));
    spl->addWidget(new QLabel(QStringLiteral("Separator 1")));
    spl->addWidget(TxtSep1);
    spl->addWidget(new QLabel(QStringLiteral("Separator 2")));
    spl->addWidget(TxtSep2);
    vl->addWidget(sepFrame);
    vl->addStretch();
    SSTab1->addTab(visual, QStringLiteral("Visual"));

    // Page "Internet".
    auto* internet = new QWidget;
    auto* il = new QVBoxLayout(internet);
    auto* netFrame = new QGroupBox(QStringLiteral("Internet Connection"));
    auto* nl = new QGridLayout(netFrame);
    Access = new QComboBox;
    Access->setObjectName(QStringLiteral("Access"));
    Access->addItems(kAccessTypes);
    Access->setCurrentIndex(-1);
    Timeout = new QLineEdit;
    Timeout->setObjectName(QStringLiteral("Timeout"));
    Timeout->setReadOnly(true);
    Proxy = new QLineEdit;
    Proxy->setObjectName(QStringLiteral("Proxy"));
    Port = new QLineEdit;
    Port->setObjectName(QStringLiteral("Port"));
    nl->addWidget(new QLabel(QStringLiteral("Access type")), 0, 0, 1, 3);
    nl->addWidget(Access, 1, 0, 1, 3);
    nl->addWidget(new QLabel(QStringLiteral("Timeout (Sec)")), 2, 0);
    nl->addWidget(new QLabel(QStringLiteral("Proxy server")), 2, 1);
    nl->addWidget(new QLabel(QStringLiteral("Port")), 2, 2);
    nl->addWidget(Timeout, 3, 0);
    nl->addWidget(Proxy, 3, 1);
    nl->addWidget(Port, 3, 2);
    il->addWidget(netFrame);
    il->addStretch();
    SSTab1->addTab(internet, QStringLiteral("Internet"));

    Command2 = new QPushButton(QStringLiteral("Ok"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command2->setGeometry(TwipRect{5760, 5520, 1095, 375}.ToPixels());

    // What LoadOptions read, before anything is wired to a change.
    TxtQuake3Path->setText(kept_.gameFolder);
    TxtQuake3Exe->setText(kept_.serverProgram);
    for (int n = 1; n <= 5; ++n) SetCheckValue(CheckBox(n), kept_.checks[n - 1]);
    Access->setCurrentIndex(kept_.access);
    Timeout->setText(kept_.timeout);
    Proxy->setText(kept_.proxy);
    Port->setText(kept_.port);
    TxtSep1->setText(kept_.separatorDescription);
    TxtSep2->setText(kept_.separatorValue);
    Txt_Cvar_String->setText(kept_.rotationPrefix);
    if (kept_.minimize) OpnMin->setChecked(true);
    if (kept_.exit) OpnExit->setChecked(true);

    for (QWidget* w :
         {static_cast<QWidget*>(Access), static_cast<QWidget*>(Timeout), static_cast<QWidget*>(Proxy),
          static_cast<QWidget*>(Port), static_cast<QWidget*>(Txt_Cvar_String)})
        w->installEventFilter(this);

    connect(Command2, &QPushButton::clicked, this, &Frm_Settings::SaveOptions);
    SetCloseButton(Command2);  // Ok is its only way out
    connect(Command1, &QPushButton::clicked, this, &Frm_Settings::PickGameExecutable);
    connect(Check2, &QCheckBox::stateChanged, this, [this] { ApplyGridLines(); });
    // A click on a tab takes the focus to the tab strip, so a page change moves no focus into the new
    // page (where it would touch an internet setting).
    QTabBar* tabs = SSTab1->tabBar();
    connect(tabs, &QTabBar::tabBarClicked, tabs, [tabs] { tabs->setFocus(); });
}

void Frm_Settings::Load() { LoadOptions(); }

bool Frm_Settings::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && watched != Txt_Cvar_String) InternetSettingsTouched = true;
    if (e->type() == QEvent::FocusOut && watched == Txt_Cvar_String && Txt_Cvar_String->text().isEmpty())
        Txt_Cvar_String->setText(QStringLiteral("d"));
    return FixedDialog::eventFilter(watched, e);
}

void Frm_Settings::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    SSTab1->setCurrentIndex(0);
    SSTab1->tabBar()->setFocus();
}

void Frm_Settings::LoadOptions() {
    SettingsStore& s = app_.services().settings();
    auto read = [&](const char* key, const QString& def) {
        return s.ReadSetting(QString::fromLatin1(key), def);
    };
    // Each value goes into its field, or into kept_ as the field would hold it while the fields are not
    // built (a load step reached from here may build them).
    auto text = [&](const Control<QLineEdit>& field, QString& kept, const char* key, const QString& def,
                    int maxLength = kFieldMaxLength) {
        const QString v = read(key, def);
        if (ControlsBuilt())
            field->setText(v);
        else
            kept = AsFieldHolds(v, maxLength);
    };
    auto check = [&](int n, const char* key, const char* def) {
        const int v = CheckBoxValueFromText(read(key, QString::fromLatin1(def)));
        if (v < 0) return;
        if (ControlsBuilt()) {
            SetCheckValue(CheckBox(n), v);
            return;
        }
        const bool changed = kept_.checks[n - 1] != v;
        kept_.checks[n - 1] = v;
        if (n == 2 && changed) ApplyGridLines();  // as the box's change does
    };
    auto option = [&](const Control<QRadioButton>& field, bool& kept, bool& other, const char* key,
                      const char* def) {
        const int v = OptionValueFromText(read(key, QString::fromLatin1(def)));
        if (v < 0) return;
        if (!ControlsBuilt()) {
            kept = v == 1;
            if (kept) other = false;  // the two buttons exclude each other
            return;
        }
        QRadioButton* button = field;
        if (v == 1) {
            button->setChecked(true);
        } else if (button->isChecked()) {
            // Both buttons may be unselected when the store says so.
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    };
    text(TxtQuake3Path, kept_.gameFolder, "Quake3Path", kDefaultGameFolder);
    text(TxtQuake3Exe, kept_.serverProgram, "Quake3RunFile", QStringLiteral("quake3.exe"));
    check(1, "Message", "1");
    check(2, "Grid", "0");  // a change of the box reaches the main window's lists at once
    check(3, "Save", "0");
    check(4, "Tooltip", "1");
    check(5, "AutosizeColom", "0");
    const QString access = read("Access", QStringLiteral("Default"));
    if (ControlsBuilt())
        Access->setCurrentIndex(Access->findText(access));
    else
        kept_.access = kAccessTypes.indexOf(access);
    text(Timeout, kept_.timeout, "Timeout", QStringLiteral("20"));
    text(Proxy, kept_.proxy, "Proxy", QString());
    text(Port, kept_.port, "Port", QString());
    text(TxtSep1, kept_.separatorDescription, "Sep1", QString(55, u'-'));
    text(TxtSep2, kept_.separatorValue, "Sep2", QString(40, u'-'));
    text(Txt_Cvar_String, kept_.rotationPrefix, "CvarString", QStringLiteral("d"), kRotationPrefixMaxLength);
    option(OpnMin, kept_.minimize, kept_.exit, "OpnMin", "True");
    option(OpnExit, kept_.exit, kept_.minimize, "OpnExit", "False");
}

void Frm_Settings::ApplyGridLines() {
    const bool on = CheckValue(2) == 1;
    for (RowListView* list : app_.MainWindowLists().All())
        if (list) list->SetGridLines(on);
}

void Frm_Settings::SaveOptions() {
    // The box that loses the focus to Ok gets its default first.
    if (Txt_Cvar_String->text().isEmpty()) Txt_Cvar_String->setText(QStringLiteral("d"));
    if (!GameFolderHoldsGame(TxtQuake3Path->text(), TxtQuake3Exe->text())) {
        const MsgAnswer a = app_.services().dialogs().Message(
            this, QStringLiteral("The Quake3 directory is not found\r\nDo you want add this directory ?"),
            MsgButtons::OkCancel, MsgIcon::Question);
        if (a == MsgAnswer::Ok) {
            PickGameExecutable();
            return;
        }
        app_.services().dialogs().Message(
            this, QStringLiteral("Tarvane wil not work because there is no Quake3 directory found"),
            MsgButtons::Ok, MsgIcon::Critical);
        app_.services().EndProgram();
        return;
    }
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    SettingsStore& s = app_.services().settings();
    // One write of the file for all options, so a full disk is reported once and the old file stays
    // whole.
    const bool stored =
        s.WriteSettings({{QStringLiteral("Quake3Path"), TxtQuake3Path->text()},
                         {QStringLiteral("Quake3RunFile"), TxtQuake3Exe->text()},
                         {QStringLiteral("Message"), QString::number(CheckValue(Check1))},
                         {QStringLiteral("Grid"), QString::number(CheckValue(Check2))},
                         {QStringLiteral("Save"), QString::number(CheckValue(Check3))},
                         {QStringLiteral("AutosizeColom"), QString::number(CheckValue(Check5))},
                         {QStringLiteral("Tooltip"), QString::number(CheckValue(Check4))},
                         {QStringLiteral("Access"), Access->currentText()},
                         {QStringLiteral("Timeout"), Timeout->text()},
                         {QStringLiteral("Proxy"), Proxy->text()},
                         {QStringLiteral("Port"), Port->text()},
                         {QStringLiteral("Sep1"), TxtSep1->text()},
                         {QStringLiteral("Sep2"), TxtSep2->text()},
                         {QStringLiteral("CvarString"), Txt_Cvar_String->text()},
                         {QStringLiteral("OpnMin"), boolText(OpnMin->isChecked())},
                         {QStringLiteral("OpnExit"), boolText(OpnExit->isChecked())}});
    // The options still hold for this run; the operator learns they were not stored.
    if (!stored)
        ShowErrorBox(app_.services().dialogs(), 75, QStringLiteral("Frm_Settings"),
                     QStringLiteral("The options could not be saved to ") + s.FilePath() +
                         QStringLiteral(": ") + s.LastError(),
                     this);
    if (InternetSettingsTouched) {
        app_.services().dialogs().Message(
            this, QStringLiteral("Your internet settings are change, You must restart tarvane"),
            MsgButtons::Ok, MsgIcon::Information);
        InternetSettingsTouched = false;
        hide();
        app_.CloseMainWindow();
        return;
    }
    hide();
    app_.ShowMainWindow();
}

void Frm_Settings::PickGameExecutable() {
    FileDialogRequest r;
    r.fileName = QStringLiteral("Quake3.exe");
    // Linux server programs have no extension: the picker opens on the files that may be run. The
    // Windows entries stay, and all files are offered too.
    r.programsEntry = QStringLiteral("Programs");
    r.filter = QStringLiteral("exe (*.exe)|*.exe|com (*.com)|*.com|bat (*.bat)|*.bat|All files (*)|*");
    const QString chosen = app_.services().dialogs().OpenFile(this, r);
    if (chosen.isEmpty()) return;
    const QFileInfo fi(chosen);
    QString folder = fi.absolutePath();
    if (!folder.endsWith(u'/')) folder += u'/';
    TxtQuake3Path->setText(folder);
    TxtQuake3Exe->setText(fi.fileName());
    app_.services().paths().RestoreCurrentFolder();
}

void Frm_Settings::ResetStoredOptions() {
    static const char* const keys[] = {
        "Window Top",    "Window Left", "Window Height", "Window Width", "Window Status", "Quake3Path",
        "Quake3RunFile", "Message",     "Grid",          "Save",         "AutosizeColom", "Tooltip",
        "Access",        "Timeout",     "Proxy",         "Port",         "Sep1",          "Sep2",
        "CvarString",    "OpnMin",      "OpnExit"};
    QStringList names;
    for (const char* k : keys) names << QString::fromLatin1(k);
    SettingsStore& s = app_.services().settings();
    if (!s.RemoveSettings(names))
        ShowErrorBox(app_.services().dialogs(), 75, QStringLiteral("Frm_Settings"),
                     QStringLiteral("The options could not be reset in ") + s.FilePath() +
                         QStringLiteral(": ") + s.LastError(),
                     this);
    app_.services().EndProgram();
}
