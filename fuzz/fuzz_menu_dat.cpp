// Menu.dat, the catalogue. What must hold: every parent a node names is an earlier node; a read that stops
// keeps exactly the nodes before the faulty line; and the bytes the program writes of the nodes read back
// to the same nodes, which give the same bytes again; the bytes read as they are give what the first routine
// gives of their decoded lines.
#include "CatalogueText.h"
#include "FuzzCheck.h"
#include "TextLines.h"
#include "documents/ConfigDocument.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const QStringList lines = SplitLines(DecodeCp1252(bytes));
    const CatalogueReadResult r = ReadCatalogue(bytes);
    // The first routine's read of the decoded lines: the same read.
    const CatalogueReadResult first = FirstRoutineParse(lines);
    FUZZ_CHECK(first.status == r.status && first.line == r.line && first.errorNumber == r.errorNumber &&
               first.errorDescription == r.errorDescription);
    FUZZ_CHECK(first.nodes == r.nodes);
    FUZZ_CHECK((r.status == CatalogueReadResult::Empty) == lines.isEmpty());
    for (size_t i = 0; i < r.nodes.size(); ++i) {
        FUZZ_CHECK(r.nodes[i].parent >= 0 && static_cast<size_t>(r.nodes[i].parent) <= i);
        FUZZ_CHECK(FirstUnstorableCharacter(r.nodes[i].text).isEmpty() &&
                   FirstUnstorableCharacter(r.nodes[i].tag).isEmpty());
    }
    if (r.status == CatalogueReadResult::BadLine || r.status == CatalogueReadResult::Error) {
        FUZZ_CHECK(r.line >= 1 && r.line <= lines.size());
        FUZZ_CHECK(r.nodes.size() == static_cast<size_t>(r.line - 1));
    }
    if (r.status == CatalogueReadResult::Ok) FUZZ_CHECK(r.nodes.size() == static_cast<size_t>(lines.size()));
    if (r.nodes.empty()) return 0;

    const QByteArray written = ModCatalogueBytes(r.nodes);
    const CatalogueReadResult again = ReadCatalogue(written);
    FUZZ_CHECK(again.status == CatalogueReadResult::Ok);
    FUZZ_CHECK(again.nodes == r.nodes);
    FUZZ_CHECK(ModCatalogueBytes(again.nodes) == written);
    return 0;
}
