/*
 * Builds the toolbar's 14 positions, separators included, from a fixed table. Every triggered
 * action reaches a single handler, which dispatches on the button's caption to the document, edit,
 * settings, row or run commands. The document state signal then decides which positions are
 * enabled. The target pointers are used without null checks.
 */
#include "app/ToolbarCommands.h"

#include <QToolBar>
#include <QToolButton>

#include "app/EditMenuCommands.h"
#include "documents/DocumentCommands.h"
#include "row_ops/RowCommands.h"
#include "server_config/ServerConfigCommands.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/Pictures.h"

ToolbarCommands::ToolbarCommands(QToolBar* Toolbar1, ToolbarTargets targets)
    : QObject(Toolbar1), t_(targets) {
    // A null caption marks a separator. The picture number selects the icon. The order fixes the
    // indices that ShowDocumentState uses.
    struct Button {
        const char* caption;
        const char* tip;
        int picture;
    } buttons[14] = {{"New", "New config file", 1},
                     {"Open", "Open config file", 2},
                     {"Save", "Save config file", 3},
                     {"Delete file", "Delete config file or mod", 4},
                     {nullptr, nullptr, 0},
                     {"Add", "New cvar", 5},
                     {"Edit", "Edit cvar", 6},
                     {"Delete", "Delete cvar", 7},
                     {"Find", "Find cvar", 8},
                     {nullptr, nullptr, 0},
                     {"Up", "Line up", 9},
                     {"Down", "Line down", 10},
                     {nullptr, nullptr, 0},
                     {"Start Q3", "Start Quake III Arena", 11}};
    for (const Button& b : buttons) {
        if (!b.caption) {
            ToolbarButtons << Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(ToolbarIcon(b.picture), QString::fromLatin1(b.caption));
        a->setToolTip(QString::fromLatin1(b.tip));
        ToolbarButtons << a;
    }
    // Separators have no QToolButton, so the cast gives null and they are skipped.
    for (QAction* a : ToolbarButtons)
        if (auto* tb = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(a))) tb->setAutoRaise(true);
    connect(Toolbar1, &QToolBar::actionTriggered, this, &ToolbarCommands::Toolbar1_ButtonClick);
    connect(t_.documents, &DocumentCommands::UiStateChanged, this, &ToolbarCommands::ShowDocumentState);
}

void ToolbarCommands::Toolbar1_ButtonClick(QAction* button) {
    // Disabled buttons are ignored. Routing goes by caption text, so a caption changed in the
    // table must be changed here too.
    if (!button || !button->isEnabled()) return;
    const QString caption = button->text();
    if (caption == QLatin1String("Open"))
        t_.documents->File().MnuFile_OpenConfigFile_Click();
    else if (caption == QLatin1String("New"))
        t_.documents->File().MnuFile_AddConfigFile_Click();
    else if (caption == QLatin1String("Save"))
        t_.documents->File().MnuFile_Save_Click();
    else if (caption == QLatin1String("Delete file"))
        t_.documents->File().MnuFile_Delete_Click();
    else if (caption == QLatin1String("Add"))
        t_.edit->MnuEdit_New_Click();
    else if (caption == QLatin1String("Edit"))
        t_.edit->MnuEdit_Edit_Click();
    else if (caption == QLatin1String("Delete"))
        t_.edit->MnuEdit_Delete_Click();
    else if (caption == QLatin1String("Find"))
        t_.settings->MnuEdit_Search_Click();
    else if (caption == QLatin1String("Up"))
        t_.rows->MoveRowUp();
    else if (caption == QLatin1String("Down"))
        t_.rows->MoveRowDown();
    else if (caption == QLatin1String("Start Q3"))
        t_.serverConfig->MnuRun_StartQuakeIIIArena_Click();
}

void ToolbarCommands::ShowDocumentState(DocumentUiState state) {
    // New and Open are enabled unless a document is open; Save and the cvar, row and start buttons
    // only when one is. Delete file (index 3) is not touched here. Indices 4, 9 and 12 are
    // separators.
    const bool open = state == DocumentUiState::DocumentOpenState;
    const bool openable = state != DocumentUiState::DocumentOpenState;  // nothing open, or the load failed
    ToolbarButtons[0]->setEnabled(openable);                            // New
    ToolbarButtons[1]->setEnabled(openable);                            // Open
    ToolbarButtons[2]->setEnabled(open);                                // Save
    // Index 5 Add, 6 Edit, 7 Delete, 8 Find, 10 Up, 11 Down, 13 Start.
    for (int i : {5, 6, 7, 8, 10, 11, 13}) ToolbarButtons[i]->setEnabled(open);
}
