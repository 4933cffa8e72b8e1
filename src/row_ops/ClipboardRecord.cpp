// Building and reading the clipboard form of a settings row.
#include "row_ops/ClipboardRecord.h"

#include "platform/TextFile.h"

namespace {

// A pasted field must survive the next save of the document.
bool StorableField(const QString& field) {
    return !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')) && IsCp1252Encodable(field);
}

}  // namespace

QString BuildClipboardRecord(const SettingRow& row) {
    return JoinFields({kClipboardRecordMarker, row.setType, row.cvar, row.value, row.description, row.help});
}

ClipboardPasteResult ParseClipboardRecord(const QString& text) {
    ClipboardPasteResult r;
    // An empty text has no fields at all (split would give one empty field).
    if (text.isEmpty()) {
        r.outcome = ClipboardPasteResult::Failed;
        return r;
    }
    // Only the first six fields matter, so a long foreign text is never split whole.
    QStringList fields;
    qsizetype from = 0;
    while (fields.size() < 6) {
        const qsizetype at = text.indexOf(FieldSeparator, from);
        fields << text.mid(from, at < 0 ? -1 : at - from);
        if (at < 0) break;
        from = at + 1;
    }
    if (fields[0] != kClipboardRecordMarker) return r;
    r.outcome = ClipboardPasteResult::Failed;
    if (fields.size() < 6) return r;
    for (qsizetype i = 1; i < 6; ++i)
        if (!StorableField(fields[i])) return r;
    r.outcome = ClipboardPasteResult::Row;
    r.row.setType = fields[1];
    r.row.cvar = fields[2];
    r.row.value = fields[3];
    r.row.description = fields[4];
    r.row.help = fields[5];
    return r;
}
