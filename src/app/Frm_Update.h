#pragma once
#include <QDialog>

class App;

class Frm_Update : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Update(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
