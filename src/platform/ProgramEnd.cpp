#include "platform/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

void RealProgramEnd::EndProgram(int exitCode) {
    // Every file the program writes is complete when its routine returns, and the options store
    // syncs on every write, so nothing is pending here.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
