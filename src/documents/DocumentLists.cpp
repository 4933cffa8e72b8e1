// The open document's models to and from a document's rows.
#include "documents/DocumentLists.h"

#include <type_traits>

void AppendDocumentRows(DocumentRows& rows, ConfigDocumentData&& doc) {
    ForEachCategory(rows, [&doc](Category c, auto& model) {
        ForEachCategory(doc, [&](Category each, auto& list) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(list)>,
                                         std::remove_cvref_t<decltype(model.Rows())>>)
                if (each == c) model.AppendRows(std::move(list));
        });
    });
}

ConfigSaveResult SerializeDocumentRows(const DocumentRows& rows, QByteArray&& buffer) {
    ConfigDocumentStores stores;
    ForEachCategory(rows, [&stores](Category c, const auto& model) {
        ForEachCategory(stores, [&](Category each, auto& list) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(list)>, decltype(&model.Rows())>)
                if (each == c) list = &model.Rows();
        });
    });
    return SerializeConfigDocument(stores, std::move(buffer));
}
