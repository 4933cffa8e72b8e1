// Sending a setting to a running server.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::CmdSend_Click() {}
void Frm_Tarvane::MnuEdit_SendToServer_Click() {}
void Frm_Tarvane::MnuEdit_ReceiveFromServer_Click() {}
void Frm_Tarvane::MnuRun_StartRemoteControl_Click() {}
