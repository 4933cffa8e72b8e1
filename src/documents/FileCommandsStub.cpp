// File menu commands and the save prompt.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::ConfirmSaveIfModified() {}
void Frm_Tarvane::MnuFile_AddConfigFile_Click() {}
void Frm_Tarvane::MnuFile_OpenConfigFile_Click() {}
void Frm_Tarvane::MnuFile_Save_Click() {}
void Frm_Tarvane::MnuFile_SaveConfigFileAs_Click() {}
void Frm_Tarvane::MnuFile_EditName_Click() {}
void Frm_Tarvane::MnuFile_Delete_Click() {}
void Frm_Tarvane::MnuFile_AddMOD_Click() {}
