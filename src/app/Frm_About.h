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
    // Load step, run once when start-up creates the window: sets the version text.
    void Load();

    // Pointer over the link underlines it; over the background, the version, the credits or the
    // picture strip the underline goes off.
    void Label4_MouseMove();
    void ClearLinkUnderline();
    // The link: opens the home page in the browser; the window stays open.
    void Label4_Click();
    // "Ok": hides the window.
    void Command1_Click();

    QLabel* Image3 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* LBLversion = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  protected:
    AppServices& app_;
};
