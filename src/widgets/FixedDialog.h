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
    // Showing brings the dialog back when it is minimised, and builds its controls the first time.
    void setVisible(bool visible) override;
    // Builds the controls once: at the first showing, or as soon as code reaches one of them.
    void EnsureBuilt();

  protected:
    // The controls and their wiring. A dialog that has this run late reaches its controls only through
    // Control members, which build them first; what it reads at start it keeps in its own members.
    virtual void BuildControls() {}
    bool ControlsBuilt() const { return built_; }

    // The button a close from the window manager presses; without one the dialog just hides.
    void SetCloseButton(QAbstractButton* button) { closeButton_ = button; }

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::function<QWidget*()> centreOn_;
    QAbstractButton* closeButton_ = nullptr;
    bool built_ = false;
};

// A control of a FixedDialog whose controls are built late: reaching it builds the dialog's controls.
template <typename T>
class Control {
  public:
    explicit Control(FixedDialog* owner) : owner_(owner) {}
    Control(const Control&) = default;
    Control& operator=(const Control&) = delete;
    // Set while the controls are built.
    Control& operator=(T* control) {
        control_ = control;
        return *this;
    }
    T* get() const {
        owner_->EnsureBuilt();
        return control_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

  private:
    FixedDialog* owner_;
    T* control_ = nullptr;
};

// A fixed row of such controls.
template <typename T, int N>
class ControlRow {
  public:
    explicit ControlRow(FixedDialog* owner) : owner_(owner) {}
    ControlRow(const ControlRow&) = delete;
    ControlRow& operator=(const ControlRow&) = delete;
    T*& operator[](int i) {
        owner_->EnsureBuilt();
        return controls_[i];
    }
    T* operator[](int i) const {
        owner_->EnsureBuilt();
        return controls_[i];
    }
    T* const* begin() const {
        owner_->EnsureBuilt();
        return controls_;
    }
    T* const* end() const { return begin() + N; }

  private:
    FixedDialog* owner_;
    T* controls_[N] = {};
};
