#include "map_rotation/FrmMapScanner.h"

#include "app/App.h"

FrmMapScanner::FrmMapScanner(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("FrmMapScanner"));
    setWindowTitle(QStringLiteral("FrmMapScanner"));
}

void FrmMapScanner::Load() {}
