// The open document's models to and from a document's rows.
#include "documents/DocumentLists.h"

void AppendDocumentRows(DocumentRows& rows, ConfigDocumentData&& doc) {
    ForEachCategory(rows, doc, [](Category, auto& model, auto& list) { model.AppendRows(std::move(list)); });
}

ConfigSaveResult SerializeDocumentRows(const DocumentRows& rows, QByteArray&& buffer) {
    return SerializeConfigDocument(StoresOf(rows), std::move(buffer));
}
