// Bot list commands and the Database menu.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::Manual_Bots_GotFocus() {}
void Frm_Tarvane::Manual_Bots_Click() {}
void Frm_Tarvane::Manual_Bots_MouseUp(int) {}
void Frm_Tarvane::MnuBots_AddBot_Click() {}
void Frm_Tarvane::MnuBots_EditBot_Click() {}
void Frm_Tarvane::MnuBots_AddBotFromLocalDatabase_Click() {}
void Frm_Tarvane::MnuBots_AddBotFromInternetDatabase_Click() {}
void Frm_Tarvane::MnuBots_AddBotToLocalDatabase_Click() {}
void Frm_Tarvane::MnuBots_RemoveBot_Click() {}
void Frm_Tarvane::MnuBots_RemoveAllBot_Click() {}
void Frm_Tarvane::MnuDatabase_LocalBotDatabase_Click() {}
void Frm_Tarvane::MnuDatabase_InternetBotDatabase_Click() {}
