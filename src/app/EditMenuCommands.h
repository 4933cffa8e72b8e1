#pragma once
// The Edit menu's Add, Edit and Delete (and a double click on a list), which act on the current tab: the
// bot list, the Maps list and the CFG list have commands of their own; the settings tabs act on the visible
// settings list. Every one of them leaves the inline editor empty.
#include <QObject>

class BotsCommands;
class DocumentCommands;
class MapsCommands;
class SettingsListCommands;
class TabControl;
struct SharedState;

struct EditMenuTargets {
    TabControl* TabMain = nullptr;
    SharedState* state = nullptr;  // which bot list has the focus
    BotsCommands* bots = nullptr;
    MapsCommands* maps = nullptr;
    DocumentCommands* documents = nullptr;  // the CFG list and the open document
    SettingsListCommands* settingsLists = nullptr;
};

class EditMenuCommands : public QObject {
    Q_OBJECT
  public:
    EditMenuCommands(QObject* parent, const EditMenuTargets& targets) : QObject(parent), t_(targets) {}

    void MnuEdit_New_Click();
    void MnuEdit_Edit_Click();
    void MnuEdit_Delete_Click();

  private:
    EditMenuTargets t_;
};
