#include "documents/DocumentCommands.h"

#include <QCursor>

#include "services/Services.h"
#include "platform/Dialogs.h"

DocumentCommands::DocumentCommands(Services& services, const DocumentControls& controls)
    : QObject(controls.window), DocumentControls(controls), services_(services) {}

void DocumentCommands::PopupMenu(QMenu* menu) { services_.dialogs().Popup(menu, QCursor::pos()); }
