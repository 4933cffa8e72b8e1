#include "settings_lists/FrmBandWith.h"

#include "app/App.h"

FrmBandWith::FrmBandWith(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("FrmBandWith"));
    setWindowTitle(QStringLiteral("FrmBandWith"));
}

void FrmBandWith::Load() {}
