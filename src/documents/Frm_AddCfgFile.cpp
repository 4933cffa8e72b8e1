#include "documents/Frm_AddCfgFile.h"

#include "app/App.h"

Frm_AddCfgFile::Frm_AddCfgFile(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_AddCfgFile"));
    setWindowTitle(QStringLiteral("Frm_AddCfgFile"));
}

void Frm_AddCfgFile::Load() {}
