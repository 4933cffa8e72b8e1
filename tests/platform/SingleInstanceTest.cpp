#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <csignal>

#include "platform/SingleInstance.h"

TEST(SingleInstance, OnlyALockHeldByAnotherCopyRefusesTheStart) {
    QTemporaryDir dir;
    SingleInstance first(dir.filePath("t.lock"));
    ASSERT_TRUE(first.Acquire());
    SingleInstance second(dir.filePath("t.lock"));
    EXPECT_FALSE(second.Acquire());
    // A lock file that cannot be made (its folder is missing) is no other copy.
    SingleInstance nowhere(dir.filePath("missing/t.lock"));
    EXPECT_TRUE(nowhere.Acquire());
}

TEST(SingleInstance, TheLockGoesWithTheCopyThatHeldItEvenWhenItIsKilled) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.lock");
    {
        SingleInstance ended(path);
        ASSERT_TRUE(ended.Acquire());
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held(path);
        const char ok = held.Acquire() ? 'y' : 'n';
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
    EXPECT_FALSE(whileRunning.Acquire());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    SingleInstance afterwards(path);
    EXPECT_TRUE(afterwards.Acquire());
}
