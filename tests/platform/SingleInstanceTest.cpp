#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "platform/SingleInstance.h"
#include "support/EnvironmentVariable.h"
#include "support/OtherUser.h"

using Result = SingleInstance::Result;

namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

const QString kNotOwn =
    QStringLiteral(": not a folder of this user's alone. Remove it, and Tarvane makes it anew.");

}  // namespace

TEST(SingleInstance, OnlyALockHeldByAnotherCopyRefusesTheStart) {
    QTemporaryDir dir;
    SingleInstance first(dir.filePath("t.lock"));
    ASSERT_EQ(first.Acquire(), Result::Locked);
    SingleInstance second(dir.filePath("t.lock"));
    EXPECT_EQ(second.Acquire(), Result::HeldElsewhere);
    // A missing folder of the lock is made, the user's alone.
    SingleInstance made(dir.filePath("missing/t.lock"));
    EXPECT_EQ(made.Acquire(), Result::Locked);
    struct stat st {};
    ASSERT_EQ(::stat(Encoded(dir.filePath("missing")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A lock that cannot be opened or taken tells nothing of another copy: it never counts as "no other copy",
// and the reason is given.
TEST(SingleInstance, ALockThatCannotBeTakenIsNeverNoOtherCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("own"));
    ::chmod(Encoded(dir.filePath("own")).constData(), 0700);
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.lock"), dir.filePath("own/link.lock")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("open"));
    ::chmod(Encoded(dir.filePath("open")).constData(), 0777);
    ASSERT_TRUE(QFile::link(dir.filePath("own"), dir.filePath("linked")));
    ASSERT_TRUE(QDir(dir.filePath("own")).mkdir("folder.lock"));
    struct Case {
        const char* lock;
        QString error;
    } cases[] = {
        {"own/link.lock", dir.filePath("own/link.lock") + ": Too many levels of symbolic links"},
        {"own/folder.lock", dir.filePath("own/folder.lock") + ": Is a directory"},
        {"open/t.lock", dir.filePath("open") + kNotOwn},
        {"linked/t.lock", dir.filePath("linked") + kNotOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        SingleInstance lock(dir.filePath(c.lock));
        EXPECT_EQ(lock.Acquire(), Result::Failed);
        EXPECT_EQ(lock.Error(), c.error);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere.lock")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("open/t.lock")));
}

// Two starts on one data folder take one lock, whatever $XDG_RUNTIME_DIR each finds: set to the user's own
// folder, unset, empty, relative, a link, a file, a folder open to all. A lock that followed the variable let
// two copies run on one catalogue, and the one that wrote last dropped what the other had added.
TEST(SingleInstance, OneDataFolderHasOneLockWhateverTheEnvironment) {
    QTemporaryDir dir;
    const QString data = dir.filePath("share/Tarvane");
    for (const char* f : {"own", "other own", "open"}) ASSERT_TRUE(QDir(dir.path()).mkdir(f));
    ::chmod(Encoded(dir.filePath("own")).constData(), 0700);
    ::chmod(Encoded(dir.filePath("other own")).constData(), 0700);
    ::chmod(Encoded(dir.filePath("open")).constData(), 0777);
    ASSERT_TRUE(QFile::link(dir.filePath("own"), dir.filePath("linked")));
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray environments[] = {
        Encoded(dir.filePath("own")),
        Encoded(dir.filePath("other own")),
        QByteArray(),
        "",
        "relative",
        Encoded(dir.filePath("linked")),
        Encoded(dir.filePath("file")),
        Encoded(dir.filePath("open")),
    };
    const auto LockPathIn = [&](const QByteArray& runtime) {
        const EnvironmentVariable variable("XDG_RUNTIME_DIR", runtime);
        return SingleInstance::DefaultLockPath("Tarvane", data);
    };
    const auto name = [](const QByteArray& e) { return e.isNull() ? QByteArray("unset") : e; };
    for (const QByteArray& first : environments) {
        for (const QByteArray& second : environments) {
            SCOPED_TRACE((name(first) + " then " + name(second)).toStdString());
            SingleInstance running(LockPathIn(first));
            ASSERT_EQ(running.Acquire(), Result::Locked) << running.Error().toStdString();
            SingleInstance starting(LockPathIn(second));
            EXPECT_EQ(starting.Acquire(), Result::HeldElsewhere) << starting.Error().toStdString();
        }
    }
    // The lock is in the data folder, in a folder of the user's alone.
    EXPECT_EQ(SingleInstance::DefaultLockPath("Tarvane", data), data + "/.tarvane-lock/Tarvane.lock");
    struct stat st {};
    ASSERT_EQ(::lstat(Encoded(data + "/.tarvane-lock").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// A lock folder of the user's that others may only read or enter (a restored backup) is closed to them and
// used; one that others may write into is refused, as what is in it may be theirs, and the box says what to
// do. Its mode is left as it was.
TEST(SingleInstance, ALockFolderOpenToOthersIsClosedOrRefusedByItsMode) {
    struct Case {
        mode_t mode;
        bool taken;
    } cases[] = {
        {0700, true},  {0750, true},  {0705, true},  {0755, true},  {0711, true},
        {0701, true},  {0710, true},  {0720, false}, {0702, false}, {0770, false},
        {0707, false}, {0777, false}, {0730, false}, {0703, false}, {0722, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
        QTemporaryDir dir;
        const QString folder = dir.filePath(".tarvane-lock");
        ASSERT_TRUE(QDir(dir.path()).mkdir(".tarvane-lock"));
        ASSERT_EQ(::chmod(Encoded(folder).constData(), c.mode), 0);
        SingleInstance lock(folder + "/Tarvane.lock");
        struct stat st {};
        if (c.taken) {
            EXPECT_EQ(lock.Acquire(), Result::Locked) << lock.Error().toStdString();
            ASSERT_EQ(::lstat(Encoded(folder).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        } else {
            EXPECT_EQ(lock.Acquire(), Result::Failed);
            EXPECT_EQ(lock.Error(), folder + kNotOwn);
            ASSERT_EQ(::lstat(Encoded(folder).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            EXPECT_FALSE(QFileInfo::exists(folder + "/Tarvane.lock"));
        }
    }
}

// Without $XDG_RUNTIME_DIR, and with the temporary folder's runtime folder another user's, the lock was
// taken in the temporary folder every user shares: another user's copy refused this user's start.
TEST(SingleInstance, AnotherUsersLockInTheSharedTemporaryFolderIsNoOtherCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's folder is made as root";
    QTemporaryDir shared, home;
    ::chmod(Encoded(shared.path()).constData(), 01777);
    ASSERT_TRUE(QDir(shared.path()).mkdir("runtime-root"));
    ::chmod(Encoded(shared.filePath("runtime-root")).constData(), 0700);
    GiveToOtherUser(shared.filePath("runtime-root"));
    const QString theirs = shared.filePath("Tarvane.lock");
    const int held = ::open(Encoded(theirs).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::fchown(held, 65534, 65534), 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    {
        const EnvironmentVariable runtime("XDG_RUNTIME_DIR", QByteArray());
        const EnvironmentVariable temp("TMPDIR", Encoded(shared.path()));
        SingleInstance ours(SingleInstance::DefaultLockPath("Tarvane", home.filePath("share/Tarvane")));
        EXPECT_EQ(ours.Acquire(), Result::Locked);
        SingleInstance second(SingleInstance::DefaultLockPath("Tarvane", home.filePath("share/Tarvane")));
        EXPECT_EQ(second.Acquire(), Result::HeldElsewhere);
    }
    ::close(held);
}

TEST(SingleInstance, TheLockGoesWithTheCopyThatHeldItEvenWhenItIsKilled) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.lock");
    {
        SingleInstance ended(path);
        ASSERT_EQ(ended.Acquire(), Result::Locked);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(path);
        const char ok = held.Acquire() == Result::Locked ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    EXPECT_EQ(ok, 'y');
    SingleInstance whileRunning(path);
    EXPECT_EQ(whileRunning.Acquire(), Result::HeldElsewhere);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    SingleInstance afterwards(path);
    EXPECT_EQ(afterwards.Acquire(), Result::Locked);
}
