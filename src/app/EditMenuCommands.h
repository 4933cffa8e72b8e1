#pragma once
// The Edit menu's Add, Edit and Delete (and the toolbar's), which act on the current tab: each tab's owner
// answers for its tab. Every one of them leaves the inline editor empty; Delete marks the document changed.
#include <QObject>
#include <array>
#include <functional>

#include "services/MainTabs.h"
#include "services/TabEditCommands.h"

class TabControl;

struct EditMenuTargets {
    TabControl* TabMain = nullptr;
    std::function<void()> emptyEditor;
    std::function<void()> MarkDocumentModified;
};

class EditMenuCommands : public QObject {
    Q_OBJECT
  public:
    EditMenuCommands(QObject* parent, EditMenuTargets targets) : QObject(parent), t_(std::move(targets)) {}

    // The owner that answers on the tab.
    void Register(int tab, TabEditCommands* owner);

    void MnuEdit_New_Click();
    void MnuEdit_Edit_Click();
    void MnuEdit_Delete_Click();

  private:
    TabEditCommands* CurrentOwner() const;

    EditMenuTargets t_;
    std::array<TabEditCommands*, MainTab::Count> owners_{};
};
