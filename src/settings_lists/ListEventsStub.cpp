// Settings list events, inline editor and Edit commands.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::LoadRowIntoEditor(ListView*) {}
void Frm_Tarvane::ShowRowToolTipAndMenu(ListView*, int) {}
void Frm_Tarvane::EditRowOnDoubleClick() {}
void Frm_Tarvane::Bots_Settings_GotFocus() {}
void Frm_Tarvane::CmdBold_Click() {}
void Frm_Tarvane::CmdNormal_Click() {}
void Frm_Tarvane::CmdCalculator_Click() {}
void Frm_Tarvane::OkButton_Click() {}
void Frm_Tarvane::CommitEditorToRow() {}
void Frm_Tarvane::ClearEditorOnTabChange() {}
