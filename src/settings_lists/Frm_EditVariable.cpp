#include "settings_lists/Frm_EditVariable.h"

#include "app/App.h"

Frm_EditVariable::Frm_EditVariable(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_EditVariable"));
    setWindowTitle(QStringLiteral("Frm_EditVariable"));
}

void Frm_EditVariable::Load() {}
