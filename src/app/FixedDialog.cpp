#include "app/FixedDialog.h"

#include <QKeyEvent>
#include <QShowEvent>

#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "platform/Twips.h"

FixedDialog::FixedDialog(App& app, const QString& name, int widthTwips, int heightTwips)
    : QDialog(nullptr), app_(app) {
    setObjectName(name);
    setWindowTitle(name);  // a placeholder; start-up sets the real title
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void FixedDialog::showEvent(QShowEvent* e) {
    if (app_.HasFrmTarvane() && app_.FrmTarvane().isVisible())
        move(app_.FrmTarvane().frameGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void FixedDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}
