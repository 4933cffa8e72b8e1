#include "documents/ConfigDocument.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "documents/DocumentRowParser.h"
#include "platform/TextFile.h"
#include "records/RecordFields.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const QString kSource = QStringLiteral("Tarvane");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString ConfigSaveFailureText(const QString& description, int number) {
    return QStringLiteral("Error Can't save the configfile") + kCrLf + kCrLf + kSource + kCrLf + description +
           kCrLf + QString::number(number);
}

namespace {

// Where a category's rows are shown, for failure texts the operator can act on.
QString CategoryPlace(Category c) {
    switch (c) {
        case Category::CommandLine:
            return QStringLiteral("the \"Command Line\" tab");
        case Category::Server:
            return QStringLiteral("the \"Server\" tab");
        case Category::Network:
            return QStringLiteral("the \"Network\" tab");
        case Category::Game:
            return QStringLiteral("the \"Game\" tab");
        case Category::Q3Mod:
            return QStringLiteral("the \"MOD\" tab");
        case Category::Manual_Bots:
            return QStringLiteral("the bot list of the \"Bots\" tab");
        case Category::Bots_Settings:
            return QStringLiteral("the settings list of the \"Bots\" tab");
        case Category::Maps:
            return QStringLiteral("the \"Maps\" tab");
        case Category::pb:
            return QStringLiteral("the \"Punkbuster\" tab");
        case Category::Info:
            return QStringLiteral("the \"Info\" tab");
    }
    return QString();
}

// Why a list cannot be saved, in the save's words and the load's alike.
QString OverfullListText(Category c) {
    QString place = CategoryPlace(c);
    place[0] = place[0].toUpper();
    return QStringLiteral("%1 holds more than %2 rows, more than a document can store")
        .arg(place)
        .arg(kMaxSavedRowsPerList);
}

size_t RowCount(const ConfigDocumentData& doc, Category c) {
    if (c == Category::Manual_Bots) return doc.Manual_Bots.size();
    if (c == Category::Maps) return doc.Maps.size();
    return doc.Settings(c)->size();
}

// A document whose load would take a list past what a save can write is refused before any row is
// appended: the operator could open it but never save it. This gives the list's code and how many of its
// lines still fit, or 0 when every list fits.
std::pair<int, size_t> OverfullList(const std::array<size_t, 11>& counts, const ConfigDocumentData& into) {
    constexpr auto kMax = static_cast<size_t>(kMaxSavedRowsPerList);
    for (int code = 1; code <= 10; ++code) {
        const size_t held = RowCount(into, static_cast<Category>(code));
        if (held + counts[code] > kMax) return {code, held >= kMax ? 0 : kMax - held};
    }
    return {0, 0};
}

// The refusal, naming the first line past the limit.
ConfigLoadResult OverfullListRefusal(int code, const QString& line, int lineNumber) {
    ConfigLoadResult r;
    r.status = ConfigLoadStatus::Failed;
    r.faultyLineNumber = lineNumber;
    r.errorText = ConfigLoadFailureText(OverfullListText(static_cast<Category>(code)), kDocErrOverflow, line);
    return r;
}

class DocumentParser {
  public:
    explicit DocumentParser(ConfigDocumentData& doc) : doc_(doc) {}

    // Makes room for this many more rows per code (index 1 to 10).
    void Reserve(const std::array<size_t, 11>& counts) {
        for (Category c : kSettingsCategories) {
            auto* list = doc_.Settings(c);
            list->reserve(list->size() + counts[static_cast<int>(c)]);
        }
        doc_.Manual_Bots.reserve(doc_.Manual_Bots.size() + counts[6]);
        doc_.Maps.reserve(doc_.Maps.size() + counts[8]);
    }

    // Appends the line's row; false, with the failure in r, when the line lacks a field its row needs.
    template <typename View>
    bool ParseLine(View line, int lineNumber, ConfigLoadResult& r) {
        const int code = DocumentLineCode(line);
        if (code == 0) return true;
        const auto category = static_cast<Category>(code);
        if (category == Category::Manual_Bots) return ParseRowFields(line, lineNumber, doc_.Manual_Bots, r);
        if (category == Category::Maps) return ParseRowFields(line, lineNumber, doc_.Maps, r);
        return ParseRowFields(line, lineNumber, *doc_.Settings(category), r);
    }

  private:
    ConfigDocumentData& doc_;
};

// Characters that a field holds as the same byte: Latin-1 without the line breaks, the separator
// and the range 0x80-0x9F, whose bytes code page 1252 gives to other characters.
constexpr std::array<bool, 256> kPlainLatin1 = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = c != '\r' && c != '\n' && c != 0xA4 && (c < 0x80 || c >= 0xA0);
    return t;
}();

// A character a field holds as its byte: one in code page 1252 that is no separator and no line break.
bool IsStorableCharacter(const QString& one) {
    const char16_t u = one.at(0).unicode();
    return one.size() == 1 && u != u'\r' && u != u'\n' && u != 0xA4 && IsCp1252Encodable(one);
}

// The character at i, a surrogate pair whole.
QString CharacterAt(const QString& text, qsizetype i) {
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

// Writes the lists in place, from their packed rows.
class DocumentWriter {
  public:
    explicit DocumentWriter(const DocumentStores& doc) : doc_(doc) {}

    ConfigSaveResult Write(QByteArray&& buffer = {}) {
        ConfigSaveResult r;
        const qsizetype most = MostSize();
        // A buffer too small is not grown: its bytes would be copied for nothing.
        if (buffer.capacity() >= most) r.bytes = std::move(buffer);
        r.bytes.resize(most);
        d_ = r.bytes.data();
        Append("[Tarvane_6]\r\n");
        for (int code = 1; code <= 10; ++code) {
            const auto c = static_cast<Category>(code);
            const bool ok = c == Category::Manual_Bots ? WriteList(c, RowsAt(doc_.Manual_Bots))
                            : c == Category::Maps      ? WriteList(c, RowsAt(doc_.Maps))
                                                       : WriteList(c, RowsAt(*doc_.Settings(c)));
            if (!ok) {
                r.errorText = error_;
                r.bytes.clear();
                return r;
            }
        }
        r.bytes.resize(d_ - r.bytes.constData());
        r.ok = true;
        return r;
    }

  private:
    // Each row's fields follow its code in the order of its table.
    template <typename Rows>
    bool WriteList(Category c, const Rows& rows) {
        const QByteArray code = CategoryCodeText(c).toLatin1();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i >= static_cast<size_t>(kMaxSavedRowsPerList)) {
                error_ = ConfigSaveFailureText(OverfullListText(c), kDocErrOverflow);
                return false;
            }
            Append(code.constData());
            const char* fieldName = WriteRow(rows, i);
            if (fieldName) {
                const QString what = UnstorableCharacterText(bad_);
                error_ =
                    ConfigSaveFailureText(QStringLiteral("Row %1 of %2 holds %3 in its %4, which a document "
                                                         "cannot store; remove it and save again")
                                              .arg(i + 1)
                                              .arg(CategoryPlace(c), what, QLatin1String(fieldName)),
                                          kDocErrFieldBreaksLine);
                return false;
            }
            Append("\r\n");
        }
        return true;
    }

    // Writes a row's fields, each after its separator; the name of the field that cannot be stored, with
    // the character in bad_, or nullptr. From the packed row: its separators become "¤", its plain bytes
    // stay, the rest is encoded.
    template <typename Row>
    const char* WriteRow(const RowStore<Row>& rows, size_t i) {
        const QByteArray& packed = rows.Packed(i);
        const char* s = packed.constData();
        const qsizetype n = packed.size();
        *d_++ = '\xA4';
        if (CopyPlainRow(s, n)) return nullptr;
        int field = 0;
        for (qsizetype k = CopyPlainBytes(s, 0, n); k < n; k = CopyPlainBytes(s, k, n)) {
            const auto b = static_cast<unsigned char>(s[k]);
            if (b == 0xFF) {
                *d_++ = '\xA4';
                ++field;
                ++k;
                continue;
            }
            // A line break, or the first byte of a character of two to four bytes.
            const qsizetype length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            const QString one = UnpackText(QByteArrayView(s + k, length));
            const char16_t u = one.at(0).unicode();
            if (length == 2 && u <= 0xFF && kPlainLatin1[u]) {
                *d_++ = static_cast<char>(u);
            } else if (!IsStorableCharacter(one)) {
                bad_ = one;
                return RecordTable<Row>::kFields[field].name;
            } else {
                *d_++ = EncodeCp1252(one).at(0);
            }
            k += length;
        }
        return nullptr;
    }

    // Most rows are ASCII without a line break: their bytes stay and each separator becomes "¤", a byte
    // for a byte. False for any other row, which is then written from where this one began.
    bool CopyPlainRow(const char* s, qsizetype n) {
        char* d = d_;
        qsizetype k = 0;
#ifdef __SSE2__
        if (n >= 16) {
            const __m128i separator = _mm_set1_epi8(static_cast<char>(0xFF)), cr = _mm_set1_epi8('\r'),
                          lf = _mm_set1_epi8('\n'),
                          toSeparator = _mm_set1_epi8(static_cast<char>(0xFF ^ 0xA4));
            const auto block = [&](qsizetype at) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
                const __m128i separators = _mm_cmpeq_epi8(v, separator);
                const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
                // Every byte with its top bit set is a separator, and none is a line break.
                if (_mm_movemask_epi8(v) != _mm_movemask_epi8(separators) || _mm_movemask_epi8(breaks))
                    return false;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at),
                                 _mm_xor_si128(v, _mm_and_si128(separators, toSeparator)));
                return true;
            };
            for (; k + 16 <= n; k += 16)
                if (!block(k)) return false;
            // The rest as the block that ends with the row: the bytes it writes again come out the same.
            if (k < n && !block(n - 16)) return false;
            d_ = d + n;
            return true;
        }
#endif
        constexpr quint64 kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull,
                          kLow = 0x7F7F7F7F7F7F7F7Full;
        constexpr quint64 kToSeparator = 0xFF ^ 0xA4;
        for (; k + 8 <= n; k += 8) {
            quint64 x;
            std::memcpy(&x, s + k, 8);
            const quint64 inverse = ~x;
            // The top bit of each byte that is 0xFF: those whose inverse is zero.
            const quint64 separators = ~(((inverse & kLow) + kLow) | inverse | kLow);
            const quint64 cr = x ^ (kOnes * '\r'), lf = x ^ (kOnes * '\n');
            if ((x & kHigh) != separators || ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHigh))
                return false;
            x ^= (separators >> 7) * kToSeparator;
            std::memcpy(d + k, &x, 8);
        }
        for (; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[k]);
            if (b >= 0x80 && b != 0xFF) return false;
            if (b == '\r' || b == '\n') return false;
            d[k] = b == 0xFF ? '\xA4' : static_cast<char>(b);
        }
        d_ = d + n;
        return true;
    }

    // Copies bytes from s[k] on that are ASCII and no line break; returns where it stopped. Eight at a
    // time: a byte with its top bit set or a zero byte of x ^ CR or x ^ LF stops them.
    qsizetype CopyPlainBytes(const char* s, qsizetype k, qsizetype n) {
        constexpr quint64 kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
        char* d = d_;
        for (; k + 8 <= n; k += 8) {
            quint64 x;
            std::memcpy(&x, s + k, 8);
            const quint64 cr = x ^ (kOnes * '\r'), lf = x ^ (kOnes * '\n');
            if ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf) | x) & kHigh) break;
            std::memcpy(d, &x, 8);
            d += 8;
        }
        for (; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[k]);
            if (b >= 0x80 || b == '\r' || b == '\n') break;
            *d++ = static_cast<char>(b);
        }
        d_ = d;
        return k;
    }

    void Append(const char* ascii) {
        while (*ascii) *d_++ = *ascii++;
    }

    // The most bytes the document can take: a line's code, first separator and CR LF, and at most a byte
    // for each byte of its packed row (a character takes one to four there, one here). Known without
    // reading a row.
    qsizetype MostSize() const {
        qsizetype total = 13;  // header and CR LF
        ForEachCategory(doc_, [&total](Category, const auto& store) {
            const auto& rows = RowsAt(store);
            for (size_t i = 0; i < rows.size(); ++i) total += 4 + 1 + rows.Packed(i).size() + 2;
        });
        return total;
    }

    const DocumentStores& doc_;
    char* d_ = nullptr;
    QString bad_;
    QString error_;
};

}  // namespace

QString FirstUnstorableCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u <= 0xFF && kPlainLatin1[u]) continue;
        const QString one = CharacterAt(text, i);
        if (!IsStorableCharacter(one)) return one;
    }
    return {};
}

QString UnstorableCharacterText(const QString& character) {
    return character == u"\r" || character == u"\n" ? QStringLiteral("a line break")
                                                    : QStringLiteral("the character \"") + character + u'"';
}

ConfigLoadResult ParseConfigDocument(const QByteArray& bytes, ConfigDocumentData& into) {
    std::array<size_t, 11> counts{};
    ForEachDocumentLine(bytes, [&counts](QByteArrayView line, int) {
        ++counts[DocumentLineCode(line)];
        return true;
    });
    if (const auto overfull = OverfullList(counts, into); overfull.first != 0) {
        // Copied out: clang before 16 lets no lambda capture a structured binding.
        const auto code = overfull.first;
        const auto fits = overfull.second;
        ConfigLoadResult refused;
        size_t seen = 0;
        ForEachDocumentLine(bytes, [&](QByteArrayView line, int number) {
            if (DocumentLineCode(line) != code || ++seen <= fits) return true;
            refused = OverfullListRefusal(code, DecodeCp1252(line), number);
            return false;
        });
        return refused;
    }
    DocumentParser parser(into);
    parser.Reserve(counts);
    ConfigLoadResult r;
    ForEachDocumentLine(bytes,
                        [&](QByteArrayView line, int number) { return parser.ParseLine(line, number, r); });
    return r;
}

ConfigLoadResult ParseConfigDocumentLines(const QStringList& lines, ConfigDocumentData& into) {
    std::array<size_t, 11> counts{};
    for (const QString& l : lines) ++counts[DocumentLineCode(QStringView(l))];
    if (const auto [code, fits] = OverfullList(counts, into); code != 0) {
        size_t seen = 0;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (DocumentLineCode(QStringView(lines[i])) == code && ++seen > fits)
                return OverfullListRefusal(code, lines[i], static_cast<int>(i) + 1);
    }
    DocumentParser parser(into);
    parser.Reserve(counts);
    ConfigLoadResult r;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!parser.ParseLine(QStringView(lines[i]), static_cast<int>(i) + 1, r)) break;
    return r;
}

ConfigLoadResult LoadConfigDocument(const QString& path, ConfigDocumentData& into) {
    ConfigLoadResult r;
    r.status = ConfigLoadStatus::Failed;
    if (!QFileInfo::exists(path)) {
        r.errorText =
            ConfigLoadFailureText(QStringLiteral("File not found: ") + path, kDocErrFileNotFound, {});
        return r;
    }
    const FileBytesResult file = ReadRegularFile(path, kConfigDocumentMaxBytes);
    if (!file.ok) {
        r.errorText = ConfigLoadFailureText(
            QStringLiteral("Could not read the file %1: %2").arg(path, file.error), kDocErrFileAccess, {});
        return r;
    }
    return ParseConfigDocument(file.bytes, into);
}

ConfigSaveResult SerializeConfigDocument(const DocumentStores& rows, QByteArray&& buffer) {
    return DocumentWriter(rows).Write(std::move(buffer));
}
