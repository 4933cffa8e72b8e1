#pragma once
// One whole map scan of a game folder into a program folder, without the window: everything is built in a
// temporary folder and swapped in only when the scan went well.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Processes;

struct MapScanProgress {
    std::function<void(const QString& phase, int maximum)> startPhase = [](const QString&, int) {};
    std::function<void(const QString& phase)> showPhase = [](const QString&) {};  // the bar stays as it is
    std::function<void(int value)> setProgress = [](int) {};
};

struct MapScanResult {
    bool ok = false;
    QString failure;              // what went wrong, for the operator
    QStringList skippedArchives;  // damaged or unreadable archives, relative to the game folder
};

struct UnzipLimits;

// gameFolder ends with '/'. Writes levelshots/, scripts/ and Maplist.dat into programFolder.
MapScanResult RunMapScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                         const MapScanProgress& progress = {});
MapScanResult RunMapScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                         const MapScanProgress& progress, const UnzipLimits& limits);

// The map scan's files in the program folder.
struct ScanTargets;
const ScanTargets& MapScanTargets();

// One unzip run per archive of every scanned sub-folder of the game folder (in the engine's load order),
// extracting the members that match the archive's patterns into stage; the progress runs 0..N over the N
// sub-folders. False with r->failure set when a run failed; skipped archives are added to r->skippedArchives.
bool ExtractFromGameFolders(Processes& processes, const QString& unzip, const QString& gameFolder,
                            const std::function<QStringList(const QString& archive)>& patternsFor,
                            const QString& stage, const MapScanProgress& progress, const UnzipLimits& limits,
                            MapScanResult* r);

// Sets up a scan of the targets: finds the programs, puts back what an interrupted scan left and makes the
// staging folder. False with r->failure set when one of these fails.
class ScanStaging;
bool PrepareScan(const QString& programFolder, const ScanTargets& targets, std::unique_ptr<ScanStaging>* staging,
                 MapScanResult* r);
