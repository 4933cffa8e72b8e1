// Edit-menu Add, Edit, Delete and Search.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::MnuEdit_New_Click() {}
void Frm_Tarvane::MnuEdit_Edit_Click() {}
void Frm_Tarvane::MnuEdit_Delete_Click() {}
void Frm_Tarvane::MnuEdit_Search_Click() {}
