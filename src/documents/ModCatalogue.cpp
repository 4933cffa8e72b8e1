#include "documents/ModCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/TextFile.h"

namespace {

// The separator, the line breaks and the digits are their own bytes in the code page, so the file's bytes
// are cut where its decoded text would be.
constexpr char kSeparator = '\xA4';

// Where the byte first is; -1 when it is not.
qsizetype Find(QByteArrayView bytes, char c) {
    const void* at = bytes.isEmpty() ? nullptr : std::memchr(bytes.data(), c, size_t(bytes.size()));
    return at ? static_cast<const char*>(at) - bytes.data() : -1;
}
// The same from `from` on.
qsizetype Find(QByteArrayView text, char c, qsizetype from) {
    const qsizetype at = Find(text.sliced(from), c);
    return at < 0 ? -1 : from + at;
}

// The parent field as a number, as QString::toDouble reads it trimmed. The plain digits every written file
// holds are read here; only other texts go through toDouble, whose locale machinery costs several thousand
// instructions a line.
double ParentNumber(QStringView field, bool* ok) {
    const QStringView digits = field.trimmed();
    if (!digits.isEmpty() && digits.size() <= 9 &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int value = 0;
        for (QChar c : digits) value = value * 10 + (c.unicode() - u'0');
        *ok = true;
        return value;
    }
    return digits.toString().toDouble(ok);
}

double ParentNumber(QByteArrayView field, bool* ok) {
    if (!field.isEmpty() && field.size() <= 9 &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int value = 0;
        for (char c : field) value = value * 10 + (c - '0');
        *ok = true;
        return value;
    }
    QString text(field.size(), Qt::Uninitialized);
    DecodeCp1252(field, text.data());
    return ParentNumber(QStringView(text), ok);
}

// The nodes a read of the file's bytes gives: decoded into one run.
struct NodeRuns {
    CatalogueNodeRuns& runs;
    QChar* end;
    size_t size() const { return runs.nodes.size(); }
    void Add(QByteArrayView text, QByteArrayView tag, int parent) {
        const qsizetype at = end - runs.chars.constData();
        end = DecodeCp1252(tag, DecodeCp1252(text, end));
        runs.nodes.push_back({at, int(text.size()), int(tag.size()), parent});
    }
};

// Reads one line into the nodes; false when the read stops there.
bool ReadLine(QByteArrayView line, CatalogueReadStatus& r, NodeRuns& nodes) {
    // The first three fields; the line needs at least two separators.
    const qsizetype first = Find(line, kSeparator);
    const qsizetype second = first < 0 ? -1 : Find(line, kSeparator, first + 1);
    if (second < 0) {
        r.status = CatalogueReadStatus::BadLine;
        return false;
    }
    const qsizetype third = Find(line, kSeparator, second + 1);
    const QByteArrayView parentField =
        line.sliced(second + 1, (third < 0 ? line.size() : third) - second - 1);
    int parent = 0;
    if (!parentField.isEmpty()) {
        bool ok = false;
        const double v = ParentNumber(parentField, &ok);
        if (!ok || !std::isfinite(v)) {
            r.status = CatalogueReadStatus::Error;
            r.errorNumber = 13;
            r.errorDescription = QStringLiteral("Type mismatch");
            return false;
        }
        const double index = std::floor(v);
        if (index < 1 || index > static_cast<double>(nodes.size())) {
            r.status = CatalogueReadStatus::Error;
            r.errorNumber = 35600;
            r.errorDescription = QStringLiteral("Index out of bounds");
            return false;
        }
        parent = static_cast<int>(index);
    }
    nodes.Add(line.first(first), line.sliced(first + 1, second - first - 1), parent);
    return true;
}

// Lines read in place: no list of lines or of fields.
void ReadLines(QByteArrayView text, CatalogueReadStatus& r, NodeRuns& nodes) {
    if (text.isEmpty()) {
        r.status = CatalogueReadStatus::Empty;
        return;
    }
    // A line ends at CR LF, CR or LF; a terminator at the very end starts no line.
    int line = 0;
    for (qsizetype start = 0; start < text.size();) {
        const QByteArrayView rest = text.sliced(start);
        qsizetype lf = Find(rest, '\n');
        if (lf < 0) lf = rest.size();
        qsizetype end = Find(rest.first(lf), '\r');
        if (end < 0) end = lf;
        r.line = ++line;
        if (!ReadLine(rest.first(end), r, nodes)) return;
        qsizetype next = end;
        if (end < rest.size()) {
            next = end + 1;
            if (rest[end] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
        }
        start += next;
    }
    r.status = CatalogueReadStatus::Ok;
    r.line = 0;
}

size_t LineBreaks(QByteArrayView text) {
    size_t count = 0;
    for (qsizetype at = Find(text, '\n'); at >= 0; at = Find(text, '\n', at + 1)) ++count;
    return count;
}

}  // namespace

CatalogueFileRead ParseModCatalogueFile(QByteArrayView bytes) {
    CatalogueFileRead r;
    r.nodes.nodes.reserve(LineBreaks(bytes) + 1);
    // Room for every byte: the fields are what is left of the lines without separators and breaks.
    r.nodes.chars.resize(bytes.size());
    NodeRuns nodes{r.nodes, r.nodes.chars.data()};
    ReadLines(bytes, r, nodes);
    r.nodes.chars.truncate(nodes.end - r.nodes.chars.constData());
    r.nodes.chars.squeeze();
    return r;
}

namespace {

// Narrows the characters to bytes at out; false when any is not printable ASCII, whose bytes are then
// written again one by one. Its own pointers: stores through a char* could otherwise alias them and force a
// reload per character.
bool NarrowPrintable(char* __restrict out, const char16_t* __restrict s, qsizetype n) {
#if defined(__SSE2__)
    // Eight characters at a time, the last eight overlapping those before them.
    if (n >= 8) {
        const __m128i space = _mm_set1_epi16(0x20), printable = _mm_set1_epi16(0x5F);
        __m128i outside = _mm_setzero_si128();
        const auto eight = [&](qsizetype i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // Below the space the subtraction wraps, so one unsigned test finds both ends.
            outside = _mm_or_si128(outside, _mm_subs_epu16(_mm_sub_epi16(v, space), printable));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
        };
        for (qsizetype i = 0; i + 8 < n; i += 8) eight(i);
        eight(n - 8);
        return _mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    char16_t outside = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        out[i] = static_cast<char>(u);
        outside |= char16_t(u - 0x20) >= 0x60;
    }
    return !outside;
}

char* WriteModCatalogueField(char* out, QStringView chars) {
    if (NarrowPrintable(out, chars.utf16(), chars.size())) return out + chars.size();
    for (const QChar c : chars) {
        const char16_t u = c.unicode();
        // The separator and the line breaks would cut the line: they are kept as spaces.
        if (u < 0x80) {
            *out++ = u == u'\r' || u == u'\n' ? ' ' : static_cast<char>(u);
        } else {
            const int b = Cp1252Byte(u);
            *out++ = b < 0 ? '?' : b == 0xA4 ? ' ' : static_cast<char>(b);
        }
    }
    return out;
}

}  // namespace

char* WriteModCatalogueLine(char* out, QStringView text, QStringView tag, int parent) {
    out = WriteModCatalogueField(out, text);
    *out++ = '\xA4';
    out = WriteModCatalogueField(out, tag);
    *out++ = '\xA4';
    if (parent > 0) {
        char digits[10];
        int n = 0;
        for (unsigned v = unsigned(parent); v > 0; v /= 10) digits[n++] = char('0' + v % 10);
        while (n > 0) *out++ = digits[--n];
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

QByteArray ModCatalogueBytes(const std::vector<CatalogueNode>& nodes) {
    qsizetype most = 0;
    for (const CatalogueNode& n : nodes) most += n.text.size() + n.tag.size() + kModCatalogueLineExtra;
    QByteArray bytes(most, Qt::Uninitialized);
    char* end = bytes.data();
    for (const CatalogueNode& n : nodes) end = WriteModCatalogueLine(end, n.text, n.tag, n.parent);
    bytes.truncate(end - bytes.constData());
    return bytes;
}

std::vector<CatalogueNode> DefaultModCatalogue() {
    return {{QStringLiteral("Tournament"), QStringLiteral("baseq3"), 0},
            {QStringLiteral("Free For All Deathmatch"), QStringLiteral("baseq3"), 0},
            {QStringLiteral("Team Deathmatch"), QStringLiteral("baseq3"), 0},
            {QStringLiteral("Capture the Flag"), QStringLiteral("baseq3"), 0}};
}
