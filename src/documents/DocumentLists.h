#pragma once
// Copies between the open document's models and a document's rows. The file side is
// documents/ConfigDocument.h; OpenDocument joins the two.
#include <QByteArray>

#include "documents/ConfigDocument.h"
#include "records/DocumentRows.h"

// Moves the document's rows to the end of the models; never empties them.
void AppendDocumentRows(DocumentRows& rows, ConfigDocumentData&& doc);
// The rows of the ten models, in document order, as a document's bytes, written into `buffer` when it
// has the room.
ConfigSaveResult SerializeDocumentRows(const DocumentRows& rows, QByteArray&& buffer = {});
