// One whole map scan: levelshots and arena scripts, then the catalogue Maplist.dat.
#include "map_rotation/MapScanRun.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "archive_scan/ArchiveScan.h"
#include "map_rotation/MapScan.h"
#include "platform/TextFile.h"

namespace {

const QString kLevelshots = QStringLiteral("levelshots");
const QString kScripts = QStringLiteral("scripts");
const QString kMapList = QStringLiteral("Maplist.dat");

}  // namespace

// Built once on first call: the staging prefix, the two folders and the catalogue file name that
// this scan owns in the program folder.
const ScanTargets& MapScanTargets() {
    static const ScanTargets targets{QStringLiteral(".mapscan-"), {kLevelshots, kScripts}, kMapList};
    return targets;
}

ScanResult RunMapScan(Processes& processes, const QString& game, const QString& programFolder,
                      const ScanProgress& progress) {
    return RunMapScan(processes, game, programFolder, progress, UnzipLimits{});
}

ScanResult RunMapScan(Processes& processes, const QString& game, const QString& programFolder,
                      const ScanProgress& progress, const UnzipLimits& limits) {
    ScanResult r;
    // The unpacking phase counts one step per sub-folder of the game folder.
    const int n = static_cast<int>(SubFolders(game).size());
    progress.startPhase(QStringLiteral("Unpacking map images"), n);
    std::unique_ptr<ScanStaging> staging;
    // On failure PrepareScan has already filled r, which goes back as it is; staging is set only
    // when it succeeds.
    if (!PrepareScan(programFolder, MapScanTargets(), &staging, &r)) return r;
    const QString stage = staging->NewFolder();

    // One run per archive for levelshots and scripts; the base game's first archive also gives its arena
    // list, read like any other script.
    const QString base = FindEntryCaseBlind(game, QStringLiteral("baseq3"));
    // Both lookups ignore case, so BASEQ3/PAK0.PK3 is found too; when either is missing pak0Path
    // stays empty and no archive path with a name compares equal to it.
    const QString pak0 =
        base.isEmpty() ? QString() : FindEntryCaseBlind(game + base, QStringLiteral("pak0.pk3"));
    const QString pak0Path =
        pak0.isEmpty() ? QString() : QFileInfo(game + base + QLatin1Char('/') + pak0).absoluteFilePath();
    // Every archive gets the levelshot and .arena patterns; only the archive whose absolute path
    // equals pak0Path is also asked for arenas.txt.
    const auto patternsFor = [&](const QString& archive) {
        QStringList patterns = {QStringLiteral("levelshots/*.*"), QStringLiteral("scripts/*.arena")};
        if (archive == pak0Path) patterns << QStringLiteral("scripts/arenas.txt");
        return patterns;
    };
    // The base list takes the place of any script of that name; an archive that brings a folder of that name
    // is skipped.
    if (!ExtractFromGameFolders(
            processes, FindUnzip(), game, patternsFor, *staging, progress, limits, &r,
            {{QStringLiteral("scripts/arenas.txt"), QStringLiteral("scripts/pak0.arena")}}))
        return r;
    const QString arenas = stage + QStringLiteral("/scripts/arenas.txt");
    // Renamed so the *.arena listing below reads the base list like any other script; a failed
    // rename ends the scan before the catalogue is written, and nothing is placed.
    if (QFileInfo::exists(arenas) &&
        std::rename(QFile::encodeName(arenas).constData(),
                    QFile::encodeName(stage + QStringLiteral("/scripts/pak0.arena")).constData()) != 0) {
        r.failure = QStringLiteral("the base arena list could not be renamed to pak0.arena.");
        return r;
    }

    progress.startPhase(QStringLiteral("Creating map file"), 100);
    QStringList normalised;
    // QDir::Name sorts case-sensitively, so scripts are read, and their maps written to the
    // catalogue, in that file-name order.
    const QFileInfoList scripts = QDir(stage + QLatin1Char('/') + kScripts)
                                      .entryInfoList({QStringLiteral("*.arena")}, QDir::Files, QDir::Name);
    // An empty scripts folder ends the scan here, so an empty Maplist.dat is never placed.
    if (scripts.isEmpty()) {
        r.failure = QStringLiteral("no arena script was found in the archives of the game folder.");
        return r;
    }
    for (const QFileInfo& script : scripts) {
        // Each script is read with the default script byte limit, whatever limits the caller
        // passed; one unreadable script fails the whole scan.
        const TextReadResult text = ReadTextLines(script.filePath(), UnzipLimits{}.scriptBytes);
        if (!text.ok) {
            r.failure = script.fileName() + QStringLiteral(" could not be read: ") + text.error;
            return r;
        }
        // All scripts add to the one intermediate list, which the rewrite below turns into the
        // single catalogue.
        NormaliseArenaScript(text.lines, &normalised);
    }
    progress.setProgress(50);

    progress.showPhase(QStringLiteral("Rewriting map file"));
    QString error;
    // The catalogue is written into the staging folder; the program folder is untouched until
    // PlaceScan.
    if (!WriteTextLines(stage + QLatin1Char('/') + kMapList, RewriteMapList(normalised), &error)) {
        r.failure = kMapList + QStringLiteral(" could not be written: ") + error;
        return r;
    }
    progress.setProgress(100);

    // PlaceScan moves the staged results into the program folder and records its outcome in r.
    PlaceScan(*staging, &r);
    return r;
}
