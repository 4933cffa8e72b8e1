#pragma once
// The owner of the program's options. App owns the one copy; other folders read it here by name at the
// moment they need an option. Only the options dialog changes it: its load step fills it from the options
// store, and its Ok writes what the operator set into it and into the store.
#include "services/ProgramOptions.h"

class Options {
  public:
    const ProgramOptions& Value() const { return value_; }
    // For the options dialog's load step and Ok.
    ProgramOptions& Change() { return value_; }

  private:
    ProgramOptions value_;
};
