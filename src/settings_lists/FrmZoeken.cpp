#include "settings_lists/FrmZoeken.h"

#include "app/App.h"

FrmZoeken::FrmZoeken(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("FrmZoeken"));
    setWindowTitle(QStringLiteral("FrmZoeken"));
}

void FrmZoeken::Load() {}
