#pragma once
// The window's controls that follow the open document: the File items that need a document or none, the
// tabs and the help box shown while one is open, the lists' look of their rows, and their columns fitted
// to what a load put in them.
#include <QObject>

#include "documents/DocumentsPlace.h"
#include "documents/FileMenuItems.h"

class OpenDocument;
class Services;
enum class DocumentUiState;

class OpenDocumentControls : public QObject {
    Q_OBJECT
  public:
    OpenDocumentControls(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                         OpenDocument& document);

  private:
    void ShowState(DocumentUiState state);
    void RowsLoaded();

    Services& services_;
    DocumentsPlace place_;
    FileMenuItems menu_;
};
