#include "app/FixedDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShowEvent>

#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "platform/Twips.h"

FixedDialog::FixedDialog(App& app, const QString& name, int widthTwips, int heightTwips)
    : QDialog(nullptr), app_(app) {
    setObjectName(name);
    setWindowTitle(name);  // a placeholder; start-up sets the real title
    // No minimise or maximise hint; the close hint so the window manager's close reaches reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void FixedDialog::reject() {
    if (closeButton_)
        closeButton_->click();  // does nothing while the button is disabled
    else
        QDialog::reject();
}

bool FixedDialog::event(QEvent* e) {
    // A show from the window system is a restore after a minimise: the dialog did not open again.
    if (e->type() == QEvent::Show && e->spontaneous()) return true;
    return QDialog::event(e);
}

void FixedDialog::showEvent(QShowEvent* e) {
    // The client area is placed, not the frame: a window manager frames the window only after the
    // first showing, and placing the frame would move an unchanged dialog by its title bar when reopened.
    if (app_.HasFrmTarvane() && app_.FrmTarvane().isVisible())
        setGeometry(QRect(app_.FrmTarvane().frameGeometry().center() - rect().center(), size()));
    QDialog::showEvent(e);
}

void FixedDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}
