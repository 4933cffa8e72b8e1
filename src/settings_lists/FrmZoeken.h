#pragma once
#include <QDialog>

class App;

class FrmZoeken : public QDialog {
    Q_OBJECT
public:
    explicit FrmZoeken(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
