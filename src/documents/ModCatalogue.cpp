#include "documents/ModCatalogue.h"

#include <algorithm>
#include <cmath>

#include "platform/TextFile.h"

namespace {

// The parent field as a number, as QString::toDouble reads it trimmed. The plain digits every written file
// holds are read here; only other texts go through toDouble, whose locale machinery costs several thousand
// instructions a line.
double ParentNumber(const QString& field, bool* ok) {
    const QStringView digits = QStringView(field).trimmed();
    if (!digits.isEmpty() && digits.size() <= 9 &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int value = 0;
        for (QChar c : digits) value = value * 10 + (c.unicode() - u'0');
        *ok = true;
        return value;
    }
    return field.trimmed().toDouble(ok);
}

}  // namespace

CatalogueReadResult ParseModCatalogue(const QStringList& lines) {
    CatalogueReadResult r;
    if (lines.isEmpty()) {
        r.status = CatalogueReadResult::Empty;
        return r;
    }
    r.nodes.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = SplitFields(lines[i]);
        r.line = i + 1;
        if (f.size() < 3) {
            r.status = CatalogueReadResult::BadLine;
            return r;
        }
        CatalogueNode n{f[0], f[1], 0};
        if (!f[2].isEmpty()) {
            bool ok = false;
            const double v = ParentNumber(f[2], &ok);
            if (!ok || !std::isfinite(v)) {
                r.status = CatalogueReadResult::Error;
                r.errorNumber = 13;
                r.errorDescription = QStringLiteral("Type mismatch");
                return r;
            }
            const double index = std::floor(v);
            if (index < 1 || index > static_cast<double>(r.nodes.size())) {
                r.status = CatalogueReadResult::Error;
                r.errorNumber = 35600;
                r.errorDescription = QStringLiteral("Index out of bounds");
                return r;
            }
            n.parent = static_cast<int>(index);
        }
        r.nodes.push_back(n);
    }
    r.status = CatalogueReadResult::Ok;
    r.line = 0;
    return r;
}

QStringList SerializeModCatalogue(const std::vector<CatalogueNode>& nodes) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(nodes.size()));
    for (const CatalogueNode& n : nodes) {
        QString line = n.text + FieldSeparator + n.tag + FieldSeparator;
        if (n.parent > 0) line += QString::number(n.parent);
        lines << line;
    }
    return lines;
}

std::vector<CatalogueNode> DefaultModCatalogue() {
    return {{QStringLiteral("Tournament"), QStringLiteral("baseq3"), 0},
            {QStringLiteral("Free For All Deathmatch"), QStringLiteral("baseq3"), 0},
            {QStringLiteral("Team Deathmatch"), QStringLiteral("baseq3"), 0},
            {QStringLiteral("Capture the Flag"), QStringLiteral("baseq3"), 0}};
}
