// Server configuration and game launch.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::MnuRun_StartQuakeIIIArena_Click() {}
void Frm_Tarvane::MnuOption_Showconfigfile_Click() {}
