#pragma once
// The start window: a banner shown while the other windows are created.
#include <QLabel>
#include <QTimer>
#include <QWidget>

class AppServices;

class Frm_Start : public QWidget {
    Q_OBJECT
  public:
    explicit Frm_Start(AppServices& app);
    void Load() {}

    QLabel* Picture1 = nullptr;
    QTimer* Wait = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    AppServices& app_;
    bool preloaded_ = false;
};
