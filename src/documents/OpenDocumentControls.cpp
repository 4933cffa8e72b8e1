/*
 * Keeps the window's File items, tabs, help box and list columns in step with the open document.
 * The constructor sets the list icons once and connects to the document's signals. ShowState
 * reacts to each state change, and RowsLoaded fits the columns after a whole load when the option
 * asks for it.
 */
#include "documents/OpenDocumentControls.h"

#include <QAction>
#include <QPlainTextEdit>

#include "documents/OpenDocument.h"
#include "services/Options.h"
#include "services/Services.h"
#include "widgets/TabControl.h"

OpenDocumentControls::OpenDocumentControls(Services& services, const DocumentsPlace& place,
                                           const FileMenuItems& menu, OpenDocument& document)
    : services_(services), place_(place), menu_(menu) {
    DocumentRows& rows = document.Rows();
    // Every list gets the general icon first and the bots and maps lists are overridden
    // afterwards, so this order matters.
    for (RowListModel* model : rows.All()) model->SetIcon(place_.ImageListIcon(2));
    rows.Manual_Bots.SetIcon(place_.ImageListIcon(3));
    rows.Maps.SetIcon(place_.ImageListIcon(4));
    connect(&document, &OpenDocument::UiStateChanged, this, &OpenDocumentControls::ShowState);
    connect(&document, &OpenDocument::RowsLoaded, this, &OpenDocumentControls::RowsLoaded);
}

void OpenDocumentControls::ShowState(DocumentUiState state) {
    // A failed load is neither open nor nothing, so all four File items are disabled and the tabs
    // and help box are hidden.
    const bool open = state == DocumentUiState::DocumentOpenState;
    const bool nothing = state == DocumentUiState::NothingOpenState;
    menu_.MnuFile_Save->setEnabled(open);
    menu_.MnuFile_SaveConfigFileAs->setEnabled(open);
    menu_.MnuFile_AddConfigFile->setEnabled(nothing);
    menu_.MnuFile_OpenConfigFile->setEnabled(nothing);
    place_.TabMain->setVisible(open);
    place_.TxtHelp->setVisible(open);
    place_.TxtHelp->clear();
}

void OpenDocumentControls::RowsLoaded() {
    if (services_.options().Value().autosizeColumnHeaders != 0) place_.fitColumns();
}
