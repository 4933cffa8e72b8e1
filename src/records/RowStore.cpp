/*
 * Converts between UTF-16 text and the bytes RowStore keeps. Packing is two passes: PackedTextSize
 * gives the exact size, then PackText writes into a buffer of that size. UnpackText decodes, with
 * a fast path for all-ASCII bytes. UnpackTextStart decodes just enough bytes for a field's first
 * units. A lone surrogate is written as three bytes and decodes back to the same unit, so any
 * QString round-trips. The decoder expects bytes that PackText wrote.
 */
#include "records/RowStore.h"

namespace {

// High surrogates are D800–DBFF, low ones DC00–DFFF.
bool IsHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

// True when no byte of the text has its top bit set. Eight at a time.
bool IsAsciiBytes(const char* p, qsizetype n) {
    qsizetype i = 0;
    quint64 any = 0;
    // memcpy reads eight bytes without an aligned load; all words are ORed and tested once against
    // the top bit of each byte.
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, p + i, 8);
        any |= x;
    }
    for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
    return (any & 0x8080808080808080ull) == 0;
}

qsizetype PackedTextSize(QStringView text) {
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    // Starts at one byte per unit and adds the extras: "é" (U+00E9) costs 2, "€" (U+20AC) 3, and a
    // surrogate pair 4 for its two units.
    qsizetype size = n;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) continue;
        if (u < 0x800) {
            size += 1;
        } else if (IsHigh(u) && i + 1 < n && IsLow(s[i + 1])) {
            size += 2;  // four bytes for two units
            ++i;
        } else {
            size += 2;
        }
    }
    return size;
}

char* PackText(QStringView text, char* d) {
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            *d++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *d++ = static_cast<char>(0xC0 | (u >> 6));
            *d++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (IsHigh(u) && i + 1 < n && IsLow(s[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written in four
            // bytes.
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[++i] - 0xDC00);
            *d++ = static_cast<char>(0xF0 | (c >> 18));
            *d++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *d++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // A lone surrogate too: its three bytes are no UTF-8 of another character.
            *d++ = static_cast<char>(0xE0 | (u >> 12));
            *d++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    // The returned end lets Pack write the separator directly after the field.
    return d;
}

QString UnpackText(QByteArrayView bytes) {
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    if (n == 0) return QString();
    // All-ASCII bytes map one to one onto Latin-1 units, so no decoding loop runs.
    if (IsAsciiBytes(p, n)) return QString::fromLatin1(p, n);
    QString out(n, Qt::Uninitialized);  // never more units than bytes
    char16_t* d = reinterpret_cast<char16_t*>(&out[0]);
    qsizetype units = 0;
    for (qsizetype i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(p[i]);
        const auto at = [p, i](int k) {
            return static_cast<char32_t>(static_cast<unsigned char>(p[i + k]) & 0x3F);
        };
        // The lead byte alone picks the length; PackText never starts a character with a
        // continuation byte, so 0x80–0xDF is treated as a two-byte lead.
        if (b < 0x80) {
            d[units++] = b;
            i += 1;
        } else if (b < 0xE0) {
            d[units++] = static_cast<char16_t>(((b & 0x1F) << 6) | at(1));
            i += 2;
        } else if (b < 0xF0) {
            d[units++] = static_cast<char16_t>(((b & 0x0F) << 12) | (at(1) << 6) | at(2));
            i += 3;
        } else {
            // A four-byte character goes back into a surrogate pair, the inverse of PackText's
            // combining.
            const char32_t c = ((b & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            d[units++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            d[units++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            i += 4;
        }
    }
    // Multi-byte characters leave fewer units than bytes, so the unused tail of the buffer is
    // dropped.
    out.truncate(units);
    return out;
}

QString UnpackTextStart(QByteArrayView bytes, qsizetype units) {
    // A unit takes at most three bytes; one unit more makes up for a character cut at the end.
    const qsizetype room = (units + 1) * 3;
    // For units 4096, room is 12291 bytes. A shorter field is decoded whole and then cut, and
    // negative units give an empty string.
    if (units < 0 || bytes.size() <= room) return UnpackText(bytes).left(units < 0 ? 0 : units);
    qsizetype end = room;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;  // a character's start
    return UnpackText(bytes.first(end)).left(units);
}
