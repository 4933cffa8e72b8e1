// The import of a picked document, versions 4, 5 and 6. What must hold: an import that succeeds makes a
// version 6 document the loader reads whole (never one it would stop in), a version 6 source comes out
// line for line, every source line after the header is either kept (converted) or listed as dropped, and
// the made document saves and loads back to the same rows. A refused import names a source line that
// exists and makes nothing.
#include "SavesAndLoadsBack.h"
#include "TextLines.h"
#include "documents/ImportDocument.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList source = SplitLines(DecodeCp1252(FuzzBytes(data, size)));
    const ImportedDocument r = ConvertImportedDocument(source);
    if (!r.ok) {
        FUZZ_CHECK(r.lines.isEmpty());
        FUZZ_CHECK(!r.failureText.isEmpty());
        FUZZ_CHECK(r.refusedLineNumber >= 0 && r.refusedLineNumber <= source.size());
        if (r.version == DocumentVersion::Invalid)
            FUZZ_CHECK(source.isEmpty() || DocumentVersionOf(source.first()) == DocumentVersion::Invalid);
        else
            FUZZ_CHECK(r.refusedLineNumber >= 2);
        return 0;
    }
    FUZZ_CHECK(r.version != DocumentVersion::Invalid);
    FUZZ_CHECK(!r.lines.isEmpty() && r.lines.first() == kConfigDocumentHeader);
    FUZZ_CHECK(r.lines.size() - 1 + r.droppedLines.size() == source.size() - 1);
    if (r.version == DocumentVersion::V6) {
        FUZZ_CHECK(r.lines.mid(1) == source.mid(1));
        FUZZ_CHECK(r.droppedLines.isEmpty());
    }
    FUZZ_CHECK(r.versionNotice.isEmpty() == (r.version != DocumentVersion::V4));

    // The bytes the import writes, as the loader reads them from the new file.
    QByteArray bytes;
    for (const QString& line : r.lines) bytes += EncodeCp1252(line) + "\r\n";
    FUZZ_CHECK(DecodeCp1252(bytes) == r.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    ConfigDocumentData doc;
    FUZZ_CHECK(ParseConfigDocument(bytes, doc).ok());
    CheckSavesAndLoadsBack(doc);
    return 0;
}
