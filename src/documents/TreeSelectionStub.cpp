// Tree selection and document state.
// Not built yet: these commands do nothing until their feature lands.
#include "app/Frm_Tarvane.h"

void Frm_Tarvane::ApplyTreeSelection() {}
void Frm_Tarvane::WarnIfModFolderMissing(QTreeWidgetItem*) {}
