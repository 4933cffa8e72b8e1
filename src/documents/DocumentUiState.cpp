// Enabled and visible states of the main window's document-dependent controls.
#include "app/App.h"
#include "app/Frm_Tarvane.h"
#include "app/HoverButton.h"

void Frm_Tarvane::SetDocumentUiState(DocumentUiState state) {
    const bool open = state == DocumentUiState::DocumentOpenState;
    const bool nothing = state == DocumentUiState::NothingOpenState;
    const bool failed = state == DocumentUiState::LoadFailedState;

    MnuFile_Save->setEnabled(open);
    MnuFile_SaveConfigFileAs->setEnabled(open);
    MnuFile_AddConfigFile->setEnabled(nothing);
    MnuFile_OpenConfigFile->setEnabled(nothing);
    MnuRun_StartQuakeIIIArena->setEnabled(open || failed);
    MnuOption_Showconfigfile->setEnabled(open || failed);
    if (ToolbarButtons.size() == 14) {
        ToolbarButtons[0]->setEnabled(nothing || failed);  // New
        ToolbarButtons[1]->setEnabled(nothing || failed);  // Open
        ToolbarButtons[2]->setEnabled(open);               // Save
        for (int i : {5, 6, 7, 8, 10, 11, 13}) ToolbarButtons[i]->setEnabled(open);
    }
    for (QAction* a : {MnuEdit_New, MnuEdit_Edit, MnuEdit_Copy, MnuEdit_Paste, MnuEdit_Separator, MnuEdit_Bold,
                       MnuEdit_Normal, MnuEdit_Search, MnuEdit_Delete, MnuEdit_SendToServer,
                       MnuEdit_ReceiveFromServer})
        a->setEnabled(open);
    for (QWidget* w : {static_cast<QWidget*>(CmdBold), static_cast<QWidget*>(CmdNormal),
                       static_cast<QWidget*>(CmdCalculator), static_cast<QWidget*>(CmbSet),
                       static_cast<QWidget*>(CmbCvar), static_cast<QWidget*>(TxtValue),
                       static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(OkButton),
                       static_cast<QWidget*>(CmdSend)})
        w->setEnabled(open);
    TabMain->setVisible(open);
    TxtHelp->setVisible(open);
    TxtHelp->clear();
}
