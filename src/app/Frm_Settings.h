#pragma once
// The options dialog. Its controls are the live form of the options: every part of the program
// reads an option from here at the moment it needs it. They are built when the dialog is first shown or
// reached; until then the options are what LoadOptions read.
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

    Control<QLabel> Image1{this};
    Control<QTabWidget> SSTab1{this};
    Control<QLineEdit> TxtQuake3Path{this};
    Control<QPushButton> Command1{this};
    Control<QLineEdit> TxtQuake3Exe{this};
    Control<QRadioButton> OpnMin{this};
    Control<QRadioButton> OpnExit{this};
    Control<QCheckBox> Check1{this};  // "Show message when mod is not found"
    Control<QCheckBox> Check2{this};  // "Show gridlines"
    Control<QCheckBox> Check3{this};  // "Autosave config files after changes"
    Control<QCheckBox> Check4{this};  // "Show tool tips"
    Control<QCheckBox> Check5{this};  // "Autosize colomheaders"
    Control<QLineEdit> Txt_Cvar_String{this};
    Control<QLineEdit> TxtSep1{this};
    Control<QLineEdit> TxtSep2{this};
    Control<QComboBox> Access{this};
    Control<QLineEdit> Timeout{this};
    Control<QLineEdit> Proxy{this};
    Control<QLineEdit> Port{this};
    Control<QPushButton> Command2{this};  // "Ok"

    bool InternetSettingsTouched = false;

    // Options: read from the fields as they stand; before the fields exist, what LoadOptions read.
    int CheckValue(int n) const override;
    QString GameFolder() const override;
    QString ServerProgram() const override;
    bool MinimizeAfterStart() const override;
    QString RotationPrefix() const override;
    QString SeparatorDescription() const override;
    QString SeparatorValue() const override;

  protected:
    void BuildControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    // The options as the fields would hold them, kept from LoadOptions until the fields are built.
    struct KeptOptions {
        QString gameFolder, serverProgram;
        int checks[5] = {};
        int access = -1;  // in the list of access types
        QString timeout, proxy, port, separatorDescription, separatorValue, rotationPrefix;
        bool minimize = false, exit = false;
    };
    QCheckBox* CheckBox(int n) const;

    KeptOptions kept_;

  protected:
    AppServices& app_;
};

// Conversions of stored option texts, as LoadOptions applies them.
// Check box: 0, 1 or 2; -1 when the text does not convert.
int CheckBoxValueFromText(const QString& text);
// Option button: 1 true, 0 false, -1 when the text does not convert.
int OptionValueFromText(const QString& text);

inline const QString kDefaultGameFolder = QStringLiteral("/usr/share/games/quake3/");
