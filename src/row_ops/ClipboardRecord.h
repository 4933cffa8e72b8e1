#pragma once
// The clipboard form of one settings row: "Tarvane_5" and the five row fields joined by the field
// separator, with no bold mark and no line end. No widget code here.
#include <QString>

#include "documents/Rows.h"

inline const QString kClipboardRecordMarker = QStringLiteral("Tarvane_5");

QString BuildClipboardRecord(const SettingRow& row);

struct ClipboardPasteResult {
    enum Outcome {
        NotARecord,  // any text that is not ours: nothing to paste, no message
        Failed,      // our marker but no usable row: "Could not paste the selection"
        Row          // row holds the pasted setting (not bold)
    } outcome = NotARecord;
    SettingRow row;
};

// Reads a clipboard text. A text with our marker whose fields could not be saved back into a document
// (a line break or a character outside code page 1252) fails like a short record.
ClipboardPasteResult ParseClipboardRecord(const QString& text);
