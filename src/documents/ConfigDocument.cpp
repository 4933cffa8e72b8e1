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

RowStore<SettingRow>* ConfigDocumentData::SettingsList(Category c) { return CategorySettings(*this, c); }

const RowStore<SettingRow>* ConfigDocumentData::SettingsList(Category c) const {
    return CategorySettings(*this, c);
}

const std::vector<const SettingRow*>* ConfigDocumentRowRefs::SettingsList(Category c) const {
    return CategorySettings(*this, c);
}

std::vector<const SettingRow*>* ConfigDocumentRowRefs::SettingsList(Category c) {
    return CategorySettings(*this, c);
}

bool ConfigDocumentData::IsEmpty() const {
    for (Category c : kSettingsCategories)
        if (!SettingsList(c)->empty()) return false;
    return Manual_Bots.empty() && Maps.empty();
}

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
    return doc.SettingsList(c)->size();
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
            auto* list = doc_.SettingsList(c);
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
        return ParseRowFields(line, lineNumber, *doc_.SettingsList(category), r);
    }

  private:
    ConfigDocumentData& doc_;
};

// Copies the leading characters of s that are ASCII and no line break, each as its byte; returns how
// many. Most fields are only such characters: eight at a time where the processor allows.
qsizetype CopyAsciiRun(const char16_t* s, qsizetype n, char* d) {
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i highest = _mm_set1_epi16(0x7F), cr = _mm_set1_epi16('\r'), lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i above = _mm_subs_epu16(v, highest);  // zero unless above 0x7F
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf));
        const __m128i plain = _mm_andnot_si128(breaks, _mm_cmpeq_epi16(above, _mm_setzero_si128()));
        if (_mm_movemask_epi8(plain) != 0xFFFF) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = s[i];
        if (u >= 0x80 || u == u'\r' || u == u'\n') break;
        d[i] = static_cast<char>(u);
    }
    return i;
}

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

// A list held in the document, or by address.
template <typename T>
const T& ListOf(const T& list) {
    return list;
}
template <typename T>
const T& ListOf(const T* list) {
    return *list;
}

// Doc: ConfigDocumentData, ConfigDocumentRowRefs or ConfigDocumentStores.
template <typename Doc>
class DocumentWriter {
  public:
    explicit DocumentWriter(const Doc& doc) : doc_(doc) {}

    ConfigSaveResult Write(QByteArray&& buffer = {}) {
        ConfigSaveResult r;
        const qsizetype size = ExactSize();
        // A buffer too small is not grown: its bytes would be copied for nothing.
        if (buffer.capacity() >= size) r.bytes = std::move(buffer);
        r.bytes.resize(size);
        d_ = r.bytes.data();
        Append("[Tarvane_6]\r\n");
        for (int code = 1; code <= 10; ++code) {
            const auto c = static_cast<Category>(code);
            const bool ok = c == Category::Manual_Bots ? WriteList(c, ListOf(doc_.Manual_Bots))
                            : c == Category::Maps      ? WriteList(c, ListOf(doc_.Maps))
                                                       : WriteList(c, *doc_.SettingsList(c));
            if (!ok) {
                r.errorText = error_;
                r.bytes.clear();
                return r;
            }
        }
        Q_ASSERT(d_ == r.bytes.constData() + r.bytes.size());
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
    // the character in bad_, or nullptr.
    template <typename Row>
    const char* WriteRow(const std::vector<const Row*>& rows, size_t i) {
        const Row& row = *rows[i];
        for (const auto& f : RecordTable<Row>::kFields) {
            *d_++ = '\xA4';
            if (!AppendField(row.*f.member)) return f.name;
        }
        return nullptr;
    }

    // From the packed row: its separators become "¤", its plain bytes stay, the rest is encoded.
    template <typename Row>
    const char* WriteRow(const RowStore<Row>& rows, size_t i) {
        const QByteArray& packed = rows.Packed(i);
        const char* s = packed.constData();
        const qsizetype n = packed.size();
        int field = 0;
        *d_++ = '\xA4';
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

    // Encodes a field into code page 1252; false on a separator, a line break or a character the
    // code page lacks (it would come back as '?').
    bool AppendField(const QString& text) {
        const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype n = text.size();
        qsizetype i = CopyAsciiRun(s, n, d_);
        char* d = d_ + i;
        for (; i < n; ++i) {
            const char16_t u = s[i];
            if (u <= 0xFF && kPlainLatin1[u]) {
                *d++ = static_cast<char>(u);
                continue;
            }
            const QString one = CharacterAt(text, i);
            if (!IsStorableCharacter(one)) {
                bad_ = one;
                return false;
            }
            *d++ = EncodeCp1252(one).at(0);
        }
        d_ = d;
        return true;
    }

    // Bytes of a row's line: its code, a separator and a byte per character of each field, CR LF.
    template <typename Row>
    static qsizetype LineSize(const Row* row) {
        qsizetype total = 4 + 2;
        for (const auto& f : RecordTable<Row>::kFields) total += 1 + (row->*f.member).size();
        return total;
    }
    // Packed: every byte but the continuation bytes of a character starts one (a separator, one more).
    static qsizetype LineSize(const QByteArray& packed) {
        constexpr quint64 kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
        const char* p = packed.constData();
        const qsizetype n = packed.size();
        qsizetype continuation = 0, i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 x;
            std::memcpy(&x, p + i, 8);
            // One per continuation byte in each byte's lowest bit; the multiplication sums the eight
            // into the top byte. std::popcount without the POPCNT instruction is a library call.
            const quint64 ones = (x & ~(x << 1) & kHigh) >> 7;
            continuation += static_cast<qsizetype>((ones * kOnes) >> 56);
        }
        for (; i < n; ++i) continuation += (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80;
        return 4 + 1 + n - continuation + 2;
    }
    template <typename Row>
    static qsizetype ListSize(const std::vector<const Row*>& rows) {
        qsizetype total = 0;
        for (const Row* row : rows) total += LineSize(row);
        return total;
    }
    template <typename Row>
    static qsizetype ListSize(const RowStore<Row>& rows) {
        qsizetype total = 0;
        for (size_t i = 0; i < rows.size(); ++i) total += LineSize(rows.Packed(i));
        return total;
    }

    // Bytes of the whole document: one per character, so known before writing.
    qsizetype ExactSize() const {
        qsizetype total = 13;  // header and CR LF
        for (Category c : kSettingsCategories) total += ListSize(*doc_.SettingsList(c));
        total += ListSize(ListOf(doc_.Manual_Bots));
        total += ListSize(ListOf(doc_.Maps));
        return total;
    }

    const Doc& doc_;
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
            refused = OverfullListRefusal(code, DecodeCp1252(line.toByteArray()), number);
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

ConfigSaveResult SerializeConfigDocument(const ConfigDocumentData& doc, QByteArray&& buffer) {
    return DocumentWriter<ConfigDocumentData>(doc).Write(std::move(buffer));
}

ConfigSaveResult SerializeConfigDocument(const ConfigDocumentRowRefs& rows, QByteArray&& buffer) {
    return DocumentWriter<ConfigDocumentRowRefs>(rows).Write(std::move(buffer));
}

ConfigSaveResult SerializeConfigDocument(const ConfigDocumentStores& rows, QByteArray&& buffer) {
    return DocumentWriter<ConfigDocumentStores>(rows).Write(std::move(buffer));
}

ConfigSaveResult SaveConfigDocument(const QString& path, const ConfigDocumentData& doc) {
    ConfigSaveResult r = SerializeConfigDocument(doc);
    if (!r.ok) return r;
    QString error;
    if (!WriteFileAtomically(path, r.bytes, &error)) {
        r.ok = false;
        r.errorText = ConfigSaveFailureText(
            QStringLiteral("Could not write the file %1: %2").arg(path, error), kDocErrFileAccess);
    }
    r.bytes.clear();
    return r;
}
