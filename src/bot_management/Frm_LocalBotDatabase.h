#pragma once
#include <QDialog>

class App;

class Frm_LocalBotDatabase : public QDialog {
    Q_OBJECT
public:
    explicit Frm_LocalBotDatabase(App& app);
    // Load step, run once when start-up creates the window.
    void Load();
    // Unload step: writes BotBase.dat from the window's list. Not built yet: does nothing.
    void SaveLocalDatabase();

private:
    App& app_;
};
