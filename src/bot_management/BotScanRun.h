#pragma once
// One whole bot scan: the names of the bot files (scripts/*.bot) in the game's archives, written to
// BotList.dat. The extracted files stay in a temporary folder, so the map scanner's scripts are untouched.
#include "map_rotation/MapScanRun.h"

MapScanResult RunBotScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                         const MapScanProgress& progress = {});
MapScanResult RunBotScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                         const MapScanProgress& progress, const UnzipLimits& limits);

// The bot scan's file in the program folder.
const ScanTargets& BotScanTargets();
