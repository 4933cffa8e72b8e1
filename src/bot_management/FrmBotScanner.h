#pragma once
#include <QDialog>

class App;

class FrmBotScanner : public QDialog {
    Q_OBJECT
public:
    explicit FrmBotScanner(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
