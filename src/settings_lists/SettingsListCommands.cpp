#include "settings_lists/SettingsListCommands.h"

#include <QCursor>

#include "app/App.h"
#include "platform/Dialogs.h"

SettingsListCommands::SettingsListCommands(App& app, const SettingsListControls& controls)
    : QObject(controls.window), SettingsListControls(controls), app_(app) {}

void SettingsListCommands::PopupMenu(QMenu* menu) { app_.dialogs().Popup(menu, QCursor::pos()); }
