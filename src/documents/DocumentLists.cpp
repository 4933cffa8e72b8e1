// The open document's models to and from a document's rows.
#include "documents/DocumentLists.h"

void AppendDocumentRows(DocumentRows& rows, ConfigDocumentData&& doc) {
    ForEachCategory(rows, [&doc](Category c, auto& model) {
        using Row = std::remove_cvref_t<decltype(model.At(0))>;
        RowStore<Row> store;
        ForEachCategory(doc, [&](Category each, auto& list) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(list[0])>, Row>) {
                if (each != c) return;
                store.reserve(list.size());
                for (Row& row : list) store.push_back(std::move(row));
                list.clear();
            }
        });
        model.AppendRows(std::move(store));
    });
}

ConfigSaveResult SerializeDocumentRows(const DocumentRows& rows, QByteArray&& buffer) {
    ConfigDocumentData doc;
    ForEachCategory(rows, [&doc](Category c, const auto& model) {
        using Row = std::remove_cvref_t<decltype(model.At(0))>;
        ForEachCategory(doc, [&](Category each, auto& list) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(list[0])>, Row>) {
                if (each != c) return;
                for (const Row row : model.Rows()) list.push_back(row);
            }
        });
    });
    // Written into the bytes of the last save: a large buffer is otherwise fresh memory on every save.
    ConfigDocumentRowRefs refs;
    ForEachCategory(doc, [&refs](Category c, const auto& list) {
        using Row = std::remove_cvref_t<decltype(list[0])>;
        ForEachCategory(refs, [&](Category each, auto& into) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(into[0])>, const Row*>) {
                if (each != c) return;
                into.reserve(list.size());
                for (const Row& row : list) into.push_back(&row);
            }
        });
    });
    return SerializeConfigDocument(refs, std::move(buffer));
}
