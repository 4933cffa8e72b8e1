// Extracting members of the game's archives with Info-ZIP unzip, and swapping a finished scan in.
#include "archive_scan/ArchiveScan.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/FileLock.h"
#include "platform/Processes.h"

// What one run wrote, as the check after it found it: its files (relative to the run folder) and sizes,
// and how many folders the run folder holds.
struct RunFiles {
    QList<QPair<QString, qint64>> files;
    int folders = 0;
    bool oversized = false;
};

namespace {

const QString kNew = QStringLiteral("/new");
const QString kOld = QStringLiteral("/old");
const QString kPlacing = QStringLiteral("/placing");

bool IsRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes a folder and the missing ones above it, the user's alone as everything in the data folder.
bool MakeFolders(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return S_ISDIR(st.st_mode);
    const QString parent = QFileInfo(path).path();
    if (parent != path && !MakeFolders(parent)) return false;
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 ||
           (errno == EEXIST && QFileInfo(path).isDir());
}

// unzip reads "[", "*" and "?" (and "\" before them) in an archive name as a pattern.
bool HasUnzipWildcard(const QString& path) {
    return std::any_of(path.begin(), path.end(),
                       [](QChar c) { return c == u'[' || c == u'*' || c == u'?' || c == u'\\'; });
}

// Walks what one run wrote: deletes every entry that is neither a regular file nor a folder (symbolic
// links, devices) and every file over the size bounds, and lists the rest. unzip gives files and folders
// the archive's modes; they become the user's alone, as everything in the data folder, each folder before
// it is read (an archive's folder may have come without any permission).
void CheckFolder(const QString& folder, qsizetype prefix, const UnzipLimits& limits, RunFiles* r,
                 QStringList* strays) {
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& f : entries) {
        if (f.isSymLink() || (!f.isFile() && !f.isDir())) {
            *strays << f.filePath();
            continue;
        }
        ::chmod(QFile::encodeName(f.filePath()).constData(), f.isFile() ? 0600 : 0700);
        if (!f.isFile()) {
            ++r->folders;
            CheckFolder(f.filePath(), prefix, limits, r, strays);
            continue;
        }
        const QString relative = f.filePath().mid(prefix);
        const bool script = relative.startsWith(QLatin1String("scripts/"));
        if (f.size() > (script ? std::min(limits.scriptBytes, limits.fileBytes) : limits.fileBytes)) {
            *strays << f.filePath();
            r->oversized = true;
            continue;
        }
        r->files.append({relative, f.size()});
    }
}

RunFiles CheckRun(const QString& run, const UnzipLimits& limits) {
    RunFiles r;
    QStringList strays;
    ::chmod(QFile::encodeName(run).constData(), 0700);
    CheckFolder(run, run.size() + 1, limits, &r, &strays);
    for (const QString& path : strays) QFile::remove(path);
    return r;
}

// What a run has written so far: the bytes and plain files below its folder.
ScanTotals Written(const QString& run) {
    ScanTotals t;
    QDirIterator it(run, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        t.bytes += it.fileInfo().size();
        ++t.files;
    }
    return t;
}

bool WithinScanBounds(const ScanTotals& t, const UnzipLimits& limits) {
    return t.bytes <= limits.scanBytes && t.files <= limits.scanFiles;
}

// True when the file system of the folder has less room left than one file may take, or almost no free
// entries: a file that could not be made there may have failed for want of room.
bool LittleRoom(const QString& folder, const UnzipLimits& limits) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return true;
    return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize) < limits.fileBytes ||
           (fs.f_files > 0 && fs.f_favail < 64);
}

// Notes whether unzip said that a write failed ("write error (disk full?)"), its only text for a write
// that the disk refused, from its error output as it comes in pieces.
class WriteErrorSeen {
  public:
    void Add(const QByteArray& piece) {
        tail_ += piece;
        if (tail_.contains(kText)) seen_ = true;
        tail_ = tail_.right(static_cast<qsizetype>(sizeof kText) - 2);
    }
    bool seen() const { return seen_; }

  private:
    static constexpr char kText[] = "write error";
    QByteArray tail_;
    bool seen_ = false;
};

UnzipOutcome::Kind KindOfRun(int exitCode, bool writeFailed, const QString& run, const UnzipLimits& limits) {
    switch (exitCode) {
        case 0:   // done
        case 1:   // warnings only
        case 11:  // no member matched
            return UnzipOutcome::Extracted;
        case -2:  // over its time
        case -3:  // over the scan's bounds
        case 2:   // error in the archive's format
        case 3:   // severe error in the archive's format
        case 9:   // not an archive at all (a truncated one has no directory)
        case 51:  // unexpected end of the archive
        case 81:  // unsupported compression or encryption
        case 82:  // encrypted members, and the empty password did not open them
            return UnzipOutcome::ArchiveSkipped;
        case 50:
            // A failed write is a full disk; a file that could not be made or replaced (a name too long, a
            // folder in its place) is the archive's fault, unless the disk has no room left either.
            return writeFailed || LittleRoom(run, limits) ? UnzipOutcome::Failed
                                                          : UnzipOutcome::ArchiveSkipped;
        default:  // could not start, out of memory, ...
            return UnzipOutcome::Failed;
    }
}

// Empties the run folder for the next run: the files a skipped archive left are deleted. Its folders stay
// while they are few (the next run writes into the same ones, and a removed folder costs more than a file
// system's lookup of a kept one); many are removed. False when the folder could not be emptied.
bool EmptyRun(const QString& run, const RunFiles& left) {
    constexpr int kKeptFolders = 16;
    bool ok = true;
    for (const auto& file : left.files) ok = QFile::remove(run + u'/' + file.first) && ok;
    if (ok && left.folders <= kKeptFolders) return true;
    return QDir(run).removeRecursively() && MakeFolders(run);
}

QString ErrorText(const QString& path) {
    return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)) + QStringLiteral(": ") + path;
}

// Moves the files of a checked run into the destination, a later copy over an earlier one, and counts them
// into the totals. Nothing is moved, and the archive is skipped, when a file would land on a folder or below
// a file, or when the destination would go past the scan's bounds.
UnzipOutcome::Kind MoveRunIn(const QString& run, const RunFiles& checked, const QString& destination,
                             const UnzipLimits& limits, ScanTotals* totals, QString* error) {
    ScanTotals after = *totals;
    QSet<QString> folders;
    for (const auto& [relative, size] : checked.files) {
        struct stat st {};
        errno = 0;
        if (::lstat(QFile::encodeName(destination + u'/' + relative).constData(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return UnzipOutcome::ArchiveSkipped;
            after.bytes -= st.st_size;
            --after.files;
        } else if (errno != ENOENT) {
            return UnzipOutcome::ArchiveSkipped;  // below a file (ENOTDIR), or a name too long
        }
        after.bytes += size;
        ++after.files;
        const qsizetype slash = relative.lastIndexOf(u'/');
        if (slash > 0) folders.insert(relative.left(slash));
    }
    if (!WithinScanBounds(after, limits)) return UnzipOutcome::ArchiveSkipped;
    for (const QString& folder : folders)
        if (!MakeFolders(destination + u'/' + folder)) {
            *error = QStringLiteral("A folder could not be made: ") + destination + u'/' + folder;
            return UnzipOutcome::Failed;
        }
    for (const auto& file : checked.files) {
        const QString to = destination + u'/' + file.first;
        if (std::rename(QFile::encodeName(run + u'/' + file.first).constData(),
                        QFile::encodeName(to).constData()) != 0) {
            *error = ErrorText(to);
            return UnzipOutcome::Failed;
        }
    }
    *totals = after;
    return UnzipOutcome::Extracted;
}

}  // namespace

QString FindUnzip() { return QStandardPaths::findExecutable(QStringLiteral("unzip")); }

// The engine sorts its archives by name without regard to case.
QStringList ArchivesInFolder(const QString& folder) {
    QStringList archives;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : entries)
        if (f.fileName().endsWith(QLatin1String(".pk3"), Qt::CaseInsensitive) &&
            IsRegularFile(f.absoluteFilePath()))
            archives << f.absoluteFilePath();
    return archives;
}

QStringList SubFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString FindEntryCaseBlind(const QString& folder, const QString& name) {
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return QString();
}

namespace {

// The unzip run of an archive into a run folder beside the destination, set up: the arguments, and the link
// to the archive it is handed through. False, with error, when the run folder could not be made.
bool SetUpUnzip(const QString& unzip, const QString& archive, const QStringList& patterns, const QString& run,
                RunRequest* request, bool* linked, QString* error) {
    // Each run writes into a folder of its own, and only that is checked before it moves in: a run's cost
    // does not grow with what the earlier runs wrote. The folder is left empty after every run.
    *linked = false;
    if (!MakeFolders(run)) {
        *error = ErrorText(run);
        return false;
    }
    QString name = archive;
    if (HasUnzipWildcard(archive)) {
        const QString link = run + QStringLiteral(".pk3");
        QFile::remove(link);
        QFile::link(QFileInfo(archive).absoluteFilePath(), link);
        name = link;
        *linked = true;
    }
    request->program = unzip;
    request->arguments = QStringList{QStringLiteral("-P"),
                                     QString(),
                                     QStringLiteral("-o"),
                                     QStringLiteral("-C"),
                                     QStringLiteral("-LL"),
                                     QStringLiteral("-qqq"),
                                     name}
                         << patterns << QStringLiteral("-d") << run;
    request->workingFolder = run;
    return true;
}

// After an unzip run: the check of what it wrote, and the outcome that says whether its files may go in.
UnzipOutcome CheckUnzip(int exitCode, bool writeFailed, const QString& run, bool linked,
                        const UnzipLimits& limits, RunFiles* checked) {
    UnzipOutcome r;
    r.exitCode = exitCode;
    if (linked) QFile::remove(run + QStringLiteral(".pk3"));
    *checked = CheckRun(run, limits);
    r.kind =
        checked->oversized ? UnzipOutcome::ArchiveSkipped : KindOfRun(r.exitCode, writeFailed, run, limits);
    r.diskFull = r.kind == UnzipOutcome::Failed && r.exitCode == 50;
    return r;
}

// One unzip run of an archive into the run folder beside the destination, and the check of what it wrote;
// the outcome says whether its files may go in.
UnzipOutcome RunUnzip(Processes& processes, const QString& unzip, const QString& archive,
                      const QStringList& patterns, const QString& run, const UnzipLimits& limits,
                      const ScanTotals& totals, RunFiles* checked) {
    UnzipOutcome r;
    RunRequest request;
    bool linked = false;
    if (!SetUpUnzip(unzip, archive, patterns, run, &request, &linked, &r.error)) {
        r.kind = UnzipOutcome::Failed;
        return r;
    }
    WriteErrorSeen writeError;
    request.watch.goOn = [&] {
        const ScanTotals written = Written(run);
        return WithinScanBounds({totals.bytes + written.bytes, totals.files + written.files}, limits);
    };
    request.watch.errorOutput = [&](const QByteArray& piece) { writeError.Add(piece); };
    {
        // One byte over the bound, so a file cut at the limit is told from one that fits.
        const RunLimits bounds(limits.seconds, limits.fileBytes + 1);
        r.exitCode =
            processes.RunAndWait(request.program, request.arguments, request.workingFolder, request.watch);
    }
    return CheckUnzip(r.exitCode, writeError.seen(), run, linked, limits, checked);
}

// Empties the run folder after a run; a failure to do so fails the scan.
void EmptyAfterRun(const QString& run, const RunFiles& left, UnzipOutcome* r) {
    if (r->kind == UnzipOutcome::Failed || EmptyRun(run, left)) return;
    r->kind = UnzipOutcome::Failed;
    r->error = QStringLiteral("The folder of one unzip run could not be emptied: ") + run;
}

// A file of a run that is not directly in one of its top folders ("levelshots/a.jpg/x"): its archive brings
// a folder where another archive may bring a file.
bool InSubFolder(const QString& relative) { return relative.count(u'/') > 1; }

}  // namespace

UnzipOutcome ExtractMembers(Processes& processes, const QString& unzip, const QString& archive,
                            const QStringList& patterns, const QString& destination,
                            const UnzipLimits& limits, ScanTotals* totals) {
    ScanTotals none;
    if (!totals) totals = &none;
    const QString run = destination + QStringLiteral(".run");
    RunFiles checked;
    UnzipOutcome r = RunUnzip(processes, unzip, archive, patterns, run, limits, *totals, &checked);
    if (r.kind == UnzipOutcome::Extracted)
        r.kind = MoveRunIn(run, checked, destination, limits, totals, &r.error);
    EmptyAfterRun(run, r.kind == UnzipOutcome::Extracted ? RunFiles{{}, checked.folders, false} : checked,
                  &r);
    return r;
}

ScanExtraction::ScanExtraction(Processes& processes, const QString& unzip, const QString& destination,
                               const UnzipLimits& limits)
    : processes_(processes),
      unzip_(unzip),
      destination_(destination),
      run_(destination + QStringLiteral(".run")),
      limits_(limits) {}

void ScanExtraction::AddAll(const QList<QPair<QString, QStringList>>& archives,
                            const std::function<bool(int index, const UnzipOutcome& outcome)>& each) {
    // unzip's runs take most of a scan: several go at once, each in a run folder of its own, and what they
    // wrote goes in one after the other in load order, as if they had run alone.
    const int runsAtOnce = std::clamp(QThread::idealThreadCount(), 1, kMostRunsAtOnce);
    struct Slot {
        QString run;
        bool going = false;
        bool besideOthers = false;  // another run went at the same time
        bool linked = false;
        QString error;
        WriteErrorSeen writeError;
    };
    std::vector<Slot> slot(static_cast<size_t>(runsAtOnce));
    for (int k = 0; k < runsAtOnce; ++k) slot[k].run = k == 0 ? run_ : run_ + QString::number(k);
    // All that the runs going now have written counts against the bounds, so the disk holds no more than
    // one run at a time could have put there.
    const auto withinBounds = [&] {
        ScanTotals t = totals_;
        for (const Slot& s : slot)
            if (s.going) {
                const ScanTotals written = Written(s.run);
                t.bytes += written.bytes;
                t.files += written.files;
            }
        return WithinScanBounds(t, limits_);
    };
    const auto request = [&](int i) {
        Slot& s = slot[static_cast<size_t>(i % runsAtOnce)];
        s.error.clear();
        s.writeError = WriteErrorSeen();
        RunRequest q;
        if (!SetUpUnzip(unzip_, archives[i].first, archives[i].second, s.run, &q, &s.linked, &s.error))
            return RunRequest{};
        s.besideOthers = false;
        for (Slot& o : slot)
            if (o.going) o.besideOthers = s.besideOthers = true;
        s.going = true;
        q.watch.goOn = withinBounds;
        q.watch.errorOutput = [&s](const QByteArray& piece) { s.writeError.Add(piece); };
        return q;
    };
    const auto done = [&](int i, int exitCode) {
        Slot& s = slot[static_cast<size_t>(i % runsAtOnce)];
        s.going = false;
        const auto& [archive, patterns] = archives[i];
        RunFiles checked;
        UnzipOutcome r;
        if (!s.error.isEmpty()) {
            r.kind = UnzipOutcome::Failed;
            r.error = s.error;
        } else {
            r = CheckUnzip(exitCode, s.writeError.seen(), s.run, s.linked, limits_, &checked);
            if (exitCode == -3 && s.besideOthers) {
                // Ended for what the runs beside it wrote: run again alone, against what is in place now.
                UnzipOutcome emptied = r;
                emptied.kind = UnzipOutcome::ArchiveSkipped;
                EmptyAfterRun(s.run, checked, &emptied);
                if (emptied.kind == UnzipOutcome::Failed)
                    r = emptied;
                else
                    r = RunUnzip(processes_, unzip_, archive, patterns, s.run, limits_, totals_, &checked);
            }
        }
        r = Settle(r, checked, s.run);
        return each(i, r) && r.kind != UnzipOutcome::Failed;
    };
    // One byte over the bound, so a file cut at the limit is told from one that fits.
    const RunLimits bounds(limits_.seconds, limits_.fileBytes + 1);
    processes_.RunInTurn(static_cast<int>(archives.size()), request, runsAtOnce, done);
}

UnzipOutcome ScanExtraction::Settle(UnzipOutcome r, const RunFiles& checked, const QString& run) {
    const int index = added_++;
    if (r.kind == UnzipOutcome::Extracted &&
        std::any_of(checked.files.cbegin(), checked.files.cend(),
                    [](const auto& f) { return InSubFolder(f.first); })) {
        // Held apart whole, counted in full, until every archive has brought what it brings.
        ScanTotals after = totals_;
        for (const auto& file : checked.files) {
            after.bytes += file.second;
            ++after.files;
        }
        if (!WithinScanBounds(after, limits_)) {
            r.kind = UnzipOutcome::ArchiveSkipped;
        } else {
            Held held{index, destination_ + QStringLiteral(".held/") + QString::number(index), {}};
            if (!MakeFolders(QFileInfo(held.folder).path()) ||
                std::rename(QFile::encodeName(run).constData(), QFile::encodeName(held.folder).constData()) !=
                    0) {
                r.kind = UnzipOutcome::Failed;
                r.error = ErrorText(held.folder);
                return r;
            }
            for (const auto& file : checked.files) {
                held.files.insert(file.first, file.second);
                heldFiles_.insert(file.first);
            }
            held_.append(held);
            totals_ = after;
            return r;
        }
    }
    if (r.kind == UnzipOutcome::Extracted) {
        r.kind = MoveRunIn(run, checked, destination_, limits_, &totals_, &r.error);
        if (r.kind == UnzipOutcome::Extracted && !heldFiles_.isEmpty())
            for (const auto& file : checked.files)
                if (heldFiles_.contains(file.first)) copyFrom_[file.first] = index;
    }
    EmptyAfterRun(run, r.kind == UnzipOutcome::Extracted ? RunFiles{{}, checked.folders, false} : checked,
                  &r);
    return r;
}

bool ScanExtraction::Finish(const QList<QPair<QString, QString>>& renamesToCome, QList<int>* skipped,
                            QString* error) {
    // The files the result will hold once every archive held apart is in, whichever archive brings them.
    const auto placedFile = [&](const QString& relative) {
        struct stat st {};
        return ::lstat(QFile::encodeName(destination_ + u'/' + relative).constData(), &st) == 0 &&
               S_ISREG(st.st_mode);
    };
    const auto fileToCome = [&](const QString& relative) {
        if (heldFiles_.contains(relative) || placedFile(relative)) return true;
        for (const auto& [from, to] : renamesToCome)
            if (to == relative && (heldFiles_.contains(from) || placedFile(from))) return true;
        return false;
    };
    QList<Held> kept;
    for (const Held& held : held_) {
        bool folderOnFile = false;
        for (auto f = held.files.cbegin(); f != held.files.cend() && !folderOnFile; ++f)
            for (qsizetype slash = f.key().indexOf(u'/', f.key().indexOf(u'/') + 1);
                 slash > 0 && !folderOnFile; slash = f.key().indexOf(u'/', slash + 1))
                folderOnFile = fileToCome(f.key().left(slash));
        if (!folderOnFile) {
            kept.append(held);
            continue;
        }
        for (auto f = held.files.cbegin(); f != held.files.cend(); ++f) {
            totals_.bytes -= f.value();
            --totals_.files;
        }
        skipped->append(held.index);
        QDir(held.folder).removeRecursively();
    }
    // In load order, each behind the copies that later archives brought of the same files.
    for (const Held& held : kept) {
        for (auto f = held.files.cbegin(); f != held.files.cend(); ++f) {
            totals_.bytes -= f.value();
            --totals_.files;
            if (copyFrom_.value(f.key(), -1) > held.index) continue;
            const QString to = destination_ + u'/' + f.key();
            struct stat st {};
            const bool replaces = ::lstat(QFile::encodeName(to).constData(), &st) == 0;
            if (!MakeFolders(QFileInfo(to).path()) ||
                std::rename(QFile::encodeName(held.folder + u'/' + f.key()).constData(),
                            QFile::encodeName(to).constData()) != 0) {
                *error = ErrorText(to);
                return false;
            }
            if (replaces) {
                totals_.bytes -= st.st_size;
                --totals_.files;
            }
            totals_.bytes += f.value();
            ++totals_.files;
            copyFrom_[f.key()] = held.index;
        }
        QDir(held.folder).removeRecursively();
    }
    held_.clear();
    heldFiles_.clear();
    QDir(destination_ + QStringLiteral(".held")).removeRecursively();
    return true;
}

namespace {

bool RenamePath(const QString& from, const QString& to, QString* error) {
    if ((!swapRenameHook || swapRenameHook(from, to)) &&
        std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)) + QStringLiteral(": ") + to;
    return false;
}

bool IsRealFolder(const QFileInfo& f) { return f.isDir() && !f.isSymLink(); }

// The entries directly in a folder that are not folders themselves (files, links, others).
QStringList FilesIn(const QString& folder) {
    QStringList files;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : entries)
        if (!IsRealFolder(f)) files << f.fileName();
    return files;
}

// Moves the files directly in each target folder of one tree into the same folder of another, the list
// file last; each move is added to done, (from, to).
bool MoveTree(const QString& from, const QString& to, const ScanTargets& targets, bool withList,
              QList<QPair<QString, QString>>* done, QString* error) {
    for (const QString& folder : targets.folders)
        for (const QString& name : FilesIn(from + QLatin1Char('/') + folder)) {
            const QString a = from + QLatin1Char('/') + folder + QLatin1Char('/') + name;
            const QString b = to + QLatin1Char('/') + folder + QLatin1Char('/') + name;
            if (!RenamePath(a, b, error)) return false;
            if (done) done->append({a, b});
        }
    const QString list = from + QLatin1Char('/') + targets.listFile;
    if (withList && QFileInfo::exists(list)) {
        if (!RenamePath(list, to + QLatin1Char('/') + targets.listFile, error)) return false;
        if (done) done->append({list, to + QLatin1Char('/') + targets.listFile});
    }
    return true;
}

// Moves back what was moved, last first; false when one could not be.
bool MoveBack(const QList<QPair<QString, QString>>& done) {
    bool ok = true;
    for (auto m = done.crbegin(); m != done.crend(); ++m) ok = RenamePath(m->second, m->first, nullptr) && ok;
    return ok;
}

QString InTheWay(const QString& staged, const QString& programFolder, const ScanTargets& targets) {
    for (const QString& folder : targets.folders) {
        const QFileInfo target(programFolder + QLatin1Char('/') + folder);
        if (target.isSymLink() || (target.exists() && !target.isDir())) return target.filePath();
        for (const QString& name : FilesIn(staged + QLatin1Char('/') + folder))
            if (IsRealFolder(QFileInfo(target.filePath() + QLatin1Char('/') + name)))
                return target.filePath() + QLatin1Char('/') + name;
    }
    const QFileInfo list(programFolder + QLatin1Char('/') + targets.listFile);
    if (list.isSymLink() || list.isDir()) return list.filePath();
    return QString();
}

}  // namespace

namespace {

QString StagingLockPath(const QString& staging) { return staging + QStringLiteral("/lock"); }

}  // namespace

ScanStaging::ScanStaging(const QString& programFolder, const ScanTargets& targets)
    : programFolder_(programFolder),
      targets_(targets),
      dir_(programFolder + QLatin1Char('/') + targets.stagingPrefix + QStringLiteral("XXXXXX")) {
    if (!dir_.isValid()) {
        error_ = dir_.errorString();
        return;
    }
    lock_ = std::make_unique<FileLock>(StagingLockPath(dir_.path()));
    if (lock_->TryLock() != FileLock::Result::Locked || !MakeFolders(NewFolder()))
        error_ = QStringLiteral("The scan's folder could not be made: ") + dir_.path();
}

ScanStaging::~ScanStaging() {
    if (lock_) lock_->Unlock();
}

QString ScanStaging::NewFolder() const { return dir_.path() + kNew; }

bool ScanStaging::Swap(QString* error) {
    if (SwapIntoPlace(dir_.path(), programFolder_, targets_, error)) return true;
    // Files still set aside or half placed wait for the next start.
    const bool pending = QFileInfo(dir_.path() + kPlacing).isDir() ||
                         QDirIterator(dir_.path() + kOld, QDir::Files | QDir::Hidden | QDir::System,
                                      QDirIterator::Subdirectories)
                             .hasNext();
    dir_.setAutoRemove(!pending);
    return false;
}

bool SwapIntoPlace(const QString& staging, const QString& programFolder, const ScanTargets& targets,
                   QString* error) {
    const QString staged = staging + kNew, old = staging + kOld, placing = staging + kPlacing;
    if (const QString way = InTheWay(staged, programFolder, targets); !way.isEmpty()) {
        if (error) *error = QStringLiteral("Something else is in the way: ") + way;
        return false;
    }
    for (const QString& folder : targets.folders)
        if (!MakeFolders(old + QLatin1Char('/') + folder) ||
            !MakeFolders(programFolder + QLatin1Char('/') + folder) ||
            ::chmod(QFile::encodeName(programFolder + QLatin1Char('/') + folder).constData(), 0700) != 0) {
            if (error)
                *error = QStringLiteral("A folder could not be made: ") + programFolder + QLatin1Char('/') +
                         folder;
            return false;
        }
    // The earlier files are set aside (the list file stays until the new one is renamed over it).
    QList<QPair<QString, QString>> asides;
    if (!MoveTree(programFolder, old, targets, false, &asides, error)) {
        MoveBack(asides);
        return false;
    }
    if (!RenamePath(staged, placing, error)) {
        MoveBack(asides);
        return false;
    }
    QList<QPair<QString, QString>> placed;
    if (!MoveTree(placing, programFolder, targets, true, &placed, error)) {
        // Back to the state before the placing began, then the earlier files back in place.
        if (MoveBack(placed) && RenamePath(placing, staged, nullptr)) MoveBack(asides);
        return false;
    }
    return true;
}

bool RecoverInterruptedScans(const QString& programFolder, const ScanTargets& targets, QString* error) {
    // Matched by hand: a name filter would start the pattern engine on every start of the program.
    const QStringList entries =
        QDir(programFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!name.startsWith(targets.stagingPrefix, Qt::CaseInsensitive)) continue;
        const QString staging = programFolder + QLatin1Char('/') + name;
        // A long scan is still running while its process lives, and holds the lock until it ends.
        FileLock lock(StagingLockPath(staging));
        if (lock.TryLock() != FileLock::Result::Locked) continue;
        // Past the "placing" rename the new set was whole: finish it; before it, put the earlier set back.
        const bool placing = QFileInfo(staging + kPlacing).isDir();
        if (!MoveTree(staging + (placing ? kPlacing : kOld), programFolder, targets, placing, nullptr, error))
            return false;
        lock.Unlock();
        QDir(staging).removeRecursively();
    }
    return true;
}
