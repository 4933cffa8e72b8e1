#pragma once
// The parts of one whole archive scan that the map and bot scans share: the progress and outcome they report,
// setting up the staging folder, the unzip runs over the game folder, and the swap of what was built into
// place.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Processes;
class ScanStaging;
struct ScanTargets;
struct UnzipLimits;

struct ScanProgress {
    std::function<void(const QString& phase, int maximum)> startPhase = [](const QString&, int) {};
    std::function<void(const QString& phase)> showPhase = [](const QString&) {};  // the bar stays as it is
    std::function<void(int value)> setProgress = [](int) {};
};

struct ScanResult {
    bool ok = false;
    QString failure;              // what went wrong, for the operator
    QStringList skippedArchives;  // damaged or unreadable archives, relative to the game folder
};

// Sub-folders of the game folder that hold no maps ("extras", "team arena help", "pb", in any case).
bool IsSkippedScanFolder(const QString& folderName);

// One unzip run per archive of every scanned sub-folder of the game folder (in the engine's load order),
// extracting the members that match the archive's patterns into the staging folder's new folder; the
// progress runs 0..N over the N sub-folders. renamesToCome are the (from, to) names the scan gives files
// of that folder after the runs. False with r->failure set when a run failed; skipped archives are added to
// r->skippedArchives in load order.
bool ExtractFromGameFolders(Processes& processes, const QString& unzip, const QString& gameFolder,
                            const std::function<QStringList(const QString& archive)>& patternsFor,
                            const ScanStaging& staging, const ScanProgress& progress,
                            const UnzipLimits& limits, ScanResult* r,
                            const QList<QPair<QString, QString>>& renamesToCome = {});

// Sets up a scan of the targets: finds the programs, puts back what an interrupted scan left and makes the
// staging folder. False with r->failure set when one of these fails.
bool PrepareScan(const QString& programFolder, const ScanTargets& targets,
                 std::unique_ptr<ScanStaging>* staging, ScanResult* r);

// Swaps what the scan built into the program folder: r->ok when it is in place, else r->failure says why.
bool PlaceScan(ScanStaging& staging, ScanResult* r);
