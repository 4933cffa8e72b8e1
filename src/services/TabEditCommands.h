#pragma once
// What a tab's owner answers when the Edit menu's Add, Edit or Delete (or a double click on its list)
// acts on its tab. The main window registers one owner per tab; the Edit menu hands over to the owner of
// the current tab.
class TabEditCommands {
  public:
    virtual ~TabEditCommands() = default;
    virtual void AddOnTab() = 0;
    virtual void EditOnTab() = 0;
    virtual void DeleteOnTab() = 0;

  protected:
    TabEditCommands() = default;
    TabEditCommands(const TabEditCommands&) = default;
    TabEditCommands& operator=(const TabEditCommands&) = default;
};
