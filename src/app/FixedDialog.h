#pragma once
// A fixed-size dialog without a close box, centred on the main window when shown. Escape does not
// close it: its own buttons are the way out.
#include <QDialog>

class App;

class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(App& app, const QString& name, int widthTwips, int heightTwips);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    App& app_;
};
