#include "remote_console/Frm_Remote.h"

#include "app/App.h"

Frm_Remote::Frm_Remote(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_Remote"));
    setWindowTitle(QStringLiteral("Frm_Remote"));
}

void Frm_Remote::Load() {}
