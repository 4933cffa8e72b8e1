// Menu.dat, the catalogue. What must hold: every parent a node names is an earlier node; a read that stops
// keeps exactly the nodes before the faulty line; and the bytes the program writes of the nodes read back
// to the same nodes, which give the same bytes again; the bytes read as they are give what their text gives.
#include "FuzzCheck.h"
#include "documents/ConfigDocument.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = DecodeCp1252(bytes);
    const QStringList lines = SplitLines(text);
    const CatalogueReadResult r = ParseModCatalogue(text);
    // The bytes read as they are: the same read.
    const CatalogueFileRead file = ParseModCatalogueFile(bytes);
    FUZZ_CHECK(file.status == r.status && file.line == r.line && file.errorNumber == r.errorNumber);
    FUZZ_CHECK(file.nodes.nodes.size() == r.nodes.size());
    for (size_t i = 0; i < r.nodes.size() && i < file.nodes.nodes.size(); ++i) {
        const CatalogueNodeRuns::Node& n = file.nodes.nodes[i];
        FUZZ_CHECK(file.nodes.Text(n) == r.nodes[i].text && file.nodes.Tag(n) == r.nodes[i].tag &&
                   n.parent == r.nodes[i].parent);
    }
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
    const CatalogueReadResult again = ParseModCatalogue(DecodeCp1252(written));
    FUZZ_CHECK(again.status == CatalogueReadResult::Ok);
    FUZZ_CHECK(again.nodes == r.nodes);
    FUZZ_CHECK(ModCatalogueBytes(again.nodes) == written);
    return 0;
}
