#include <gtest/gtest.h>

#include <QTemporaryDir>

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
