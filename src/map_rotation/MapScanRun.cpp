// One whole map scan: levelshots, arena scripts, then the catalogue Maplist.dat.
#include "map_rotation/MapScanRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "map_rotation/ArchiveScan.h"
#include "map_rotation/MapScan.h"
#include "platform/TextFile.h"

namespace {

const QString kLevelshots = QStringLiteral("levelshots");
const QString kScripts = QStringLiteral("scripts");
const QString kMapList = QStringLiteral("Maplist.dat");

}  // namespace

bool ExtractFromGameFolders(Processes& processes, const QString& unzip, const QString& game, const QString& pattern,
                            const QString& stage, const MapScanProgress& progress, MapScanResult* r) {
    const QStringList folders = SubFolders(game);
    const int n = static_cast<int>(folders.size());
    for (int i = 0; i <= n; ++i) {
        if (i < n && !IsSkippedScanFolder(folders[i])) {
            for (const QString& archive : ArchivesInFolder(game + folders[i])) {
                const UnzipOutcome u = ExtractMembers(processes, unzip, archive, {pattern}, stage);
                const QString name = QDir(game).relativeFilePath(archive);
                if (u.kind == UnzipOutcome::Failed) {
                    r->failure = QStringLiteral("unzip stopped with code %1 on %2.").arg(u.exitCode).arg(name);
                    return false;
                }
                if (u.kind == UnzipOutcome::ArchiveSkipped && !r->skippedArchives.contains(name))
                    r->skippedArchives << name;
            }
        }
        progress.setProgress(i);
    }
    return true;
}

MapScanResult RunMapScan(Processes& processes, const QString& game, const QString& programFolder,
                         const MapScanProgress& progress) {
    MapScanResult r;
    const int n = static_cast<int>(SubFolders(game).size());
    progress.startPhase(QStringLiteral("Unpacking map images"), n);

    const QString unzip = FindUnzip();
    if (unzip.isEmpty()) {
        r.failure = QStringLiteral("the unzip program was not found.");
        return r;
    }
    QTemporaryDir staging(programFolder + QStringLiteral("/.mapscan-XXXXXX"));
    if (!staging.isValid()) {
        r.failure = staging.errorString();
        return r;
    }
    const QString stage = staging.path();

    if (!ExtractFromGameFolders(processes, unzip, game, QStringLiteral("levelshots/*"), stage, progress, &r))
        return r;
    progress.startPhase(QStringLiteral("Unpacking map scrips"), n);
    if (!ExtractFromGameFolders(processes, unzip, game, QStringLiteral("scripts/*.arena"), stage, progress, &r))
        return r;

    // The base game's arena list, read like any other script.
    const QString base = FindEntryCaseBlind(game, QStringLiteral("baseq3"));
    const QString pak0 = base.isEmpty() ? QString() : FindEntryCaseBlind(game + base, QStringLiteral("pak0.pk3"));
    if (!pak0.isEmpty()) {
        const UnzipOutcome u = ExtractMembers(processes, unzip, game + base + QLatin1Char('/') + pak0,
                                              {QStringLiteral("scripts/arenas.txt")}, stage);
        if (u.kind == UnzipOutcome::Failed) {
            r.failure = QStringLiteral("unzip stopped with code %1 on %2/%3.").arg(u.exitCode).arg(base, pak0);
            return r;
        }
        QFile::rename(stage + QStringLiteral("/scripts/arenas.txt"), stage + QStringLiteral("/scripts/pak0.arena"));
    }

    progress.startPhase(QStringLiteral("Creating map file"), 100);
    QStringList normalised;
    const QFileInfoList scripts = QDir(stage + QLatin1Char('/') + kScripts)
                                      .entryInfoList({QStringLiteral("*.arena")}, QDir::Files, QDir::Name);
    if (scripts.isEmpty()) {
        r.failure = QStringLiteral("no arena script was found in the archives of the game folder.");
        return r;
    }
    for (const QFileInfo& script : scripts) {
        const TextReadResult text = ReadTextLines(script.filePath());
        if (!text.ok) {
            r.failure = script.fileName() + QStringLiteral(" could not be read: ") + text.error;
            return r;
        }
        NormaliseArenaScript(text.lines, &normalised);
    }
    progress.setProgress(50);

    progress.showPhase(QStringLiteral("Rewriting map file"));
    QString error;
    if (!WriteTextLines(stage + QLatin1Char('/') + kMapList, RewriteMapList(normalised), &error)) {
        r.failure = kMapList + QStringLiteral(" could not be written: ") + error;
        return r;
    }
    progress.setProgress(100);

    QDir(stage).mkpath(kLevelshots);
    QList<QPair<QString, QString>> moves;
    for (const QString& name : {kLevelshots, kScripts, kMapList})
        moves.append({stage + QLatin1Char('/') + name, programFolder + QLatin1Char('/') + name});
    if (!SwapIntoPlace(moves, &error)) {
        r.failure = error;
        return r;
    }
    r.ok = true;
    return r;
}
