// The shared steps of one whole archive scan.
#include "archive_scan/ScanRun.h"

#include <QDir>
#include <algorithm>

#include "archive_scan/ArchiveScan.h"

// Compares the lower-cased name, so "Extras", "PB" or "Team Arena Help" in any letter case are
// skipped, and so is an empty name.
bool IsSkippedScanFolder(const QString& folderName) {
    const QString name = folderName.toLower();
    return name.isEmpty() || name == QLatin1String("extras") || name == QLatin1String("team arena help") ||
           name == QLatin1String("pb");
}

bool ExtractFromGameFolders(Processes& processes, const QString& unzip, const QString& game,
                            const std::function<QStringList(const QString& archive)>& patternsFor,
                            const ScanStaging& staging, const ScanProgress& progress,
                            const UnzipLimits& limits, ScanResult* r,
                            const QList<QPair<QString, QString>>& renamesToCome) {
    // game is joined to the folder names with no separator between them, so it has to end with
    // one.
    const QStringList folders = SubFolders(game);
    ScanExtraction extraction(processes, unzip, staging.NewFolder(), limits);
    QList<QPair<QString, QStringList>> archives;  // every archive run, in load order
    QList<int> runsUpTo;  // of each folder: how many archives it and those before hold
    for (const QString& folder : folders) {
        if (!IsSkippedScanFolder(folder))
            for (const QString& archive : ArchivesInFolder(game + folder))
                archives.append({archive, patternsFor(archive)});
        // A count is appended for every folder, skipped or not, so runsUpTo lines up with folders;
        // a skipped folder repeats the count before it.
        runsUpTo << static_cast<int>(archives.size());
    }
    // The bar moves past a folder once its archives have gone in.
    const int n = static_cast<int>(folders.size());
    int shown = 0;
    // With folders A (2 archives), B (skipped) and C (1), runsUpTo is [2, 2, 3]: after archive
    // index 1, runs is 2, so A and B are passed at once and C follows after index 2.
    const auto showUpTo = [&](int runs) {
        while (shown < n && runsUpTo[shown] <= runs) progress.setProgress(shown++);
    };
    QList<int> skipped;  // of archives
    bool failed = false;
    // Folders at the front that hold no archives are passed before any run ends.
    showUpTo(0);
    extraction.AddAll(archives, [&](int i, const UnzipOutcome& u) {
        // Returning false stops further runs, so failed is the only way AddAll ends early here.
        if (u.kind == UnzipOutcome::Failed) {
            const QString name = QDir(game).relativeFilePath(archives[i].first);
            // A full disk is reported first, then the exit code when unzip gave no error text,
            // else that text.
            r->failure =
                u.diskFull ? QStringLiteral(
                                 "the disk is full: there is no room left in %1 for the "
                                 "files of %2.")
                                 .arg(QDir::toNativeSeparators(staging.ProgramFolder()), name)
                : u.error.isEmpty()
                    ? QStringLiteral("unzip stopped with code %1 on %2.").arg(u.exitCode).arg(name)
                    : QStringLiteral("the files of %1 could not be put in place: %2").arg(name, u.error);
            failed = true;
            return false;
        }
        // Finish later adds the archives held apart that it skips, after these.
        if (u.kind == UnzipOutcome::ArchiveSkipped) skipped << i;
        showUpTo(i + 1);
        return true;
    });
    if (failed) return false;
    // Covers trailing folders with no archives, which showUpTo never reaches.
    progress.setProgress(n);
    QString error;
    if (!extraction.Finish(renamesToCome, &skipped, &error)) {
        r->failure = QStringLiteral("the files of the archives could not be put in place: ") + error;
        return false;
    }
    // Named in load order, each once.
    std::sort(skipped.begin(), skipped.end());
    for (const int k : skipped) {
        const QString name = QDir(game).relativeFilePath(archives[k].first);
        if (!r->skippedArchives.contains(name)) r->skippedArchives << name;
    }
    return true;
}

bool PrepareScan(const QString& programFolder, const ScanTargets& targets,
                 std::unique_ptr<ScanStaging>* staging, ScanResult* r) {
    // Checked before recovery, so a missing unzip leaves the program folder untouched.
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
    // The staging object is kept even when it failed; its error becomes the scan's failure.
    r->failure = (*staging)->error();
    return r->failure.isEmpty();
}

bool PlaceScan(ScanStaging& staging, ScanResult* r) {
    QString error;
    if (!staging.Swap(&error)) {
        r->failure = error;
        return false;
    }
    // Only a successful swap sets ok; on failure the swap's error is kept as the failure.
    r->ok = true;
    return true;
}
