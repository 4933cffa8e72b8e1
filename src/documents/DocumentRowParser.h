#pragma once
// How a document line becomes a packed row (records/RowStore.h), read by the record's field table: the
// line's fields follow its code in the table's order. Trailing fields that have a fallback in the table
// may be missing (lines written before the field was added); a line that lacks a field without one is
// incomplete. Fields beyond the table are ignored. Pure logic.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstring>

#include "documents/ConfigLoadResult.h"
#include "records/RecordFields.h"
#include "records/RowStore.h"

// The category whose code the line's first four characters are, or 0.
int DocumentLineCode(QByteArrayView line);
int DocumentLineCode(QStringView line);

// Calls fn(line, 1-based number) for each line, split at CR LF, lone CR and lone LF like ReadTextLines,
// until fn returns false.
template <typename Fn>
void ForEachDocumentLine(const QByteArray& bytes, Fn fn) {
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    qsizetype lf = -1;  // the next LF at or after start, or n
    int number = 0;
    while (start < n) {
        if (lf < start) {
            const void* hit = std::memchr(s + start, '\n', static_cast<size_t>(n - start));
            lf = hit ? static_cast<const char*>(hit) - s : n;
        }
        const void* cr = std::memchr(s + start, '\r', static_cast<size_t>(lf - start));
        const qsizetype stop = cr ? static_cast<const char*>(cr) - s : lf;
        if (!fn(QByteArrayView(s + start, stop - start), ++number) || stop == n) return;
        start = stop + 1;
        if (s[stop] == '\r' && start < n && s[start] == '\n') ++start;
    }
}

namespace document_rows {

// Splits at "¤" into at most maxFields fields (the last one stops at the next separator); returns how
// many the line has, capped at maxFields.
int SplitFields(QByteArrayView line, QByteArrayView* out, int maxFields);
int SplitFields(QStringView line, QStringView* out, int maxFields);

// Bytes of a field's packed form: a document's bytes are code page 1252, a list's lines text.
qsizetype PackedSize(QByteArrayView field);
qsizetype PackedSize(QStringView field);
// Writes the packed form, whose size PackedSize gave; returns the end of what it wrote.
char* Pack(QByteArrayView field, qsizetype packedSize, char* out);
char* Pack(QStringView field, qsizetype packedSize, char* out);

// Records the stop at an incomplete line and returns false.
bool Incomplete(ConfigLoadResult& r, QByteArrayView line, int lineNumber, const char* kind, int needed,
                int has);
bool Incomplete(ConfigLoadResult& r, QStringView line, int lineNumber, const char* kind, int needed, int has);

}  // namespace document_rows

// Appends the row of a line (its code included) to `into`; false, with the failure in r, when the line
// lacks a field its row needs. Such a row is not appended at all: made whole with empty fields it would
// be saved as a row the operator never wrote.
template <typename Row, typename View>
bool ParseRowFields(View line, int lineNumber, RowStore<Row>& into, ConfigLoadResult& r) {
    constexpr int kFields = kFieldCount<Row>;
    View f[kFields + 1];
    const int has = document_rows::SplitFields(line, f, kFields + 1) - 1;
    if (has < kRequiredFieldCount<Row>)
        return document_rows::Incomplete(r, line, lineNumber, RecordTable<Row>::kKind,
                                         kRequiredFieldCount<Row>, has);
    qsizetype sizes[kFields];
    qsizetype total = kFields - 1;
    for (int i = 0; i < kFields; ++i) {
        sizes[i] = i < has ? document_rows::PackedSize(f[i + 1])
                           : static_cast<qsizetype>(std::strlen(RecordTable<Row>::kFields[i].fallback));
        total += sizes[i];
    }
    QByteArray packed(total, Qt::Uninitialized);
    char* d = packed.data();
    for (int i = 0; i < kFields; ++i) {
        if (i > 0) *d++ = kPackedFieldSeparator;
        if (i < has) {
            d = document_rows::Pack(f[i + 1], sizes[i], d);
        } else {
            std::memcpy(d, RecordTable<Row>::kFields[i].fallback, static_cast<size_t>(sizes[i]));
            d += sizes[i];
        }
    }
    into.PushPacked(std::move(packed));
    return true;
}
