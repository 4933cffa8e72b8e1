#include "documents/DocumentCommands.h"

DocumentCommands::DocumentCommands(Services& services, const DocumentControls& controls)
    : QObject(controls.window),
      document_(services, controls),
      catalogue_(
          services, controls, document_, [this] { return file_.ConfirmSaveIfModified(); },
          [this] { cfg_.FillCfgFileList(); }),
      cfg_(services, controls, catalogue_),
      file_(services, controls, document_, catalogue_) {}
