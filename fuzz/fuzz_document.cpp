// The .tvx document loader. The round trip that holds: saving what a file loads gives exactly the file's
// row lines, grouped by category code in ascending order and in file order within a code, each cut after
// the last field its row has (7 fields with the code for settings rows, 6 for bots and maps), ended by
// CR LF, under the header "[Tarvane_6]"; lines without a code (blank lines, the header, other text) are
// left out, and a load that stops at a short line keeps only the rows before it. So a file in that form
// saves back to the same bytes, and a save loads back to the same document. Both readers (bytes and
// lines) read the same rows.
#include <array>

#include "FuzzCheck.h"
#include "TextLines.h"
#include "documents/ConfigDocument.h"
#include "platform/TextFile.h"

namespace {

int CodeOf(const QByteArray& line) {
    if (line.size() < 4 || !line.startsWith("00")) return 0;
    if (line[2] == '0' && line[3] >= '1' && line[3] <= '9') return line[3] - '0';
    if (line[2] == '1' && line[3] == '0') return 10;
    return 0;
}

// The expected save, built from the bytes alone; stopped is set when a short row line ends the load.
QByteArray ExpectedSave(const QByteArray& bytes, bool* stopped) {
    std::array<QByteArray, 11> rows;
    *stopped = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        const QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
        const int code = CodeOf(line);
        if (code == 0) continue;
        const int fields = code == 6 || code == 8 ? 6 : 7;
        const QList<QByteArray> parts = line.split('\xA4');
        if (parts.size() < fields) {
            *stopped = true;
            break;
        }
        QByteArray cut = parts.mid(0, fields).join('\xA4');
        // The code is the first four characters; what follows them up to the first separator is not kept.
        cut = cut.left(4) + cut.mid(parts[0].size());
        rows[code] += cut + "\r\n";
    }
    QByteArray out = "[Tarvane_6]\r\n";
    for (int c = 1; c <= 10; ++c) out += rows[c];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    ConfigDocumentData doc;
    const ConfigLoadResult load = ParseConfigDocument(bytes, doc);
    FUZZ_CHECK(load.status != ConfigLoadStatus::Failed);

    bool stopped = false;
    const QByteArray expected = ExpectedSave(bytes, &stopped);
    FUZZ_CHECK(stopped == (load.status == ConfigLoadStatus::Partial));
    FUZZ_CHECK(load.ok() == load.errorText.isEmpty());

    const ConfigSaveResult save = SerializeConfigDocument(StoresOf(doc));
    FUZZ_CHECK(save.ok);
    FUZZ_CHECK(save.bytes == expected);
    if (load.ok() && bytes == expected) FUZZ_CHECK(save.bytes == bytes);

    ConfigDocumentData again;
    FUZZ_CHECK(ParseConfigDocument(save.bytes, again).ok());
    FUZZ_CHECK(again == doc);

    // The reader of decoded lines (used by the import) reads the same rows and stops at the same line.
    ConfigDocumentData fromLines;
    const ConfigLoadResult lines = ParseConfigDocumentLines(SplitLines(DecodeCp1252(bytes)), fromLines);
    FUZZ_CHECK(lines.status == load.status);
    FUZZ_CHECK(lines.faultyLineNumber == load.faultyLineNumber);
    FUZZ_CHECK(lines.errorText == load.errorText);
    FUZZ_CHECK(fromLines == doc);
    return 0;
}
