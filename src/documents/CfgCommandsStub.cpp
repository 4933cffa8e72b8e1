// Game .cfg files of a mod.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::MnuCfg_AddCfgFile_Click() {}
void Frm_Tarvane::MnuCfg_EditCfgFile_Click() {}
void Frm_Tarvane::MnuCfg_DeleteCfgFile_Click() {}
void Frm_Tarvane::FillCfgFileList() {}
void Frm_Tarvane::Cfg_MouseUp(int) {}
