#pragma once
// The about window: pictures, the version and a link to the product's home page.
#include "widgets/FixedDialog.h"

class AppServices;
class QFrame;
class QLabel;
class QPushButton;

class Frm_About : public FixedDialog {
    Q_OBJECT
  public:
    explicit Frm_About(AppServices& app);
    // Load step, run once when start-up creates the window: nothing is read; the version text is set as
    // the controls are built.
    void Load();

    // Pointer over the link underlines it; over the background, the version, the credits or the
    // picture strip the underline goes off.
    void Label4_MouseMove();
    void ClearLinkUnderline();
    // The link: opens the home page in the browser; the window stays open.
    void Label4_Click();
    // "Ok": hides the window.
    void Command1_Click();

    Control<QLabel> Image3{this};
    Control<QLabel> Image2{this};
    Control<QLabel> LBLversion{this};
    Control<QLabel> Label1{this};
    Control<QLabel> Image1{this};
    Control<QLabel> Label4{this};
    Control<QFrame> Line1{this};
    Control<QFrame> Line2{this};
    Control<QPushButton> Command1{this};

  protected:
    void BuildControls() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void ShowVersion();

  protected:
    AppServices& app_;
};
