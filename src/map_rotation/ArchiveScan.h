#pragma once
// Extracting members of the game's .pk3 archives with Info-ZIP unzip, for the map and bot scanners.
#include <QString>
#include <QStringList>

class Processes;

// The unzip program found on PATH, or empty.
QString FindUnzip();

// The archives ("*.pk3" in any letter case) directly in a folder, ascending by name as the engine loads
// them (without regard to case), so where two hold the same member the later one's copy wins.
QStringList ArchivesInFolder(const QString& folder);

// The sub-folders of a folder, by name, with their real case.
QStringList SubFolders(const QString& folder);

// A name of the folder's entries matched without regard to case, with its real case; empty when none.
QString FindEntryCaseBlind(const QString& folder, const QString& name);

struct UnzipOutcome {
    enum Kind {
        Extracted,      // members written, or nothing matched
        ArchiveSkipped, // damaged, truncated or encrypted archive: the scan goes on without it
        Failed          // unzip could not run or could not write (a full disk): the scan stops
    } kind = Extracted;
    int exitCode = 0;
};

// Runs "unzip -o -C -LL -qqq ARCHIVE PATTERNS... -d DESTINATION" (no shell, stdin closed), then removes
// whatever it left below the destination that is not a plain file or folder (symbolic links, devices),
// so no later run can write through them.
UnzipOutcome ExtractMembers(Processes& processes, const QString& unzip, const QString& archive,
                            const QStringList& patterns, const QString& destination);

// Deletes every entry below the folder that is neither a regular file nor a folder.
void RemoveNonRegularEntries(const QString& folder);

// Puts the staged files and folders in place of the targets, all or none: the earlier ones are moved
// aside first and restored when any step fails. Each pair is (staged path, target path).
bool SwapIntoPlace(const QList<QPair<QString, QString>>& moves, QString* error);
