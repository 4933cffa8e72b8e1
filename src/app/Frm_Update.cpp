#include "app/Frm_Update.h"

#include "app/App.h"

Frm_Update::Frm_Update(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_Update"));
    setWindowTitle(QStringLiteral("Frm_Update"));
}

void Frm_Update::Load() {}
