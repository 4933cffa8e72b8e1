#pragma once
// The rows of the open document: one model per category, in document order. The open document owns
// them; the lists show them, and the save, the configuration writer, the search and the remote console
// read them here (StoresOf gives where their rows are kept).
#include <QList>

#include "records/ByCategory.h"
#include "records/RowListModel.h"

struct DocumentRows : ByCategory<RowList> {
    // The ten models in document order.
    QList<RowListModel*> All();
};
