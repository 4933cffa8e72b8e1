#include "documents/DocumentCommands.h"

DocumentCommands::DocumentCommands(Services& services, const DocumentControls& controls)
    : QObject(controls.window),
      document_(services, controls),
      cfg_(services, controls),
      catalogue_(services, controls, document_, cfg_, file_),
      file_(services, controls, document_, catalogue_) {}
