#pragma once
// A document that the program holds must survive its next save: saved and loaded, it comes back unchanged.
#include "FuzzCheck.h"
#include "documents/ConfigDocument.h"

inline void CheckSavesAndLoadsBack(const ConfigDocumentData& doc) {
    const ConfigSaveResult save = SerializeConfigDocument(StoresOf(doc));
    FUZZ_CHECK(save.ok);
    ConfigDocumentData loaded;
    FUZZ_CHECK(ParseConfigDocument(save.bytes, loaded).ok());
    FUZZ_CHECK(loaded == doc);
}
