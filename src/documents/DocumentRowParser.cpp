/*
 * Splits a document line into its "¤"-separated fields and packs them, from either a file's code
 * page 1252 bytes or a list's text. Each step is one template with a thin overload per input kind.
 * Byte fields become UTF-8 through a per-byte table built once from the code page's own decoder. A
 * line that lacks needed fields sets a Partial result whose failure text ends with that line.
 */
#include "documents/DocumentRowParser.h"

#include <array>

#include "platform/TextFile.h"

QString ConfigLoadFailureText(const QString& description, int number, const QString& lastLine) {
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("Error Can't load the configfile") + crLf + crLf + QStringLiteral("Tarvane") +
           crLf + description + crLf + QString::number(number) + crLf + lastLine;
}

namespace {

char16_t Unit(QChar c) { return c.unicode(); }
char16_t Unit(char c) { return static_cast<unsigned char>(c); }

template <typename View>
int CodeOf(View line) {
    // Only "0001" to "0009" and "0010" give a code: "0010¤x" gives 10, while "0011", "0100" or a
    // line shorter than four characters gives 0.
    if (line.size() < 4 || Unit(line[0]) != u'0' || Unit(line[1]) != u'0') return 0;
    const char16_t c2 = Unit(line[2]), c3 = Unit(line[3]);
    if (c2 == u'0' && c3 >= u'1' && c3 <= u'9') return c3 - u'0';
    if (c2 == u'1' && c3 == u'0') return 10;
    return 0;
}

qsizetype IndexOfSeparator(QStringView line, qsizetype from) { return line.indexOf(FieldSeparator, from); }
qsizetype IndexOfSeparator(QByteArrayView line, qsizetype from) {
    // The separator is one byte in code page 1252, so a byte search finds it without decoding the
    // line.
    const void* hit = std::memchr(line.data() + from, 0xA4, static_cast<size_t>(line.size() - from));
    return hit ? static_cast<const char*>(hit) - line.data() : -1;
}

template <typename View>
int SplitRowFields(View line, View* out, int maxFields) {
    qsizetype start = 0;
    int count = 0;
    for (;;) {
        const qsizetype i = IndexOfSeparator(line, start);
        // Each pass takes the field up to the next separator or the line end. At maxFields the
        // rest of the line is not read: "a¤b¤c" with maxFields 2 gives "a" and "b" and returns 2.
        // An empty line gives one empty field.
        out[count++] = line.sliced(start, (i < 0 ? line.size() : i) - start);
        if (i < 0 || count == maxFields) return count;
        start = i + 1;
    }
}

// The packed (UTF-8) bytes of each byte of code page 1252, from the code page's own decoder.
struct Cp1252Utf8 {
    char bytes[256][3];
    unsigned char size[256];
};
const Cp1252Utf8& Cp1252AsUtf8() {
    // Built on first use; a C++ function-local static is initialised once, even across threads.
    static const Cp1252Utf8 table = [] {
        Cp1252Utf8 t{};
        for (int b = 0; b < 256; ++b) {
            const QString one = DecodeCp1252(QByteArray(1, static_cast<char>(b)));
            // The entry's size is how far PackText moved past the entry's start.
            t.size[b] = static_cast<unsigned char>(PackText(one, t.bytes[b]) - t.bytes[b]);
        }
        return t;
    }();
    return table;
}

QString LineText(QStringView v) { return v.toString(); }
QString LineText(QByteArrayView v) { return DecodeCp1252(v); }

template <typename View>
bool IncompleteLine(ConfigLoadResult& r, View line, int lineNumber, const char* kind, int needed, int has) {
    const QString description =
        QStringLiteral("Line %1 is incomplete: a %2 row needs %3 fields after its code, the line has %4")
            .arg(lineNumber)
            .arg(QLatin1String(kind))
            .arg(needed)
            .arg(has);
    r.status = ConfigLoadStatus::Partial;
    // The failure text ends with the faulty line as text; a file's bytes are decoded as code page
    // 1252.
    r.errorText = ConfigLoadFailureText(description, kDocErrIncompleteLine, LineText(line));
    r.faultyLineNumber = lineNumber;
    return false;
}

}  // namespace

int DocumentLineCode(QByteArrayView line) { return CodeOf(line); }
int DocumentLineCode(QStringView line) { return CodeOf(line); }

namespace document_rows {

int SplitFields(QByteArrayView line, QByteArrayView* out, int maxFields) {
    return SplitRowFields(line, out, maxFields);
}
int SplitFields(QStringView line, QStringView* out, int maxFields) {
    return SplitRowFields(line, out, maxFields);
}

qsizetype PackedSize(QByteArrayView field) {
    // An all-ASCII field packs byte for byte. Otherwise each byte adds its table size, so a byte
    // that decodes to a two-byte UTF-8 character counts 2.
    if (IsAsciiBytes(field.data(), field.size())) return field.size();
    const Cp1252Utf8& t = Cp1252AsUtf8();
    qsizetype size = 0;
    for (const char c : field) size += t.size[static_cast<unsigned char>(c)];
    return size;
}
qsizetype PackedSize(QStringView field) { return PackedTextSize(field); }

char* Pack(QByteArrayView field, qsizetype packedSize, char* d) {
    // Only bytes below 0x80 pack as themselves.
    if (packedSize == field.size()) {
        std::memcpy(d, field.data(), static_cast<size_t>(packedSize));
        return d + packedSize;
    }
    // Writes exactly packedSize bytes, so the output needs the room that PackedSize of the same
    // field gave.
    const Cp1252Utf8& t = Cp1252AsUtf8();
    for (const char c : field) {
        const auto b = static_cast<unsigned char>(c);
        for (int k = 0; k < t.size[b]; ++k) *d++ = t.bytes[b][k];
    }
    return d;
}
// Text packs by PackText alone; the size it was given is not needed.
char* Pack(QStringView field, qsizetype, char* d) { return PackText(field, d); }

bool Incomplete(ConfigLoadResult& r, QByteArrayView line, int lineNumber, const char* kind, int needed,
                int has) {
    return IncompleteLine(r, line, lineNumber, kind, needed, has);
}
bool Incomplete(ConfigLoadResult& r, QStringView line, int lineNumber, const char* kind, int needed,
                int has) {
    return IncompleteLine(r, line, lineNumber, kind, needed, has);
}

}  // namespace document_rows
