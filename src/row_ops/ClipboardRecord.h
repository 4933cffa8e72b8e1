#pragma once
// The clipboard form of one settings row: "Tarvane_5" and the five row fields joined by the field
// separator, with no bold mark and no line end. No widget code here.
#include <QString>

#include "records/Rows.h"

inline const QString kClipboardRecordMarker = QStringLiteral("Tarvane_5");
// The longest record Paste takes, marker and separators included. A row the server configuration can
// use stays far below it (its line is at most 1,023 bytes); a longer text froze the window for many
// seconds and took hundreds of megabytes.
constexpr qsizetype kMaxClipboardRecordLength = 65536;

QString BuildClipboardRecord(const SettingRow& row);
// Why the row cannot be copied, or an empty text. A field holding the field separator would come back from
// Paste as one field more, shifting the fields after it.
QString ClipboardRecordFault(const SettingRow& row);

struct ClipboardPasteResult {
    enum Outcome {
        NotARecord,  // any text that is not ours: nothing to paste, no message
        Failed,      // our marker but no usable row: "Could not paste the selection"
        TooLong,     // our marker, but the record is longer than kMaxClipboardRecordLength
        Row          // row holds the pasted setting (not bold)
    } outcome = NotARecord;
    SettingRow row;
    qsizetype length = 0;  // TooLong: the record's length
};

// Reads a clipboard text. A text with our marker whose fields could not be saved back into a document
// (a line break or a character outside code page 1252) fails like a short record.
ClipboardPasteResult ParseClipboardRecord(const QString& text);
