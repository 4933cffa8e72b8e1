/*
 * Tests the shared text and file routines: trimming blanks and tabs, dropping tabs, telling
 * whether an ordinary file exists, building error box texts and finding a game file in a folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "services/SharedRoutines.h"
#include "support/TempProgramFolder.h"

TEST(SharedRoutines, TrimBlanksTrimsTabsAndBlanksInPlace) {
    struct Case {
        QString in, out;
    } cases[] = {{"\t x \ty\t", "x \ty"}, {"", ""}, {" \t \t", ""}, {"a", "a"}};
    // TrimBlanks must both return the trimmed text and change its argument to it.
    for (Case c : cases) {
        QString s = c.in;
        EXPECT_EQ(TrimBlanks(s), c.out);
        EXPECT_EQ(s, c.out);
    }
}

TEST(SharedRoutines, StripTabsDropsEveryTab) {
    EXPECT_EQ(StripTabs(" \tmap\t "), "map");
    EXPECT_EQ(StripTabs("a\tb"), "ab");
    EXPECT_EQ(StripTabs("  a b  "), "a b");
    // StripTabs returns a new string and leaves its const argument as it was.
    const QString arg = "\tx";
    StripTabs(arg);
    EXPECT_EQ(arg, "\tx");
}

TEST(SharedRoutines, FileExistsCountsOrdinaryFilesOnly) {
    TempProgramFolder dir;
    dir.Write("f.txt", "x");
    dir.Write(".hidden", "x");
    QDir(dir.Path()).mkdir("folder");
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(dir.File("f.txt")));
    EXPECT_FALSE(FileExists(dir.File("folder")));
    // A hidden file does not count as existing, and neither does a folder.
    EXPECT_FALSE(FileExists(dir.File(".hidden")));
    EXPECT_FALSE(FileExists(dir.File("missing")));
}

TEST(SharedRoutines, ErrorBoxTexts) {
    EXPECT_EQ(ErrorBoxText(5, "", ""), "ERROR\r\n\r\nNumber: 5\r\nSource: \r\nDescription: ");
    EXPECT_EQ(ShortErrorBoxText(53, "Tarvane", "File not found"),
              "Error \r\nTarvane\r\nFile not found\r\n53");
}

TEST(SharedRoutines, GameFolderTestIgnoresCase) {
    TempProgramFolder dir;
    const QString game = dir.File("game/");
    QDir().mkpath(game);
    // The folder is empty at first; once the file is written in upper case it is found.
    EXPECT_FALSE(GameFolderHoldsGame(game, "quake3.exe"));
    dir.Write("game/QUAKE3.EXE", "");
    EXPECT_TRUE(GameFolderHoldsGame(game, ""));
    TempProgramFolder other;
    other.Write("srv/ioq3ded", "");
    EXPECT_TRUE(GameFolderHoldsGame(other.File("srv/"), "ioq3ded"));
    // A name with a path part is refused, even one that leads back to the same file.
    EXPECT_FALSE(GameFolderHoldsGame(other.File("srv/"), "../srv/ioq3ded"));
    EXPECT_FALSE(GameFolderHoldsGame("", "x"));
}
