// The options dialog: shows the program's options and writes them into the options and the store at Ok.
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
#include "platform/OptionsStore.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "services/CategoryLists.h"
#include "services/Options.h"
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

// Selects or clears an option button; both buttons of the frame may be clear when the options say so.
void SetOptionButton(QRadioButton* button, bool on) {
    if (button->isChecked() == on) return;
    button->setAutoExclusive(false);
    button->setChecked(on);
    button->setAutoExclusive(true);
}

}  // namespace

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
    Command1->setAutoDefault(false);  // the dialog has no default button: Enter opens no picker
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
    auto check = [&](QCheckBox*& field, const char* name, const char* caption) {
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

    // The options as they stand, before anything is wired to a change.
    ShowOptions(app_.ProgramOptionsOwner().Value());

    for (QWidget* w :
         {static_cast<QWidget*>(Access), static_cast<QWidget*>(Timeout), static_cast<QWidget*>(Proxy),
          static_cast<QWidget*>(Port), static_cast<QWidget*>(Txt_Cvar_String)})
        w->installEventFilter(this);

    connect(Command2, &QPushButton::clicked, this, &Frm_Settings::SaveOptions);
    // No close button: the window manager's close hides the dialog and changes no option (reject).
    connect(Command1, &QPushButton::clicked, this, &Frm_Settings::PickGameExecutable);
    // A change of the box shows in the main window's lists at once, before Ok.
    connect(Check2, &QCheckBox::stateChanged, this, [this] { ApplyGridLines(CheckValue(Check2)); });
    // A click on a tab takes the focus to the tab strip, so a page change moves no focus into the new
    // page (where it would touch an internet option).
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

void Frm_Settings::ShowOptions(const ProgramOptions& o) {
    TxtQuake3Path->setText(o.gameFolder);
    TxtQuake3Exe->setText(o.serverProgram);
    SetCheckValue(Check1, o.showMessageWhenModNotFound);
    SetCheckValue(Check2, o.showGridLines);
    SetCheckValue(Check3, o.autosaveAfterChanges);
    SetCheckValue(Check4, o.showToolTips);
    SetCheckValue(Check5, o.autosizeColumnHeaders);
    Access->setCurrentIndex(kAccessTypes.indexOf(o.internetAccess));
    Timeout->setText(o.internetTimeout);
    Proxy->setText(o.internetProxy);
    Port->setText(o.internetPort);
    TxtSep1->setText(o.separatorDescription);
    TxtSep2->setText(o.separatorValue);
    Txt_Cvar_String->setText(o.rotationPrefix);
    SetOptionButton(OpnMin, o.minimizeAfterStart);
    SetOptionButton(OpnExit, o.exitAfterStart);
}

ProgramOptions Frm_Settings::OptionsOfControls() const {
    ProgramOptions o;
    o.gameFolder = TxtQuake3Path->text();
    o.serverProgram = TxtQuake3Exe->text();
    o.showMessageWhenModNotFound = CheckValue(Check1);
    o.showGridLines = CheckValue(Check2);
    o.autosaveAfterChanges = CheckValue(Check3);
    o.showToolTips = CheckValue(Check4);
    o.autosizeColumnHeaders = CheckValue(Check5);
    o.internetAccess = Access->currentText();
    o.internetTimeout = Timeout->text();
    o.internetProxy = Proxy->text();
    o.internetPort = Port->text();
    o.separatorDescription = TxtSep1->text();
    o.separatorValue = TxtSep2->text();
    o.rotationPrefix = Txt_Cvar_String->text();
    o.minimizeAfterStart = OpnMin->isChecked();
    o.exitAfterStart = OpnExit->isChecked();
    return o;
}

void Frm_Settings::reject() {
    FixedDialog::reject();
    // What was changed in the controls is dropped; the grid lines go back to the option. A focus on an
    // internet field changed nothing either: the next Ok asks for no restart.
    ShowOptions(app_.ProgramOptionsOwner().Value());
    InternetSettingsTouched = false;
}

void Frm_Settings::showEvent(QShowEvent* e) {
    // Each opening shows the options as they stand.
    ShowOptions(app_.ProgramOptionsOwner().Value());
    FixedDialog::showEvent(e);
    SSTab1->setCurrentIndex(0);
    SSTab1->tabBar()->setFocus();
}

void Frm_Settings::LoadOptions() {
    OptionsStore& s = app_.services().optionsStore();
    auto read = [&](const char* key, const QString& def) {
        return s.ReadOption(QString::fromLatin1(key), def);
    };
    // Each value goes into the program's options as its control would hold it, one at a time: a load
    // step reached from here (the main window's, through the grid lines) reads them as far as they are.
    ProgramOptions& o = app_.ProgramOptionsOwner().Change();
    auto text = [&](QString& option, const char* key, const QString& def, int maxLength = kFieldMaxLength) {
        option = AsFieldHolds(read(key, def), maxLength);
    };
    // A text that does not convert leaves the option as it was.
    auto check = [&](int& option, const char* key, const char* def) {
        const int v = CheckBoxValueFromText(read(key, QString::fromLatin1(def)));
        if (v >= 0) option = v;
    };
    auto startOption = [&](bool& option, bool& other, const char* key, const char* def) {
        const int v = OptionValueFromText(read(key, QString::fromLatin1(def)));
        if (v < 0) return;
        option = v == 1;
        if (option) other = false;  // the two buttons exclude each other
    };
    text(o.gameFolder, "Quake3Path", kDefaultGameFolder);
    text(o.serverProgram, "Quake3RunFile", QStringLiteral("quake3.exe"));
    check(o.showMessageWhenModNotFound, "Message", "1");
    const int grid = o.showGridLines;
    check(o.showGridLines, "Grid", "0");
    if (o.showGridLines != grid) ApplyGridLines(o.showGridLines);  // as the box's change does
    check(o.autosaveAfterChanges, "Save", "0");
    check(o.showToolTips, "Tooltip", "1");
    check(o.autosizeColumnHeaders, "AutosizeColom", "0");
    const QString access = read("Access", QStringLiteral("Default"));
    o.internetAccess = kAccessTypes.contains(access) ? access : QString();
    text(o.internetTimeout, "Timeout", QStringLiteral("20"));
    text(o.internetProxy, "Proxy", QString());
    text(o.internetPort, "Port", QString());
    text(o.separatorDescription, "Sep1", QString(55, u'-'));
    text(o.separatorValue, "Sep2", QString(40, u'-'));
    text(o.rotationPrefix, "CvarString", QStringLiteral("d"), kRotationPrefixMaxLength);
    startOption(o.minimizeAfterStart, o.exitAfterStart, "OpnMin", "True");
    startOption(o.exitAfterStart, o.minimizeAfterStart, "OpnExit", "False");
    if (ControlsBuilt()) ShowOptions(o);
}

void Frm_Settings::ApplyGridLines(int grid) {
    const bool on = grid == 1;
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
    const ProgramOptions o = OptionsOfControls();
    // The options hold for this run from here, stored or not.
    app_.ProgramOptionsOwner().Change() = o;
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    OptionsStore& s = app_.services().optionsStore();
    // One write of the file for all options, so a full disk is reported once and the old file stays
    // whole.
    const bool stored =
        s.WriteOptions({{QStringLiteral("Quake3Path"), o.gameFolder},
                        {QStringLiteral("Quake3RunFile"), o.serverProgram},
                        {QStringLiteral("Message"), QString::number(o.showMessageWhenModNotFound)},
                        {QStringLiteral("Grid"), QString::number(o.showGridLines)},
                        {QStringLiteral("Save"), QString::number(o.autosaveAfterChanges)},
                        {QStringLiteral("AutosizeColom"), QString::number(o.autosizeColumnHeaders)},
                        {QStringLiteral("Tooltip"), QString::number(o.showToolTips)},
                        {QStringLiteral("Access"), o.internetAccess},
                        {QStringLiteral("Timeout"), o.internetTimeout},
                        {QStringLiteral("Proxy"), o.internetProxy},
                        {QStringLiteral("Port"), o.internetPort},
                        {QStringLiteral("Sep1"), o.separatorDescription},
                        {QStringLiteral("Sep2"), o.separatorValue},
                        {QStringLiteral("CvarString"), o.rotationPrefix},
                        {QStringLiteral("OpnMin"), boolText(o.minimizeAfterStart)},
                        {QStringLiteral("OpnExit"), boolText(o.exitAfterStart)}});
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
    OptionsStore& s = app_.services().optionsStore();
    if (!s.RemoveOptions(names))
        ShowErrorBox(app_.services().dialogs(), 75, QStringLiteral("Frm_Settings"),
                     QStringLiteral("The options could not be reset in ") + s.FilePath() +
                         QStringLiteral(": ") + s.LastError(),
                     this);
    app_.services().EndProgram();
}
