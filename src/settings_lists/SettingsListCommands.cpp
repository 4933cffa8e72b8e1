#include "settings_lists/SettingsListCommands.h"

#include <QCursor>

#include "platform/Dialogs.h"
#include "services/Services.h"

SettingsListCommands::SettingsListCommands(Services& services, const SettingsListControls& controls,
                                           SettingsListWindows windows, DocumentCommands& documents)
    : QObject(controls.window),
      SettingsListControls(controls),
      services_(services),
      windows_(std::move(windows)),
      documents_(documents) {}

void SettingsListCommands::PopupMenu(QMenu* menu) { services_.dialogs().Popup(menu, QCursor::pos()); }
