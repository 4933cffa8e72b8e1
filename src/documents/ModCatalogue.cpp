#include "documents/ModCatalogue.h"

#include <algorithm>
#include <cmath>

#include "platform/TextFile.h"

namespace {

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

// Reads one line into the result; false when the read stops there.
bool ReadLine(QStringView line, CatalogueReadResult& r) {
    // The first three fields; the line needs at least two separators.
    const qsizetype first = line.indexOf(FieldSeparator);
    const qsizetype second = first < 0 ? -1 : line.indexOf(FieldSeparator, first + 1);
    if (second < 0) {
        r.status = CatalogueReadResult::BadLine;
        return false;
    }
    const qsizetype third = line.indexOf(FieldSeparator, second + 1);
    const QStringView parentField = line.mid(second + 1, third < 0 ? -1 : third - second - 1);
    CatalogueNode n{line.first(first).toString(), line.mid(first + 1, second - first - 1).toString(), 0};
    if (!parentField.isEmpty()) {
        bool ok = false;
        const double v = ParentNumber(parentField, &ok);
        if (!ok || !std::isfinite(v)) {
            r.status = CatalogueReadResult::Error;
            r.errorNumber = 13;
            r.errorDescription = QStringLiteral("Type mismatch");
            return false;
        }
        const double index = std::floor(v);
        if (index < 1 || index > static_cast<double>(r.nodes.size())) {
            r.status = CatalogueReadResult::Error;
            r.errorNumber = 35600;
            r.errorDescription = QStringLiteral("Index out of bounds");
            return false;
        }
        n.parent = static_cast<int>(index);
    }
    r.nodes.push_back(std::move(n));
    return true;
}

}  // namespace

CatalogueReadResult ParseModCatalogue(QStringView text) {
    CatalogueReadResult r;
    if (text.isEmpty()) {
        r.status = CatalogueReadResult::Empty;
        return r;
    }
    // Lines cut as SplitLines cuts them, read in place: no list of lines or of fields.
    r.nodes.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    const qsizetype n = text.size();
    const QChar* s = text.data();
    qsizetype start = 0;
    int line = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        if (!end && s[i] != u'\r' && s[i] != u'\n') continue;
        if (end && start >= n) break;  // a terminator at the very end starts no line
        r.line = ++line;
        if (!ReadLine(text.mid(start, i - start), r)) return r;
        if (!end && s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    r.status = CatalogueReadResult::Ok;
    r.line = 0;
    return r;
}

char* WriteModCatalogueLine(char* out, QStringView text, QStringView tag, int parent) {
    const auto field = [&out](QStringView chars) {
        // Most fields are plain ASCII with no line break: copied in one run without a branch per character.
        const char16_t* s = chars.utf16();
        bool plain = true;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const char16_t u = s[i];
            out[i] = static_cast<char>(u);
            plain &= u < 0x80 && u != u'\r' && u != u'\n';
        }
        if (plain) {
            out += chars.size();
            return;
        }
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
    };
    field(text);
    *out++ = '\xA4';
    field(tag);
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
