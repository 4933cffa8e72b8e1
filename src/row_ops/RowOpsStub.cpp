// Row operations.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::MnuEdit_Bold_Click() {}
void Frm_Tarvane::MnuEdit_Normal_Click() {}
void Frm_Tarvane::MnuEdit_Copy_Click() {}
void Frm_Tarvane::MnuEdit_Paste_Click() {}
void Frm_Tarvane::MnuEdit_Separator_Click() {}
void Frm_Tarvane::MoveRowUp() {}
void Frm_Tarvane::MoveRowDown() {}
