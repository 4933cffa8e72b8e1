// Reading and writing the local bot database's lines.
#include "bot_management/BotDatabaseFile.h"

#include "platform/TextFile.h"

BotDatabaseReadResult ParseBotDatabase(const QStringList& lines) {
    BotDatabaseReadResult r;
    r.bots.reserve(static_cast<size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An empty line has no fields at all.
        const QStringList pieces = lines[i].isEmpty() ? QStringList() : SplitFields(lines[i]);
        if (pieces.size() < 5) {
            r.stopped = true;
            r.failedLine = static_cast<int>(i + 1);
            return r;
        }
        if (pieces.size() > 5) r.extraFieldsDropped = true;
        r.bots.push_back({pieces[0], pieces[1], pieces[2], pieces[3], pieces[4]});
    }
    return r;
}

QStringList SerializeBotDatabase(const std::vector<BotEntry>& bots) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(bots.size()));
    for (const BotEntry& b : bots) lines << JoinFields({b.name, b.model, b.skill, b.team, b.delay});
    return lines;
}

QString BotDatabaseFieldFault(const BotEntry& bot) {
    const std::pair<const QString*, const char*> fields[] = {{&bot.name, "name"},
                                                             {&bot.model, "model"},
                                                             {&bot.skill, "skill"},
                                                             {&bot.team, "team"},
                                                             {&bot.delay, "delay"}};
    for (const auto& [text, field] : fields) {
        if (text->contains(FieldSeparator))
            return QStringLiteral("The %1 holds the character \"%2\"")
                .arg(QLatin1String(field), FieldSeparator);
        if (text->contains(u'\r') || text->contains(u'\n'))
            return QStringLiteral("The %1 holds a line break").arg(QLatin1String(field));
        // The file's code page has no byte for it: it would be written as "?".
        for (qsizetype i = 0; i < text->size(); ++i) {
            if (IsCp1252Encodable(text->mid(i, 1))) continue;
            const qsizetype n = text->at(i).isHighSurrogate() && i + 1 < text->size() ? 2 : 1;
            return QStringLiteral("The %1 holds the character \"%2\"")
                .arg(QLatin1String(field), text->mid(i, n));
        }
    }
    return {};
}
