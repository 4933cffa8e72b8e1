// The text steps of the map scan.
#include "map_rotation/MapScan.h"

#include "services/SharedRoutines.h"

namespace {

// Keys are matched as prefixes of a normalised line, so a line such as "mapfoo x" is kept under
// "map" as well; none of these keys is a prefix of another.
const char* const kKeptKeys[] = {"map", "longname", "bots", "fraglimit", "capturelimit", "timelimit", "type"};
// Values start at this column: "map" (3 characters) gets 20 blanks and "capturelimit" (12) gets
// 11.
constexpr int kKeyColumn = 23;
constexpr int kValueLength = 255;

}  // namespace

void NormaliseArenaScript(const QStringList& scriptLines, QStringList* out) {
    for (const QString& line : scriptLines) {
        if (line.isEmpty()) continue;
        QString trimmed = line;
        out->append(TrimBlanks(trimmed).toLower());
        // The test is on the untrimmed line, so " }" gets no empty line after it although its
        // trimmed form is "}".
        if (line == QLatin1String("}")) out->append(QString());
    }
}

QStringList RewriteMapList(const QStringList& normalisedLines) {
    QStringList out;
    for (const QString& line : normalisedLines) {
        if (line.startsWith(QLatin1Char('{'))) out << QStringLiteral("{");
        if (line.startsWith(QLatin1Char('}'))) out << QStringLiteral("}") << QString();
        for (const char* key : kKeptKeys) {
            const QLatin1String k(key);
            if (!line.startsWith(k)) continue;
            // The 255 characters are counted before the tabs go, from just after the key.
            out << QString(k) + QString(kKeyColumn - k.size(), QLatin1Char(' ')) +
                       StripTabs(line.mid(k.size(), kValueLength));
        }
    }
    return out;
}
