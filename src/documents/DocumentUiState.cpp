// Enabled and visible states of the main window's document-dependent controls.
#include "documents/DocumentCommands.h"

#include <QAction>
#include <QPlainTextEdit>

#include "widgets/TabControl.h"

// Exactly one flag is true for each of the three named states. After a failed load, the server
// actions, New and Open stay usable, but Save does not.
void DocumentCommands::SetDocumentUiState(DocumentUiState state) {
    const bool open = state == DocumentUiState::DocumentOpenState;
    const bool nothing = state == DocumentUiState::NothingOpenState;
    const bool failed = state == DocumentUiState::LoadFailedState;

    MnuFile_Save->setEnabled(open);
    MnuFile_SaveConfigFileAs->setEnabled(open);
    MnuFile_AddConfigFile->setEnabled(nothing);
    MnuFile_OpenConfigFile->setEnabled(nothing);
    for (QAction* a : serverActions) a->setEnabled(open || failed);
    // The toolbar is touched only when it holds exactly 14 buttons. With any other count, every
    // toolbar button keeps its previous state.
    if (ToolbarButtons.size() == 14) {
        ToolbarButtons[0]->setEnabled(nothing || failed);  // New
        ToolbarButtons[1]->setEnabled(nothing || failed);  // Open
        ToolbarButtons[2]->setEnabled(open);               // Save
        for (int i : {5, 6, 7, 8, 10, 11, 13}) ToolbarButtons[i]->setEnabled(open);
    }
    for (QAction* a : documentActions) a->setEnabled(open);
    for (QWidget* w : documentWidgets) w->setEnabled(open);
    TabMain->setVisible(open);
    TxtHelp->setVisible(open);
    // The help text is emptied at every state change, whether the box ends up shown or hidden.
    TxtHelp->clear();
}
