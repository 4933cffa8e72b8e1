#pragma once
#include <QDialog>

class App;

class Frm_About : public QDialog {
    Q_OBJECT
public:
    explicit Frm_About(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
