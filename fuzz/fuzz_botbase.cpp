// libFuzzer target: BotBase.dat. Whatever loads whole (no short line, no extra field) writes back as the
// same lines, and every bot read survives a write and a second read unchanged.
#include <cstdlib>

#include "bot_management/BotDatabaseFile.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = SplitLines(DecodeCp1252(bytes));
    const BotDatabaseReadResult r = ParseBotDatabase(lines);
    if (r.stopped && (r.failedLine < 1 || r.failedLine > lines.size())) abort();
    const QStringList written = SerializeBotDatabase(r.bots);
    if (!r.stopped && !r.extraFieldsDropped && written != lines) abort();
    bool storable = true;
    for (const BotEntry& bot : r.bots) storable = storable && BotDatabaseFieldFault(bot).isEmpty();
    if (storable) {
        const BotDatabaseReadResult again = ParseBotDatabase(written);
        if (again.stopped || again.extraFieldsDropped || again.bots != r.bots) abort();
    }
    return 0;
}
