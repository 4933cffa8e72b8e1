#pragma once
// The toolbar's fourteen positions: each button does what its menu item does, and the open document's state
// says which are enabled.
#include <QList>
#include <QObject>

#include "documents/OpenDocument.h"

class DocumentCommands;
class EditMenuCommands;
class QAction;
class QToolBar;
class RowCommands;
class ServerConfigCommands;
class SettingsListCommands;

struct ToolbarTargets {
    DocumentCommands* documents = nullptr;
    EditMenuCommands* edit = nullptr;
    SettingsListCommands* settings = nullptr;
    RowCommands* rows = nullptr;
    ServerConfigCommands* serverConfig = nullptr;
};

class ToolbarCommands : public QObject {
    Q_OBJECT
  public:
    // Fills the window's toolbar.
    ToolbarCommands(QToolBar* Toolbar1, ToolbarTargets targets);

    QList<QAction*> ToolbarButtons;  // positions 1..14 at index 0..13; separators included

    void Toolbar1_ButtonClick(QAction* button);
    void ShowDocumentState(DocumentUiState state);

  private:
    ToolbarTargets t_;
};
