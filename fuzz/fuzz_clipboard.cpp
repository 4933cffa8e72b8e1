// The clipboard row record. Input: UTF-16 text (the clipboard holds any text). What must hold: only a text
// whose first field is exactly "Tarvane_5" (or an empty text) is ours; a pasted row is the record's next
// five fields as they stand, its record built again reads back to the same row, and the row survives the
// next save of the document: saved and loaded, it comes back unchanged.
#include "SavesAndLoadsBack.h"
#include "platform/TextFile.h"
#include "row_ops/ClipboardRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const ClipboardPasteResult r = ParseClipboardRecord(text);
    const QStringList fields = text.split(FieldSeparator);
    // An empty text counts as a record without fields (the paste says it failed).
    const bool ours = text.isEmpty() || fields[0] == kClipboardRecordMarker;
    FUZZ_CHECK((r.outcome == ClipboardPasteResult::NotARecord) == !ours);
    if (r.outcome != ClipboardPasteResult::Row) {
        FUZZ_CHECK(r.row == SettingRow{});
        return 0;
    }
    FUZZ_CHECK(fields.size() >= 6);
    const SettingRow expected{fields[1], fields[2], fields[3], fields[4], fields[5], QString()};
    FUZZ_CHECK(r.row == expected);
    FUZZ_CHECK(BuildClipboardRecord(r.row) == QStringList(fields.mid(0, 6)).join(FieldSeparator));
    const ClipboardPasteResult again = ParseClipboardRecord(BuildClipboardRecord(r.row));
    FUZZ_CHECK(again.outcome == ClipboardPasteResult::Row && again.row == r.row);

    ConfigDocumentData doc;
    doc.Server.push_back(r.row);
    CheckSavesAndLoadsBack(doc);
    return 0;
}
