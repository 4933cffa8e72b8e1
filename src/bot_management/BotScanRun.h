#pragma once
// One whole bot scan: the names of the bot files (scripts/*.bot) in the game's archives, written to
// BotList.dat. The extracted files stay in a temporary folder, so the map scanner's scripts are untouched.
#include "archive_scan/ScanRun.h"

ScanResult RunBotScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                      const ScanProgress& progress = {});
ScanResult RunBotScan(Processes& processes, const QString& gameFolder, const QString& programFolder,
                      const ScanProgress& progress, const UnzipLimits& limits);

// The bot scan's file in the program folder.
const ScanTargets& BotScanTargets();
