#pragma once
#include <QDialog>

class App;

class Frm_EditVariable : public QDialog {
    Q_OBJECT
public:
    explicit Frm_EditVariable(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
