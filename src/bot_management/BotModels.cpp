// The bot dialog's lists and the reading of BotList.dat's items.
#include "bot_management/BotModels.h"

const QStringList& BuiltInBotModels() {
    // Built once on the first call. The order matters: BotPortrait takes picture n's caption from
    // entry n - 1.
    static const QStringList models = {
        "Anarki", "Angel",  "Biker",  "Bitterman", "Bones",  "Cadavre", "Crash", "Daemia",
        "Doom",   "Gorre",  "Grunt",  "Hossman",   "Hunter", "Keel",    "Klesk", "Lucy",
        "Major",  "Mynx",   "Orbb",   "Patriot",   "Phobos", "Ranger",  "Razor", "Sarge",
        "Slash",  "Sorlag", "Stripe", "Tankjr",    "Uriel",  "Visor",   "Wrack", "Xaero"};
    return models;
}

const QStringList& BotSkillTexts() {
    static const QStringList skills = {"I Can Win", "Bring It On", "Hurt Me Plenty", "Hardcore",
                                       "Nightmare!"};
    return skills;
}

const QStringList& BotTeamTexts() {
    static const QStringList teams = {"red", "blue"};
    return teams;
}

namespace {

// The items of one line: comma-separated, leading blanks skipped, a quoted item without its quotes.
QStringList LineItems(const QString& line) {
    QStringList items;
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t')) ++i;
        qsizetype end = line.indexOf(u',', i);
        // A quoted item ends at its closing quote, and any text between that quote and the next
        // comma is dropped; with no closing quote the rest of the line is the item. For example `
        // "a.bot" x, b.bot` gives "a.bot" and "b.bot".
        if (i < n && line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            items << line.mid(i + 1, close < 0 ? -1 : close - i - 1);
            end = close < 0 ? -1 : line.indexOf(u',', close);
        } else {
            items << line.mid(i, end < 0 ? -1 : end - i);
        }
        // No further comma ends the line's items, so an empty line still gives one empty item.
        if (end < 0) break;
        i = end + 1;
    }
    return items;
}

}  // namespace

QStringList ParseBotListModels(const QStringList& lines) {
    QStringList models;
    for (const QString& line : lines) {
        for (const QString& item : LineItems(line)) {
            // Only the first dot cuts: "sarge.bot" gives "sarge" and "a.b.bot" gives "a". Empty
            // items add nothing, and duplicates are kept.
            const qsizetype dot = item.indexOf(u'.');
            if (dot >= 0) models << item.left(dot);
        }
    }
    return models;
}
