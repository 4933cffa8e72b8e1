#pragma once
// The File menu and the save prompt.
#include <QObject>
#include <QString>

#include "documents/DocumentsPlace.h"
#include "documents/FileMenuItems.h"

class Services;
class CatalogueTree;
class OpenDocument;

// How the save prompt ended: the edits are resolved (saved, let go, or there were none that could be
// saved), the save the operator chose failed (the edits stay marked), or the question was dismissed.
enum class SavePromptOutcome { Resolved, SaveFailed, Dismissed };

// Wires the File menu's items, all but Exit, which is the window's.
class FileCommands : public QObject, private DocumentsPlace, private FileMenuItems {
    Q_OBJECT
  public:
    FileCommands(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                 OpenDocument& document, CatalogueTree& catalogue);

    // Resolves unsaved changes before the open document is left. False when the caller must not leave it:
    // the operator dismissed the question, or chose to save and the save failed (the document stays marked
    // as changed). Changes with no document to hold them are let go without a question.
    bool ConfirmSaveIfModified() { return RunSavePrompt() == SavePromptOutcome::Resolved; }
    // The same prompt for the commands that go on after a failed save (they leave nothing): Save As, Run.
    SavePromptOutcome RunSavePrompt();
    void MnuFile_AddConfigFile_Click();
    void MnuFile_OpenConfigFile_Click();
    void MnuFile_Save_Click();
    void MnuFile_SaveConfigFileAs_Click();
    void MnuFile_EditName_Click();
    void MnuFile_Delete_Click();
    void MnuFile_AddMOD_Click();

    // CommonDialog1's start folder: Open sets it, Save As keeps it.
    QString commonDialogStartFolder;

  private:
    Services& services_;
    OpenDocument& document_;
    CatalogueTree& catalogue_;
};
