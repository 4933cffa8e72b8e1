#include "map_rotation/Frm_EditMap.h"

#include "app/App.h"

Frm_EditMap::Frm_EditMap(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_EditMap"));
    setWindowTitle(QStringLiteral("Frm_EditMap"));
}

void Frm_EditMap::Load() {}
