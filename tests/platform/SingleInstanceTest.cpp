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
    ::chmod(Encoded(dir.filePath("open")).constData(), 0755);
    ASSERT_TRUE(QFile::link(dir.filePath("own"), dir.filePath("linked")));
    ASSERT_TRUE(QDir(dir.filePath("own")).mkdir("folder.lock"));
    struct Case {
        const char* lock;
        QString error;
    } cases[] = {
        {"own/link.lock", dir.filePath("own/link.lock") + ": Too many levels of symbolic links"},
        {"own/folder.lock", dir.filePath("own/folder.lock") + ": Is a directory"},
        {"open/t.lock", dir.filePath("open") + ": not a folder of this user's alone"},
        {"linked/t.lock", dir.filePath("linked") + ": not a folder of this user's alone"},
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

// $XDG_RUNTIME_DIR holds the lock only when it is a folder of the user's alone; otherwise a folder of the
// data folder does, never a folder shared with other users.
TEST(SingleInstance, TheLockLivesInAFolderOfTheUsersAlone) {
    QTemporaryDir dir;
    const QString data = dir.filePath("share/Tarvane");
    const QString fallback = data + "/.tarvane-lock/Tarvane.lock";
    for (const char* f : {"own", "open", "others"}) ASSERT_TRUE(QDir(dir.path()).mkdir(f));
    ::chmod(Encoded(dir.filePath("own")).constData(), 0700);
    ::chmod(Encoded(dir.filePath("open")).constData(), 0755);
    ::chmod(Encoded(dir.filePath("others")).constData(), 0700);
    GiveToOtherUser(dir.filePath("others"));
    ASSERT_TRUE(QFile::link(dir.filePath("own"), dir.filePath("linked")));
    struct Case {
        QByteArray runtime;
        QString lock;
    } cases[] = {
        {QByteArray(), fallback},
        {"", fallback},
        {Encoded(dir.filePath("own")), dir.filePath("own/Tarvane.lock")},
        {Encoded(dir.filePath("open")), fallback},
        {Encoded(dir.filePath("linked")), fallback},
        {Encoded(dir.filePath("missing")), fallback},
        {"relative", fallback},
        {Encoded(dir.filePath("others")), ::geteuid() == 0 ? fallback : dir.filePath("others/Tarvane.lock")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime.isNull() ? "unset" : c.runtime.constData());
        const EnvironmentVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(SingleInstance::DefaultLockPath("Tarvane", data), c.lock);
    }
    SingleInstance lock(fallback);
    EXPECT_EQ(lock.Acquire(), Result::Locked);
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
