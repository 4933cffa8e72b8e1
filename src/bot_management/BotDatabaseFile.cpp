// Reading and writing the local bot database's lines.
#include "bot_management/BotDatabaseFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/TextFile.h"

namespace {

// The byte of FieldSeparator. Code page 1252 gives each byte one character and no other byte decodes to a
// line break or the separator, so lines and fields are cut in the bytes where the decoded text would cut.
constexpr char kSeparatorByte = '\xA4';

// Calls line(from, to) for each line of the bytes, cut as ReadTextLines cuts a file, while it
// returns true. The breaks are found with memchr, each kind's next one remembered, so every byte is looked at
// once however the lines end.
template <class Line>
void ForEachLine(const QByteArray& bytes, Line line) {
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    const auto next = [s, n](char c, qsizetype from) {
        const void* at = std::memchr(s + from, c, static_cast<size_t>(n - from));
        return at ? static_cast<const char*>(at) - s : n;
    };
    qsizetype cr = -1, lf = -1;
    for (qsizetype start = 0; start < n;) {
        if (cr < start) cr = next('\r', start);
        if (lf < start) lf = next('\n', start);
        const qsizetype end = std::min(cr, lf);
        if (!line(start, end)) return;
        start = end + (end == cr && end + 1 < n && s[end + 1] == '\n' ? 2 : 1);
    }
}

// How many separators the bytes from..to hold.
qsizetype CountSeparators(const char* s, qsizetype from, qsizetype to) {
    qsizetype count = 0;
    for (const char* at = s + from; const void* found = std::memchr(at, kSeparatorByte, size_t(s + to - at));
         ++count)
        at = static_cast<const char*>(found) + 1;
    return count;
}

}  // namespace

BotDatabaseReadResult ParseBotDatabase(QByteArray bytes) {
    BotDatabaseReadResult r;
    const char* s = bytes.constData();
    int number = 0;
    ForEachLine(bytes, [&](qsizetype from, qsizetype to) {
        ++number;
        // An empty line has no fields at all.
        const qsizetype fields = from == to ? 0 : CountSeparators(s, from, to) + 1;
        if (fields < 5) {
            r.stopped = true;
            r.failedLine = number;
            return false;
        }
        if (fields > 5) r.extraFieldsDropped = true;
        ++r.bots;
        return true;
    });
    r.bytes = std::move(bytes);
    // Kept until the list is built: without the room the read left for a file that grew.
    r.bytes.squeeze();
    return r;
}

RowStore<BotEntry> BotDatabaseRows(const BotDatabaseReadResult& read) {
    // Each field's bytes go straight into the row's packed form: ASCII as it stands, any other byte as the
    // packed form of the character the code page gives it, so no field is made a text on the way.
    static const std::array<QByteArray, 256> packedByte = [] {
        std::array<QByteArray, 256> table;
        for (int b = 0; b < 256; ++b) {
            const QString c = DecodeCp1252(QByteArray(1, char(b)));
            table[size_t(b)] = QByteArray(PackedTextSize(c), Qt::Uninitialized);
            PackText(c, table[size_t(b)].data());
        }
        return table;
    }();
    RowStore<BotEntry> rows;
    rows.reserve(static_cast<size_t>(read.bots));
    const char* s = read.bytes.constData();
    int left = read.bots;
    ForEachLine(read.bytes, [&](qsizetype from, qsizetype to) {
        if (left-- == 0) return false;
        const char* at = s + from;
        const char* const end = s + to;
        QByteArray packed;
        packed.reserve(to - from + 4);
        // The first five fields; a line's further fields are not the bot's.
        for (int field = 0; field < kFieldCount<BotEntry>; ++field) {
            if (field > 0) packed += kPackedFieldSeparator;
            const void* found = std::memchr(at, kSeparatorByte, static_cast<size_t>(end - at));
            const char* cut = found ? static_cast<const char*>(found) : end;
            if (IsAsciiBytes(at, cut - at))
                packed.append(at, cut - at);
            else
                for (const char* c = at; c < cut; ++c) packed += packedByte[static_cast<uchar>(*c)];
            at = cut == end ? end : cut + 1;
        }
        rows.PushPacked(std::move(packed));
        return true;
    });
    return rows;
}

QStringList SerializeBotDatabase(const RowStore<BotEntry>& bots) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(bots.size()));
    for (const BotEntry b : bots) lines << JoinFields({b.name, b.model, b.skill, b.team, b.delay});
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
