#pragma once
// One whole map scan of a game folder into a program folder, without the window: everything is built in a
// temporary folder and swapped in only when the scan went well.
#include <QString>
#include <QStringList>
#include <functional>

class Processes;

struct MapScanProgress {
    std::function<void(const QString& phase, int maximum)> startPhase = [](const QString&, int) {};
    std::function<void(int value)> setProgress = [](int) {};
};

struct MapScanResult {
    bool ok = false;
    QString failure;              // what went wrong, for the operator
    QStringList skippedArchives;  // damaged or unreadable archives, relative to the game folder
};

// gameFolder ends with '/'. Writes levelshots/, scripts/ and Maplist.dat into programFolder.
MapScanResult RunMapScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                         const MapScanProgress& progress = {});
