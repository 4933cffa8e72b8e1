#include "app/Frm_About.h"

#include "app/App.h"

Frm_About::Frm_About(App& app) : QDialog(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_About"));
    setWindowTitle(QStringLiteral("Frm_About"));
}

void Frm_About::Load() {}
