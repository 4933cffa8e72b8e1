// libFuzzer target: the internet bot database's index and database files. Index names never hold a
// path separator or ":"; a name that passes the file-name check stays one plain name inside the download
// folder and one path segment of its address; every bot read has its five fields without a separator.
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "FuzzCheck.h"
#include "TextLines.h"
#include "bot_management/InternetBotDatabase.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = SplitLines(DecodeCp1252(FuzzBytes(data, size)));
    const QStringList names = ParseBotDatabaseIndex(lines);
    FUZZ_CHECK(names.size() <= lines.size());
    for (const QString& name : names) {
        FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':'));
        if (!IsBotDatabaseFileName(name)) continue;
        const QString local = QDir::cleanPath(QStringLiteral("/downloads/") + name);
        FUZZ_CHECK(QFileInfo(local).path() == QStringLiteral("/downloads"));
        const QString part = BotDatabaseRequestPart(name);
        FUZZ_CHECK(part.startsWith(QStringLiteral("/botdatabase/")));
        const QString segment = part.mid(13);
        FUZZ_CHECK(!segment.contains(u'/') && !segment.contains(u'?') && !segment.contains(u'#'));
        FUZZ_CHECK(QUrl::fromPercentEncoding(segment.toLatin1()) == name);
    }
    const QString fileName = names.isEmpty() ? QStringLiteral("bots.db") : names.first();
    for (const BotEntry& bot : ParseInternetBotDatabase(lines, fileName)) {
        for (const QString* field : {&bot.name, &bot.model, &bot.skill, &bot.team, &bot.delay})
            FUZZ_CHECK(!field->contains(FieldSeparator));
    }
    return 0;
}
