#pragma once
// One whole map scan of a game folder into a program folder, without the window: everything is built in a
// temporary folder and swapped in only when the scan went well.
#include "archive_scan/ScanRun.h"

// gameFolder ends with '/'. Writes levelshots/, scripts/ and Maplist.dat into programFolder.
ScanResult RunMapScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                      const ScanProgress& progress = {});
ScanResult RunMapScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                      const ScanProgress& progress, const UnzipLimits& limits);

// The map scan's files in the program folder.
const ScanTargets& MapScanTargets();
