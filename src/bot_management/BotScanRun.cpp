// One whole bot scan into BotList.dat.
#include "bot_management/BotScanRun.h"

#include <QDir>

#include "archive_scan/ArchiveScan.h"
#include "platform/TextFile.h"

const ScanTargets& BotScanTargets() {
    // Only the list is placed; the extracted bot files stay in the staging folder.
    static const ScanTargets targets{QStringLiteral(".botscan-"), {}, QStringLiteral("BotList.dat")};
    return targets;
}

ScanResult RunBotScan(Processes& processes, const QString& game, const QString& programFolder,
                      const ScanProgress& progress) {
    // The same scan with default unzip limits.
    return RunBotScan(processes, game, programFolder, progress, UnzipLimits{});
}

ScanResult RunBotScan(Processes& processes, const QString& game, const QString& programFolder,
                      const ScanProgress& progress, const UnzipLimits& limits) {
    ScanResult r;
    // The phase's maximum is the number of sub-folders, the range ExtractFromGameFolders moves the
    // bar over. It starts before PrepareScan, so the phase text is shown even when preparing
    // fails.
    progress.startPhase(QStringLiteral("Unpacking bot files"), static_cast<int>(SubFolders(game).size()));
    std::unique_ptr<ScanStaging> staging;
    if (!PrepareScan(programFolder, BotScanTargets(), &staging, &r)) return r;
    const QString stage = staging->NewFolder();
    // Every archive gets the same single pattern: only bot files under scripts.
    const auto patternsFor = [](const QString&) { return QStringList{QStringLiteral("scripts/*.bot")}; };
    if (!ExtractFromGameFolders(processes, FindUnzip(), game, patternsFor, *staging, progress, limits, &r))
        return r;

    progress.startPhase(QStringLiteral("Creating bot file"), 100);
    // Files only, sorted by name. When no archive held a bot file the list is empty, and
    // BotList.dat is written with no lines.
    const QStringList bots = QDir(stage + QStringLiteral("/scripts"))
                                 .entryList({QStringLiteral("*.bot")}, QDir::Files, QDir::Name);
    QString error;
    // A failed write returns before PlaceScan, with r.ok still false.
    if (!WriteTextLines(stage + QStringLiteral("/BotList.dat"), bots, &error)) {
        r.failure = QStringLiteral("BotList.dat could not be written: ") + error;
        return r;
    }
    // The bar is filled only when PlaceScan put the list in place; otherwise r.failure says why.
    if (PlaceScan(*staging, &r)) progress.setProgress(100);
    return r;
}
