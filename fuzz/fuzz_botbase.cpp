// libFuzzer target: BotBase.dat. Whatever loads whole (no short line, no extra field) writes back as the
// same lines, and every bot read survives a write and a second read unchanged.
#include <cstdlib>
#include <vector>

#include "TextLines.h"
#include "bot_management/BotDatabaseFile.h"
#include "platform/TextFile.h"

namespace {

std::vector<BotEntry> Bots(const RowStore<BotEntry>& store) { return {store.begin(), store.end()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = SplitLines(DecodeCp1252(bytes));
    const BotDatabaseReadResult r = ParseBotDatabase(bytes);
    if (r.stopped && (r.failedLine < 1 || r.failedLine > lines.size())) abort();
    const RowStore<BotEntry> store = BotDatabaseRows(r);
    const std::vector<BotEntry> bots = Bots(store);
    if (static_cast<int>(bots.size()) != r.bots) abort();
    const QStringList written = SerializeBotDatabase(store);
    if (!r.stopped && !r.extraFieldsDropped && written != lines) abort();
    bool storable = true;
    for (const BotEntry& bot : bots) storable = storable && BotDatabaseFieldFault(bot).isEmpty();
    if (storable) {
        QByteArray text;
        for (const QString& line : written) text += EncodeCp1252(line) + "\r\n";
        const BotDatabaseReadResult again = ParseBotDatabase(text);
        if (again.stopped || again.extraFieldsDropped || Bots(BotDatabaseRows(again)) != bots) abort();
    }
    return 0;
}
