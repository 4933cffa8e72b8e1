#pragma once
#include <QDialog>

class App;

class FrmBandWith : public QDialog {
    Q_OBJECT
public:
    explicit FrmBandWith(App& app);
    // Load step, run once when start-up creates the window.
    void Load();

private:
    App& app_;
};
