// The shared steps of one whole archive scan.
#include "archive_scan/ScanRun.h"

#include <QDir>

#include "archive_scan/ArchiveScan.h"

bool IsSkippedScanFolder(const QString& folderName) {
    const QString name = folderName.toLower();
    return name.isEmpty() || name == QLatin1String("extras") || name == QLatin1String("team arena help") ||
           name == QLatin1String("pb");
}

bool ExtractFromGameFolders(Processes& processes, const QString& unzip, const QString& game,
                            const std::function<QStringList(const QString& archive)>& patternsFor,
                            const QString& stage, const ScanProgress& progress, const UnzipLimits& limits,
                            ScanResult* r) {
    const QStringList folders = SubFolders(game);
    ScanTotals totals;
    const int n = static_cast<int>(folders.size());
    for (int i = 0; i <= n; ++i) {
        if (i < n && !IsSkippedScanFolder(folders[i])) {
            for (const QString& archive : ArchivesInFolder(game + folders[i])) {
                const UnzipOutcome u =
                    ExtractMembers(processes, unzip, archive, patternsFor(archive), stage, limits, &totals);
                const QString name = QDir(game).relativeFilePath(archive);
                if (u.kind == UnzipOutcome::Failed) {
                    r->failure =
                        u.error.isEmpty()
                            ? QStringLiteral("unzip stopped with code %1 on %2.").arg(u.exitCode).arg(name)
                            : QStringLiteral("the files of %1 could not be put in place: %2")
                                  .arg(name, u.error);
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

bool PrepareScan(const QString& programFolder, const ScanTargets& targets,
                 std::unique_ptr<ScanStaging>* staging, ScanResult* r) {
    if (FindUnzip().isEmpty()) {
        r->failure = QStringLiteral("the unzip program was not found.");
        return false;
    }
    QString error;
    if (!RecoverInterruptedScans(programFolder, targets, &error)) {
        r->failure = QStringLiteral("an interrupted scan could not be put back: ") + error;
        return false;
    }
    *staging = std::make_unique<ScanStaging>(programFolder, targets);
    r->failure = (*staging)->error();
    return r->failure.isEmpty();
}

bool PlaceScan(ScanStaging& staging, ScanResult* r) {
    QString error;
    if (!staging.Swap(&error)) {
        r->failure = error;
        return false;
    }
    r->ok = true;
    return true;
}
