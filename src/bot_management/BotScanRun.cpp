// One whole bot scan into BotList.dat.
#include "bot_management/BotScanRun.h"

#include <QDir>
#include <QTemporaryDir>

#include "map_rotation/ArchiveScan.h"
#include "platform/TextFile.h"

MapScanResult RunBotScan(Processes& processes, const QString& game, const QString& programFolder,
                         const MapScanProgress& progress) {
    MapScanResult r;
    progress.startPhase(QStringLiteral("Unpacking bot files"), static_cast<int>(SubFolders(game).size()));
    const QString unzip = FindUnzip();
    if (unzip.isEmpty()) {
        r.failure = QStringLiteral("the unzip program was not found.");
        return r;
    }
    QTemporaryDir staging(programFolder + QStringLiteral("/.botscan-XXXXXX"));
    if (!staging.isValid()) {
        r.failure = staging.errorString();
        return r;
    }
    const QString stage = staging.path();
    if (!ExtractFromGameFolders(processes, unzip, game, QStringLiteral("scripts/*.bot"), stage, progress, &r))
        return r;

    progress.startPhase(QStringLiteral("Creating bot file"), 100);
    const QStringList bots =
        QDir(stage + QStringLiteral("/scripts")).entryList({QStringLiteral("*.bot")}, QDir::Files, QDir::Name);
    const QString list = stage + QStringLiteral("/BotList.dat");
    QString error;
    if (!WriteTextLines(list, bots, &error)) {
        r.failure = QStringLiteral("BotList.dat could not be written: ") + error;
        return r;
    }
    if (!SwapIntoPlace({{list, programFolder + QStringLiteral("/BotList.dat")}}, &error)) {
        r.failure = error;
        return r;
    }
    progress.setProgress(100);
    r.ok = true;
    return r;
}
