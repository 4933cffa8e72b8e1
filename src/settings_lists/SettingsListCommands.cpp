#include "settings_lists/SettingsListCommands.h"

#include <QCursor>

#include "platform/Dialogs.h"
#include "services/Services.h"

SettingsListCommands::SettingsListCommands(Services& services, const SettingsListControls& controls)
    : QObject(controls.window), SettingsListControls(controls), services_(services) {}

void SettingsListCommands::PopupMenu(QMenu* menu) { services_.dialogs().Popup(menu, QCursor::pos()); }
