#pragma once
// The options dialog. Its controls are the live form of the options: every part of the program
// reads an option from here at the moment it needs it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "services/Options.h"
#include "widgets/FixedDialog.h"

class AppServices;

class Frm_Settings : public FixedDialog, public Options {
    Q_OBJECT
  public:
    explicit Frm_Settings(AppServices& app);
    // Load step: LoadOptions.
    void Load();

    void LoadOptions();
    void SaveOptions();         // Click of Command2 "Ok"
    void PickGameExecutable();  // Click of Command1 "..."
    void ApplyGridLines();
    void ResetStoredOptions();

    // Check box value as stored: 0 unticked, 1 ticked, 2 greyed.
    static int CheckValue(const QCheckBox* box);
    static void SetCheckValue(QCheckBox* box, int value);

    QLabel* Image1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* TxtQuake3Path = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* TxtQuake3Exe = nullptr;
    QRadioButton* OpnMin = nullptr;
    QRadioButton* OpnExit = nullptr;
    QCheckBox* Check1 = nullptr;  // "Show message when mod is not found"
    QCheckBox* Check2 = nullptr;  // "Show gridlines"
    QCheckBox* Check3 = nullptr;  // "Autosave config files after changes"
    QCheckBox* Check4 = nullptr;  // "Show tool tips"
    QCheckBox* Check5 = nullptr;  // "Autosize colomheaders"
    QLineEdit* Txt_Cvar_String = nullptr;
    QLineEdit* TxtSep1 = nullptr;
    QLineEdit* TxtSep2 = nullptr;
    QComboBox* Access = nullptr;
    QLineEdit* Timeout = nullptr;
    QLineEdit* Proxy = nullptr;
    QLineEdit* Port = nullptr;
    QPushButton* Command2 = nullptr;  // "Ok"

    bool InternetSettingsTouched = false;

    // Options: read from the fields as they stand.
    int CheckValue(int n) const override;
    QString GameFolder() const override { return TxtQuake3Path->text(); }
    QString ServerProgram() const override { return TxtQuake3Exe->text(); }
    bool MinimizeAfterStart() const override { return OpnMin->isChecked(); }
    bool ExitAfterStart() const override { return OpnExit->isChecked(); }
    QString RotationPrefix() const override { return Txt_Cvar_String->text(); }
    QString SeparatorDescription() const override { return TxtSep1->text(); }
    QString SeparatorValue() const override { return TxtSep2->text(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  protected:
    AppServices& app_;
};

// Conversions of stored option texts, as LoadOptions applies them.
// Check box: 0, 1 or 2; -1 when the text does not convert.
int CheckBoxValueFromText(const QString& text);
// Option button: 1 true, 0 false, -1 when the text does not convert.
int OptionValueFromText(const QString& text);

inline const QString kDefaultGameFolder = QStringLiteral("/usr/share/games/quake3/");
