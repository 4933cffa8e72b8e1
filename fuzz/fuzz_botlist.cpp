// libFuzzer target: BotList.dat, the bot scanner's list of file names that the bot dialog turns into models.
// Every model is the text before a name's first dot, so none holds a dot or a line break.
#include <cstdlib>

#include "TextLines.h"
#include "bot_management/BotModels.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = SplitLines(DecodeCp1252(bytes));
    const QStringList models = ParseBotListModels(lines);
    for (const QString& m : models)
        if (m.contains(u'.') || m.contains(u'\r') || m.contains(u'\n')) abort();
    if (models.size() > bytes.count('.')) abort();
    return 0;
}
