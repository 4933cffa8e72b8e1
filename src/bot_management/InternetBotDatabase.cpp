// Reading the internet bot database's index and database files, and the safe form of their names.
#include "bot_management/InternetBotDatabase.h"

#include <QUrl>

#include "platform/Paths.h"
#include "platform/TextFile.h"

// For example, the lines "ID=dblist.bin", "a/b.bin" and "bots.bin" give only "bots.bin".
QStringList ParseBotDatabaseIndex(const QStringList& lines) {
    const QString identity = QStringLiteral("ID=") + kBotDatabaseIndexName;
    QStringList names;
    for (const QString& line : lines) {
        if (line == identity || line.contains(u'\\') || line.contains(u'/') || line.contains(u':')) continue;
        names << line;
    }
    return names;
}

std::vector<BotEntry> ParseInternetBotDatabase(const QStringList& lines, const QString& fileName) {
    const QString identity = QStringLiteral("ID=") + fileName;
    std::vector<BotEntry> bots;
    for (const QString& line : lines) {
        // The identity line names the file itself; for "x.bin" the line "ID=x.bin" is skipped.
        if (line == identity || line.isEmpty()) continue;
        const QStringList f = SplitFields(line);
        if (f.size() < 5) continue;
        bots.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return bots;
}

// For example, ".hidden", "a..b" and a name holding a tab are all refused.
bool IsBotDatabaseFileName(const QString& name) {
    if (!IsPlainFileName(name) || name.startsWith(u'.') || name.contains(QLatin1String(".."))) return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

QString BotDatabaseRequestPart(const QString& name) {
    // For example, "my db.bin" becomes "/botdatabase/my%20db.bin".
    return QStringLiteral("/botdatabase/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString InternetBotDatabaseCaption(int count) {
    return QStringLiteral("Internet Bot Database (%1) Bots found").arg(count);
}
