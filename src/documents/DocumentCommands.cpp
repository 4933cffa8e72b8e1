#include "documents/DocumentCommands.h"

#include <QWidget>

DocumentCommands::DocumentCommands(Services& services, const DocumentsPlace& place)
    : QObject(place.window),
      menu_(FileMenuItems::Build(place.MnuFile)),
      document_(
          services, place, menu_,
          [this](DocumentUiState state, bool consoleKept) { emit UiStateChanged(state, consoleKept); },
          [this](const DocumentIdentity& opened) { emit OpenDocumentChanged(opened); }),
      catalogue_(
          services, place, menu_, document_, [this] { return file_.ConfirmSaveIfModified(); },
          [this] { cfg_.FillCfgFileList(); }),
      cfg_(services, place, catalogue_),
      file_(services, place, menu_, document_, catalogue_) {}
