#pragma once
// A fixed-size dialog, centred on the widget it is given (the main window) when it opens. It asks the window
// manager for no minimise or maximise; a close from the window manager presses the dialog's close button (its
// Cancel, or its Ok where it has no Cancel), while Escape does nothing. A window manager may still minimise
// it: coming back from that is no new opening, while an opening brings it back, and so does a click on a
// window it blocks.
#include <QDialog>
#include <functional>

class QAbstractButton;

class FixedDialog : public QDialog {
    Q_OBJECT
  public:
    // centreOn answers the widget to centre on when the dialog opens; null or hidden: it stays where it is.
    FixedDialog(const QString& name, int widthTwips, int heightTwips, std::function<QWidget*()> centreOn);

    // A close from the window manager comes here (through closeEvent).
    void reject() override;
    // Showing brings the dialog back when it is minimised.
    void setVisible(bool visible) override;

  protected:
    // The button a close from the window manager presses; without one the dialog just hides.
    void SetCloseButton(QAbstractButton* button) { closeButton_ = button; }

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::function<QWidget*()> centreOn_;
    QAbstractButton* closeButton_ = nullptr;
};
