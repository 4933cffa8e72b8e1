#pragma once
// Copies between the ten category lists and a document's rows. The file side is
// documents/ConfigDocument.h; OpenDocument joins the two.
#include <QByteArray>
#include <QIcon>

#include "documents/ConfigDocument.h"
#include "services/CategoryLists.h"

// Moves the document's rows to the end of the lists, with the pictures of a setting, a bot and a map
// row; never empties them.
void AppendDocumentLists(const CategoryLists& lists, ConfigDocumentData&& doc, const QIcon& setting,
                         const QIcon& bot, const QIcon& map);
// The rows of the ten lists, in list order, as a document's bytes, written into `buffer` when it has the
// room.
ConfigSaveResult SerializeDocumentLists(const CategoryLists& lists, QByteArray&& buffer = {});
