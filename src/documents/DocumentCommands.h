#pragma once
// The documents' commands, in four parts that this owner makes and hands out: the catalogue tree and
// its selection, the File menu and its save prompt, the CFG list, and the open document with its rows.
// It builds the File menu's items, the tree and the CFG list, and the controls that follow the document.
#include <QObject>

#include "documents/CatalogueTree.h"
#include "documents/CfgCommands.h"
#include "documents/DocumentsPlace.h"
#include "documents/FileCommands.h"
#include "documents/FileMenuItems.h"
#include "documents/OpenDocument.h"
#include "documents/OpenDocumentControls.h"

class Services;

class DocumentCommands : public QObject {
    Q_OBJECT
  public:
    DocumentCommands(Services& services, const DocumentsPlace& place);

    const FileMenuItems& Menu() const { return menu_; }
    CatalogueTree& Catalogue() { return catalogue_; }
    const CatalogueTree& Catalogue() const { return catalogue_; }
    FileCommands& File() { return file_; }
    CfgCommands& CfgFiles() { return cfg_; }
    OpenDocument& Document() { return document_; }
    const OpenDocument& Document() const { return document_; }

  signals:
    // The owners of the controls that need a document set them by it. A delete leaves the remote
    // console's menu items as they were (consoleKept).
    void UiStateChanged(DocumentUiState state, bool consoleKept);
    // Another document is open, or none (an empty file name): the status bar and the title show it.
    void OpenDocumentChanged(const DocumentIdentity& opened);

  private:
    // Members, not children: they go with their owner. The menu's items come first: the parts get them.
    FileMenuItems menu_;
    OpenDocument document_;
    OpenDocumentControls controls_;
    CatalogueTree catalogue_;
    CfgCommands cfg_;
    FileCommands file_;
};
