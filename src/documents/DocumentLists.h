#pragma once
// Copies between the ten category lists of the main window and a document's rows. The file side
// is documents/ConfigDocument.h; Frm_Tarvane::LoadConfigDocument/SaveConfigDocument join the two.
#include "documents/ConfigDocument.h"

class Frm_Tarvane;

// The rows of the ten lists, in list order.
ConfigDocumentData ReadDocumentLists(const Frm_Tarvane& window);
// Appends the rows to the lists; never empties them.
void AppendDocumentLists(Frm_Tarvane& window, const ConfigDocumentData& doc);
