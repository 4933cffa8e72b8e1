#include "documents/DocumentCommands.h"

#include <QCursor>

#include "app/App.h"
#include "platform/Dialogs.h"

DocumentCommands::DocumentCommands(App& app, const DocumentControls& controls)
    : QObject(controls.window), DocumentControls(controls), app_(app) {}

void DocumentCommands::PopupMenu(QMenu* menu) { app_.dialogs().Popup(menu, QCursor::pos()); }
