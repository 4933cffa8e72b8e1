// Building and reading the clipboard form of a settings row.
#include "row_ops/ClipboardRecord.h"

#include <utility>

#include "platform/TextFile.h"

namespace {

// A pasted field must survive the next save of the document.
bool StorableField(const QString& field) {
    return !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')) &&
           IsCp1252Encodable(field);
}

}  // namespace

QString BuildClipboardRecord(const SettingRow& row) {
    return JoinFields({kClipboardRecordMarker, row.setType, row.cvar, row.value, row.description, row.help});
}

QString ClipboardRecordFault(const SettingRow& row) {
    const std::pair<const QString*, const char*> fields[] = {{&row.setType, "set type"},
                                                             {&row.cvar, "cvar name"},
                                                             {&row.value, "value"},
                                                             {&row.description, "description"},
                                                             {&row.help, "help text"}};
    for (const auto& [text, field] : fields)
        if (text->contains(FieldSeparator))
            return QStringLiteral(
                       "The %1 holds the character \"%2\", which separates the fields of a copied row.")
                .arg(QLatin1String(field), FieldSeparator);
    return {};
}

ClipboardPasteResult ParseClipboardRecord(const QString& text) {
    ClipboardPasteResult r;
    // An empty text has no fields at all (split would give one empty field).
    if (text.isEmpty()) {
        r.outcome = ClipboardPasteResult::Failed;
        return r;
    }
    // Only the first six fields matter, so a long foreign text is never split whole; their ends are found
    // before anything is copied.
    qsizetype ends[6];
    int count = 0;
    for (qsizetype from = 0; count < 6;) {
        const qsizetype at = text.indexOf(FieldSeparator, from);
        ends[count++] = at < 0 ? text.size() : at;
        if (at < 0) break;
        from = at + 1;
    }
    if (QStringView(text).left(ends[0]) != kClipboardRecordMarker) return r;
    r.outcome = ClipboardPasteResult::Failed;
    if (count < 6) return r;
    if (ends[5] > kMaxClipboardRecordLength) {
        r.outcome = ClipboardPasteResult::TooLong;
        r.length = ends[5];
        return r;
    }
    QStringList fields;
    for (int i = 0; i < 6; ++i) {
        const qsizetype start = i == 0 ? 0 : ends[i - 1] + 1;
        fields << text.mid(start, ends[i] - start);
    }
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
