#pragma once
// The options dialog. Its load step reads the program's options (ProgramOptions, which App owns) from the
// store; each opening shows them in its controls, and Ok writes the controls into them and into the store.
// A close from the window manager leaves them as they were. Nothing outside the dialog reads its controls;
// they are built when it is first shown (or by EnsureBuilt).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "services/ProgramOptions.h"
#include "widgets/FixedDialog.h"

class AppServices;

class Frm_Settings : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_Settings(AppServices& app);
    // Load step: LoadOptions.
    void Load();

    void LoadOptions();
    void SaveOptions();         // Click of Command2 "Ok"
    void PickGameExecutable();  // Click of Command1 "..."
    // Grid lines in the main window's lists for a "Show gridlines" value: on for 1, off otherwise.
    void ApplyGridLines(int grid);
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

  protected:
    void BuildControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The window manager's close: the dialog hides and the options stay as they were.
    void reject() override;

  private:
    // The controls show the options as they stand; the options as the controls set them.
    void ShowOptions(const ProgramOptions& o);
    ProgramOptions OptionsOfControls() const;

  protected:
    AppServices& app_;
};

// Conversions of stored option texts, as LoadOptions applies them.
// Check box: 0, 1 or 2; -1 when the text does not convert.
int CheckBoxValueFromText(const QString& text);
// Option button: 1 true, 0 false, -1 when the text does not convert.
int OptionValueFromText(const QString& text);

inline const QString kDefaultGameFolder = QStringLiteral("/usr/share/games/quake3/");
