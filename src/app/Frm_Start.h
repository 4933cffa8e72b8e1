#pragma once
// The start window: a banner shown while the other windows are created.
#include <QLabel>
#include <QTimer>
#include <QWidget>

class App;

class Frm_Start : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Start(App& app);
    void Load() {}

    QLabel* Picture1 = nullptr;
    QTimer* Wait = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    App& app_;
    bool preloaded_ = false;
};
