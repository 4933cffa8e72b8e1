#include "documents/Frm_AddMod.h"

#include "app/App.h"

Frm_AddMod::Frm_AddMod(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_AddMod"));
    setWindowTitle(QStringLiteral("Frm_AddMod"));
}

void Frm_AddMod::Load() {}
