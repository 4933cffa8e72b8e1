// Every whole-file rewrite goes through the atomic-write routines: here each of them meets a full disk
// and something in its way. Tests run as root, whom folder permissions do not stop, so "in the way" is a
// folder where the file must go, or a file where its folder must be. What was there stays byte for
// byte, no temporary file is left, and the caller gets the system's text.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/Processes.h"
#include "platform/TextFile.h"
#include "support/FullDisk.h"
#include "support/TempProgramFolder.h"

// The system's fsync and rename, made to fail on a chosen call: these definitions in the test program stand
// in for the C library's, as a preloaded library's would. 0: every call goes through.
namespace {
int failSyncAt = 0;
int failRenameAt = 0;
// The process is killed (SIGKILL) on that call instead, as a write is ended part-way.
int killSyncAt = 0;
int killRenameAt = 0;
QStringList syncedFiles;  // names of the files synced, as the system reports them
}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    char name[4096] = {};
    const ssize_t n =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), name, sizeof name - 1);
    if (n > 0) syncedFiles << QFileInfo(QFile::decodeName(QByteArray(name, n))).fileName();
    if (killSyncAt > 0 && --killSyncAt == 0) ::raise(SIGKILL);
    if (failSyncAt > 0 && --failSyncAt == 0) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real =
        reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (killRenameAt > 0 && --killRenameAt == 0) ::raise(SIGKILL);
    if (failRenameAt > 0 && --failRenameAt == 0) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

namespace {

const QByteArray kOld = "old\r\n";
const QByteArray kNew(4096, 'n');

// Every entry below the folder with its bytes (folders as "<dir>"), to compare before and after.
QMap<QString, QByteArray> Snapshot(const TempProgramFolder& dir) {
    QMap<QString, QByteArray> all;
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        const QDir d(dir.File(rel));
        for (const QFileInfo& e : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString name = rel.isEmpty() ? e.fileName() : rel + u'/' + e.fileName();
            if (e.isDir()) {
                all[name] = "<dir>";
                walk(name);
            } else {
                all[name] = dir.Read(name);
            }
        }
    };
    walk(QString());
    return all;
}

}  // namespace

TEST(WriteFaults, EveryRoutineKeepsWhatWasThereAndSaysWhy) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    using Write = std::function<bool(const TempProgramFolder&, QString*)>;
    const Write one = [](const TempProgramFolder& d, QString* e) {
        return WriteFileAtomically(d.File("sub/a.cfg"), kNew, e);
    };
    const Write lines = [](const TempProgramFolder& d, QString* e) {
        return WriteTextLines(d.File("sub/a.cfg"), {QString(kNew)}, e);
    };
    const Write pair = [](const TempProgramFolder& d, QString* e) {
        return WriteFilesAtomically({{d.File("sub/a.cfg"), kNew}, {d.File("sub/b.cfg"), kNew}}, e);
    };
    const Write copy = [](const TempProgramFolder& d, QString* e) {
        return CopyFileAtomically(d.File("source.cfg"), d.File("sub/a.cfg"), e);
    };
    const auto FolderInPlace = [](const TempProgramFolder& d) {
        QFile::remove(d.File("sub/a.cfg"));
        d.Write("sub/a.cfg/kept.txt", "kept");
    };
    const struct {
        const char* what;
        Write write;
        std::function<void(const TempProgramFolder&)> inTheWay;  // none: a full disk
    } cases[] = {
        {"one file, full disk", one, {}},
        {"one file, a folder in its place", one, FolderInPlace},
        {"one file, a file in the place of its folder", one,
         [](auto& d) {
             QDir(d.File("sub")).removeRecursively();
             d.Write("sub", "a file");
         }},
        {"lines, full disk", lines, {}},
        {"lines, a folder in its place", lines, FolderInPlace},
        {"two files, full disk", pair, {}},
        // The first file must not be swapped in when the second cannot be.
        {"two files, a folder in the place of the second", pair,
         [](auto& d) { d.Write("sub/b.cfg/kept.txt", "kept"); }},
        {"copy, full disk", copy, {}},
        {"copy, a folder in its place", copy, FolderInPlace},
        {"copy, a folder in the place of the source", copy,
         [](auto& d) {
             QFile::remove(d.File("source.cfg"));
             d.Write("source.cfg/kept.txt", "kept");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder dir;
        ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
        ASSERT_TRUE(dir.Write("source.cfg", kNew));
        if (c.inTheWay) c.inTheWay(dir);
        const QMap<QString, QByteArray> before = Snapshot(dir);
        QString error;
        bool ok;
        {
            std::optional<FullDisk> full;
            if (!c.inTheWay) full.emplace(100);
            ok = c.write(dir, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Snapshot(dir), before);
    }
}

TEST(WriteFaults, AFailedSyncOrRenameKeepsTheOldFilesAndSaysWhy) {
    const struct {
        const char* what;
        int sync;    // the fsync call that fails, counted from 1
        int rename;  // the rename call that fails
        bool two;    // two files as one step
    } cases[] = {
        {"one file, its sync fails", 1, 0, false},
        {"two files, the second one's sync fails", 2, 0, true},
        {"one file, its rename fails", 0, 1, false},
        {"two files, the first rename fails", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder dir;
        ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
        ASSERT_TRUE(dir.Write("sub/b.cfg", kOld));
        const QMap<QString, QByteArray> before = Snapshot(dir);
        QList<QPair<QString, QByteArray>> files{{dir.File("sub/a.cfg"), kNew}};
        if (c.two) files.append({dir.File("sub/b.cfg"), kNew});
        QString error;
        syncedFiles.clear();
        failSyncAt = c.sync;
        failRenameAt = c.rename;
        const bool ok = WriteFilesAtomically(files, &error);
        failSyncAt = failRenameAt = 0;
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EIO)));
        EXPECT_EQ(Snapshot(dir), before);
    }
    // The file synced was the routine's temporary file, not the one it replaces.
    ASSERT_FALSE(syncedFiles.isEmpty());
    EXPECT_NE(syncedFiles.first(), "a.cfg");
}

// A write ended part-way (the process killed) leaves the old file whole. While its bytes are written the
// temporary file has no name at all; once named it is in the write's own folder, where a start's cleanup
// finds it, and that cleanup touches nothing else: names an operator gave that look like the program's own
// stay.
TEST(WriteFaults, AKilledWriteLeavesOnlyWhatTheStartsCleanupTellsFromTheOperatorsFiles) {
    const struct {
        const char* what;
        bool unnamed;  // the file system has unnamed temporary files
        int killSync, killRename;
        bool leavesOne;
    } cases[] = {
        {"killed while its bytes are synced", true, 1, 0, false},
        {"killed at its rename", true, 0, 1, true},
        {"no unnamed files: killed while its bytes are synced", false, 1, 0, true},
        {"no unnamed files: killed at its rename", false, 0, 1, true},
    };
    const QStringList operators = {"sub/Menu.dat.tarvane-backup", "sub/notes.tarvane-2024v1",
                                   "sub/save.tarvane-moving", "sub/a.cfg.tarvane-4piI1G", "sub/a.cfg.Xy12Ab"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder dir;
        ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
        for (const QString& name : operators) ASSERT_TRUE(dir.Write(name, kOld));
        const QMap<QString, QByteArray> before = Snapshot(dir);

        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            UseUnnamedTemporaryFiles(c.unnamed);
            killSyncAt = c.killSync;
            killRenameAt = c.killRename;
            WriteFileAtomically(dir.File("sub/a.cfg"), kNew);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        QMap<QString, QByteArray> left = Snapshot(dir);
        EXPECT_EQ(left.value("sub/a.cfg"), kOld);
        for (auto e = before.cbegin(); e != before.cend(); ++e) left.remove(e.key());
        if (c.leavesOne) {
            ASSERT_EQ(left.size(), 2) << left.keys().join(' ').toStdString();
            EXPECT_EQ(left.firstKey(), "sub/.tarvane-writing");
            EXPECT_TRUE(left.lastKey().startsWith("sub/.tarvane-writing/a.cfg."));
        } else {
            EXPECT_TRUE(left.isEmpty()) << left.keys().join(' ').toStdString();
        }
        EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("sub")), c.leavesOne ? 1 : 0);
        EXPECT_EQ(Snapshot(dir), before);
    }
}

// Without unnamed temporary files a failed write still leaves nothing behind, and a good one its file alone.
TEST(WriteFaults, WithoutUnnamedFilesAFailedWriteLeavesNothing) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    struct Named {
        Named() { UseUnnamedTemporaryFiles(false); }
        ~Named() { UseUnnamedTemporaryFiles(true); }
    } named;
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
    QMap<QString, QByteArray> expected = Snapshot(dir);
    QString error;
    bool ok;
    {
        FullDisk full(100);
        ok = WriteFileAtomically(dir.File("sub/a.cfg"), kNew, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(Snapshot(dir), expected);
    EXPECT_TRUE(WriteFileAtomically(dir.File("sub/a.cfg"), kNew, &error)) << error.toStdString();
    expected["sub/a.cfg"] = kNew;
    EXPECT_EQ(Snapshot(dir), expected);
}
