// Menu.dat, the catalogue. What must hold: every parent a node names is an earlier node; a read that stops
// keeps exactly the nodes before the faulty line; and the catalogue the program writes back (the same
// lines through the same encoding) reads back to the same nodes and writes the same bytes again.
#include "FuzzCheck.h"
#include "documents/ConfigDocument.h"
#include "documents/ModCatalogue.h"
#include "platform/TextFile.h"

namespace {

QByteArray Bytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) out += EncodeCp1252(line) + "\r\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = SplitLines(DecodeCp1252(FuzzBytes(data, size)));
    const CatalogueReadResult r = ParseModCatalogue(lines);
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

    const QByteArray written = Bytes(SerializeModCatalogue(r.nodes));
    const CatalogueReadResult again = ParseModCatalogue(SplitLines(DecodeCp1252(written)));
    FUZZ_CHECK(again.status == CatalogueReadResult::Ok);
    FUZZ_CHECK(again.nodes == r.nodes);
    FUZZ_CHECK(Bytes(SerializeModCatalogue(again.nodes)) == written);
    return 0;
}
