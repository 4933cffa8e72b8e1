// The local bot database's rows and the file BotBase.dat behind them.
#include "bot_management/LocalBotDatabase.h"

#include <QFileInfo>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/Pictures.h"

namespace {

const QString kFileName = QStringLiteral("BotBase.dat");
const QString kErrorSource = QStringLiteral("Frm_LocalBotDatabase");

}  // namespace

LocalBotDatabase::LocalBotDatabase(Services& services) : services_(services) {}

QString LocalBotDatabase::FilePath() const { return services_.paths().Data(kFileName); }

RowList<BotEntry>& LocalBotDatabase::Rows() {
    if (!rowsMade_) {
        rowsMade_ = true;
        rows_.SetIcon(ListIcon(3));
        rows_.AppendRows(BotDatabaseRows(loaded_));
        // From here on the rows hold the database.
        loaded_ = {};
    }
    return rows_;
}

void LocalBotDatabase::Load() {
    // Rows a window shows are made again at once.
    const bool shown = rowsMade_;
    ReadFile();
    if (shown) Rows();
}

void LocalBotDatabase::ReadFile() {
    rows_.Clear();
    rowsMade_ = false;
    loaded_ = {};
    keepOriginal_ = false;
    const QString path = FilePath();
    // A missing file is an empty database.
    if (!QFileInfo::exists(path)) return;
    FileBytesResult file = ReadRegularFile(path, kLocalBotDatabaseMaxBytes);
    if (!file.ok) {
        keepOriginal_ = true;
        // The exit reads it again to keep it as .bak first: what is no regular file, or is over the bound,
        // can never be kept, so nothing is written over it then.
        const QFileInfo info(path);
        const bool keepable = info.isFile() && info.size() <= kLocalBotDatabaseMaxBytes;
        ShowShortErrorBox(
            services_.dialogs(), 75, kErrorSource,
            (keepable ? QStringLiteral("%1 could not be read (%2). It is kept as %1.bak before it is "
                                       "next written.")
                      : QStringLiteral("%1 could not be read (%2). It is left as it is: the local bot "
                                       "database is not written at the exit, so bots added now are "
                                       "not kept."))
                .arg(kFileName, file.error));
        return;
    }
    loaded_ = ParseBotDatabase(std::move(file.bytes));
    keepOriginal_ = loaded_.stopped || loaded_.extraFieldsDropped;
    if (loaded_.stopped)
        ShowShortErrorBox(
            services_.dialogs(), 62, kErrorSource,
            QStringLiteral("Line %1 of %2 does not hold the five fields of a bot; it and the lines "
                           "after it were not read. The file is kept as %2.bak before it is next "
                           "written.")
                .arg(loaded_.failedLine)
                .arg(kFileName));
}

void LocalBotDatabase::Save() {
    const QString path = FilePath();
    // Rows never made are written as they were read.
    const RowStore<BotEntry> unmade = rowsMade_ ? RowStore<BotEntry>() : BotDatabaseRows(loaded_);
    const RowStore<BotEntry>& bots = rowsMade_ ? rows_.Rows() : unmade;
    for (size_t i = 0; i < bots.size(); ++i) {
        const BotEntry bot = bots[i];
        const QString fault = BotDatabaseFieldFault(bot);
        if (fault.isEmpty()) continue;
        ShowShortErrorBox(services_.dialogs(), 1001, kErrorSource,
                          QStringLiteral("%1 was not written: bot %2 (%3). %4, which the file cannot hold.")
                              .arg(kFileName)
                              .arg(i + 1)
                              .arg(bot.name, fault));
        return;
    }
    if (keepOriginal_ && QFileInfo::exists(path)) {
        // The unread rest of the file would be lost: keep the original beside it, or write nothing.
        QString error;
        if (!CopyFileAtomically(path, path + QStringLiteral(".bak"), &error, kLocalBotDatabaseMaxBytes)) {
            ShowShortErrorBox(
                services_.dialogs(), 75, kErrorSource,
                QStringLiteral("%1 was not written: its original could not be kept as %1.bak (%2).")
                    .arg(kFileName, error));
            return;
        }
    }
    keepOriginal_ = false;
    QString error;
    if (!WriteTextLines(path, SerializeBotDatabase(bots), &error))
        ShowShortErrorBox(services_.dialogs(), 75, kErrorSource,
                          QStringLiteral("%1 could not be written: %2").arg(kFileName, error));
}

void LocalBotDatabase::Changed() {
    // After a load that stopped, only the exit writes, keeping the original as .bak first.
    if (!keepOriginal_) Save();
}

bool LocalBotDatabase::Add(const BotEntry& bot) {
    const QString fault = BotDatabaseFieldFault(bot);
    if (!fault.isEmpty()) {
        services_.dialogs().Message(
            nullptr,
            QStringLiteral("The bot \"%1\" was not added. %2, which the local bot database "
                           "cannot hold.")
                .arg(bot.name, fault),
            MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    Rows().Append(bot);
    Changed();
    return true;
}

void LocalBotDatabase::Remove(int row) {
    if (row < 0 || row >= Rows().Count()) return;
    rows_.Remove(row);
    Changed();
}
