#include "documents/DocumentCommands.h"

#include <QWidget>

#include "services/Services.h"

DocumentCommands::DocumentCommands(Services& services, const DocumentsPlace& place)
    : QObject(place.window),
      menu_(FileMenuItems::Build(place.MnuFile)),
      document_(services.paths()),
      controls_(services, place, menu_, document_),
      catalogue_(
          services, place, menu_, document_, [this] { return file_.ConfirmSaveIfModified(); },
          [this] { cfg_.FillCfgFileList(); }),
      cfg_(services, place, catalogue_),
      file_(services, place, menu_, document_, catalogue_) {
    // After the controls that follow the document: they have their state when the others hear of it.
    connect(&document_, &OpenDocument::UiStateChanged, this, &DocumentCommands::UiStateChanged);
    connect(&document_, &OpenDocument::OpenChanged, this, &DocumentCommands::OpenDocumentChanged);
}
