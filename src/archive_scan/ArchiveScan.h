#pragma once
// Extracting members of the game's .pk3 archives with Info-ZIP unzip, for the map and bot scanners.
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class FileLock;
struct RunFiles;

class Processes;

// The unzip program found on PATH, or empty.
QString FindUnzip();

// The archives ("*.pk3" in any letter case) directly in a folder that resolve to regular files (a link to
// a pipe or a device would block unzip), ascending by name as the engine loads them (without regard to
// case), so where two hold the same member the later one's copy wins.
QStringList ArchivesInFolder(const QString& folder);

// The sub-folders of a folder, by name, with their real case.
QStringList SubFolders(const QString& folder);

// A name of the folder's entries matched without regard to case, with its real case; empty when none.
QString FindEntryCaseBlind(const QString& folder, const QString& name);

// Bounds of one unzip run: its time, and the size of any file it writes (no levelshot or script comes
// near them); and of all that one scan keeps, so a hostile archive cannot fill the disk.
struct UnzipLimits {
    int seconds = 60;
    qint64 fileBytes = 8 * 1024 * 1024;
    qint64 scriptBytes = 1024 * 1024;  // what lands in "scripts/" is read whole into memory
    qint64 scanBytes = qint64(2) * 1024 * 1024 * 1024;
    qint64 scanFiles = 100000;
};

// What a scan has kept so far, against the scan's bounds.
struct ScanTotals {
    qint64 bytes = 0;
    qint64 files = 0;
};

struct UnzipOutcome {
    enum Kind {
        Extracted,       // members written, or nothing matched
        ArchiveSkipped,  // damaged, truncated, encrypted or over-sized archive, a run over its time, an
                         // archive over the scan's bounds, or members that cannot be written under their
                         // names
        Failed           // unzip could not run or could not write (a full disk): the scan stops
    } kind = Extracted;
    int exitCode = 0;
    bool diskFull = false;  // unzip could not write for want of room
    QString error;          // when the scan itself could not make or move its files
};

// Runs "unzip -P '' -o -C -LL -qqq ARCHIVE PATTERNS... -d RUN" (no shell, stdin closed, never asking for a
// password) into a run folder of its own beside the destination, under a time limit and a file-size limit,
// ending it early when the run folder would take the scan past its bounds. Then it checks only what that
// run wrote: whatever is not a plain file or folder (symbolic links, devices) is removed, so nothing is
// written or moved through it, and a file over the size bounds skips the archive. An archive that is
// kept is moved into the destination as a whole, a later copy of a file over an earlier one; a skipped one
// leaves nothing. totals (when given) counts what the destination holds. An archive path holding unzip's
// wildcard characters is handed over through a link with a plain name beside the destination.
UnzipOutcome ExtractMembers(Processes& processes, const QString& unzip, const QString& archive,
                            const QStringList& patterns, const QString& destination,
                            const UnzipLimits& limits = {}, ScanTotals* totals = nullptr);

// The unzip runs of one scan into one destination, what they wrote going in one archive after the other in
// load order. An archive
// that brings files in sub-folders ("levelshots/a.jpg/x") is held apart, counted in full against the scan's
// bounds, until every archive has been run: one of them whose folder stands where any archive brings a file
// (or where a file is renamed to after the runs) is then skipped, whichever archive came first, so such an
// archive never costs another its files. The others go in in load order, behind the copies later archives
// brought of the same files. Files are made 0600 and folders 0700.
class ScanExtraction {
  public:
    ScanExtraction(Processes& processes, const QString& unzip, const QString& destination,
                   const UnzipLimits& limits);
    // Runs each archive with its patterns as ExtractMembers does, several at once, and hands each one's
    // outcome to each in the order given; an archive held apart counts as extracted until Finish. Nothing
    // more runs after a failed archive or once each returns false.
    void AddAll(const QList<QPair<QString, QStringList>>& archives,
                const std::function<bool(int index, const UnzipOutcome& outcome)>& each);
    // The most unzip runs that go at once.
    static constexpr int kMostRunsAtOnce = 8;
    // Settles the archives held apart. renamesToCome are the (from, to) names, relative to the destination,
    // that the scan gives files after the runs. skipped gets the indices (in the order of Add, from 0) of
    // the archives skipped now. False, with error, when a file could not be moved in.
    bool Finish(const QList<QPair<QString, QString>>& renamesToCome, QList<int>* skipped, QString* error);

  private:
    // Holds a run's files apart or moves them in, then empties the run folder.
    UnzipOutcome Settle(UnzipOutcome r, const RunFiles& checked, const QString& run);
    struct Held {
        int index;
        QString folder;
        QHash<QString, qint64> files;  // relative name and size
    };
    Processes& processes_;
    QString unzip_;
    QString destination_;
    QString run_;
    UnzipLimits limits_;
    ScanTotals totals_;
    int added_ = 0;
    QList<Held> held_;
    QSet<QString> heldFiles_;
    QHash<QString, int> copyFrom_;  // of the files held apart too: the archive whose copy is in place
};

// What a scan puts into the program folder: the files directly in some folders, and one list file.
struct ScanTargets {
    QString stagingPrefix;  // ".mapscan-": the scan's staging folders in the program folder
    QStringList folders;    // "levelshots", "scripts"
    QString listFile;       // "Maplist.dat"
};

// A staging folder holds "new" (what the scan built, laid out like the program folder) and "old" (where the
// files it replaces are set aside). The swap sets every file directly in the target folders aside, then
// renames "new" to "placing" and moves its files in, the list file last and over the old one in one rename.
// Sub-folders of the target folders and everything else in the program folder stay. When a step fails,
// what was placed goes back and the files set aside are restored.
bool SwapIntoPlace(const QString& staging, const QString& programFolder, const ScanTargets& targets,
                   QString* error);

// Finishes the swaps of scans that were ended part-way (their "placing" folder exists) and puts back what
// the others had set aside, then removes their staging folders. Staging folders of a running scan (their
// lock is held) are left alone.
bool RecoverInterruptedScans(const QString& programFolder, const ScanTargets& targets, QString* error);

// The staging folder of one scan in the program folder, locked while the scan runs. It is removed at the
// end, unless a failed swap could not put everything back: then the next start does.
class ScanStaging {
  public:
    ScanStaging(const QString& programFolder, const ScanTargets& targets);
    ~ScanStaging();
    ScanStaging(const ScanStaging&) = delete;
    ScanStaging& operator=(const ScanStaging&) = delete;

    // Empty when the folder was made and locked.
    const QString& error() const { return error_; }
    QString Path() const { return dir_.path(); }
    // Where the scan builds its result, laid out like the program folder.
    QString NewFolder() const;
    const QString& ProgramFolder() const { return programFolder_; }
    bool Swap(QString* error);

  private:
    QString programFolder_;
    ScanTargets targets_;
    QTemporaryDir dir_;
    std::unique_ptr<FileLock> lock_;
    QString error_;
};

// Called before each rename of a swap with its two paths; when it returns false that rename fails. A seam
// for tests, empty otherwise.
inline std::function<bool(const QString& from, const QString& to)> swapRenameHook;
