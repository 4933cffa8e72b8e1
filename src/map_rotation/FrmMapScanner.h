#pragma once
#include <QDialog>

class App;

class FrmMapScanner : public QDialog {
    Q_OBJECT
public:
    explicit FrmMapScanner(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
