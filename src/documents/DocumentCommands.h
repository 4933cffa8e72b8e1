#pragma once
// The documents' commands, in four parts that this owner makes and hands out: the catalogue tree and
// its selection, the File menu and its save prompt, the CFG list, and the open document in the lists.
#include <QObject>

#include "documents/CatalogueTree.h"
#include "documents/CfgCommands.h"
#include "documents/DocumentControls.h"
#include "documents/FileCommands.h"
#include "documents/OpenDocument.h"

class Services;

class DocumentCommands : public QObject {
    Q_OBJECT
  public:
    DocumentCommands(Services& services, const DocumentControls& controls);

    CatalogueTree& Catalogue() { return catalogue_; }
    const CatalogueTree& Catalogue() const { return catalogue_; }
    FileCommands& File() { return file_; }
    CfgCommands& CfgFiles() { return cfg_; }
    OpenDocument& Document() { return document_; }
    const OpenDocument& Document() const { return document_; }

  private:
    // Members, not children: they go with their owner.
    OpenDocument document_;
    CatalogueTree catalogue_;
    CfgCommands cfg_;
    FileCommands file_;
};
