// Maps list commands.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::Maps_MouseUp(int) {}
void Frm_Tarvane::MnuMaps_AddMap_Click() {}
void Frm_Tarvane::MnuMaps_EditMap_Click() {}
void Frm_Tarvane::MnuMaps_RemoveMap_Click() {}
void Frm_Tarvane::MnuMaps_RemoveAllMap_Click() {}
